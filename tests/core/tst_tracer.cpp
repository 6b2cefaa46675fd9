// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors.h"
#include "core/kerning.h"
#include "core/tracer.h"
#include "support/fixturefont.h"

#include <QStringList>
#include <QTest>

#include <functional>

namespace {

QByteArray record(quint8 code, const QByteArray &width, const QByteArray &count,
                  const QByteArray &points)
{
    return fixture::rawRecord(code, width, count, points);
}

QByteArray font(const QByteArray &records)
{
    return fixture::font(records);
}

constexpr quint8 A = 192;
constexpr quint8 B = 193;

// Writes down every step a tracing takes, with the state seen at each dot.
class RecordingWorld : public TracingWorld
{
public:
    explicit RecordingWorld(TracingState state) : state_(state) {}

    QStringList log;
    // Runs inside the dispatch that follows dot number n (counted over all tracings).
    std::function<void(int n)> duringDispatch;

    void drawBaseline() override { log << QStringLiteral("baseline"); }
    void plot(int x, int y) override
    {
        ++dots_;
        QString entry = QStringLiteral("dot %1,%2").arg(x).arg(y);
        if (state_.Pret)
            entry += QStringLiteral(" ready");
        if (state_.Arret)
            entry += QStringLiteral(" stop");
        log << entry;
    }
    void pauseThenDispatch(quint32 delayMs) override
    {
        log << QStringLiteral("pause %1").arg(delayMs);
        if (duringDispatch)
            duringDispatch(dots_);
    }
    void dotsEnded() override { log << QStringLiteral("ended"); }

private:
    TracingState state_;
    int dots_ = 0;
};

TracingLayout boardLayout(int offset)
{
    TracingLayout layout;
    layout.originX = offset;
    layout.dotYOffset = 25;
    layout.drawsBaseline = true;
    return layout;
}

} // namespace

class TestTracer : public QObject
{
    Q_OBJECT

private:
    // Deliberately unlike the state a tracing leaves, so that every change shows.
    quint32 Delai = 1;
    qint32 NbPoints = -99;
    bool Arret = true;
    bool Pret = false;
    TracingState state() { return {Delai, NbPoints, Arret, Pret}; }

    // Traces and returns the error's message, or an empty string.
    QString trace(const StrokeFont &f, quint8 code, const TracingLayout &layout,
                  RecordingWorld &world)
    {
        try {
            traceLetter(f, code, layout, state(), world);
        } catch (const VeliskError &error) {
            return error.message();
        }
        return {};
    }

private slots:
    void init()
    {
        Delai = 1;
        NbPoints = -99;
        Arret = true;
        Pret = false;
    }

    void boardLetter_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("arret");
        QTest::addColumn<bool>("pret");
        QTest::addColumn<int>("nbPoints");
        QTest::addColumn<QString>("error");

        const QString notInteger = QStringLiteral("'%1' n'est pas une valeur entière correcte");

