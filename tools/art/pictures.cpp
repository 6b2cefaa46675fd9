// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "drawing.h"

#include "copybook/palette.h"
#include "core/alphabet.h"
#include "core/cp1251.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace {

// Twemoji codepoints of the pictures taken from it. The people share the
// light skin tone (1f3fb), whose man has dark hair.
const QString snailSvg = "1f40c";
const QString featherSvg = "1fab6";
const QString rocketSvg = "1f680";
const QString olderWomanSvg = "1f475-1f3fb";
const QString manSvg = "1f468-1f3fb";
const QString writingHandSvg = "270d-1f3fb";
const QString technologistSvg = "1f9d1-1f3fb-200d-1f4bb";

QString fontPath(const Sources &sources, const char *file)
{
    return sources.fontDirectory + "/" + file;
}

QRawFont boldFont(const Sources &sources, qreal size)
{
    return fontFromFile(fontPath(sources, "LiberationSans-Bold.ttf"), size);
}

QPainterPath ellipse(const QRectF &box)
{
    QPainterPath path;
    path.addEllipse(box);
    return path;
}

QPainterPath roundedBox(const QRectF &box, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

// Keeps only what lies inside shape, with an antialiased edge (a clip path
// would cut it pixel by pixel).
void maskTo(QImage &layer, const QPainterPath &shape)
{
    QImage mask = blankLike(layer);
    {
        QPainter painter(&mask);
        prepare(painter);
        painter.fillPath(shape, Qt::black);
    }
    QPainter painter(&layer);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
}

QImage disc(const Sources &sources, int code)
{
    QImage picture = blankPicture(36, 31);
    QPainter painter(&picture);
    prepare(painter);
    const QRectF box(3.0, 0.5, 30.0, 30.0);
    fillGold(painter, ellipse(box));
    strokeRim(painter, ellipse(box.adjusted(0.5, 0.5, -0.5, -0.5)));
    // A faint bright ring inside the rim makes the disc read as raised metal.
    painter.setPen(QPen(QColor(255, 250, 220, 110), 1.0));
    painter.drawEllipse(box.adjusted(1.5, 1.5, -1.5, -1.5));

    // Every capital stands on the same whole-pixel baseline, and the size is
    // the one near 18 px that gives Н a whole number of pixels in height, so
    // flat tops and feet are crisp; Ё and Й carry their marks above.
    const QString plain(QChar(0x041D));
    const qreal nearHeight = -textPath(boldFont(sources, 18), plain).boundingRect().top();
    const QRawFont font = boldFont(sources, 18 * std::round(nearHeight) / nearHeight);
    const QRectF capBox = textPath(font, plain).boundingRect();
    const qreal baseline = std::round(box.center().y() - capBox.center().y());

    const QPainterPath letter = textPath(font, QString(cp1251::toUnicode(quint8(code))));
    // Placed by its body alone, so Ё and Й sit exactly where Е and И do.
    QPainterPath below;
    below.addRect(QRectF(-100, capBox.top() - 0.5, 200, 100));
    const QPainterPath body = letter.intersected(below);
    QPointF origin(box.center().x() - body.boundingRect().center().x(), baseline);
    origin.rx() += sharpestShift(body, origin);
    // A light copy just below reads as the edge of a letter struck into metal.
    painter.fillPath(letter.translated(origin + QPointF(0, 0.7)), QColor(255, 244, 200, 150));
    painter.fillPath(letter.translated(origin), Qt::black);
    return picture;
}

// A square mark with a light top, drawn for any size so the credits picture
// can carry a smaller one.
void drawMarkSquare(QPainter &painter, const QRectF &box, const QColor &top, const QColor &bottom,
                    const QColor &edge)
{
    const qreal radius = box.width() * 0.18;
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.fillPath(roundedBox(box, radius), fill);
    painter.setPen(QPen(edge, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedBox(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
}

void drawCloseMark(QPainter &painter, const QRectF &box)
{
    drawMarkSquare(painter, box, QColor(0xF2, 0x55, 0x4B), QColor(0xB5, 0x1A, 0x14),
                   QColor(0x75, 0x0E, 0x0A));
    const qreal inset = box.width() * 0.29;
    const QRectF cross = box.adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(Qt::white, box.width() * 0.13, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
}

QImage closeMark()
{
    QImage picture = blankPicture(19, 19);
    QPainter painter(&picture);
    prepare(painter);
    drawCloseMark(painter, QRectF(0, 0, 19, 19));
    return picture;
}

QImage minimiseMark()
{
    QImage picture = blankPicture(19, 19);
    QPainter painter(&picture);
    prepare(painter);
    const QRectF box(0, 0, 19, 19);
    drawMarkSquare(painter, box, QColor(0x9C, 0xA8, 0x34), QColor(0x5A, 0x66, 0x10),
                   QColor(0x3A, 0x42, 0x08));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(5, 11.5, 9, 2.5), 1.0, 1.0);
    return picture;
}

QImage fitted(const Sources &sources, const QString &codepoints, int width, int height, qreal angle,
              bool alignBottom)
{
    QImage picture = blankPicture(width, height);
    QPainter painter(&picture);
    prepare(painter);
    drawFitted(painter, SvgSource(sources.svgDirectory, codepoints), angle,
               QRectF(1, 1, width - 2, height - 2), alignBottom);
    return picture;
}

QPolygonF octagon(QPointF centre, qreal flatWidth)
{
    const qreal radius = flatWidth / 2 / std::cos(std::numbers::pi / 8);
    QPolygonF corners;
    for (int i = 0; i < 8; ++i) {
        const qreal angle = std::numbers::pi / 8 + i * std::numbers::pi / 4;
        corners << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return corners;
}

QImage stopSign(const Sources &sources)
{
    QImage picture = blankPicture(36, 36);
    QPainter painter(&picture);
    prepare(painter);
    const QPointF centre(18, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8A, 0x90, 0x96));
    painter.drawPolygon(octagon(centre, 35.4));
    painter.setBrush(Qt::white);
    painter.drawPolygon(octagon(centre, 34.0));
    QLinearGradient red(0, 3, 0, 33);
    red.setColorAt(0, QColor(0xE8, 0x33, 0x3F));
    red.setColorAt(1, QColor(0xB8, 0x14, 0x22));
    painter.setBrush(red);
    painter.drawPolygon(octagon(centre, 30.6));

    const QRawFont font = boldFont(sources, 11);
    const QRectF ink = textPath(font, "STOP").boundingRect();
    const qreal squeeze = std::min(1.0, 25.0 / ink.width());
    drawCentredText(painter, font, "STOP", centre.x(), std::round(centre.y() - ink.center().y()),
                    Qt::white, squeeze);
    return picture;
}

// A golden medallion around a field in which a Twemoji picture stands, fitted
// into content.
QImage goldenOval(const Sources &sources, const QString &codepoints, const QRectF &content)
{
    QImage picture = blankPicture(60, 40);
    QPainter painter(&picture);
    prepare(painter);
    const QRectF outer(0.5, 0.5, 59, 39);
    fillGold(painter, ellipse(outer));
    strokeRim(painter, ellipse(outer.adjusted(0.5, 0.5, -0.5, -0.5)));
    const QRectF field = outer.adjusted(4, 4, -4, -4);
    QRadialGradient deep(field.center() - QPointF(0, 6), field.width() * 0.6);
    deep.setColorAt(0, QColor(0xF6, 0xD3, 0x6A));
    deep.setColorAt(1, QColor(0xC4, 0x8A, 0x22));
    painter.fillPath(ellipse(field), deep);
    QImage inside = blankLike(picture);
    {
        QPainter layer(&inside);
        prepare(layer);
        drawFitted(layer, SvgSource(sources.svgDirectory, codepoints), 0, content);
    }
    maskTo(inside, ellipse(field));
    painter.drawImage(0, 0, inside);
    strokeRim(painter, ellipse(field.adjusted(-0.5, -0.5, 0.5, 0.5)), 0.8);
    return picture;
}

QImage infoLabel(const Sources &sources)
{
    QImage picture = blankPicture(121, 41);
    QPainter painter(&picture);
    prepare(painter);
    const QRectF box(0.5, 0.5, 120, 40);
    QLinearGradient pale(box.topLeft(), box.bottomLeft());
    pale.setColorAt(0, QColor(0xFF, 0xFC, 0xDD));
    pale.setColorAt(1, QColor(0xFF, 0xF0, 0xA6));
    painter.fillPath(roundedBox(box, 10), pale);
    painter.setPen(QPen(QColor(0xB8, 0x9A, 0x2E), 1.0));
    painter.drawPath(roundedBox(box.adjusted(0.5, 0.5, -0.5, -0.5), 9.5));

    const QRawFont font = fontFromFile(fontPath(sources, "LiberationSans-BoldItalic.ttf"), 27);
    const QString text = "INFO !";
    const QRectF ink = textPath(font, text).boundingRect();
    const qreal baseline = std::round(box.center().y() - ink.center().y());
    drawCentredText(painter, font, text, box.center().x(), baseline + 1, QColor(0, 60, 0, 70));
    drawCentredText(painter, font, text, box.center().x(), baseline, QColor(0x1E, 0x8C, 0x2C));
    return picture;
}

QImage credits(const Sources &sources)
{
    QImage picture = blankPicture(117, 100);
    QPainter painter(&picture);
    prepare(painter);

    const QRectF frame(33.5, 0.5, 50, 41);
    fillGold(painter, ellipse(frame));
    strokeRim(painter, ellipse(frame.adjusted(0.5, 0.5, -0.5, -0.5)));
    const QRectF window = frame.adjusted(3.5, 3.5, -3.5, -3.5);
    QImage portrait = blankLike(picture);
    {
        QPainter layer(&portrait);
        prepare(layer);
        QLinearGradient sky(window.topLeft(), window.bottomLeft());
        sky.setColorAt(0, QColor(0xD6, 0xEC, 0xF8));
        sky.setColorAt(1, QColor(0x8F, 0xC3, 0xE6));
        layer.fillRect(window, sky);
        drawFitted(
            layer, SvgSource(sources.svgDirectory, technologistSvg), 0,
            QRectF(window.left() + 4, window.top() + 3, window.width() - 8, window.height() - 3),
            true);
    }
    maskTo(portrait, ellipse(window));
    painter.drawImage(0, 0, portrait);
    strokeRim(painter, ellipse(window.adjusted(-0.5, -0.5, 0.5, 0.5)), 0.8);

    drawCloseMark(painter, QRectF(102, 0, 15, 15));

    const QRectF caption(0.5, 43.5, 116, 56);
    painter.fillPath(roundedBox(caption, 6), QColor(0xFF, 0xF6, 0xC4));
    painter.setPen(QPen(QColor(0xB8, 0x9A, 0x2E), 1.0));
    painter.drawPath(roundedBox(caption.adjusted(0.5, 0.5, -0.5, -0.5), 5.5));

    // Nine pixels is the smallest size that stays readable; the font credit is
    // too long for one line at that size, so it takes two.
    const QRawFont title = fontFromFile(fontPath(sources, "LiberationSansNarrow-Bold.ttf"), 9);
    const QRawFont body = fontFromFile(fontPath(sources, "LiberationSansNarrow-Regular.ttf"), 9);
    const QColor ink(0x3A, 0x24, 0x04);
    const QStringList lines = {
        QString::fromUtf8("Velisk \u2014 par l'\u00e9quipe Velisk"),
        QString::fromUtf8("\u00c9criture : Marck Script,"),
        QString::fromUtf8("SIL OFL 1.1"),
        QString::fromUtf8("Images : Twemoji, CC-BY 4.0"),
        QString::fromUtf8("Voix : eSpeak NG / Festival"),
    };
    qreal baseline = 53;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRawFont &font = i == 0 ? title : body;
        const qreal width = hintedTextWidth(font, lines[i]);
        if (width > caption.width() - 4)
            throw ArtError("a credits line is too long: " + lines[i].toStdString());
        drawHintedText(painter, font, lines[i], QPointF(caption.center().x() - width / 2, baseline),
                       ink);
        baseline += i == 0 ? 11 : 10;
    }
    return picture;
}

// An open copybook, its pages ruled in the copybook's blue, with a pencil
// lying across it, drawn from shapes alone on a gold oval like the others.
QImage copybookPicture()
{
    QImage picture = blankPicture(56, 40);
    QPainter painter(&picture);
    prepare(painter);
    const QRectF outer(0.5, 0.5, 55, 39);
    fillGold(painter, ellipse(outer));
    strokeRim(painter, ellipse(outer.adjusted(0.5, 0.5, -0.5, -0.5)));

    // Two pages that sag a little towards the spine.
    const QColor edge(0x6B, 0x5A, 0x3A);
    const QColor &paper = palette::paper, &ruling = palette::rulingBlue;
    auto page = [](qreal outerX, qreal spineX) {
        QPainterPath path;
        path.moveTo(outerX, 11);
        path.quadTo((outerX + spineX) / 2, 9, spineX, 12.5);
        path.lineTo(spineX, 31.5);
        path.quadTo((outerX + spineX) / 2, 28, outerX, 30);
        path.closeSubpath();
        return path;
    };
    const QPainterPath left = page(9, 28), right = page(47, 28);
    for (const QPainterPath &sheet : {left, right}) {
        painter.fillPath(sheet, paper);
        painter.save();
        painter.setClipPath(sheet);
        painter.setPen(QPen(ruling, 0.8));
        for (qreal y = 15.5; y < 30; y += 3.5)
            painter.drawLine(QPointF(8, y), QPointF(48, y));
        painter.restore();
        painter.setPen(QPen(edge, 0.9));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(sheet);
    }
    // A few strokes of cursive on the left page.
    painter.setPen(QPen(palette::ink, 1.1, Qt::SolidLine, Qt::RoundCap));
    QPainterPath writing;
    writing.moveTo(11.5, 22);
    writing.cubicTo(13, 17.5, 15, 17.5, 15.5, 21.5);
    writing.cubicTo(16, 18, 18.5, 17.5, 19.5, 21.5);
    writing.cubicTo(20.5, 18.5, 23, 18.5, 24.5, 21);
    painter.drawPath(writing);

    // The pencil, from its rubber at the upper right down to its point.
    const QPointF tip(31, 27.5);
    const QPointF back(48.5, 8.5);
    const QLineF axis(back, tip);
    const QPointF along = (tip - back) / axis.length();
    const QPointF across(-along.y() * 2.2, along.x() * 2.2);
    auto at = [&](qreal fromBack) { return back + along * fromBack; };
    const qreal length = axis.length();
    auto band = [&](qreal from, qreal to, const QColor &colour) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(
            QPolygonF{at(from) + across, at(to) + across, at(to) - across, at(from) - across});
    };
    band(0, 3, QColor(0xE9, 0x8C, 0x9A));          // rubber
    band(3, 5, QColor(0xB8, 0xB8, 0xC0));          // ferrule
    band(5, length - 6, QColor(0xF2, 0xB7, 0x1F)); // body
    painter.setBrush(QColor(0xE8, 0xC9, 0x9A));    // bare wood
    painter.drawPolygon(QPolygonF{at(length - 6) + across, tip, at(length - 6) - across});
    painter.setBrush(QColor(0x33, 0x33, 0x33)); // graphite
    painter.drawPolygon(
        QPolygonF{at(length - 2.2) + across * 0.37, tip, at(length - 2.2) - across * 0.37});
    painter.setPen(QPen(QColor(0x8A, 0x5A, 0x08), 0.7));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygonF{at(0) + across, at(length - 6) + across, tip,
                                  at(length - 6) - across, at(0) - across});
    return picture;
}

} // namespace

