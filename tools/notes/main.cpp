// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors.h"
#include "core/strokefont.h"
#include "tools/notes/notedrawing.h"
#include "tools/notes/notetable.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>
#include <stdexcept>

namespace {

QString loadFamily(const QString &file)
{
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        throw std::runtime_error(QStringLiteral("cannot load the font %1").arg(file).toStdString());
    return families.first();
}

} // namespace

// velisk_notes --table data/notes/notes.tsv --font data/fonts/AnimSans.pol
//              --fonts /usr/share/fonts/truetype/dejavu --out data/notes
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("table"), QStringLiteral("The notes table (UTF-8)."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("font"),
                      QStringLiteral("The stroke font of isolated letters."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("fonts"), QStringLiteral("Where the DejaVu fonts are."),
                      QStringLiteral("dir")});
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("Where the pictures go."), QStringLiteral("dir")});
    parser.process(app);
    for (const char *option : {"table", "font", "fonts", "out"}) {
        if (!parser.isSet(QString::fromLatin1(option))) {
            std::fprintf(stderr, "velisk_notes: --%s is missing\n", option);
            return 2;
        }
    }

    try {
        const QDir fonts(parser.value(QStringLiteral("fonts")));
        const QString textFamily =
            loadFamily(fonts.filePath(QStringLiteral("DejaVuSansCondensed.ttf")));
        loadFamily(fonts.filePath(QStringLiteral("DejaVuSansCondensed-Bold.ttf")));
        const QString printFamily = loadFamily(fonts.filePath(QStringLiteral("DejaVuSerif.ttf")));
        const StrokeFont cursive = StrokeFont::load(parser.value(QStringLiteral("font")));
        const QList<Note> notes = readNotes(parser.value(QStringLiteral("table")));
        if (notes.size() != 33)
            throw std::runtime_error(
                QStringLiteral("%1 notes instead of 33").arg(notes.size()).toStdString());

        const int textSize = noteTextSize(notes, textFamily);
        const QDir out(parser.value(QStringLiteral("out")));
        for (const Note &note : notes) {
            const QString path = out.filePath(QStringLiteral("%1.bmp").arg(note.code));
            QImage picture;
            try {
                picture = drawNote(note, cursive, textFamily, printFamily, textSize);
            } catch (const std::runtime_error &error) {
                throw std::runtime_error(
                    QStringLiteral("note %1: %2").arg(note.code).arg(error.what()).toStdString());
            }
            if (!picture.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
                throw std::runtime_error(QStringLiteral("cannot write %1").arg(path).toStdString());
        }
    } catch (const VeliskError &error) {
        std::fprintf(stderr, "velisk_notes: %s\n", qPrintable(error.message()));
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "velisk_notes: %s\n", error.what());
        return 1;
    }
    return 0;
}
