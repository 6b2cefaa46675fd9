// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Where the drawings come from: the Twemoji SVGs and the font files.
struct Sources
{
    QString svgDirectory;
    QString fontDirectory;
};

struct Picture
{
    QString name; // file name, "disc_192.png"
    QImage image;
};

// Every picture of the main window, in the order the contact sheet shows them.
QList<Picture> makeAllPictures(const Sources &sources);

// The brown of the main window, behind the pictures on the contact sheet.
QImage contactSheet(const QList<Picture> &pictures, const Sources &sources);
