// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/speedbutton.h"

#include "controls/image.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

const QColor face(240, 240, 240);
const QColor highlight(255, 255, 255);
const QColor light(227, 227, 227);
const QColor shadow(160, 160, 160);
const QColor darkShadow(105, 105, 105);

constexpr int glyphSpacing = 4;

void drawEdge(QPainter &painter, const QRect &r, bool sunken)
{
    const QColor &outerTopLeft = sunken ? darkShadow : highlight;
    const QColor &outerBottomRight = sunken ? highlight : darkShadow;
    const QColor &innerTopLeft = sunken ? shadow : light;
    const QColor &innerBottomRight = sunken ? light : shadow;
    auto frame = [&painter](const QRect &area, const QColor &topLeft, const QColor &bottomRight) {
        painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), topLeft);
        painter.fillRect(QRect(area.left(), area.top(), 1, area.height()), topLeft);
        painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), bottomRight);
        painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), bottomRight);
    };
    frame(r, outerTopLeft, outerBottomRight);
    frame(r.adjusted(1, 1, -1, -1), innerTopLeft, innerBottomRight);
}

// The glyph with its bottom-left colour made transparent; disabled, only its
// dark pixels remain, as an engraved grey shape.
QImage shownGlyph(const QImage &glyph, bool enabled)
{
    QImage shown = withBottomLeftTransparent(glyph);
    if (enabled)
        return shown;
    for (int y = 0; y < shown.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                line[x] = qGray(line[x]) < 192 ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0);
        }
    }
    return shown;
}

QImage tinted(const QImage &mask, const QColor &colour)
{
    QImage result = mask;
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), colour);
    return result;
}

} // namespace

TSpeedButton::TSpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::focusInEvent(QFocusEvent *event)
{
    focusCue_.focusIn(event->reason());
    QAbstractButton::focusInEvent(event);
}

void TSpeedButton::keyPressEvent(QKeyEvent *event)
{
    // At once, as a click: the button's own Space waits for the key's release
    // and shows the face pressed meanwhile.
    if (isActivationKey(*event)) {
        event->accept();
        if (isEnabled())
            click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TSpeedButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && !isDown()) {
        event->accept();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void TSpeedButton::setGlyph(const QImage &glyph)
{
    glyph_ = glyph;
    update();
}

void TSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), face);
    const bool sunken = isDown() || isChecked();
    drawEdge(painter, rect(), sunken);

    const QString caption = text();
    const QFontMetrics metrics(font());
    const int captionWidth = caption.isEmpty() ? 0 : metrics.horizontalAdvance(caption);
    const int glyphWidth = glyph_.isNull() ? 0 : glyph_.width();
    const int spacing = glyphWidth > 0 && captionWidth > 0 ? glyphSpacing : 0;
    const int contentWidth = glyphWidth + spacing + captionWidth;
    const int press = sunken ? 1 : 0;
    int x = (width() - contentWidth) / 2 + press;
    const int top = press;

    if (!glyph_.isNull()) {
        const QImage glyphImage = shownGlyph(glyph_, isEnabled());
        const int y = (height() - glyph_.height()) / 2 + top;
        if (isEnabled()) {
            painter.drawImage(x, y, glyphImage);
        } else {
            painter.drawImage(x + 1, y + 1, tinted(glyphImage, highlight));
            painter.drawImage(x, y, tinted(glyphImage, shadow));
        }
        x += glyphWidth + spacing;
    }
    if (!caption.isEmpty()) {
        const QRect textArea(x, top, captionWidth, height());
        painter.setFont(font());
        if (isEnabled()) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, caption);
        } else {
            painter.setPen(highlight);
            painter.drawText(textArea.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft, caption);
            painter.setPen(shadow);
            painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, caption);
        }
    }
    if (focusShown())
        drawFocusFrame(painter, rect());
}
