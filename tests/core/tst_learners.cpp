// SPDX-License-Identifier: GPL-3.0-or-later
// Several learners in one progress file: each with their own stars and
// history, the file of a single learner read as the first, a save that fails
// or is killed leaving every learner as they were, and the history bounded.
#include "core/alphabet.h"
#include "core/clock.h"
#include "core/cp1251.h"
#include "core/errors.h"
#include "core/progress.h"
#include "support/failingfiles.h"
#include "support/fixturefont.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

using fixture::code;

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QDate monday(2026, 12, 14);
const QDate tuesday(2026, 12, 15);

// Three learners, each with a star of their own.
void family(Progress &progress)
{
    QCOMPARE(progress.addLearner("Léa", 3), 0);
    QCOMPARE(progress.addLearner("Tom", 5), 1);
    QCOMPARE(progress.addLearner("Inès", 7), 2);
    const char *letters[] = {"а", "б", "в"};
    for (int i = 0; i < 3; ++i) {
        progress.chooseLearner(i);
        QVERIFY(progress.record(code(letters[i]), Level::Copy, i + 1, monday));
    }
}

Progress::Attempt attempt(const QDateTime &when, int stars, const QString &fault = {})
{
    return {when, QStringLiteral("ж"), Level::Memory, 1, stars, fault.isEmpty() ? -1 : 1, fault};
}

// Run as a child: saves a family's new star and waits before the rename,
// killed there by the parent.
int writeThenWait(const char *path)
{
    Progress progress(QString::fromLocal8Bit(path));
    progress.chooseLearner(1);
    progress.record(code("я"), Level::Trace, 3, tuesday);
    progress.save([] {
        std::puts("written");
        std::fflush(stdout);
        for (;;)
            pause();
    });
    return 0;
}

} // namespace

class TestLearners : public QObject
{
    Q_OBJECT

    const FixedClock clock{tuesday};
    QTemporaryDir folder;
    QString path;
    int files = 0;

private slots:
    void init() { path = folder.filePath("progress-" + QString::number(++files) + ".json"); }

    // Two learners write in turn: each sees only their own stars, in memory
    // and once read back; the file's first learner is the one of old.
    void eachTheirOwnStars()
    {
        {
            Progress progress(path);
            QCOMPARE(progress.learners().size(), 1);
            QCOMPARE(progress.addLearner("Léa", 2), 0); // the unnamed learner takes the name
            QCOMPARE(progress.addLearner("Tom", 4), 1);
            QCOMPARE(progress.addLearner("tom", 1), -1);
            QCOMPARE(progress.addLearner("  ", 1), -1);
            progress.chooseLearner(0);
            QVERIFY(progress.record(code("а"), Level::Trace, 3, monday));
            progress.chooseLearner(1);
            QCOMPARE(progress.best(code("а"), Level::Trace).stars, 0);
            QVERIFY(progress.record(code("а"), Level::Trace, 1, tuesday));
            QVERIFY(progress.record(code("Ж"), Level::Memory, 2, tuesday));
            progress.setCopybook({QStringLiteral("Ж"), Level::Memory, 2, 0, std::nullopt});
            progress.save();
        }
        Progress back(path);
        QCOMPARE(back.learners(), (QList<Progress::Learner>{{QStringLiteral("Léa"), 2},
                                                            {QStringLiteral("Tom"), 4}}));
        QCOMPARE(back.chosenLearner(), 1); // the last one writes first
        QCOMPARE(back.best(code("а"), Level::Trace).stars, 1);
        QCOMPARE(back.copybook().model, QStringLiteral("Ж"));
        back.chooseLearner(0);
        QCOMPARE(back.best(code("а"), Level::Trace).stars, 3);
        QCOMPARE(back.best(code("Ж"), Level::Memory).stars, 0);
        QCOMPARE(back.copybook(), Progress::Copybook());
        const QJsonObject root = QJsonDocument::fromJson(contents(path)).object();
        QCOMPARE(root["version"].toInt(), 2);
        QCOMPARE(root["letters"]["а"]["repasser"]["stars"].toInt(), 3);
    }

