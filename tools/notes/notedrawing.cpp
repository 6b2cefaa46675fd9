// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/notes/notedrawing.h"

#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/tracer.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

#include <stdexcept>

namespace {

constexpr int width = 309;
constexpr int height = 115;
const QColor paper(0xFF, 0xF8, 0xE4);
const QColor frame(0x8A, 0x5A, 0x1E);
const QColor ink(0x1F, 0x3A, 0x8F);
const QColor text(0x33, 0x22, 0x11);
const QColor russian(0x9A, 0x1B, 0x1B);

QList<QPoint> letterDots(const StrokeFont &font, quint8 code, int originX)
{
    const auto record = readLetter(font, code);
    if (!record || record->dots.isEmpty())
        throw std::runtime_error(
            QStringLiteral("the stroke font has no letter %1").arg(code).toStdString());
    QList<QPoint> dots = record->dots;
    for (QPoint &p : dots)
        p.rx() += originX;
    return dots;
}

// Joins neighbouring dots into strokes: the pen lifts where two dots lie apart.
QPainterPath strokes(const QList<QPoint> &dots)
{
    QPainterPath path;
    for (qsizetype i = 0; i < dots.size(); ++i) {
        const QPoint step = i ? dots[i] - dots[i - 1] : QPoint(99, 99);
        if (qAbs(step.x()) > 3 || qAbs(step.y()) > 3)
            path.moveTo(dots[i]);
        else
            path.lineTo(dots[i]);
    }
    return path;
}

// Stands after a stressed vowel in the laid-out text: the layout draws the
// table's combining acute a line too high over Cyrillic, so the accent is
// drawn by hand where this zero-width mark says.
constexpr QChar stressMark(0x2060);

QString escaped(const QString &plain)
{
    // French typography: no break inside quotation marks or before a colon.
    QString html = plain.toHtmlEscaped();
    html.replace(QStringLiteral("« "), QStringLiteral("«\u00A0"));
    html.replace(QStringLiteral(" »"), QStringLiteral("\u00A0»"));
    html.replace(QStringLiteral(" :"), QStringLiteral("\u00A0:"));
    html.replace(QStringLiteral(" ;"), QStringLiteral("\u00A0;"));
    html.replace(QStringLiteral(" !"), QStringLiteral("\u00A0!"));
    html.replace(QChar(0x0301), stressMark);
    return html;
}

QString body(const Note &note)
{
    const QString red = russian.name();
    auto line = [](const QString &label, const QString &content) {
        return QStringLiteral("<p><b>%1\u00A0:</b> %2</p>").arg(label, content);
    };
    QString html = line(QStringLiteral("Son"), escaped(note.sound));
    if (!note.pitfall.isEmpty())
        html += line(QStringLiteral("Attention"), escaped(note.pitfall));
    if (!note.cursive.isEmpty())
        html += line(QStringLiteral("Cursive"), escaped(note.cursive));
    html += line(QStringLiteral("Mot"),
                 QStringLiteral("<span style=\"color:%1\">%2</span> (%3) — %4")
                     .arg(red, escaped(note.word), escaped(note.wordRead), escaped(note.meaning)));
    return html;
}

// The name, in Russian and as a French speaker reads it.
QString heading(const Note &note)
{
    return QStringLiteral("<p><span style=\"color:%1; font-size:14px\"><b>%2</b></span>"
                          "<br>(%3)</p>")
        .arg(russian.name(), escaped(note.name), escaped(note.nameRead));
}

const QRect headingBox(164, 4, 140, 36);
const QRect bodyBox(6, 45, width - 12, height - 48);

void layOut(QTextDocument &document, const QString &html, const QString &family, int size,
            const QRect &box)
{
    document.setDocumentMargin(0);
    document.setDefaultStyleSheet(QStringLiteral("p { margin: 0; color: %1; }").arg(text.name()));
    QFont font(family);
    font.setPixelSize(size);
    font.setHintingPreference(QFont::PreferFullHinting);
    document.setDefaultFont(font);
    document.setHtml(html);
    document.setTextWidth(box.width());
}

bool fits(const QString &html, const QString &family, int size, const QRect &box)
{
    QTextDocument document;
    layOut(document, html, family, size, box);
    return document.size().height() <= box.height();
}

// An acute over each vowel followed by the stress mark, in the vowel's colour,
// its foot a pixel above the small letters' height.
void drawAccents(QPainter &painter, const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString chars = block.text();
        const QTextLayout *layout = block.layout();
        const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
        for (int at = int(chars.indexOf(stressMark)); at > 0;
             at = int(chars.indexOf(stressMark, at + 1))) {
            const QTextLine line = layout->lineForTextPosition(at - 1);
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + at);
            const QTextCharFormat format = cursor.charFormat();
            const QFontMetricsF metrics(format.font());
            const double left = line.cursorToX(at - 1), right = line.cursorToX(at);
            const double middle = origin.x() + (left + right) / 2;
            const double foot = origin.y() + line.y() + line.ascent() - metrics.xHeight() - 1.2;
            const double rise = metrics.xHeight() * 0.45;
            const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush)
                                      ? format.foreground().color()
                                      : text;
            painter.setPen(QPen(colour, metrics.xHeight() * 0.2, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(middle - rise * 0.35, foot),
                             QPointF(middle + rise * 0.45, foot - rise));
        }
    }
}

