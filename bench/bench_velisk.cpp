// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of Velisk's tracing, each figure beside the floor it is measured
// against in the same run, interleaved, as min / median / max and the
// medians' ratio:
// - a rocket dot of the real main window (a letter clicked) against one
//   pixel set and one bare dispatch of pending events;
// - the feather and snail periods against a bare pause and dispatch;
// - a 26-letter word of the real word sheet, per traced dot, against the same floor;
// - how long a dot waits from its plot to its paint, worst and 99th percentile.
// Run it offscreen or under an X server (QT_QPA_PLATFORM=xcb).
#include "board/Unit1.h"
#include "controls/image.h"
#include "controls/paintbox.h"
#include "controls/wordfield.h"
#include "sheet/UnitMot.h"
#include "tests/support/fixturefont.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int runs = 7;

struct Figures
{
    double min = 0, median = 0, max = 0;
};

Figures figuresOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

void printHeader()
{
    std::printf("%-34s %28s   %28s   %s\n", "", "velisk: min / median / max",
                "floor: min / median / max", "ratio");
}

void printRow(const char *what, const char *unit, const std::vector<double> &real,
              const std::vector<double> &floor)
{
    const Figures r = figuresOf(real), f = figuresOf(floor);
    std::printf("%-34s %8.3f %8.3f %8.3f %-3s  %8.3f %8.3f %8.3f %-3s  %5.2f x\n", what, r.min,
                r.median, r.max, unit, f.min, f.median, f.max, unit, r.median / f.median);
}

// Records of count dots that sweep the board row by row, so dots rarely share a pixel.
QByteArray sweepingRecord(quint8 code, int count, int width, int height)
{
    QByteArray points;
    points.reserve(qsizetype(count) * 8);
    for (int i = 0; i < count; ++i)
        points +=
            QByteArray::number(i % width) + ' ' + QByteArray::number((i / width) % height) + ' ';
    return fixture::record(code, count, points);
}

// A directory with the five stroke fonts, each holding the given records.
class Fonts
{
public:
    explicit Fonts(const QByteArray &records)
    {
        const QByteArray text = fixture::font(records + "end\r\nend\r\n", "bench");
        if (!fixture::writeFontSet(dir_.path(),
                                   [&](alphabet::Form) -> const QByteArray & { return text; }))
            qFatal("cannot write the benchmark's fonts");
    }
    QString path() const { return dir_.path() + QLatin1Char('/'); }

private:
    QTemporaryDir dir_;
};

// The real main window over fonts of the benchmark's own.
class Board
{
public:
    explicit Board(const QByteArray &records) : fonts_(records)
    {
        form_ = std::make_unique<TForm1>(fonts_.path());
        Form1 = form_.get();
        form_->show();
        QApplication::processEvents();
    }
    ~Board() { Form1 = nullptr; }

    // Clicks the disc of А: its capital is traced, then its small letter.
    void chooseA()
    {
        auto *disc = form_->findChild<TImage *>(QStringLiteral("_192"));
        emit disc->mousePressed(Qt::LeftButton, Qt::LeftButton, QPoint(5, 5));
        emit disc->mouseReleased(Qt::LeftButton, Qt::NoButton, QPoint(5, 5));
    }
    TForm1 &form() { return *form_; }

private:
    Fonts fonts_;
    std::unique_ptr<TForm1> form_;
};

double microsecondsEach(const std::function<void()> &work, qint64 count)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e3 / double(count);
}

// The floor of a dot: one pixel in an image and one dispatch of pending
// events, after the pause of the speed.
double floorPerDot(QImage &image, int dots, quint32 delai)
{
    return microsecondsEach(
        [&] {
            for (int i = 0; i < dots; ++i) {
                image.setPixel(i % image.width(), (i / image.width()) % image.height(),
                               qRgb(255, 255, 255));
                if (delai > 0)
                    QThread::msleep(delai);
                QCoreApplication::processEvents();
            }
        },
        dots);
}

void letterDots(QImage &floorImage, int dots, quint32 delai, const char *what)
{
    Board board(sweepingRecord(0xC0, dots, 173, 143) + sweepingRecord(0xE0, 1, 1, 1));
    board.form().Delai = delai;
    std::vector<double> real, floor;
    for (int run = 0; run < runs; ++run) {
        real.push_back(microsecondsEach(
            [&] {
                board.chooseA();
                board.form().Delai = delai;
            },
            dots + 1));
        floor.push_back(floorPerDot(floorImage, dots + 1, delai));
    }
    printRow(what, "us", real, floor);
}

