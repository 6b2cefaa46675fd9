// SPDX-License-Identifier: GPL-3.0-or-later
// What the copybook answers as the learner writes: green and red strokes, the
// words for a fault or a praise, a click that is nothing, the letter it looks
// like, what is left to write, the pulsing start, the hint and the stroke
// written in, the stars and the progress and the settings kept,
// on the learner's day; what it tells of a progress it cannot read or keep;
// its levels' buttons.
#include "copybook/coach.h"
#include "core/clock.h"
#include "core/cp1251.h"
#include "core/errors.h"
#include "core/progress.h"
#include "support/errorboxes.h"
#include "support/fixturefont.h"
#include "windows/copybookfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

#include <cerrno>

using namespace copybook;

namespace {

using fixture::code;

// A model stroke as the learner's pen would follow it in their cell, moved
// and scaled there in font units, about the middle of the small letters.
QList<QPointF> along(const PageGeometry &g, const Stroke &stroke, double scale = 1,
                     QPointF move = {})
{
    const QPointF middle(35, 62);
    QList<QPointF> path;
    for (QPointF p : stroke)
        path << g.inLearner(middle + scale * (p - middle) + move);
    return path;
}

QList<QPointF> reversed(QList<QPointF> path)
{
    std::reverse(path.begin(), path.end());
    return path;
}

QString message(Window &w)
{
    auto *line = w.window.findChild<QLabel *>(QStringLiteral("LigneMessage"));
    return line->isVisible() ? line->text() : QString();
}

QString starsShown(Window &w)
{
    return w.window.findChild<QLabel *>(QStringLiteral("Etoiles"))->text();
}

int count(const QImage &image, const QRectF &area, bool (*test)(QRgb))
{
    int n = 0;
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixel(x, y));
    return n;
}

bool isGreen(QRgb p)
{
    return p == palette::accepted.rgb();
}

bool isRed(QRgb p)
{
    return p == palette::rejected.rgb();
}

// What the screen shows of the page: the paints it was sent, each over the
// box it was told had changed.
QImage onScreen(QWidget &page)
{
    const QImage window = page.screen()
                              ->grabWindow(page.window()->winId())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    const qreal ratio = page.devicePixelRatioF();
    return window.copy(
        QRectF(QPointF(page.mapTo(page.window(), QPoint())) * ratio, QSizeF(page.size()) * ratio)
            .toRect());
}

// Where the screen and a full repaint of the page differ, once the paints
// asked for are made: those a frame of the coach's own timer asks for as
// they are made too, and none comes before the two are taken.
QString differences(QWidget &page)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    const QImage screen = onScreen(page), whole = shot(page);
    if (screen.size() != whole.size())
        return QStringLiteral("sizes differ");
    int n = 0;
    QPoint first;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (screen.pixel(x, y) != whole.pixel(x, y) && n++ == 0)
                first = QPoint(x, y);
    return n ? QStringLiteral("%1 pixels, the first at %2,%3").arg(n).arg(first.x()).arg(first.y())
             : QString();
}

// A disk that is full while full is set: every write fails as a full disk's does.
class FillingDisk : public FileCalls
{
public:
    bool full = false;
    ssize_t write(int fd, const char *data, size_t size) override
    {
        if (!full)
            return FileCalls::write(fd, data, size);
        errno = ENOSPC;
        return -1;
    }
};

struct Lesson : Window
{
    explicit Lesson(quint8 letter, CopybookWindow::Level level) : Window(letter)
    {
        window.chooseLevel(level);
        window.setProgress(&progress);
        window.coach().setConfirm([this] { return confirmed; });
    }
    QTemporaryDir folder;
    FillingDisk disk;
    Progress progress{folder.filePath(QStringLiteral("progress.json")), disk};
    bool confirmed = false;
    CopybookCoach &coach() { return window.coach(); }
    const StrokeList &model() { return window.animation().strokes(); }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            coach().tick();
    }
    // Writes the letter shown stroke by stroke along its model, no miss.
    void writeLetter()
    {
        const StrokeList strokes = model();
        for (const Stroke &stroke : strokes)
            write(page(), Device::Mouse, along(geometry(), stroke));
    }
};

} // namespace

