// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/image.h"

#include "controls/accessibility.h"
#include "controls/focusframe.h"
#include "controls/storedpicture.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

QImage withBottomLeftTransparent(const QImage &picture)
{
    QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
    if (masked.isNull())
        return masked;
    const QRgb transparent = masked.pixel(0, masked.height() - 1);
    // Clear already: every pixel of that colour would stay as it is.
    if (transparent == qRgba(0, 0, 0, 0))
        return masked;
    for (int y = 0; y < masked.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return masked;
}

QImage layoutPicture(const QString &path, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1) {
        QString twin = path;
        twin.insert(twin.lastIndexOf(QLatin1Char('.')), QLatin1String("@2x"));
        QImage picture = storedPicture(twin);
        if (!picture.isNull()) {
            picture.setDevicePixelRatio(2);
            return picture;
        }
    }
    return storedPicture(path);
}

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    installAccessibility();
}

void TImage::setPicture(const QImage &picture)
{
    picture_ = picture;
    if (opaque_ || picture.isNull()) {
        shown_ = QPixmap::fromImage(picture);
    } else {
        shown_ = QPixmap::fromImage(withBottomLeftTransparent(picture));
        resize(picture.deviceIndependentSize().toSize());
    }
    update();
}

void TImage::setOpaqueCentred(bool opaque)
{
    opaque_ = opaque;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setPicture(picture_);
}

void TImage::setInert(bool inert)
{
    setEnabled(!inert);
    setAttribute(Qt::WA_TransparentForMouseEvents, inert);
}

void TImage::setPressable(bool pressable)
{
    pressable_ = pressable;
    setFocusPolicy(pressable ? Qt::TabFocus : Qt::NoFocus);
}

void TImage::activate()
{
    const QPoint centre = rect().center();
    emit mousePressed(Qt::LeftButton, Qt::LeftButton, centre);
    emit mouseReleased(Qt::LeftButton, Qt::NoButton, centre);
    emit clicked();
}

void TImage::focusInEvent(QFocusEvent *event)
{
    focusCue_.focusIn(event->reason());
    QWidget::focusInEvent(event);
}

void TImage::keyPressEvent(QKeyEvent *event)
{
    if (pressable_ && focusCue_.shown && isActivationKey(*event)) {
        event->accept();
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A twin drawn at 2x shown on a screen at 1.5x is scaled down, smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (opaque_) {
        const QSize size = shown_.deviceIndependentSize().toSize();
        // Halved differences truncate toward zero, as integer division does.
        const int left = (width() - size.width()) / 2;
        const int top = (height() - size.height()) / 2;
        painter.drawPixmap(left, top, shown_);
    } else if (!shown_.isNull()) {
        painter.drawPixmap(0, 0, shown_);
    }
    if (hasFocus() && focusCue_.shown)
        drawFocusFrame(painter, rect());
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    click_.press(*event);
    emit mousePressed(event->button(), event->buttons(), event->position().toPoint());
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = click_.release(*event, *this);
    emit mouseReleased(event->button(), event->buttons(), event->position().toPoint());
    if (click)
        emit clicked();
}
