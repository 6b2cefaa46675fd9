// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's progress file: read back as every earlier version wrote it,
// set aside when broken or not a file at all, never left half-written nor lost
// on a full disk, and what a newer version wrote kept.
#include "core/clock.h"
#include "core/cp1251.h"
#include "core/errors.h"
#include "core/progress.h"
#include "support/failingfiles.h"
#include "support/fixturefont.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fixture::code;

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
// The day the tests run on, whatever the system's clock says.
const QDate today(2031, 2, 28);

QString asideOn(const QString &path, QDate day)
{
    return path + ".bad-" + day.toString(Qt::ISODate);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The test program where a learner's account can run it: the build folder
// may sit where only its owner can enter.
QString learnerCopy()
{
    static QTemporaryDir place;
    static const QString copy = [] {
        QString file = place.filePath(QStringLiteral("tst_progress"));
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadOther | QFileDevice::ExeOther;
        if (!QFile::copy(QCoreApplication::applicationFilePath(), file) ||
            !QFile::setPermissions(file, open) || !QFile::setPermissions(place.path(), open))
            qFatal("the test program could not be copied for the learner");
        return file;
    }();
    return copy;
}

// Run as a child: writes a progress with a new best and waits, killed by the
// parent after the write and before the rename that would have ended it.
int writeThenWait(const char *path)
{
    Progress progress(QString::fromLocal8Bit(path));
    progress.record(code("ж"), Level::Memory, 3, tuesday);
    progress.save([] {
        std::puts("written");
        std::fflush(stdout);
        for (;;)
            pause();
    });
    return 0;
}

// Run as a child, as the learner would run Velisk on the given day: reads the
// progress, tells its notice, wins a star and saves. Exit code 3 when the
// save fails.
int saveIn(const char *path, const char *day)
{
    const FixedClock clock(QDate::fromString(QString::fromLatin1(day), Qt::ISODate));
    Progress progress(QString::fromLocal8Bit(path));
    std::puts(progress.takeNotice().toUtf8().constData());
    progress.record(code("я"), Level::Trace, 3, tuesday);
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
    child.start(learnerCopy(), {"--save-in", path, today.toString(Qt::ISODate)});
    if (!child.waitForFinished() || child.exitStatus() != QProcess::NormalExit)
        return -1;
    *output = child.readAllStandardOutput();
    return child.exitCode();
}

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT

    const FixedClock clock{today};
    QTemporaryDir folder;
    QString path;

private slots:
    void init();
    void defaultPath();
    void bestKept_data();
    void bestKept();
    void todaysFileReadAsBefore();
    void brokenFileSetAside_data();
    void brokenFileSetAside();
    void notAFileSetAside_data();
    void notAFileSetAside();
    void unreadableFileSetAside();
    void interruptedWrite();
    void failedSaveKeepsTheFile_data();
    void failedSaveKeepsTheFile();
    void fullDisk();
    void readOnlyFolder();
    void newerVersionKept();
    void clearForgetsStars();
    void copybookSettingsKept();
    void copybookSettingsRead_data();
    void copybookSettingsRead();
};

void TestProgress::init()
{
    QVERIFY(folder.isValid());
    path = folder.filePath(QStringLiteral("progress.json"));
    QFile::remove(path);
    for (const QString &name : filesIn(folder.path()))
        if (!QFile::remove(folder.filePath(name)))
            QDir(folder.filePath(name)).removeRecursively();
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
            progress.record(a, Level::Copy, s, day);
            day = day.addDays(1);
        }
        progress.record(capitalA, Level::Copy, 1, monday);
        progress.save();
    }
    Progress again(path);
    QCOMPARE(again.takeNotice(), QString());
    QCOMPARE(again.best(a, Level::Copy).stars, best);
    QCOMPARE(again.best(a, Level::Copy).date, date);
    // The capital, the other levels and other letters are kept apart.
    QCOMPARE(again.best(capitalA, Level::Copy).stars, 1);
    QCOMPARE(again.best(a, Level::Trace).stars, 0);
    QCOMPARE(again.best(a, Level::Memory).stars, 0);
    QCOMPARE(again.best(code("б"), Level::Copy).stars, 0);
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
    const QString aside = asideOn(path, today);
    QCOMPARE(contents(aside), bytes);
    QVERIFY(!QFile::exists(path));
    const QString notice = progress.takeNotice();
    QVERIFY2(notice.contains(QDir::toNativeSeparators(aside)), qPrintable(notice));
    QCOMPARE(progress.takeNotice(), QString());
    QCOMPARE(progress.best(code("а"), Level::Copy).stars, 0);

    progress.record(code("б"), Level::Trace, 2, monday);
    progress.save();
    QCOMPARE(Progress(path).best(code("б"), Level::Trace).stars, 2);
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
    const QString aside = asideOn(path, today);
    QVERIFY2(notice.contains(QDir::toNativeSeparators(aside).toUtf8()), notice.constData());
    QVERIFY(QFile::exists(aside));
    QCOMPARE(Progress(path).best(code("я"), Level::Trace).stars, 3);
}