class TestCopybookFeedback : public QObject
{
    Q_OBJECT

private slots:
    void rightStrokeTurnsGreenAndEndsWithStars_data();
    void rightStrokeTurnsGreenAndEndsWithStars();
    void wrongStrokeIsNamedTurnsRedAndFades_data();
    void wrongStrokeIsNamedTurnsRedAndFades();
    void startDotPulses();
    void hintAfterTwoMisses();
    void thirdMissWritesTheStroke();
    void clickIsNothing_data();
    void clickIsNothing();
    void stillWithAStrokeToWrite();
    void missesCostStars();
    void wordStrokeByStroke();
    void recommencerAsksFirst();
    void leniencyStartsAgain();
    void progressNoticeShownOnce();
    void noticeReadableWhole();
    void failedSaveToldOnce();
    void levelButtons_data();
    void levelButtons();
    void screenFollowsThePen_data();
    void screenFollowsThePen();
};

void TestCopybookFeedback::rightStrokeTurnsGreenAndEndsWithStars_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("scale");
    QTest::newRow("а traced over") << "а" << int(CopybookWindow::Level::Trace) << 1.0;
    QTest::newRow("Т traced over") << "Т" << int(CopybookWindow::Level::Trace) << 1.0;
    QTest::newRow("Н copied larger") << "Н" << int(CopybookWindow::Level::Copy) << 1.2;
    QTest::newRow("ж from memory, smaller") << "ж" << int(CopybookWindow::Level::Memory) << 0.8;
}

void TestCopybookFeedback::rightStrokeTurnsGreenAndEndsWithStars()
{
    QFETCH(QString, letter);
    QFETCH(int, level);
    QFETCH(double, scale);
    const quint8 c = code(letter.toUtf8().constData());
    const QDate day(2031, 2, 28);
    const FixedClock clock(day);
    Lesson w(c, CopybookWindow::Level(level));
    const StrokeList model = w.model();
    const QPointF move = scale == 1 ? QPointF() : QPointF(4, 3);
    const qsizetype saidBefore = w.voice.played.size();
    for (qsizetype s = 0; s < model.size(); ++s) {
        QCOMPARE(w.coach().exercise().nextStroke(), s);
        const QList<QPointF> path = along(w.geometry(), model[s], scale, move);
        write(w.page(), Device::Mouse, path);
        QCOMPARE(w.page().strokeState(s), CopybookPage::StrokeState::Accepted);
        // Right at the first try, praised, never twice alike running.
        const QStringList praises = {"Bien !", "Très bien !", "Bravo !"};
        QCOMPARE(message(w), praises[s % 3]);
        QVERIFY(near(shot(w.page()), path[path.size() / 2], 1, isGreen));
        QCOMPARE(starsShown(w).isEmpty(), s + 1 < model.size());
    }
    QCOMPARE(starsShown(w), QString::fromUtf8("★★★"));
    QCOMPARE(w.coach().starsShown(), 3);
    const quint8 said = alphabet::isSmall(c) ? alphabet::capitalOf(c) : c;
    QCOMPARE(w.voice.played.size(), saidBefore + 1);
    QCOMPARE(w.voice.played.last(), QByteArray::number(said) + ".wav");

    // Flashing, the letter is drawn bolder for a moment, then as before.
    const QRectF cell = w.geometry().learnerCell;
    const int still = count(shot(w.page()), cell, isGreen);
    int boldest = still;
    while (w.coach().isBusy()) {
        w.ticks(1);
        boldest = std::max(boldest, count(shot(w.page()), cell, isGreen));
    }
    QVERIFY2(boldest > still * 3 / 2, qPrintable(QString("%1 %2").arg(still).arg(boldest)));
    QCOMPARE(count(shot(w.page()), cell, isGreen), still);

    // Kept, read back from the file on the learner's day, and shown on the letter's button.
    const Progress::Best kept = Progress(w.progress.path()).best(c, CopybookWindow::Level(level));
    QCOMPARE(kept.stars, 3);
    QCOMPARE(kept.date, day);
    QCOMPARE(w.coach().stripStars(c), 3);
    QCOMPARE(w.window.stars(c), 3);
}