void drawText(QPainter &painter, const QString &html, const QString &family, int size,
              const QRect &box)
{
    QTextDocument document;
    layOut(document, html, family, size, box);
    if (document.size().height() > box.height())
        throw std::runtime_error(
            QStringLiteral("a text of %1 pixels does not fit the %2 of its box")
                .arg(document.size().height())
                .arg(box.height())
                .toStdString());
    painter.save();
    painter.translate(box.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, text);
    document.documentLayout()->draw(&painter, context);
    drawAccents(painter, document);
    painter.restore();
}

} // namespace

QImage drawNote(const Note &note, const StrokeFont &cursive, const QString &textFamily,
                const QString &printFamily, int textSize)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(paper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(frame, 1));
    painter.drawRect(0, 0, width - 1, height - 1);

    const auto capital = quint8(note.code);
    const quint8 small = alphabet::smallOf(capital);

    // In print: the capital and its small letter, smaller when they are wide (Ж, Щ, Ю).
    const QString pair = QString(cp1251::toUnicode(capital)) + cp1251::toUnicode(small);
    const QRect printBox(6, 2, 64, 38);
    QFont print(printFamily);
    for (int size = 30; size > 12; --size) {
        print.setPixelSize(size);
        if (QFontMetrics(print).horizontalAdvance(pair) <= printBox.width())
            break;
    }
    painter.setFont(print);
    painter.setPen(text);
    painter.drawText(printBox, Qt::AlignLeft | Qt::AlignVCenter, pair);

    // In cursive, traced as the board traces them, scaled into a box.
    QPainterPath cursivePath = strokes(letterDots(cursive, capital, 0));
    const QRectF capitalBounds = cursivePath.boundingRect();
    cursivePath.addPath(strokes(letterDots(cursive, small, int(capitalBounds.right()) + 6)));
    const QRectF bounds = cursivePath.boundingRect();
    const QRectF cursiveBox(80, 3, 74, 36);
    const double scale =
        std::min(cursiveBox.width() / bounds.width(), cursiveBox.height() / bounds.height());
    painter.save();
    painter.translate(cursiveBox.left() + (cursiveBox.width() - bounds.width() * scale) / 2,
                      cursiveBox.top() + (cursiveBox.height() - bounds.height() * scale) / 2);
    painter.scale(scale, scale);
    painter.translate(-bounds.topLeft());
    QPen pen(ink, 1.7 / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(cursivePath);
    painter.restore();

    drawText(painter, heading(note), textFamily, textSize, headingBox);

    painter.setPen(QPen(frame, 1));
    painter.drawLine(6, 42, width - 7, 42);
    drawText(painter, body(note), textFamily, textSize, bodyBox);
    return image;
}

int noteTextSize(const QList<Note> &notes, const QString &textFamily)
{
    // Smaller than 10 pixels is not legible at the picture's real size.
    constexpr int largest = 11, smallest = 10;
    for (int size = largest; size >= smallest; --size) {
        const bool all = std::all_of(notes.begin(), notes.end(), [&](const Note &note) {
            return fits(heading(note), textFamily, size, headingBox) &&
                   fits(body(note), textFamily, size, bodyBox);
        });
        if (all)
            return size;
    }
    for (const Note &note : notes) {
        if (!fits(body(note), textFamily, smallest, bodyBox))
            throw std::runtime_error(QStringLiteral("note %1 does not fit at %2 pixels: shorten it")
                                         .arg(note.code)
                                         .arg(smallest)
                                         .toStdString());
    }
    throw std::runtime_error(
        QStringLiteral("a name does not fit at %1 pixels").arg(smallest).toStdString());
}