void TestProgress::interruptedWrite()
{
    {
        Progress progress(path);
        progress.record(code("ж"), Level::Memory, 1, monday);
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
    QCOMPARE(filesIn(folder.path()).size(), 2);
    Progress after(path);
    QCOMPARE(after.takeNotice(), QString());
    QCOMPARE(after.best(code("ж"), Level::Memory).stars, 1);
    // What the killed save left beside the file is gone at the next start.
    QCOMPARE(filesIn(folder.path()), QStringList{"progress.json"});
}

// A file as the versions before this one wrote it reads the same, and is
// written back byte for byte when nothing changed.
void TestProgress::todaysFileReadAsBefore()
{
    const QByteArray earlier = contents(VELISK_TEST_DATA "/progress/progress.json");
    QVERIFY(!earlier.isEmpty());
    write(path, earlier);
    Progress progress(path);
    QCOMPARE(progress.takeNotice(), QString());
    struct Expected
    {
        const char *letter;
        Level level;
        int stars;
        QDate date;
    };
    const Expected expected[] = {
        {"а", Level::Trace, 3, {2026, 11, 30}},
        {"а", Level::Copy, 2, {2026, 12, 1}},
        {"а", Level::Memory, 1, {2026, 12, 2}},
        {"Ж", Level::Memory, 3, {2026, 12, 14}},
        {"ё", Level::Copy, 1, {2026, 12, 15}},
        {"Ё", Level::Trace, 2, {2027, 1, 1}},
        {"Ж", Level::Trace, 0, {}},
        {"а", Level::Watch, 0, {}},
    };
    for (const Expected &e : expected) {
        const Progress::Best best = progress.best(code(e.letter), e.level);
        QCOMPARE(best.stars, e.stars);
        QCOMPARE(best.date, e.date);
    }
    progress.save();
    QCOMPARE(contents(path), earlier);
    // Watching wins no stars, and keeps none in the file.
    QVERIFY(!progress.record(code("а"), Level::Watch, 3, tuesday));
}

// Nothing but a plain file of a sensible size is read: a pipe would hold the
// reader up for ever, a device or a huge file fill the memory. Each is set
// aside at once, as it is (a link stays a link), and the learner starts afresh.
void TestProgress::notAFileSetAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("setAside");
    QTest::newRow("a pipe") << "pipe" << true;
    QTest::newRow("a link to /dev/zero") << "zero" << true;
    QTest::newRow("100 MB") << "huge" << true;
    QTest::newRow("one byte over the limit") << "over" << true;
    QTest::newRow("a folder") << "folder" << true;
    QTest::newRow("at the limit") << "limit" << false;
    QTest::newRow("a link to a good file") << "link" << false;
}