void TestCopybookFeedback::wrongStrokeIsNamedTurnsRedAndFades_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    const int trace = int(CopybookWindow::Level::Trace), copy = int(CopybookWindow::Level::Copy);
    QTest::newRow("backwards") << "о" << trace << "reversed"
                               << "Dans l'autre sens";
    QTest::newRow("elsewhere") << "о" << trace << "moved"
                               << "Commence ici";
    QTest::newRow("half") << "о" << trace << "half"
                          << "La forme n'y est pas encore";
    QTest::newRow("small") << "о" << copy << "small"
                           << "Trop petit";
    QTest::newRow("large") << "с" << copy << "large"
                           << "Trop grand";
    QTest::newRow("later") << "Ж" << trace << "second"
                           << "Ce trait vient plus tard";
    QTest::newRow("run on") << "Т" << trace << "first two"
                            << "Il manque un trait";
    QTest::newRow("scribble") << "о" << trace << "scribble"
                              << "Un seul trait, sans gribouiller";
    QTest::newRow("scribble copied") << "о" << copy << "scribble"
                                     << "Un seul trait, sans gribouiller";
    QTest::newRow("another letter") << "п" << trace << "и"
                                    << "On dirait un и";
    QTest::newRow("another letter copied") << "и" << copy << "п"
                                           << "On dirait un п";
}

void TestCopybookFeedback::wrongStrokeIsNamedTurnsRedAndFades()
{
    QFETCH(QString, letter);
    QFETCH(int, level);
    QFETCH(QString, how);
    QFETCH(QString, expected);
    Lesson w(code(letter.toUtf8().constData()), CopybookWindow::Level(level));
    const StrokeList model = w.model();
    const PageGeometry &g = w.geometry();
    QList<QPointF> path = along(g, model[0]);
    if (how == "reversed")
        path = reversed(path);
    else if (how == "moved")
        path = along(g, model[0], 1, {30, 0});
    else if (how == "half")
        path = path.mid(0, path.size() / 2);
    else if (how == "small")
        path = along(g, model[0], 0.3, {10, 0});
    else if (how == "large")
        path = along(g, model[0], 2.2, {20, 0});
    else if (how == "second")
        path = along(g, model[1]);
    else if (how == "first two")
        path = along(g, model[0]) + along(g, model[1]);
    else if (how == "scribble") {
        // Round and round over the letter's start, as a child's scrawl goes.
        path.clear();
        const QPointF start = g.inLearner(model[0].first());
        for (int i = 0; i < 200; ++i)
            path << start + QPointF(30 * std::cos(i * 0.3), 30 * std::sin(i * 0.3) + i * 0.1);
    } else if (how.size() == 1) {
        // The first stroke of the letter it looks like, where this one is written.
        path = along(g, letterStrokes(w.window.fonts().sans, code(how.toUtf8().constData()))[0]);
    }
    write(w.page(), Device::Mouse, path);

    QCOMPARE(message(w), expected);
    QCOMPARE(w.page().strokeState(0), CopybookPage::StrokeState::Rejected);
    QCOMPARE(w.coach().exercise().nextStroke(), 0);
    const QPointF middle = path[path.size() / 2];
    QVERIFY(near(shot(w.page()), middle, 1, isRed));

    // Fading away for about a second, then gone, and nothing was won.
    w.ticks(CopybookCoach::fadeFrames / 2);
    QCOMPARE(w.page().learnerStrokes().size(), 1);
    const QRgb faded = shot(w.page()).pixel(pixelAt(middle));
    QVERIFY2(!isRed(faded) && qRed(faded) > qGreen(faded) + 0x20,
             qPrintable(QString::number(faded, 16)));
    w.ticks(CopybookCoach::fadeFrames / 2);
    QVERIFY(w.page().learnerStrokes().isEmpty());
    QVERIFY(!near(shot(w.page()), middle, 2, isPen));
    QCOMPARE(w.coach().starsShown(), 0);
    QVERIFY(w.voice.played.isEmpty());
}

