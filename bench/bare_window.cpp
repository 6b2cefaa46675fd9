// SPDX-License-Identifier: GPL-3.0-or-later
// The floor that Velisk's start-up is measured against: a frameless window of
// the main window's size, centred, that paints one colour.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

class BareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0x84, 0x54, 0x2C));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    BareWindow window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(632, 446);
    window.move(QGuiApplication::primaryScreen()->geometry().center() - window.rect().center());
    window.show();
    return application.exec();
}