void TestProgress::notAFileSetAside()
{
    QFETCH(QString, kind);
    QFETCH(bool, setAside);
    const QByteArray good =
        R"({"letters": {"а": {"recopier": {"stars": 2, "date": "2026-12-14"}}}})";
    const QByteArray name = QFile::encodeName(path);
    if (kind == "pipe") {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == "zero") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "link") {
        write(folder.filePath("elsewhere.json"), good);
        QVERIFY(QFile::link(folder.filePath("elsewhere.json"), path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(good), good.size());
        const qint64 size = kind == "huge"   ? 100 * 1024 * 1024
                            : kind == "over" ? Progress::largestFile + 1
                                             : Progress::largestFile;
        // Good JSON up to the end: only its size can make it refused.
        QCOMPARE(file.write(QByteArray(size - good.size(), ' ')), size - good.size());
    }
    struct stat made
    {
    };
    QCOMPARE(::lstat(name.constData(), &made), 0);

    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    Progress progress(path);
    getrusage(RUSAGE_SELF, &after);
    // In kilobytes: a few times the largest file read (more under the
    // sanitizers), never the size of what it names.
    QVERIFY2(after.ru_maxrss - before.ru_maxrss < 8 * Progress::largestFile / 1024,
             qPrintable(QString::number(after.ru_maxrss - before.ru_maxrss)));

    const QString notice = progress.takeNotice();
    if (!setAside) {
        QCOMPARE(notice, QString());
        QCOMPARE(progress.best(code("а"), Level::Copy).stars, 2);
        QVERIFY(progress.record(code("б"), Level::Trace, 2, monday));
        progress.save();
        QCOMPARE(Progress(path).best(code("б"), Level::Trace).stars, 2);
        QCOMPARE(QFileInfo(path).isSymLink(), kind == "link");
        return;
    }
    const QString aside = asideOn(path, today);
    QVERIFY2(notice.contains(QDir::toNativeSeparators(aside)), qPrintable(notice));
    struct stat moved
    {
    };
    QCOMPARE(::lstat(QFile::encodeName(aside).constData(), &moved), 0);
    QCOMPARE(moved.st_mode, made.st_mode);
    QCOMPARE(moved.st_size, made.st_size);
    QCOMPARE(moved.st_ino, made.st_ino);
    QVERIFY(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink());
    QCOMPARE(progress.best(code("а"), Level::Copy).stars, 0);

    QVERIFY(progress.record(code("б"), Level::Trace, 2, monday));
    progress.save();
    QCOMPARE(Progress(path).best(code("б"), Level::Trace).stars, 2);
}

// A save that fails at any step leaves the file as it was, byte for byte, and
// nothing beside it; the learner is told why; the stars won meanwhile are kept
// and written by the next save that succeeds.
void TestProgress::failedSaveKeepsTheFile_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("call");
    QTest::addColumn<bool>("halfFirstWrite");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    const QString full = QStringLiteral("le disque est plein");
    const QString readOnly = QStringLiteral("le dossier est en lecture seule");
    QTest::newRow("created in a read-only folder")
        << int(WriteFailure::Create) << 1 << false << EACCES << readOnly;
    QTest::newRow("first write") << int(WriteFailure::Write) << 1 << false << ENOSPC << full;
    QTest::newRow("middle write") << int(WriteFailure::Write) << 2 << true << ENOSPC << full;
    QTest::newRow("a write that takes nothing")
        << int(WriteFailure::Write) << 2 << true << 0 << full;
    QTest::newRow("sync") << int(WriteFailure::Sync) << 1 << false << ENOSPC << full;
    QTest::newRow("sync, the device failing")
        << int(WriteFailure::Sync) << 1 << false << EIO
        << QStringLiteral("erreur du système : %1").arg(QString::fromLocal8Bit(std::strerror(EIO)));
    QTest::newRow("size") << int(WriteFailure::Size) << 1 << false << 0
                          << QStringLiteral("le fichier écrit est incomplet");
    QTest::newRow("flush") << int(WriteFailure::Flush) << 1 << false << EDQUOT
                           << QStringLiteral("le quota du disque est atteint");
    QTest::newRow("rename") << int(WriteFailure::Rename) << 1 << false << EROFS << readOnly;
}