void wordDots(QImage &floorImage)
{
    // Every letter, in every form, has the same dots, so the dots traced are
    // exactly letters times dots per letter.
    constexpr int dotsPerLetter = 80;
    QByteArray records;
    for (int code = 0xC0; code <= 0xFF; ++code)
        records += sweepingRecord(quint8(code), dotsPerLetter, 14, 60);
    records += sweepingRecord(0xB8, dotsPerLetter, 14, 60);
    Board board(records);
    board.form().Delai = 0;
    TFicheMot sheet(board.form());
    FicheMot = &sheet;
    sheet.show();
    QApplication::processEvents();
    const QString word = QStringLiteral("абвгдежзийклмнопрстуфхцчшщ");
    auto *field = sheet.findChild<WordField *>(QStringLiteral("RichEditMot"));
    field->setText(word);
    const int dots = int(word.size()) * dotsPerLetter;
    // A word takes a few milliseconds, less than a frame: each figure times
    // twenty of them, so that one screen update more or fewer in a run does
    // not decide it.
    constexpr int wordsPerRun = 20;
    std::vector<double> real, floor;
    for (int run = 0; run < runs; ++run) {
        real.push_back(microsecondsEach(
            [&] {
                for (int i = 0; i < wordsPerRun; ++i) {
                    field->deselect();
                    sheet.ButtonOkClick();
                }
            },
            qint64(dots) * wordsPerRun));
        floor.push_back(floorPerDot(floorImage, dots * wordsPerRun, 0));
    }
    printRow("26-letter word, per traced dot", "us", real, floor);
    FicheMot = nullptr;
}

// The board's own tracing world, timing each dot from its plot to the paint that shows it.
class TimedTracing : public TracingWorld
{
public:
    explicit TimedTracing(TPaintBox &box) : world_(box) { clock_.start(); }

    void plot(int x, int y) override
    {
        pending_.push_back({QPoint(x, y), clock_.nsecsElapsed()});
        world_.plot(x, y);
    }
    void pauseThenDispatch(quint32 delayMs) override { world_.pauseThenDispatch(delayMs); }
    void dotsEnded() override { world_.dotsEnded(); }

    void painted(const QRegion &region)
    {
        const qint64 now = clock_.nsecsElapsed();
        std::erase_if(pending_, [&](const Dot &dot) {
            if (!region.contains(dot.at))
                return false;
            waitsMs.push_back(double(now - dot.plottedNs) / 1e6);
            return true;
        });
    }

    std::vector<double> waitsMs;

private:
    struct Dot
    {
        QPoint at;
        qint64 plottedNs;
    };
    PaintBoxTracing world_;
    QElapsedTimer clock_;
    std::vector<Dot> pending_;
};

class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget &widget, TimedTracing &tracing) : tracing_(tracing)
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            tracing_.painted(static_cast<QPaintEvent *>(event)->region());
        return false;
    }

private:
    TimedTracing &tracing_;
};

void latency(quint32 delai, int dots, const char *what)
{
    TPaintBox box(0x000000);
    box.resize(200, 170);
    box.show();
    QApplication::processEvents();
    const StrokeFont font = StrokeFont::fromBytes(
        "bench\r\nbench\r\n" + sweepingRecord(0xC0, dots, 173, 143) + "end\r\nend\r\n");
    std::vector<double> worst, p99;
    for (int run = 0; run < 3; ++run) {
        box.reset();
        QApplication::processEvents();
        TimedTracing tracing(box);
        PaintWatch watch(box, tracing);
        quint32 pause = delai;
        qint32 nbPoints = 0;
        bool arret = false, pret = true;
        TracingLayout layout;
        traceLetter(font, 0xC0, layout, {pause, nbPoints, arret, pret}, tracing);
        QApplication::processEvents();
        std::sort(tracing.waitsMs.begin(), tracing.waitsMs.end());
        if (tracing.waitsMs.empty())
            continue;
        worst.push_back(tracing.waitsMs.back());
        p99.push_back(tracing.waitsMs[tracing.waitsMs.size() * 99 / 100]);
    }
    const Figures w = figuresOf(worst), p = figuresOf(p99);
    std::printf("%-34s worst %6.2f ms, 99th percentile %6.2f ms (medians of 3; a frame is "
                "16.7 ms)\n",
                what, w.median, p.median);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    QImage floorImage(200, 170, QImage::Format_RGB32);
    printHeader();
    letterDots(floorImage, 1000, 0, "rocket dot, 10^3 dots");
    letterDots(floorImage, 10000, 0, "rocket dot, 10^4 dots");
    letterDots(floorImage, 100000, 0, "rocket dot, 10^5 dots");
    letterDots(floorImage, 1000000, 0, "rocket dot, 10^6 dots");
    letterDots(floorImage, 300, 1, "feather period");
    letterDots(floorImage, 60, 10, "snail period");
    wordDots(floorImage);
    latency(0, 200000, "dot to paint, rocket");
    latency(1, 600, "dot to paint, feather");
    latency(10, 60, "dot to paint, snail");
    return 0;
}