        QTest::newRow("dots at the offset, a pause after each")
            << font(record(A, "20", "2", "0 0 3 -4 "))
            << QStringList{"baseline", "dot 10,25", "pause 1", "dot 13,21", "pause 1", "ended"}
            << false << true << 2 << QString();
        QTest::newRow("the width is not read on the board")
            << font(record(A, "junk", "1", "5 6 "))
            << QStringList{"baseline", "dot 15,31", "pause 1", "ended"} << false << true << 1
            << QString();
        QTest::newRow("point count 0: baseline only")
            << font(record(A, "20", "0", "not read ")) << QStringList{"baseline", "ended"} << false
            << true << 0 << QString();
        QTest::newRow("negative point count: baseline only")
            << font(record(A, "20", "-3", "")) << QStringList{"baseline", "ended"} << false << true
            << -3 << QString();
        QTest::newRow("numbers past the count are never read")
            << font(record(A, "20", "1", "1 1 x y "))
            << QStringList{"baseline", "dot 11,26", "pause 1", "ended"} << false << true << 1
            << QString();
        QTest::newRow("missing letter changes nothing")
            << font(record(B, "20", "1", "1 1 ")) << QStringList{} << true << false << -99
            << QString();
        QTest::newRow("malformed number mid-line: dots before it stay")
            << font(record(A, "20", "3", "1 2 3 x 5 6 "))
            << QStringList{"baseline", "dot 11,27", "pause 1", "ended"} << false << true << 3
            << notInteger.arg("x");
        QTest::newRow("empty point line: error before the first dot")
            << font(record(A, "20", "2", "")) << QStringList{"baseline", "ended"} << false << true
            << 2 << notInteger.arg("");
        QTest::newRow("malformed count: nothing drawn, state untouched")
            << font(record(A, "20", "2x", "1 1 ")) << QStringList{} << true << false << -99
            << notInteger.arg("2x");
        QTest::newRow("record cut short: index error, state untouched")
            << font("`\xC0`\n20\n2\n") << QStringList{} << true << false << 2
            << QStringLiteral("Indice de liste hors limites (5)");
        QTest::newRow("coordinates far off the board do not wrap onto it")
            << font(record(A, "20", "1", "2147483647 -2147483648 "))
            << QStringList{"baseline", "dot 2147483647,-2147483623", "pause 1", "ended"} << false
            << true << 1 << QString();
    }

    void boardLetter()
    {
        QFETCH(QByteArray, bytes);
        RecordingWorld world(state());
        const QString error = trace(StrokeFont::fromBytes(bytes), A, boardLayout(10), world);

        QTEST(world.log, "log");
        QTEST(Arret, "arret");
        QTEST(Pret, "pret");
        QTEST(int(NbPoints), "nbPoints");
        QTEST(error, "error");
    }

    void stopRequestEndsAfterTheCurrentDot_data()
    {
        QTest::addColumn<int>("stopAfter");
        QTest::newRow("first dot") << 1;
        QTest::newRow("middle dot") << 2;
        QTest::newRow("last dot") << 3;
    }

    void stopRequestEndsAfterTheCurrentDot()
    {
        QFETCH(int, stopAfter);
        const StrokeFont f = StrokeFont::fromBytes(font(record(A, "20", "3", "1 1 2 2 3 3 ")));
        RecordingWorld world(state());
        world.duringDispatch = [&](int n) {
            if (n == stopAfter)
                Arret = true;
        };
        QCOMPARE(trace(f, A, boardLayout(0), world), QString());

        QStringList expected{"baseline"};
        for (int i = 1; i <= stopAfter; ++i)
            expected << QStringLiteral("dot %1,%2").arg(i).arg(i + 25) << "pause 1";
        expected << "ended";
        QCOMPARE(world.log, expected);
        QVERIFY(Arret);
        QVERIFY(Pret);
    }

    void delayIsReadForEveryDot()
    {
        const StrokeFont f = StrokeFont::fromBytes(font(record(A, "20", "4", "0 0 0 0 0 0 0 0 ")));
        Delai = 10;
        RecordingWorld world(state());
        world.duringDispatch = [&](int n) { Delai = n == 1 ? 0 : Delai + 1; };
        trace(f, A, boardLayout(0), world);
        const QStringList pauses = world.log.filter(QStringLiteral("pause"));
        QCOMPARE(pauses, (QStringList{"pause 10", "pause 0", "pause 1", "pause 2"}));
    }

    void wordLetter_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<QString>("error");

        const quint8 el = 235; // л, kerning -4
        const quint8 a = 224;  // а, kerning 0
        QTest::newRow("kerning -4, width 20: 4 px left, width 16")
            << font(record(el, "20", "1", "0 0 ")) << int(el)
            << QStringList{"dot 46,10", "pause 1", "ended"} << 16 << QString();
        QTest::newRow("no kerning: at the pen")
            << font(record(a, "20", "1", "3 65 ")) << int(a)
            << QStringList{"dot 53,75", "pause 1", "ended"} << 20 << QString();
        QTest::newRow("kerning on the lowest width wraps, no overflow")
            << font(record(el, "-2147483648", "0", "")) << int(el) << QStringList{"ended"}
            << 2147483644 << QString();
        QTest::newRow("missing letter: no kerning, width untouched")
            << font(record(a, "20", "1", "0 0 ")) << int(el) << QStringList{} << -1 << QString();
        QTest::newRow("malformed width: width untouched")
            << font(record(el, "2 0", "1", "0 0 ")) << int(el) << QStringList{} << -1
            << QStringLiteral("'2 0' n'est pas une valeur entière correcte");
        QTest::newRow("malformed count: the width read before it stays, unkerned")
            << font(record(el, "20", "", "0 0 ")) << int(el) << QStringList{} << 20
            << QStringLiteral("'' n'est pas une valeur entière correcte");
    }

    void wordLetter()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        qint32 largeur = -1;
        TracingLayout layout;
        layout.originX = 50;
        layout.dotYOffset = 10;
        layout.kerning = kerning(quint8(code));
        layout.advanceWidth = &largeur;
        RecordingWorld world(state());
        const QString error = trace(StrokeFont::fromBytes(bytes), quint8(code), layout, world);

        QTEST(world.log, "log");
        QTEST(int(largeur), "largeur");
        QTEST(error, "error");
    }

    // A tracing started from the dispatch of another keeps out of the outer
    // one's point line, cursor, count and origin; only the state is shared.
    void nestedTracing_data()
    {
        QTest::addColumn<bool>("innerStops");
        QTest::addColumn<bool>("callerClearsStop");
        QTest::addColumn<QStringList>("log");

        const QStringList start{"baseline", "dot 10,25", "pause 1", "baseline", "dot 100,26"};
        QTest::newRow("inner runs to its end, outer goes on")
            << false << false
            << start + QStringList{"pause 1",         "dot 101,27",      "pause 1",
                                   "ended",           "dot 12,27 ready", "pause 1",
                                   "dot 13,28 ready", "pause 1",         "ended"};
        QTest::newRow("inner stopped, its caller clears the request: outer goes on")
            << true << true << start + QStringList{"pause 1", "ended",           "dot 12,27 ready",
                                                   "pause 1", "dot 13,28 ready", "pause 1",
                                                   "ended"};
        QTest::newRow("inner stopped, request left set: outer ends after its dot")
            << true << false << start + QStringList{"pause 1", "ended", "ended"};
    }

    void nestedTracing()
    {
        QFETCH(bool, innerStops);
        QFETCH(bool, callerClearsStop);
        const StrokeFont f = StrokeFont::fromBytes(
            font(record(A, "20", "3", "0 0 2 2 3 3 ") + record(B, "20", "2", "0 1 1 2 ")));
        RecordingWorld world(state());
        world.duringDispatch = [&](int n) {
            if (n == 1) {
                traceLetter(f, B, boardLayout(100), state(), world);
                if (callerClearsStop)
                    Arret = false;
            } else if (n == 2 && innerStops) {
                Arret = true;
            }
        };
        QCOMPARE(trace(f, A, boardLayout(10), world), QString());
        QTEST(world.log, "log");
        QVERIFY(Pret);
        QCOMPARE(NbPoints, 2); // the inner letter's count; the outer drew from its own
    }
};

QTEST_GUILESS_MAIN(TestTracer)
#include "tst_tracer.moc"
