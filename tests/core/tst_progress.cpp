// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's progress file: read back, set aside when broken, never left
// half-written, and what a newer version wrote kept.
#include "core/cp1251.h"
#include "core/errors.h"
#include "core/progress.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

quint8 code(const char *utf8)
{
    return *cp1251::fromUnicode(QString::fromUtf8(utf8).at(0));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

const QDate monday(2026, 12, 14);
const QDate tuesday(2026, 12, 15);

// Run as a child: writes a progress with a new best and waits, killed by the
// parent after the write and before the rename that would have ended it.
int writeThenWait(const char *path)
{
    Progress progress(QString::fromLocal8Bit(path));
    progress.record(code("ж"), 4, 3, tuesday);
    progress.save([] {
        std::puts("written");
        std::fflush(stdout);
        for (;;)
            pause();
    });
    return 0;
}

// Run as a child, as the learner would run Velisk: reads the progress, tells
// its notice, wins a star and saves. Exit code 3 when the save fails.
int saveIn(const char *path)
{
    Progress progress(QString::fromLocal8Bit(path));
    std::puts(progress.takeNotice().toUtf8().constData());
    progress.record(code("я"), 2, 3, tuesday);
    try {
        progress.save();
    } catch (const ProgressWriteError &) {
        return 3;
    }
    return 0;
}

// Runs saveIn on path in a child. Permissions do not hold back root, so a
// child of root runs as nobody, with the rights of an ordinary learner.
int runAsLearner(const QString &path, QByteArray *output)
{
    QProcess child;
    child.setChildProcessModifier([] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
    });
    child.start(QCoreApplication::applicationFilePath(), {"--save-in", path});
    if (!child.waitForFinished() || child.exitStatus() != QProcess::NormalExit)
        return -1;
    *output = child.readAllStandardOutput();
    return child.exitCode();
}

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    QString path;

private slots:
    void init();
    void defaultPath();
    void bestKept_data();
    void bestKept();
    void brokenFileSetAside_data();
    void brokenFileSetAside();
    void unreadableFileSetAside();
    void interruptedWrite();
    void readOnlyFolder();
    void newerVersionKept();
    void clearForgetsStars();
};

void TestProgress::init()
{
    QVERIFY(folder.isValid());
    path = folder.filePath(QStringLiteral("progress.json"));
    QFile::remove(path);
    for (const QString &name : QDir(folder.path()).entryList(QDir::Files))
        QFile::remove(folder.filePath(name));
}

void TestProgress::defaultPath()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(Progress::defaultPath(), expected + "/progress.json");
}

void TestProgress::bestKept_data()
{
    QTest::addColumn<QList<int>>("stars"); // recorded in turn, the first on monday
    QTest::addColumn<int>("best");
    QTest::addColumn<QDate>("date");
    QTest::newRow("one") << QList<int>{2} << 2 << monday;
    QTest::newRow("better later") << QList<int>{1, 3} << 3 << tuesday;
    QTest::newRow("worse later") << QList<int>{3, 1} << 3 << monday;
    QTest::newRow("as good later") << QList<int>{2, 2} << 2 << monday;
    QTest::newRow("no stars is no best") << QList<int>{0} << 0 << QDate();
    QTest::newRow("more than three") << QList<int>{4} << 0 << QDate();
}

void TestProgress::bestKept()
{
    QFETCH(QList<int>, stars);
    QFETCH(int, best);
    QFETCH(QDate, date);
    const quint8 a = code("а"), capitalA = code("А");
    {
        Progress progress(path);
        QDate day = monday;
        for (int s : stars) {
            progress.record(a, 3, s, day);
            day = day.addDays(1);
        }
        progress.record(capitalA, 3, 1, monday);
        progress.save();
    }
    Progress again(path);
    QCOMPARE(again.takeNotice(), QString());
    QCOMPARE(again.best(a, 3).stars, best);
    QCOMPARE(again.best(a, 3).date, date);
    // The capital, the other levels and other letters are kept apart.
    QCOMPARE(again.best(capitalA, 3).stars, 1);
    QCOMPARE(again.best(a, 2).stars, 0);
    QCOMPARE(again.best(a, 4).stars, 0);
    QCOMPARE(again.best(code("б"), 3).stars, 0);
}

void TestProgress::brokenFileSetAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = R"({"version": 1, "letters": {"а": {"recopier": )"
                            R"({"stars": 3, "date": "2026-12-14"}}}})";
    QTest::newRow("not JSON") << QByteArray("\x01\xff stars everywhere");
    QTest::newRow("cut short") << good.left(good.size() / 2);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a list") << QByteArray("[1, 2, 3]");
    QTest::newRow("letters not an object") << QByteArray(R"({"letters": [3, 2]})");
}