// « Commence ici »: the start dot of the stroke to write grows and shrinks,
// over the model traced over and in the model's cell when copying.
void TestCopybookFeedback::startDotPulses()
{
    for (auto level : {CopybookWindow::Level::Trace, CopybookWindow::Level::Copy}) {
        Lesson w(code("о"), level);
        const PageGeometry &g = w.geometry();
        const QPointF start = level == CopybookWindow::Level::Trace
                                  ? g.inLearner(w.model()[0].first())
                                  : g.inModel(w.model()[0].first());
        const QRectF around(start - QPointF(40, 40), QSizeF(80, 80));
        const int rest = count(shot(w.page()), around, isOrange);
        // Traced over, the stroke written lower down; copied, begun lower down
        // and brought up to the start.
        const Stroke stroke = w.model()[0];
        Stroke lead;
        for (int k = 0; k < 10; ++k)
            lead << stroke.first() + QPointF(0, 30 * (1 - k / 10.0));
        write(w.page(), Device::Mouse,
              level == CopybookWindow::Level::Trace ? along(g, stroke, 1, {0, 30})
                                                    : along(g, lead + stroke));
        QCOMPARE(message(w), QStringLiteral("Commence ici"));
        int largest = 0;
        for (int i = 0; i < CopybookCoach::pulseFrames; ++i) {
            w.ticks(1);
            largest = std::max(largest, count(shot(w.page()), around, isOrange));
        }
        QVERIFY2(largest > rest * 3 / 2 + 20, qPrintable(QString("%1 %2").arg(rest).arg(largest)));
        QCOMPARE(count(shot(w.page()), around, isOrange), rest);
    }
}

// At the second miss on a stroke the model writes it again, in orange over
// the learner's cell; not at the first miss.
void TestCopybookFeedback::hintAfterTwoMisses()
{
    Lesson w(code("о"), CopybookWindow::Level::Copy);
    const PageGeometry &g = w.geometry();
    const QList<QPointF> wrong = reversed(along(g, w.model()[0]));
    const auto runHint = [&w] {
        for (int i = 0; i < 100000 && !w.page().hintAnimation().isFinished(); ++i)
            w.page().hintAnimation().tick();
        w.ticks(CopybookCoach::fadeFrames);
    };
    write(w.page(), Device::Mouse, wrong);
    runHint();
    QCOMPARE(w.page().hintStroke(), -1);
    const int rest = count(shot(w.page()), g.learnerCell, isOrange);

    write(w.page(), Device::Mouse, wrong);
    QCOMPARE(w.page().hintStroke(), 0);
    runHint();
    QVERIFY2(count(shot(w.page()), g.learnerCell, isOrange) > rest + 50,
             qPrintable(QString::number(rest)));
    // The whole stroke lies along the model's, where it is to be written.
    for (QPointF p : w.model()[0])
        QVERIFY(near(shot(w.page()), g.inLearner(p), 2, isOrange));
}

// At the third miss on a stroke it is written for the learner, green along
// the model's, and the letter goes on; the stars count the misses.
void TestCopybookFeedback::thirdMissWritesTheStroke()
{
    Lesson w(code("Н"), CopybookWindow::Level::Trace);
    const StrokeList model = w.model();
    QCOMPARE(model.size(), 2);
    const PageGeometry &g = w.geometry();
    const QList<QPointF> wrong = reversed(along(g, model[0]));
    for (int miss = 1; miss <= 2; ++miss) {
        write(w.page(), Device::Mouse, wrong);
        QCOMPARE(message(w), QStringLiteral("Dans l'autre sens"));
        QCOMPARE(w.coach().exercise().nextStroke(), 0);
    }
    write(w.page(), Device::Mouse, wrong);
    QCOMPARE(message(w), QStringLiteral("Regarde : je l'écris pour toi"));
    QCOMPARE(w.coach().exercise().nextStroke(), 1);
    QCOMPARE(w.page().hintStroke(), 0); // written before the learner's eyes
    w.ticks(CopybookCoach::fadeFrames);
    for (int i = 0; i < 100000 && !w.page().hintAnimation().isFinished(); ++i)
        w.page().hintAnimation().tick();
    QCOMPARE(w.page().learnerStrokes().size(), 1); // the red ones gone, the written one kept
    QCOMPARE(w.page().learnerStrokes()[0], model[0]);
    QCOMPARE(w.page().strokeState(0), CopybookPage::StrokeState::Accepted);
    write(w.page(), Device::Mouse, along(g, model[1]));
    QCOMPARE(w.page().strokeState(1), CopybookPage::StrokeState::Accepted);
    for (QPointF p : model[0])
        QVERIFY(near(shot(w.page()), g.inLearner(p), 2, isGreen));
    QCOMPARE(w.coach().starsShown(), 1);
    QCOMPARE(w.progress.best(code("Н"), Level::Trace).stars, 1);
}

