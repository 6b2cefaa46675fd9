// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/artwork.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <initializer_list>

namespace artwork {

namespace {

// One string per row: '#' black, 'W' white, '.' the background.
QImage fromRows(std::initializer_list<const char *> rows, QRgb background)
{
    const int width = int(qstrlen(*rows.begin()));
    QImage image(width, int(rows.size()), QImage::Format_RGB32);
    int y = 0;
    for (const char *row : rows) {
        for (int x = 0; x < width; ++x) {
            QRgb colour = background;
            if (row[x] == '#')
                colour = qRgb(0, 0, 0);
            else if (row[x] == 'W')
                colour = qRgb(255, 255, 255);
            image.setPixel(x, y, colour);
        }
        ++y;
    }
    return image;
}

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(silver);
    return image;
}

QImage trafficLight(bool redLit)
{
    QImage image = canvas(16, 32);
    QPainter painter(&image);
    painter.setPen(QColor(0, 0, 0));
    painter.setBrush(QColor(64, 64, 64));
    painter.drawRect(3, 1, 9, 29);
    const QColor red = redLit ? QColor(255, 0, 0) : QColor(96, 0, 0);
    const QColor green = redLit ? QColor(0, 96, 0) : QColor(0, 255, 0);
    const QColor lamps[] = {red, QColor(96, 96, 0), green};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(lamps[i]);
        painter.drawEllipse(QRect(4, 3 + 9 * i, 8, 8));
    }
    return image;
}

} // namespace

QImage sheetIcon()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 128));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRect(3, 6, 26, 20);
    painter.setPen(QColor(0, 128, 128));
    painter.drawLine(5, 20, 26, 20);
    // A joined-up stroke resting on the line.
    QPainterPath stroke;
    stroke.moveTo(6, 20);
    stroke.cubicTo(8, 10, 11, 10, 12, 20);
    stroke.cubicTo(13, 11, 16, 11, 17, 20);
    stroke.cubicTo(18, 13, 22, 13, 22, 18);
    stroke.lineTo(25, 14);
    painter.setPen(QPen(QColor(0, 0, 0), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stroke);
    painter.end();

    const QList<QRgb> vga = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    return image.convertToFormat(QImage::Format_Indexed8, vga, Qt::ThresholdDither);
}

QImage greenLight()
{
    return trafficLight(false);
}

QImage redLight()
{
    return trafficLight(true);
}

QImage redCross()
{
    QImage image = canvas(19, 19);
    QPainter painter(&image);
    painter.setPen(QColor(160, 32, 0));
    painter.setBrush(QColor(255, 69, 0));
    painter.drawRoundedRect(QRect(0, 0, 18, 18), 3, 3);
    painter.setPen(QPen(QColor(255, 255, 255), 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(5, 5, 13, 13);
    painter.drawLine(13, 5, 5, 13);
    return image;
}

QImage backspaceArrow()
{
    return fromRows({".................", //
                     ".....#...........", //
                     "....##...........", //
                     "...###...........", //
                     "..###########....", //
                     ".############....", //
                     "..###########....", //
                     "...###...........", //
                     "....##...........", //
                     ".....#...........", //
                     "................."},
                    qRgb(255, 255, 255));
}

QImage tabArrows()
{
    // The lower arrow is the upper one turned end for end.
    const char *upper[] = {".....................#.", //
                           ".................#...#.", //
                           ".................##..#.", //
                           ".###################.#.", //
                           ".................##..#.", //
                           ".................#...#.", //
                           ".....................#."};
    QImage image = canvas(23, 20);
    for (int row = 0; row < 7; ++row) {
        for (int x = 0; x < 23; ++x) {
            if (upper[row][x] == '#') {
                image.setPixel(x, 2 + row, qRgb(0, 0, 0));
                image.setPixel(22 - x, 11 + row, qRgb(0, 0, 0));
            }
        }
    }
    return image;
}

QImage capsLock()
{
    return fromRows({"...........", //
                     "...#####...", //
                     "..#.....#..", //
                     "..#.....#..", //
                     "..#.....#..", //
                     ".#########.", //
                     ".#########.", //
                     ".####.####.", //
                     ".####.####.", //
                     ".#########.", //
                     "..........."},
                    silver);
}

QImage shiftArrow()
{
    return fromRows({".............", //
                     "......#......", //
                     ".....#W#.....", //
                     "....#WWW#....", //
                     "...#WWWWW#...", //
                     "..#WWWWWWW#..", //
                     ".####WWW####.", //
                     "....#WWW#....", //
                     "....#WWW#....", //
                     "....#WWW#....", //
                     "....#####...."},
                    silver);
}

QImage keyboardBackground()
{
    constexpr int width = 396;
    constexpr int height = 146;
    const QColor sand(240, 224, 184);
    const QColor brown(122, 74, 34);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const double t = double(y) / (height - 1);
        const QRgb colour = qRgb(qRound(sand.red() + (brown.red() - sand.red()) * t),
                                 qRound(sand.green() + (brown.green() - sand.green()) * t),
                                 qRound(sand.blue() + (brown.blue() - sand.blue()) * t));
        std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(y)), width, colour);
    }
    return image;
}

} // namespace artwork