    // Removing a learner keeps the others' stars, whichever goes, the first
    // (who lives at the top of the file) included.
    void removingKeepsTheOthers_data()
    {
        QTest::addColumn<int>("removed");
        QTest::newRow("the first") << 0;
        QTest::newRow("the middle") << 1;
        QTest::newRow("the last") << 2;
    }
    void removingKeepsTheOthers()
    {
        QFETCH(int, removed);
        {
            Progress progress(path);
            family(progress);
            QVERIFY(progress.removeLearner(removed));
            progress.save();
        }
        Progress back(path);
        const QStringList names{"Léa", "Tom", "Inès"};
        const char *letters[] = {"а", "б", "в"};
        const QList<Progress::Learner> left = back.learners();
        QCOMPARE(left.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const int was = i < removed ? i : i + 1;
            QCOMPARE(left[i].name, names[was]);
            QCOMPARE(left[i].picture, 3 + 2 * was);
            back.chooseLearner(i);
            QCOMPARE(back.best(code(letters[was]), Level::Copy).stars, was + 1);
            QCOMPARE(back.best(code(letters[removed]), Level::Copy).stars, 0);
        }
        QVERIFY(back.removeLearner(0));
        QVERIFY(!back.removeLearner(0)); // one learner always stays
    }

    // The file of one learner, as earlier versions wrote it, is the first
    // learner's with every star; a second learner starts with none.
    void oneLearnerFileIsTheFirst()
    {
        QVERIFY(QFile::copy(VELISK_TEST_DATA "/progress/progress.json", path));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        Progress progress(path);
        QCOMPARE(progress.takeNotice(), QString());
        QCOMPARE(progress.learners().size(), 1);
        QCOMPARE(progress.addLearner("Léa", 0), 0);
        QCOMPARE(progress.addLearner("Tom", 0), 1);
        progress.chooseLearner(1);
        progress.save();
        Progress back(path);
        back.chooseLearner(0);
        struct Star
        {
            const char *letter;
            Level level;
            int stars;
            QDate date;
        } const stars[] = {
            {"а", Level::Trace, 3, {2026, 11, 30}}, {"а", Level::Copy, 2, {2026, 12, 1}},
            {"а", Level::Memory, 1, {2026, 12, 2}}, {"Ж", Level::Memory, 3, {2026, 12, 14}},
            {"ё", Level::Copy, 1, {2026, 12, 15}},  {"Ё", Level::Trace, 2, {2027, 1, 1}}};
        for (const Star &s : stars) {
            back.chooseLearner(0);
            QCOMPARE(back.best(code(s.letter), s.level).stars, s.stars);
            QCOMPARE(back.best(code(s.letter), s.level).date, s.date);
            back.chooseLearner(1);
            QCOMPARE(back.best(code(s.letter), s.level).stars, 0);
        }
    }