// A press and release without moving is no stroke: nothing said, no miss,
// nothing left on the page, and the letter goes on as before.
void TestCopybookFeedback::clickIsNothing_data()
{
    QTest::addColumn<int>("device");
    QTest::newRow("mouse") << int(Device::Mouse);
    QTest::newRow("touch") << int(Device::Touch);
    QTest::newRow("tablet") << int(Device::Tablet);
}

void TestCopybookFeedback::clickIsNothing()
{
    QFETCH(int, device);
    Lesson w(code("Н"), CopybookWindow::Level::Trace);
    const StrokeList model = w.model();
    const PageGeometry &g = w.geometry();
    write(w.page(), Device::Mouse, along(g, model[0]));
    const QString praise = message(w);
    const QPointF at = g.inLearner(model[1][model[1].size() / 2]);
    write(w.page(), Device(device), {at, at});
    QCOMPARE(w.page().learnerStrokes().size(), 1);
    QCOMPARE(message(w), praise);
    QCOMPARE(w.coach().exercise().misses(), 0);
    QVERIFY(!w.coach().isBusy());
    write(w.page(), Device::Mouse, along(g, model[1]));
    QCOMPARE(w.coach().starsShown(), 3);
}

// Still for about three seconds on the learner's clock with strokes to write:
// told what is left, once, and the next stroke's start pulses. Not before,
// not at the first stroke, and not once the letter is done.
void TestCopybookFeedback::stillWithAStrokeToWrite()
{
    FixedClock clock(QDateTime(QDate(2031, 2, 28), QTime(10, 0)));
    Lesson w(code("Ж"), CopybookWindow::Level::Trace);
    const StrokeList model = w.model();
    QCOMPARE(model.size(), 3);
    const PageGeometry &g = w.geometry();
    const QPointF start = g.inLearner(model[1].first());
    const QRectF around(start - QPointF(40, 40), QSizeF(80, 80));
    const auto after = [&](int ms) {
        clock.set(clock.now().addMSecs(ms));
        w.ticks(1);
    };
    after(CopybookCoach::stillMs);
    QCOMPARE(message(w), QString()); // nothing written yet: nothing to tell

    write(w.page(), Device::Mouse, along(g, model[0]));
    const QString praise = message(w);
    const int rest = count(shot(w.page()), around, isOrange);
    after(CopybookCoach::stillMs - 100);
    QCOMPARE(message(w), praise);
    after(100);
    QCOMPARE(message(w), QStringLiteral("Il reste 2 traits à écrire"));
    int largest = 0;
    for (int i = 0; i < CopybookCoach::pulseFrames; ++i) {
        w.ticks(1);
        largest = std::max(largest, count(shot(w.page()), around, isOrange));
    }
    QVERIFY2(largest > rest * 3 / 2 + 20, qPrintable(QString("%1 %2").arg(rest).arg(largest)));
    QCOMPARE(count(shot(w.page()), around, isOrange), rest);
    w.window.showMessage(QString());
    after(CopybookCoach::stillMs);
    QCOMPARE(message(w), QString()); // told once

    write(w.page(), Device::Mouse, along(g, model[1]));
    after(CopybookCoach::stillMs);
    QCOMPARE(message(w), QStringLiteral("Il reste un trait à écrire"));
    write(w.page(), Device::Mouse, along(g, model[2]));
    const QString done = message(w);
    after(CopybookCoach::stillMs);
    QCOMPARE(message(w), done);
}

void TestCopybookFeedback::missesCostStars()
{
    Lesson w(code("Н"), CopybookWindow::Level::Trace);
    const StrokeList model = w.model();
    const PageGeometry &g = w.geometry();
    write(w.page(), Device::Mouse, reversed(along(g, model[0])));
    write(w.page(), Device::Mouse, along(g, model[0]));
    write(w.page(), Device::Mouse, along(g, model[1]));
    QCOMPARE(starsShown(w), QString::fromUtf8("★★☆"));
    QCOMPARE(w.window.findChild<QLabel *>(QStringLiteral("Etoiles"))->accessibleName(),
             QStringLiteral("2 étoiles sur 3"));
    QCOMPARE(w.progress.best(code("Н"), Level::Trace).stars, 2);

    // Written again without a miss, the better stars are kept; another level is its own.
    QTest::keyClick(&w.window, Qt::Key_Delete);
    QCOMPARE(starsShown(w), QString());
    write(w.page(), Device::Mouse, along(g, model[0]));
    write(w.page(), Device::Mouse, along(g, model[1]));
    QCOMPARE(w.progress.best(code("Н"), Level::Trace).stars, 3);
    QCOMPARE(w.progress.best(code("Н"), Level::Copy).stars, 0);
    w.window.chooseLevel(CopybookWindow::Level::Copy);
    QCOMPARE(w.coach().stripStars(code("Н")), 0);
    w.window.chooseLevel(CopybookWindow::Level::Watch);
    QCOMPARE(w.coach().stripStars(code("Н")), 3);
}

