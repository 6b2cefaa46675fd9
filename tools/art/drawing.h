// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <stdexcept>

class QPainter;

// Raised when a source file is missing or unreadable: the pictures are never
// written half made.
class ArtError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A transparent picture of the given size, ready to be painted on. Its
// pixels are the drawing scale's (see DrawingScale); it is painted in the
// picture's own units at any scale.
QImage blankPicture(int width, int height);

// A blank picture of the same size as picture, in its units.
QImage blankLike(const QImage &picture);

// While one lives, pictures are drawn with scale × scale pixels to each of
// their units: the versions for high-density screens (2 for "@2x").
class DrawingScale
{
public:
    explicit DrawingScale(int scale);
    ~DrawingScale();
    DrawingScale(const DrawingScale &) = delete;
    DrawingScale &operator=(const DrawingScale &) = delete;

private:
    int previous_;
};

// Painter with antialiasing and smooth transforms on.
void prepare(QPainter &painter);

// Every fully transparent pixel becomes exactly 0,0,0,0 and the picture is
// stored unpremultiplied, as it will be written.
QImage finished(const QImage &picture);

// A font file read by its path, never looked up by family name, so the
// pictures do not depend on what else is installed.
QRawFont fontFromFile(const QString &path, qreal pixelSize);

// Outline of a line of text whose baseline starts at (0, 0), with the font's
// kerning applied.
QPainterPath textPath(const QRawFont &font, const QString &text);

// Draws the outline of text centred on a point horizontally, its baseline at
// baselineY; the path is scaled horizontally by squeeze (1 leaves it as is).
void drawCentredText(QPainter &painter, const QRawFont &font, const QString &text, qreal centreX,
                     qreal baselineY, const QColor &colour, qreal squeeze = 1.0);

// The horizontal shift, within half a pixel, that puts the vertical edges of
// path (drawn at origin) closest to pixel boundaries: the least grey along
// its stems.
qreal sharpestShift(const QPainterPath &path, QPointF origin);

// Draws hinted glyphs, crisper than outlines at small sizes; the baseline
// starts at origin, which is rounded to whole pixels.
void drawHintedText(QPainter &painter, const QRawFont &font, const QString &text, QPointF origin,
                    const QColor &colour);
qreal hintedTextWidth(const QRawFont &font, const QString &text);

// A Twemoji picture, read from the cache by its codepoints ("1f40c").
class SvgSource
{
public:
    SvgSource(const QString &directory, const QString &codepoints);
    QByteArray data() const { return data_; }
    QString codepoints() const { return codepoints_; }

private:
    QString codepoints_;
    QByteArray data_;
};

// Renders a picture turned by angle degrees (clockwise) and scaled to fit
// target as large as it can while keeping its proportions; the drawn content
// (not its square canvas) is what is fitted. alignBottom puts it on the
// target's bottom edge rather than in its middle.
void drawFitted(QPainter &painter, const SvgSource &source, qreal angle, const QRectF &target,
                bool alignBottom = false);

// The warm gold of the discs and ovals: a light spot at the upper left that
// deepens towards the rim.
void fillGold(QPainter &painter, const QPainterPath &shape);

// A thin dark-gold rim drawn along the path, centred on it: callers pass the
// outline inset by half the width so the rim stays inside.
void strokeRim(QPainter &painter, const QPainterPath &shape, qreal width = 1.0);
