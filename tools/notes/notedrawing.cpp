// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/notes/notedrawing.h"

#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/tracer.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextDocument>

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

QString escaped(const QString &plain)
{
    // French typography: no break inside quotation marks or before a colon.
    QString html = plain.toHtmlEscaped();
    html.replace(QStringLiteral("« "), QStringLiteral("«\u00A0"));
    html.replace(QStringLiteral(" »"), QStringLiteral("\u00A0»"));
    html.replace(QStringLiteral(" :"), QStringLiteral("\u00A0:"));
    html.replace(QStringLiteral(" ;"), QStringLiteral("\u00A0;"));
    html.replace(QStringLiteral(" !"), QStringLiteral("\u00A0!"));
    // The table marks a Russian stress with a combining acute, which the text
    // layout draws a line too high over Cyrillic: the stressed vowel is
    // underlined instead, as French textbooks of Russian do.
    static const QRegularExpression stress(QStringLiteral("(.)\u0301"));
    html.replace(stress, QStringLiteral("<u>\\1</u>"));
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

// The largest text size, down to 10 pixels, at which the text fits the box:
// smaller is not legible at the picture's real size, so a text that does not
// fit at 10 is to be shortened.
void drawText(QPainter &painter, const QString &html, const QString &family, const QRect &box)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultStyleSheet(QStringLiteral("p { margin: 0; color: %1; }").arg(text.name()));
    constexpr int smallest = 10;
    for (int size = 11; size >= smallest; --size) {
        QFont font(family);
        font.setPixelSize(size);
        font.setHintingPreference(QFont::PreferFullHinting);
        document.setDefaultFont(font);
        document.setHtml(html);
        document.setTextWidth(box.width());
        if (document.size().height() <= box.height() || size == smallest)
            break;
    }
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
    painter.restore();
}

} // namespace

QImage drawNote(const Note &note, const StrokeFont &cursive, const QString &textFamily,
                const QString &printFamily)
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

    // The name, in Russian and as a French speaker reads it.
    const QString name =
        QStringLiteral("<p><span style=\"color:%1; font-size:14px\"><b>%2</b></span>"
                       "<br>(%3)</p>")
            .arg(russian.name(), escaped(note.name), escaped(note.nameRead));
    drawText(painter, name, textFamily, QRect(164, 4, 140, 36));

    painter.setPen(QPen(frame, 1));
    painter.drawLine(6, 42, width - 7, 42);
    drawText(painter, body(note), textFamily, QRect(6, 45, width - 12, height - 48));
    return image;
}