// A word is written along its lines, its own pen lifts included; it has no
// name to say and no place among the letters' stars.
void TestCopybookFeedback::wordStrokeByStroke()
{
    Lesson w(192, CopybookWindow::Level::Trace);
    QVERIFY(w.window.chooseWord(QStringLiteral("ёжик")));
    const StrokeList model = w.model();
    QVERIFY(model.size() > 3);
    const PageGeometry &g = w.geometry();
    // Out of order first: the dots of ё come after its line.
    write(w.page(), Device::Mouse, along(g, model[1]));
    QCOMPARE(w.page().strokeState(0), CopybookPage::StrokeState::Rejected);
    w.ticks(CopybookCoach::fadeFrames);
    for (qsizetype s = 0; s < model.size(); ++s) {
        write(w.page(), Device::Mouse, along(g, model[s]));
        QCOMPARE(w.page().strokeState(s), CopybookPage::StrokeState::Accepted);
    }
    QCOMPARE(w.coach().starsShown(), 2);
    QVERIFY(w.voice.played.isEmpty());
    // Its attempt is kept, and no letter's stars.
    const Progress kept(w.progress.path());
    QCOMPARE(kept.history().size(), 1);
    QCOMPARE(kept.history().first().model, QStringLiteral("ёжик"));
    QCOMPARE(kept.best(code("ё"), Level::Trace).stars, 0);
}

void TestCopybookFeedback::recommencerAsksFirst()
{
    Lesson w(code("а"), CopybookWindow::Level::Trace);
    write(w.page(), Device::Mouse, along(w.geometry(), w.model()[0]));
    QCOMPARE(w.window.stars(code("а")), 3);
    auto *again = w.window.findChild<QToolButton *>(QStringLiteral("Recommencer"));
    QVERIFY(again);
    w.confirmed = false;
    again->click();
    QCOMPARE(Progress(w.progress.path()).best(code("а"), Level::Trace).stars, 3);
    QCOMPARE(w.coach().stripStars(code("а")), 3);
    w.confirmed = true;
    QTest::keyClick(&w.window, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(Progress(w.progress.path()).best(code("а"), Level::Trace).stars, 0);
    QCOMPARE(w.coach().stripStars(code("а")), 0);
    QCOMPARE(w.window.stars(code("а")), 0);
}

// Each leniency asks more or less of the same stroke.
void TestCopybookFeedback::leniencyStartsAgain()
{
    Lesson w(code("о"), CopybookWindow::Level::Trace);
    auto *box = w.window.findChild<QComboBox *>(QStringLiteral("Exigence"));
    QVERIFY(box);
    QCOMPARE(box->currentText(), QStringLiteral("Normale"));
    // A hand that shakes a little: too much for a strict teacher only.
    Stroke shaking;
    for (qsizetype i = 0; i < w.model()[0].size(); ++i)
        shaking << w.model()[0][i] + QPointF(0, 7 * std::sin(double(i) * 0.8));
    const QList<QPointF> shifted = along(w.geometry(), shaking);
    const QList<std::pair<int, bool>> rows = {{2, false}, {0, true}};
    for (auto [index, passes] : rows) {
        box->setCurrentIndex(index);
        QVERIFY(w.page().learnerStrokes().isEmpty());
        write(w.page(), Device::Mouse, shifted);
        QCOMPARE(w.page().strokeState(0) == CopybookPage::StrokeState::Accepted, passes);
        QCOMPARE(w.coach().leniency(), strokecheck::Leniency(index));
    }
}

void TestCopybookFeedback::progressNoticeShownOnce()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("progress.json"));
    QFile broken(path);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("{ not json");
    broken.close();
    Progress progress(path);
    Window w;
    w.window.setProgress(&progress);
    QVERIFY2(message(w).startsWith(QStringLiteral("Ta progression n'a pas pu être lue")),
             qPrintable(message(w)));
    w.window.setProgress(&progress);
    w.window.showMessage(QString());
    w.window.setProgress(&progress);
    QCOMPARE(message(w), QString());
}

