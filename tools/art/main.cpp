// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the main window's pictures into a directory, and a contact sheet.
#include "drawing.h"
#include "icon.h"
#include "pictures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Reads the command line, then writes the icons, the main window's pictures or both. Icons come
// first, and without --out the run ends there. Otherwise the picture list is made and saved, made
// again under a DrawingScale of 2 for the "@2x" names, and the first list goes on to the contact
// sheet. A folder or file that cannot be written raises ArtError, which main() turns into a
// message and exit code 1; missing options give 2.
void save(const QImage &image, const QString &path)
{
    if (!image.save(path, "PNG"))
        throw ArtError("cannot write " + path.toStdString());
}

// Laid out as the hicolor theme is, so the folder installs as it stands.
void writeIcons(const QString &directory)
{
    const QString name = QStringLiteral("org.velisk.Velisk");
    const QDir out(directory);
    const QString scalable = QStringLiteral("hicolor/scalable/apps");
    // Makes the parent folders as well and succeeds when they already exist, so a second run
    // writes over the first.
    if (!out.mkpath(scalable))
        throw ArtError("cannot make " + out.filePath(scalable).toStdString());
    QFile svg(out.filePath(scalable + "/" + name + ".svg"));
    // A short write counts as a failure too, hence the comparison with the full size.
    if (!svg.open(QIODevice::WriteOnly) || svg.write(iconSvg()) != iconSvg().size())
        throw ArtError("cannot write " + svg.fileName().toStdString());
    for (int size : iconSizes()) {
        // Both %1 marks take the same number: 48 gives "hicolor/48x48/apps".
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        if (!out.mkpath(folder))
            throw ArtError("cannot make " + out.filePath(folder).toStdString());
        save(iconPicture(size), out.filePath(folder + "/" + name + ".png"));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts need a platform, but the pictures never need a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable has to be set before it.
    QGuiApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription("Draws the pictures of the Velisk main window.");
    parser.addHelpOption();
    parser.addOption({"svg", "Directory of the Twemoji SVG files.", "directory"});
    parser.addOption({"fonts", "Directory of the Liberation font files.", "directory"});
    parser.addOption({"out", "Directory the PNG pictures are written to.", "directory"});
    parser.addOption({"sheet", "Where the contact sheet is written.", "file"});
    parser.addOption({"icons", "Directory the program's icons are written to.", "directory"});
    parser.process(application);
    if (!parser.isSet("out") && !parser.isSet("icons")) {
        std::fprintf(stderr, "velisk_art: --out or --icons is required\n");
        return 2;
    }
    // Needed for the pictures alone; the icon is drawn from shapes in the code.
    for (const char *option : {"svg", "fonts"}) {
        if (parser.isSet("out") && !parser.isSet(option)) {
            std::fprintf(stderr, "velisk_art: --%s is required\n", option);
            return 2;
        }
    }

    try {
        if (parser.isSet("icons"))
            writeIcons(parser.value("icons"));
        if (!parser.isSet("out"))
            return 0;
        const Sources sources{parser.value("svg"), parser.value("fonts")};
        const QList<Picture> pictures = makeAllPictures(sources);
        const QDir out(parser.value("out"));
        for (const Picture &picture : pictures)
            save(picture.image, out.filePath(picture.name));
        // The same drawings with four pixels to each of the 1x ones, named as
        // Qt's high-density pictures are: "disc_192@2x.png".
        {
            // Lives until the block ends, so it spans the second makeAllPictures() and is gone
            // before contactSheet() runs.
            const DrawingScale twice(2);
            for (const Picture &picture : makeAllPictures(sources)) {
                // A copy, because insert() changes the string in place and the picture is const.
                QString name = picture.name;
                save(picture.image, out.filePath(name.insert(name.lastIndexOf('.'), "@2x")));
            }
        }
        if (parser.isSet("sheet"))
            save(contactSheet(pictures, sources), parser.value("sheet"));
    } catch (const ArtError &error) {
        std::fprintf(stderr, "velisk_art: %s\n", error.what());
        return 1;
    }
    return 0;
}
