// SPDX-License-Identifier: GPL-3.0-or-later
// Each letter or word finished in the copybook is kept in the learner's
// history, with the first stroke missed and why, the file written once for
// it and never for a single stroke; a learner chosen writes in their own.
#include "copybook/coach.h"
#include "core/clock.h"
#include "core/cp1251.h"
#include "core/progress.h"
#include "support/fixturefont.h"
#include "windows/copybookfixture.h"

#include <QTemporaryDir>

using namespace copybook;

namespace {

using fixture::code;

QList<QPointF> along(const PageGeometry &g, const Stroke &stroke)
{
    QList<QPointF> path;
    for (QPointF p : stroke)
        path << g.inLearner(p);
    return path;
}

// Counts the files written whole: one rename each.
class CountingCalls : public FileCalls
{
public:
    int saves = 0;
    int rename(const char *from, const char *to) override
    {
        ++saves;
        return FileCalls::rename(from, to);
    }
};

} // namespace

class TestCopybookHistory : public QObject
{
    Q_OBJECT

    const FixedClock clock{QDate(2027, 1, 4)};

private slots:
    void oneWriteALetter_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("a letter") << QStringLiteral("Н");
        QTest::newRow("a word") << QStringLiteral("ёжик");
    }
    void oneWriteALetter()
    {
        QFETCH(QString, model);
        QTemporaryDir folder;
        CountingCalls calls;
        Progress progress(folder.filePath(QStringLiteral("progress.json")), calls);
        QCOMPARE(progress.addLearner(QStringLiteral("Léa"), 1), 0);
        QCOMPARE(progress.addLearner(QStringLiteral("Tom"), 2), 1);
        progress.chooseLearner(1);
        Window w(code("Н"));
        w.window.chooseLevel(CopybookWindow::Level::Trace);
        if (model.size() > 1)
            QVERIFY(w.window.chooseWord(model));
        w.window.setProgress(&progress);
        const int before = calls.saves;
        const StrokeList strokes = w.window.animation().strokes();
        QVERIFY(strokes.size() >= 2);
        // The first stroke backwards, then every stroke right.
        QList<QPointF> backwards = along(w.geometry(), strokes[0]);
        std::reverse(backwards.begin(), backwards.end());
        write(w.page(), Device::Mouse, backwards);
        for (qsizetype s = 0; s < strokes.size(); ++s) {
            QCOMPARE(calls.saves, before);
            write(w.page(), Device::Mouse, along(w.geometry(), strokes[s]));
        }
        QCOMPARE(w.window.coach().starsShown(), 2);
        QCOMPARE(calls.saves, before + 1);

        const Progress back(progress.path());
        const QList<Progress::Attempt> history = back.history();
        QCOMPARE(back.chosenLearner(), 1);
        QCOMPARE(history.size(), 1);
        QCOMPARE(history[0].model, model);
        QCOMPARE(history[0].level, Level::Trace);
        QCOMPARE(history[0].stars, 2);
        QCOMPARE(history[0].failedStroke, 0);
        QCOMPARE(history[0].fault, QStringLiteral("sens"));
        QCOMPARE(history[0].when.date(), QDate(2027, 1, 4));
        Progress first(progress.path());
        first.chooseLearner(0);
        QVERIFY(first.history().isEmpty());
        QCOMPARE(first.best(code("Н"), Level::Trace).stars, 0);
    }
};

QTEST_MAIN(TestCopybookHistory)
#include "tst_copybookhistory.moc"
