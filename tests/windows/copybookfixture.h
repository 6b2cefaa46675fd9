// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the copybook's tests share: the window over the shipped fonts, what
// its page shows, and a pen to write on it with each kind of device.
#include "controls/sound.h"
#include "copybook/copybookwindow.h"
#include "copybook/palette.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>

#include <cmath>
#include <memory>

namespace copybook {

inline FontFiles shippedFonts()
{
    FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
    if (!fonts.complete)
        qFatal("the shipped fonts are missing");
    return fonts;
}

class RecordingVoice : public SoundPlayer
{
public:
    QList<QByteArray> played; // the board's names
    QStringList files;        // the course's takes, by their paths
    void play(const QByteArray &name) override { played << name; }
    void playFile(const QString &path) override { files << path; }
};

struct Window
{
    explicit Window(quint8 letter = 192) : window(shippedFonts(), &voice, letter)
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the copybook never became active");
    }
    RecordingVoice voice;
    CopybookWindow window;
    CopybookPage &page() { return window.page(); }
    const PageGeometry &geometry() { return window.page().geometry(); }
    void finishAnimation()
    {
        for (int i = 0; i < 100000 && !window.animation().isFinished(); ++i)
            window.animation().tick();
    }
};

inline QImage shot(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixel whose area holds a point.
inline QPoint pixelAt(QPointF at)
{
    return QPoint(int(std::floor(at.x())), int(std::floor(at.y())));
}

inline bool isInk(QRgb pixel)
{
    return qRed(pixel) < 0x60 && qGreen(pixel) < 0x60 && qBlue(pixel) < 0x60;
}

// The learner's pen in any of its colours: ink as written, green or red once
// checked, the red paler as it fades.
inline bool isPen(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return isInk(pixel) || (r > g + 40 && r > b + 40) || (g > r + 30 && g > b + 20);
}

inline bool isOrange(QRgb pixel)
{
    return qRed(pixel) > 0xE0 && qGreen(pixel) > 0x70 && qGreen(pixel) < 0xB0 &&
           qBlue(pixel) < 0x40;
}

// Whether some pixel within radius of a point satisfies a test.
template <typename Test> bool near(const QImage &image, QPointF at, int radius, Test test)
{
    const QPoint centre = at.toPoint();
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = centre + QPoint(dx, dy);
            if (image.rect().contains(p) && test(image.pixel(p)))
                return true;
        }
    return false;
}

enum class Device
{
    Mouse,
    Touch,
    Tablet
};

// Writes one stroke through the points, pressing at the first and lifting at the last.
inline void write(QWidget &page, Device device, const QList<QPointF> &path)
{
    static QPointingDevice *touchScreen = QTest::createTouchDevice();
    static const QPointingDevice pen(
        QStringLiteral("stylet"), 77, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QPointF at = path[i];
        const bool first = i == 0, last = i == path.size() - 1;
        switch (device) {
        case Device::Mouse: {
            if (first) {
                QMouseEvent press(QEvent::MouseButtonPress, at, page.mapToGlobal(at),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&page, &press);
            } else if (last) {
                QMouseEvent release(QEvent::MouseButtonRelease, at, page.mapToGlobal(at),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(&page, &release);
            } else {
                QMouseEvent move(QEvent::MouseMove, at, page.mapToGlobal(at), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&page, &move);
            }
            break;
        }
        case Device::Touch:
            if (first)
                QTest::touchEvent(&page, touchScreen).press(0, at.toPoint(), &page);
            else if (last)
                QTest::touchEvent(&page, touchScreen).release(0, at.toPoint(), &page);
            else
                QTest::touchEvent(&page, touchScreen).move(0, at.toPoint(), &page);
            break;
        case Device::Tablet: {
            const QEvent::Type type = first  ? QEvent::TabletPress
                                      : last ? QEvent::TabletRelease
                                             : QEvent::TabletMove;
            QTabletEvent event(type, &pen, at, page.mapToGlobal(at), 0.5, 0, 0, 0, 0, 0,
                               Qt::NoModifier, first || last ? Qt::LeftButton : Qt::NoButton,
                               last ? Qt::NoButton : Qt::LeftButton);
            QApplication::sendEvent(&page, &event);
            break;
        }
        }
    }
}

} // namespace copybook