    // What a newer version keeps beside a learner stays, and its number too.
    void newerVersionKept()
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"version": 5, "name": "Léa", "class": "CP",
            "learners": [{"name": "Tom", "pen": "bleu",
                          "letters": {"б": {"recopier": {"stars": 1, "date": "2026-12-03",
                                                          "speed": 4}}}}]})");
        file.close();
        Progress progress(path);
        QCOMPARE(progress.takeNotice(), QString());
        progress.chooseLearner(1);
        QCOMPARE(progress.best(code("б"), Level::Copy).stars, 1);
        QVERIFY(progress.record(code("б"), Level::Copy, 3, tuesday));
        progress.addAttempt(attempt(QDateTime(tuesday, QTime(10, 0)), 3));
        progress.save();
        const QJsonObject root = QJsonDocument::fromJson(contents(path)).object();
        QCOMPARE(root["version"].toInt(), 5);
        QCOMPARE(root["class"].toString(), "CP");
        const QJsonValue tom = root["learners"][0];
        QCOMPARE(tom["pen"].toString(), "bleu");
        QCOMPARE(tom["letters"]["б"]["recopier"]["speed"].toInt(), 4);
        QCOMPARE(tom["letters"]["б"]["recopier"]["stars"].toInt(), 3);
        QCOMPARE(tom["history"].toArray().size(), 1);
    }

    // A save that fails at any step leaves the file of several learners byte
    // for byte, and a later save keeps them all.
    void failedSaveKeepsEveryLearner_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("read-only folder") << int(WriteFailure::Create) << EACCES;
        QTest::newRow("full disk") << int(WriteFailure::Write) << ENOSPC;
        QTest::newRow("rename refused") << int(WriteFailure::Rename) << EROFS;
    }
    void failedSaveKeepsEveryLearner()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        {
            Progress progress(path);
            family(progress);
            progress.save();
        }
        const QByteArray before = contents(path);
        FailingCalls calls;
        calls.step = WriteFailure::Step(step);
        calls.error = error;
        Progress progress(path, calls);
        progress.chooseLearner(2);
        QVERIFY(progress.record(code("я"), Level::Trace, 3, tuesday));
        QVERIFY(progress.removeLearner(0));
        QVERIFY_THROWS_EXCEPTION(ProgressWriteError, progress.save());
        QCOMPARE(contents(path), before);
        QCOMPARE(Progress(path).learners().size(), 3);
    }

    // Killed after writing and before the rename: every learner as before.
    void killedSaveKeepsEveryLearner()
    {
        {
            Progress progress(path);
            family(progress);
            progress.save();
        }
        const QByteArray before = contents(path);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--write-then-wait", path});
        QVERIFY(child.waitForStarted());
        while (!child.readAllStandardOutput().contains("written"))
            QVERIFY2(child.waitForReadyRead(), "the child never wrote");
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(contents(path), before);
        Progress back(path);
        QCOMPARE(back.learners().size(), 3);
        back.chooseLearner(1);
        QCOMPARE(back.best(code("б"), Level::Copy).stars, 2);
        QCOMPARE(back.best(code("я"), Level::Trace).stars, 0);
    }

    // Each attempt is kept with its fault, and counted at its letter; past
    // the limit the oldest go first, counted in their day, and twenty
    // learners at the limit of everything still make a file under 2 MB.
    void historyBounded()
    {
        Progress progress(path);
        QCOMPARE(progress.addLearner("Léa", 0), 0);
        QCOMPARE(progress.addLearner("Tom", 0), 1);
        progress.chooseLearner(1);
        progress.addAttempt(attempt(QDateTime(monday, QTime(9, 0)), 1, "sens"));
        progress.chooseLearner(0);
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
        const int written = Progress::historyLimit + 10;
        for (int n = 0; n < written; ++n)
            progress.addAttempt(attempt(start.addSecs(3600 * n), n % 4, n % 2 ? "forme" : ""));
        const QList<Progress::Attempt> kept = progress.history();
        QCOMPARE(kept.size(), Progress::historyLimit - 1);
        QCOMPARE(kept.first().when, start.addSecs(3600 * 11)); // the 11 oldest went
        QCOMPARE(kept.last().when, start.addSecs(3600 * (written - 1)));
        QCOMPARE(progress.attempts(code("ж"), Level::Memory), written);
        QCOMPARE(progress.faults(code("ж"), Level::Memory).value("forme"), written / 2);
        int attempts = 0;
        for (const Progress::Day &day : progress.days())
            attempts += day.attempts;
        QCOMPARE(attempts, written);
        QCOMPARE(progress.days().first().date, start.date());
        progress.chooseLearner(1);
        QCOMPARE(progress.history().size(), 1);
        QCOMPARE(progress.history().first().fault, QStringLiteral("sens"));

        // The worst case: the most learners, every letter at every level
        // tried and failed in every way, the history full and a year of days.
        Progress full(folder.filePath("full.json"));
        const QStringList faults{"depart", "sens",  "forme", "petit",      "grand",
                                 "ordre",  "levee", "autre", "gribouillis"};
        for (int l = 0; l < Progress::mostLearners; ++l) {
            QCOMPARE(full.addLearner("Élève numéro " + QString::number(l), l), l);
            full.chooseLearner(l);
            for (const quint8 letter : alphabet::lettersByCode())
                for (const levels::Info &info : levels::all()) {
                    if (!levels::isWritten(info.level))
                        continue;
                    full.record(letter, info.level, 3, tuesday);
                    for (const QString &fault : faults)
                        full.addAttempt(
                            {QDateTime(QDate(2025, 1, 1).addDays((letter - 192) * 7 + l),
                                       QTime(23, 59, 59)),
                             QString(cp1251::toUnicode(letter)), info.level, 2, 3, 12, fault});
                }
        }
        full.save();
        QVERIFY2(QFileInfo(full.path()).size() < 2 * 1024 * 1024,
                 qPrintable(QString::number(QFileInfo(full.path()).size())));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-then-wait") == 0)
        return writeThenWait(argv[2]);
    TestLearners test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_learners.moc"