void TestProgress::failedSaveKeepsTheFile()
{
    QFETCH(int, step);
    QFETCH(int, call);
    QFETCH(bool, halfFirstWrite);
    QFETCH(int, error);
    QFETCH(QString, reason);
    {
        Progress progress(path);
        progress.record(code("ж"), Level::Memory, 1, monday);
        progress.save();
    }
    const QByteArray before = contents(path);

    FailingCalls calls;
    calls.step = WriteFailure::Step(step);
    calls.call = call;
    calls.error = error;
    calls.halfFirstWrite = halfFirstWrite;
    Progress progress(path, calls);
    QVERIFY(progress.record(code("я"), Level::Trace, 3, tuesday));
    QString told;
    try {
        progress.save();
    } catch (const ProgressWriteError &e) {
        told = e.message();
    }
    QCOMPARE(calls.failures, 1);
    QCOMPARE(told, QStringLiteral("Impossible d'enregistrer la progression dans %1 : %2.")
                       .arg(QDir::toNativeSeparators(path), reason));
    QCOMPARE(contents(path), before);
    QCOMPARE(filesIn(folder.path()), QStringList{"progress.json"});

    calls.step = WriteFailure::None;
    progress.save();
    const Progress after(path);
    QCOMPARE(after.best(code("я"), Level::Trace).stars, 3);
    QCOMPARE(after.best(code("ж"), Level::Memory).stars, 1);
    QCOMPARE(filesIn(folder.path()), QStringList{"progress.json"});
}