// The notice of a progress set aside names its file, whose path can be long:
// in the window as it opens, it is read whole, on as many lines as it needs.
void TestCopybookFeedback::noticeReadableWhole()
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("apprenant/.local/share/Velisk"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/progress.json");
    QFile broken(path);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("{ not json");
    broken.close();
    Progress progress(path);
    Window w;
    QVERIFY(w.window.width() >= 900);
    w.window.setProgress(&progress);
    auto *line = w.window.findChild<QLabel *>(QStringLiteral("LigneMessage"));
    const QString text = message(w);
    QVERIFY2(text.contains(QDir::toNativeSeparators(path + ".bad-")), qPrintable(text));
    QVERIFY(QRect(QPoint(), w.page().size()).contains(line->geometry()));
    const QRect drawn = line->fontMetrics().boundingRect(
        line->contentsRect(), int(line->alignment()) | Qt::TextWordWrap, text);
    QVERIFY2(line->contentsRect().contains(drawn),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(drawn.x())
                            .arg(drawn.y())
                            .arg(drawn.width())
                            .arg(drawn.height())
                            .arg(line->contentsRect().width())
                            .arg(line->contentsRect().height())));
    QVERIFY(drawn.height() > line->fontMetrics().height()); // more than one line

    // Its letters stop short of every edge of the line: nothing cut off.
    const QImage image = shot(*line);
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QVERIFY2(left > 0 && right < image.width() - 1 && top > 0 && bottom < image.height() - 1,
             qPrintable(QStringLiteral("ink %1-%2 x %3-%4 in %5x%6")
                            .arg(left)
                            .arg(right)
                            .arg(top)
                            .arg(bottom)
                            .arg(image.width())
                            .arg(image.height())));

    // A short message again takes one line.
    w.window.showMessage(QStringLiteral("Trop petit"));
    QVERIFY(line->height() < drawn.height());
}

