// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the main window's pictures into a directory, and a contact sheet.
#include "drawing.h"
#include "pictures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace {

void save(const QImage &image, const QString &path)
{
    if (!image.save(path, "PNG"))
        throw ArtError("cannot write " + path.toStdString());
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts need a platform, but the pictures never need a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription("Draws the pictures of the Velisk main window.");
    parser.addHelpOption();
    parser.addOption({"svg", "Directory of the Twemoji SVG files.", "directory"});
    parser.addOption({"fonts", "Directory of the Liberation font files.", "directory"});
    parser.addOption({"out", "Directory the PNG pictures are written to.", "directory"});
    parser.addOption({"sheet", "Where the contact sheet is written.", "file"});
    parser.process(application);
    for (const char *option : {"svg", "fonts", "out"}) {
        if (!parser.isSet(option)) {
            std::fprintf(stderr, "velisk_art: --%s is required\n", option);
            return 2;
        }
    }

    try {
        const Sources sources{parser.value("svg"), parser.value("fonts")};
        const QList<Picture> pictures = makeAllPictures(sources);
        const QDir out(parser.value("out"));
        for (const Picture &picture : pictures)
            save(picture.image, out.filePath(picture.name));
        if (parser.isSet("sheet"))
            save(contactSheet(pictures, sources), parser.value("sheet"));
    } catch (const ArtError &error) {
        std::fprintf(stderr, "velisk_art: %s\n", error.what());
        return 1;
    }
    return 0;
}