QList<Picture> makeAllPictures(const Sources &sources)
{
    QList<Picture> pictures;
    // By code, Ё first: the contact sheet keeps the discs in that order.
    for (quint8 code : alphabet::lettersByCode()) {
        if (!alphabet::isCapital(code))
            continue;
        pictures.append({QString("disc_%1.png").arg(code), disc(sources, code)});
    }
    pictures.append({"fermer.png", closeMark()});
    pictures.append({"reduire.png", minimiseMark()});
    pictures.append({"escargot.png", fitted(sources, snailSvg, 59, 70, 0, true)});
    pictures.append({"plume.png", fitted(sources, featherSvg, 29, 100, -44, false)});
    pictures.append({"fusee.png", fitted(sources, rocketSvg, 63, 78, -45, false)});
    pictures.append({"stop.png", stopSign(sources)});
    const QRectF face(16, 5, 28, 30);
    pictures.append({"femme.png", goldenOval(sources, olderWomanSvg, face)});
    pictures.append({"homme.png", goldenOval(sources, manSvg, face)});
    // The hand and its pen lie across the oval, so they get its width.
    pictures.append({"mot.png", goldenOval(sources, writingHandSvg, QRectF(11, 5, 38, 30))});
    pictures.append({"cahier.png", copybookPicture()});
    pictures.append({"info.png", infoLabel(sources)});
    pictures.append({"brizel.png", credits(sources)});
    for (Picture &picture : pictures) {
        picture.image = finished(picture.image);
        if (picture.image.pixel(0, picture.image.height() - 1) != qRgba(0, 0, 0, 0))
            throw ArtError(picture.name.toStdString() + ": its bottom-left pixel is not clear");
    }
    return pictures;
}