void TestProgress::brokenFileSetAside()
{
    QFETCH(QByteArray, bytes);
    write(path, bytes);
    Progress progress(path);
    const QString aside = path + ".bad-" + QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(contents(aside), bytes);
    QVERIFY(!QFile::exists(path));
    const QString notice = progress.takeNotice();
    QVERIFY2(notice.contains(QDir::toNativeSeparators(aside)), qPrintable(notice));
    QCOMPARE(progress.takeNotice(), QString());
    QCOMPARE(progress.best(code("а"), 3).stars, 0);

    progress.record(code("б"), 2, 2, monday);
    progress.save();
    QCOMPARE(Progress(path).best(code("б"), 2).stars, 2);
    QCOMPARE(contents(aside), bytes);

    // A second broken file the same day does not take the first one's place.
    write(path, bytes + "!");
    Progress second(path);
    QCOMPARE(contents(aside), bytes);
    QCOMPARE(contents(aside + "-2"), bytes + "!");
    QVERIFY(!second.takeNotice().isEmpty());
}

void TestProgress::unreadableFileSetAside()
{
    write(path, R"({"letters": {}})");
    QVERIFY(QFile::setPermissions(path, {}));
    QVERIFY(
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther));
    QByteArray notice;
    const int exitCode = runAsLearner(path, &notice);
    QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner));
    QCOMPARE(exitCode, 0);
    const QString aside = path + ".bad-" + QDate::currentDate().toString(Qt::ISODate);
    QVERIFY2(notice.contains(QDir::toNativeSeparators(aside).toUtf8()), notice.constData());
    QVERIFY(QFile::exists(aside));
    QCOMPARE(Progress(path).best(code("я"), 2).stars, 3);
}

void TestProgress::interruptedWrite()
{
    {
        Progress progress(path);
        progress.record(code("ж"), 4, 1, monday);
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
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QCOMPARE(contents(path), before);
    Progress after(path);
    QCOMPARE(after.takeNotice(), QString());
    QCOMPARE(after.best(code("ж"), 4).stars, 1);
}

void TestProgress::readOnlyFolder()
{
    {
        Progress progress(path);
        progress.record(code("я"), 2, 1, monday);
        progress.save();
    }
    const QByteArray before = contents(path);
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadOther));
    QVERIFY(QFile::setPermissions(folder.path(), readable));
    QByteArray notice;
    const int exitCode = runAsLearner(path, &notice);
    QVERIFY(QFile::setPermissions(folder.path(), readable | QFileDevice::WriteOwner));
    QCOMPARE(exitCode, 3);
    QCOMPARE(notice.trimmed(), QByteArray());
    QCOMPARE(contents(path), before);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"progress.json"});
}

void TestProgress::newerVersionKept()
{
    write(path, R"({
        "version": 7,
        "theme": "night",
        "letters": {
            "а": {"repasser": {"stars": 2, "date": "2026-12-14", "seconds": 12.5},
                  "regarder": {"seen": true}},
            "Ж": {"memoire": {"stars": 1, "date": "2026-12-01"}}
        },
        "words": [{"word": "мама", "stars": 3}]
    })");
    Progress progress(path);
    QCOMPARE(progress.takeNotice(), QString());
    QCOMPARE(progress.best(code("а"), 2).stars, 2);
    QCOMPARE(progress.best(code("Ж"), 4).date, QDate(2026, 12, 1));
    QVERIFY(progress.record(code("а"), 2, 3, tuesday));
    QVERIFY(progress.record(code("б"), 3, 1, tuesday));
    progress.save();

    const QJsonObject root = QJsonDocument::fromJson(contents(path)).object();
    QCOMPARE(root["version"].toInt(), 7);
    QCOMPARE(root["theme"].toString(), "night");
    QCOMPARE(root["words"][0]["word"].toString(), "мама");
    const QJsonValue a = root["letters"]["а"];
    QCOMPARE(a["repasser"]["stars"].toInt(), 3);
    QCOMPARE(a["repasser"]["date"].toString(), "2026-12-15");
    QCOMPARE(a["repasser"]["seconds"].toDouble(), 12.5);
    QCOMPARE(a["regarder"]["seen"].toBool(), true);
    QCOMPARE(root["letters"]["Ж"]["memoire"]["stars"].toInt(), 1);
    QCOMPARE(Progress(path).best(code("б"), 3).stars, 1);
}

void TestProgress::clearForgetsStars()
{
    write(path, R"({"theme": "night", "letters": {"а": {"repasser": {"stars": 2, )"
                R"("date": "2026-12-14"}}}})");
    Progress progress(path);
    progress.clear();
    QCOMPARE(progress.best(code("а"), 2).stars, 0);
    progress.save();
    Progress again(path);
    QCOMPARE(again.best(code("а"), 2).stars, 0);
    QCOMPARE(QJsonDocument::fromJson(contents(path)).object()["theme"].toString(), "night");
    // A fresh start is a fresh start: the first stars count again.
    QVERIFY(again.record(code("а"), 2, 1, tuesday));
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-then-wait") == 0)
        return writeThenWait(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--save-in") == 0)
        return saveIn(argv[2]);
    TestProgress test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_progress.moc"