// The same on a real disk that fills up: a small memory disk, for root only.
void TestProgress::fullDisk()
{
    if (geteuid() != 0)
        QSKIP("mounting a disk takes root");
    QTemporaryDir disk;
    QVERIFY(disk.isValid());
    const QByteArray mountPoint = QFile::encodeName(disk.path());
    if (::mount("velisk-test", mountPoint.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=1m,mode=0700") != 0)
        QSKIP(qPrintable(QStringLiteral("no memory disk here: %1")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    struct Unmount
    {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{mountPoint};

    const QString file = disk.filePath(QStringLiteral("progress.json"));
    {
        Progress progress(file);
        progress.record(code("ж"), Level::Memory, 1, monday);
        progress.save();
    }
    const QByteArray before = contents(file);
    const QByteArray filler = QFile::encodeName(disk.filePath(QStringLiteral("filler")));
    {
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        QCOMPARE(errno, ENOSPC);
        ::close(fd);
    }

    Progress progress(file);
    QVERIFY(progress.record(code("я"), Level::Trace, 3, tuesday));
    QString told;
    try {
        progress.save();
    } catch (const ProgressWriteError &e) {
        told = e.message();
    }
    QCOMPARE(told, QStringLiteral("Impossible d'enregistrer la progression dans %1 : le disque "
                                  "est plein.")
                       .arg(QDir::toNativeSeparators(file)));
    QCOMPARE(contents(file), before);
    QCOMPARE(filesIn(disk.path()), (QStringList{"filler", "progress.json"}));

    QCOMPARE(::unlink(filler.constData()), 0);
    progress.save();
    QCOMPARE(Progress(file).best(code("я"), Level::Trace).stars, 3);
    QCOMPARE(Progress(file).best(code("ж"), Level::Memory).stars, 1);
}

void TestProgress::readOnlyFolder()
{
    {
        Progress progress(path);
        progress.record(code("я"), Level::Trace, 1, monday);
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
    QCOMPARE(filesIn(folder.path()), QStringList{"progress.json"});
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
    QCOMPARE(progress.best(code("а"), Level::Trace).stars, 2);
    QCOMPARE(progress.best(code("Ж"), Level::Memory).date, QDate(2026, 12, 1));
    QVERIFY(progress.record(code("а"), Level::Trace, 3, tuesday));
    QVERIFY(progress.record(code("б"), Level::Copy, 1, tuesday));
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
    QCOMPARE(Progress(path).best(code("б"), Level::Copy).stars, 1);
}

void TestProgress::clearForgetsStars()
{
    write(path, R"({"theme": "night", "letters": {"а": {"repasser": {"stars": 2, )"
                R"("date": "2026-12-14"}}}})");
    Progress progress(path);
    progress.clear();
    QCOMPARE(progress.best(code("а"), Level::Trace).stars, 0);
    progress.save();
    Progress again(path);
    QCOMPARE(again.best(code("а"), Level::Trace).stars, 0);
    QCOMPARE(QJsonDocument::fromJson(contents(path)).object()["theme"].toString(), "night");
    // A fresh start is a fresh start: the first stars count again.
    QVERIFY(again.record(code("а"), Level::Trace, 1, tuesday));
}

// What the copybook was left on is written and read back with the stars,
// stays when the stars are forgotten, and a newer version's own fields beside
// it are kept.
void TestProgress::copybookSettingsKept()
{
    write(path, R"({"version": 1, "copybook": {"pen": "bleu"},
                    "letters": {"а": {"repasser": {"stars": 2, "date": "2026-12-14"}}}})");
    Progress progress(path);
    QCOMPARE(progress.copybook(), Progress::Copybook());
    const Progress::Copybook settings{QStringLiteral("подъезд"), Level::Memory, 0, 2, std::nullopt};
    progress.setCopybook(settings);
    progress.clear();
    progress.save();
    const Progress back(path);
    QCOMPARE(back.copybook(), settings);
    QCOMPARE(back.best(code("а"), Level::Trace).stars, 0);
    const QJsonObject kept =
        QJsonDocument::fromJson(contents(path)).object()["copybook"].toObject();
    QCOMPARE(kept["pen"].toString(), QStringLiteral("bleu"));

    // A letter, and fields left unknown, taken away again.
    Progress again(path);
    again.setCopybook(
        {QStringLiteral("Ж"), Level::Watch, std::nullopt, std::nullopt, std::nullopt});
    again.save();
    QCOMPARE(Progress(path).copybook(),
             (Progress::Copybook{QStringLiteral("Ж"), Level::Watch, std::nullopt, std::nullopt,
                                 std::nullopt}));
}

// A file without the settings (as earlier versions wrote it) or with values
// this version cannot use reads, stars and all; what cannot be used is left out.
void TestProgress::copybookSettingsRead_data()
{
    QTest::addColumn<QByteArray>("copybook");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("level"); // 0: none
    QTest::addColumn<int>("speed"); // -1: none
    QTest::addColumn<int>("leniency");
    QTest::newRow("none") << QByteArray() << "" << 0 << -1 << -1;
    QTest::newRow("all") << QByteArray(R"({"model": "кот", "level": 3, "speed": 2, "leniency": 0})")
                         << "кот" << 3 << 2 << 0;
    QTest::newRow("out of range")
        << QByteArray(R"({"model": "кот", "level": 5, "speed": 3, "leniency": -1})") << "кот" << 0
        << -1 << -1;
    QTest::newRow("wrong types")
        << QByteArray(R"({"model": 7, "level": "2", "speed": 1.5, "leniency": true})") << "" << 0
        << -1 << -1;
    QTest::newRow("too long a word")
        << QByteArray(R"({"model": "абвгдежзийклмнопрстуфхцчшщъ", "level": 1})") << "" << 1 << -1
        << -1;
    QTest::newRow("not an object") << QByteArray(R"([1, 2])") << "" << 0 << -1 << -1;
}

void TestProgress::copybookSettingsRead()
{
    QFETCH(QByteArray, copybook);
    QFETCH(QString, model);
    QFETCH(int, level);
    QFETCH(int, speed);
    QFETCH(int, leniency);
    QByteArray bytes =
        R"({"version": 1, "letters": {"а": {"repasser": {"stars": 2, "date": "2026-12-14"}}})";
    if (!copybook.isEmpty())
        bytes += R"(, "copybook": )" + copybook;
    write(path, bytes + "}");
    Progress progress(path);
    QCOMPARE(progress.takeNotice(), QString());
    QCOMPARE(progress.best(code("а"), Level::Trace).stars, 2);
    const Progress::Copybook read = progress.copybook();
    QCOMPARE(read.model, model);
    QCOMPARE(read.level, level ? levels::fromNumber(level) : std::nullopt);
    QCOMPARE(read.speed, speed >= 0 ? std::optional<int>(speed) : std::nullopt);
    QCOMPARE(read.leniency, leniency >= 0 ? std::optional<int>(leniency) : std::nullopt);
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-then-wait") == 0)
        return writeThenWait(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--save-in") == 0)
        return saveIn(argv[2], argv[3]);
    TestProgress test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_progress.moc"