// A full disk is told once, why included, until a save succeeds again; the
// stars won meanwhile are written then, none lost.
void TestCopybookFeedback::failedSaveToldOnce()
{
    fixture::ErrorBoxes boxes;
    Lesson w(code("о"), CopybookWindow::Level::Trace);
    w.disk.full = true;
    w.writeLetter();
    QCOMPARE(w.coach().starsShown(), 3);
    QCOMPARE(boxes.messages,
             QStringList{QStringLiteral("Impossible d'enregistrer la progression dans %1 : le "
                                        "disque est plein.")
                             .arg(QDir::toNativeSeparators(w.progress.path()))});
    QVERIFY(!QFile::exists(w.progress.path()));
    QCOMPARE(QDir(w.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    w.window.chooseLetter(code("с"));
    w.writeLetter();
    QCOMPARE(w.coach().starsShown(), 3);
    QCOMPARE(boxes.messages.size(), 1);
    QCOMPARE(w.window.stars(code("с")), 3);

    w.disk.full = false;
    w.window.chooseLetter(code("а"));
    w.writeLetter();
    QCOMPARE(boxes.messages.size(), 1);
    const Progress kept(w.progress.path());
    for (const char *letter : {"о", "с", "а"})
        QCOMPARE(kept.best(code(letter), Level::Trace).stars, 3);

    // Full again: a new failure, told again, and the file as it was.
    const QByteArray before = [&] {
        QFile file(w.progress.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    w.disk.full = true;
    w.window.chooseLevel(CopybookWindow::Level::Copy);
    w.window.chooseLetter(code("о"));
    w.writeLetter();
    QCOMPARE(boxes.messages.size(), 2);
    QFile file(w.progress.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// The level buttons, as the learner reads, hears and types them.
void TestCopybookFeedback::levelButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("accessible");
    QTest::addColumn<int>("level");
    QTest::newRow("1") << "Regarder"
                       << "1 Regarder"
                       << "Niveau 1 : regarder le modèle" << int(Level::Watch);
    QTest::newRow("2") << "Repasser"
                       << "2 Repasser"
                       << "Niveau 2 : repasser sur le modèle" << int(Level::Trace);
    QTest::newRow("3") << "Recopier"
                       << "3 Recopier"
                       << "Niveau 3 : recopier à côté du modèle" << int(Level::Copy);
    QTest::newRow("4") << "DeMemoire"
                       << "4 De mémoire"
                       << "Niveau 4 : écrire de mémoire" << int(Level::Memory);
}

void TestCopybookFeedback::levelButtons()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, accessible);
    QFETCH(int, level);
    Window w(code("о"));
    w.window.chooseLevel(level == int(Level::Watch) ? Level::Memory : Level::Watch);
    auto *button = w.window.findChild<QToolButton *>(name);
    QVERIFY(button);
    // The number on the button beside its picture, the level's name told.
    QCOMPARE(QStringLiteral("%1 %2").arg(button->text(), button->accessibleDescription()), text);
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->accessibleName(), accessible);
    QCOMPARE(button->toolTip(), QStringLiteral("%1 (%2)").arg(
                                    accessible, QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(!button->isChecked());
    button->click();
    QCOMPARE(int(w.window.level()), level);
    QVERIFY(button->isChecked());
}

// The page repaints only the boxes that change: the ink of each move as it
// comes, a stroke as it turns red or green, fades and goes, the flash, a
// stroke taken back. At each step the screen comes to show what painting the
// whole page again would. Traced over, each pen lift repaints the cell for the
// guide's next start; copied, nothing but the stroke's own box.
void TestCopybookFeedback::screenFollowsThePen_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("traced over") << int(CopybookWindow::Level::Trace);
    QTest::newRow("copied") << int(CopybookWindow::Level::Copy);
}

void TestCopybookFeedback::screenFollowsThePen()
{
    QFETCH(int, level);
    Lesson w(code("Ж"), CopybookWindow::Level(level));
    const StrokeList model = w.model();
    QVERIFY(model.size() > 2);
    const PageGeometry &g = w.geometry();
    const auto mouse = [&](QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, w.page().mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&w.page(), &event);
    };
    // Each move's ink on the screen before the next move; every few moves
    // the red stroke fades a frame, repainting its box under the pen.
    const auto writeSeen = [&](const QList<QPointF> &path) {
        mouse(QEvent::MouseButtonPress, path.first());
        for (qsizetype i = 1; i < path.size(); ++i) {
            mouse(QEvent::MouseMove, path[i]);
            if (i % 4 == 0)
                w.ticks(1);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            if (!near(onScreen(w.page()), path[i], 1, isPen))
                return QStringLiteral("no ink at move %1").arg(i);
            if (i == path.size() / 2)
                if (const QString left = differences(w.page()); !left.isEmpty())
                    return QStringLiteral("halfway: ") + left;
        }
        mouse(QEvent::MouseButtonRelease, path.last());
        return QString();
    };
    QString failed = differences(w.page());
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    // Out of order: red, and fading while the right first stroke is written.
    const QList<QPointF> early = along(g, model[1]);
    failed = writeSeen(early);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QCOMPARE(w.page().strokeState(0), CopybookPage::StrokeState::Rejected);
    failed = differences(w.page());
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    w.ticks(CopybookCoach::fadeFrames / 3);
    failed = differences(w.page());
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    failed = writeSeen(along(g, model[0]));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QCOMPARE(w.page().strokeState(w.page().learnerStrokes().size() - 1),
             CopybookPage::StrokeState::Accepted);
    failed = differences(w.page());
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QTRY_VERIFY(w.page().learnerStrokes().size() == 1); // the red one gone
    failed = differences(w.page());
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(!near(onScreen(w.page()), early[early.size() / 2], 1, isPen));

    // The letter ends with its flash, frame by frame.
    for (qsizetype s = 1; s < model.size(); ++s) {
        failed = writeSeen(along(g, model[s]));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
    QCOMPARE(w.coach().starsShown(), 2); // a miss
    while (w.coach().isBusy()) {
        w.ticks(1);
        failed = differences(w.page());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    // Taken back, the last stroke leaves the screen too.
    const QPointF last = along(g, model.last())[model.last().size() / 2];
    QTest::mouseClick(&w.page(), Qt::RightButton, {}, pixelAt(g.learnerCell.center()));
    QCOMPARE(w.page().learnerStrokes().size(), model.size() - 1);
    failed = differences(w.page());
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(!near(onScreen(w.page()), last, 1, isPen));
}

QTEST_MAIN(TestCopybookFeedback)
#include "tst_copybookfeedback.moc"
