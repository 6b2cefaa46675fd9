// SPDX-License-Identifier: GPL-3.0-or-later
// The one-instance rule against what another user or a flood can do: where
// its lock and socket live, a planted lock or socket, a server of another
// user, more connections than there are file handles, and a closing instance.
#include "app/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString key = QStringLiteral("_Velisk");
// Another user, for the files and sockets planted in the instance's way.
const QString otherUser = QStringLiteral("nobody");

QString ownName()
{
    // For user id 1000 this is "_Velisk-1000", the name expected for the socket, and with ".lock"
    // added, for the lock.
    return key + QLatin1Char('-') + QString::number(geteuid());
}

QString privateDirectoryUnder(const QString &temporary)
{
    // For user id 1000 and /tmp this is /tmp/velisk-1000.
    return temporary + QStringLiteral("/velisk-") + QString::number(geteuid());
}

// A process that listens on a local socket at path and writes out what it
// hears, run as another user when the test runs as root.
class Listener
{
public:
    // Waits up to 10 seconds for the script to say it is listening. Failure is kept in ready_
    // rather than reported, so a test must check isReady() before relying on the listener. Running
    // as the other user goes through runuser, which needs root; such tests skip themselves
    // otherwise.
    explicit Listener(const QString &path, bool asOtherUser)
    {
        // "ready" is printed after listen(), so a connection made from then on is taken up. Each
        // accepted connection leaves a line, even one that sends nothing: the 1-second timeout is
        // an OSError and prints "heard nothing". Output to a pipe is buffered, hence the explicit
        // flushes.
        const QString script =
            QStringLiteral("import os, socket, sys\n"
                           "s = socket.socket(socket.AF_UNIX)\n"
                           "s.bind(sys.argv[1]); s.listen(64)\n"
                           "print('ready', flush=True)\n"
                           "while True:\n"
                           "    c, _ = s.accept()\n"
                           "    c.settimeout(1)\n"
                           "    try:\n"
                           "        print('heard', repr(c.recv(64)), flush=True)\n"
                           "    except OSError:\n"
                           "        print('heard nothing', flush=True)\n"
                           "    c.close()\n");
        QStringList arguments{QStringLiteral("-c"), script, path};
        if (asOtherUser)
            process_.start(QStringLiteral("runuser"),
                           QStringList{QStringLiteral("-u"), otherUser, QStringLiteral("--"),
                                       QStringLiteral("/usr/bin/python3")} +
                               arguments);
        else
            process_.start(QStringLiteral("/usr/bin/python3"), arguments);
        ready_ = process_.waitForStarted() &&
                 QTest::qWaitFor([this] { return output().contains("ready"); }, 10000);
    }
    ~Listener()
    {
        // The script loops forever and has to be killed.
        process_.kill();
        process_.waitForFinished();
    }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    bool isReady() const { return ready_; }
    // Reading takes the bytes out of the process, so they are collected here; each call returns
    // everything heard since the start.
    QByteArray output()
    {
        output_ += process_.readAllStandardOutput();
        return output_;
    }

private:
    QProcess process_;
    QByteArray output_;
    bool ready_ = false;
};

// The environment of one test: no runtime directory unless given, and a
// temporary directory of its own, sticky and open to all as /tmp is.
class Places
{
public:
    // Changes the environment of the whole test process, so it must be created before a
    // SingleInstance looks up its directories, and must outlive it.
    Places()
    {
        // QTemporaryDir makes a directory for its owner alone. Mode 01777 lets the other user
        // create files in it, while the sticky bit keeps users from removing each other's.
        chmod(QFile::encodeName(temporary_.path()).constData(), 01777);
        savedTemporary_ = qgetenv("TMPDIR");
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temporary_.path()));
        qunsetenv("XDG_RUNTIME_DIR");
    }
    ~Places()
    {
        qputenv("TMPDIR", savedTemporary_);
        qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    }
    Places(const Places &) = delete;
    Places &operator=(const Places &) = delete;

    QString temporary() const { return temporary_.path(); }

private:
    QTemporaryDir temporary_;
    QByteArray savedTemporary_;
    QByteArray savedRuntime_;
};

bool runsAsRoot()
{
    return geteuid() == 0;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void withoutRuntimeDirectoryUsesAPrivateOne_data();
    void withoutRuntimeDirectoryUsesAPrivateOne();
    void refusesADirectoryThatIsNotOurs_data();
    void refusesADirectoryThatIsNotOurs();
    void plantedLockAndSocketNeitherBlockNorCapture();
    void serverOfAnotherUserHearsNothing();
    void floodOfConnectionsLeavesTheInstanceReachable();
    void resignedInstanceLetsANewStartRun();
};

void TestSingleInstance::withoutRuntimeDirectoryUsesAPrivateOne_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::newRow("no runtime directory") << "";
    QTest::newRow("a runtime directory open to all") << "open";
    QTest::newRow("a runtime directory that is not there") << "absent";
}

void TestSingleInstance::withoutRuntimeDirectoryUsesAPrivateOne()
{
    QFETCH(QString, runtime);
    // Must come before the runtime directory is set below, because its constructor unsets
    // XDG_RUNTIME_DIR.
    const Places places;
    QTemporaryDir open;
    if (runtime == QLatin1String("open")) {
        // Gives mode 0707: the directory is ours, but others can write in it, so it must be passed
        // over.
        QVERIFY(QFile::setPermissions(open.path(),
                                      QFileDevice::ReadOther | QFileDevice::WriteOther |
                                          QFileDevice::ExeOther | QFileDevice::ReadOwner |
                                          QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
    } else if (runtime == QLatin1String("absent")) {
        // Names a path that is never created.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.filePath(QStringLiteral("absent"))));
    }

    SingleInstance instance(key);
    QCOMPARE(instance.start(), SingleInstance::Start::Running);

    const QString directory = privateDirectoryUnder(places.temporary());
    // With user id 1000 the socket is expected at velisk-1000/_Velisk-1000 under the temporary
    // directory, whatever the runtime directory was.
    QCOMPARE(instance.socketPath(), directory + QLatin1Char('/') + ownName());
    struct stat info = {};
    // lstat doesn't follow links, so a link to a directory would fail the S_ISDIR check below.
    QCOMPARE(lstat(QFile::encodeName(directory).constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    // The mask drops the file type bits; what is left must give access to the owner alone.
    QCOMPARE(info.st_mode & 0777, 0700u);
    QCOMPARE(info.st_uid, geteuid());
}

void TestSingleInstance::refusesADirectoryThatIsNotOurs_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("open to all") << "open";
    QTest::newRow("a link to a directory elsewhere") << "link";
    QTest::newRow("a file") << "file";
    QTest::newRow("another user's") << "other";
}

void TestSingleInstance::refusesADirectoryThatIsNotOurs()
{
    QFETCH(QString, planted);
    if (planted == QLatin1String("other") && !runsAsRoot())
        QSKIP("only root can give a directory to another user");
    const Places places;
    // Each row puts something unsuitable at the very path the instance would use for its private
    // directory.
    const QByteArray directory = QFile::encodeName(privateDirectoryUnder(places.temporary()));
    QTemporaryDir elsewhere;
    if (planted == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere.path(), QFile::decodeName(directory)));
    } else if (planted == QLatin1String("file")) {
        QFile file(QFile::decodeName(directory));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        // The mode passed to mkdir is reduced by the umask, so the open case sets 0777 with a
        // separate chmod. The other user's directory keeps 0700: its owner is the one thing wrong
        // with it, so the mode alone can't be what gets it refused.
        QCOMPARE(mkdir(directory.constData(), 0700), 0);
        if (planted == QLatin1String("open"))
            QCOMPARE(chmod(directory.constData(), 0777), 0);
        else
            QCOMPARE(chown(directory.constData(), 65534, 65534), 0);
    }

    SingleInstance instance(key);
    // The instance must give up rather than use the path or run without the rule.
    QCOMPARE(instance.start(), SingleInstance::Start::Failed);
    QVERIFY(!instance.askRunningInstanceToShow());
    // In the link case this shows that neither lock nor socket was written through the link.
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

void TestSingleInstance::plantedLockAndSocketNeitherBlockNorCapture()
{
    if (!runsAsRoot())
        QSKIP("planting files as another user needs root");
    const Places places;
    // Where the lock and the socket would be in a directory open to all.
    const QString shared = places.temporary() + QLatin1Char('/') + ownName();
    {
        // Created by the other user, so that the lock file belongs to them and not to root.
        QProcess plant;
        plant.start(QStringLiteral("runuser"),
                    {QStringLiteral("-u"), otherUser, QStringLiteral("--"), QStringLiteral("touch"),
                     shared + QStringLiteral(".lock")});
        QVERIFY(plant.waitForFinished());
        QCOMPARE(plant.exitCode(), 0);
    }
    Listener planted(shared, true);
    QVERIFY(planted.isReady());

    SingleInstance first(key);
    // The planted lock must not make this start look like a second one.
    QCOMPARE(first.start(), SingleInstance::Start::Running);
    // Set up before the request, and first lives in this same process: it gets the request when
    // shown.wait() runs the event loop. QSignalSpy::wait() reports just the signals that come
    // while it waits.
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    SingleInstance second(key);
    QCOMPARE(second.start(), SingleInstance::Start::OtherRunning);
    QVERIFY(second.askRunningInstanceToShow());
    QVERIFY(shown.wait(5000));
    // Any connection would have added a "heard" line, so exact equality shows that nobody
    // connected to the planted socket.
    QCOMPARE(planted.output(), QByteArray("ready\n"));
}

void TestSingleInstance::serverOfAnotherUserHearsNothing()
{
    if (!runsAsRoot())
        QSKIP("a server of another user needs root");
    const Places places;
    SingleInstance first(key);
    QCOMPARE(first.start(), SingleInstance::Start::Running);

    // Another user's listening socket put at the instance's own path.
    const QString theirs = places.temporary() + QStringLiteral("/theirs");
    // The other user can't create a socket in the instance's private directory. The listener binds
    // in a directory of its own instead, and root then moves the socket.
    QVERIFY(QDir().mkdir(theirs));
    QCOMPARE(chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    Listener planted(theirs + QStringLiteral("/socket"), true);
    QVERIFY(planted.isReady());
    // The rename replaces the instance's socket in one step. A listening Unix socket goes on
    // working under its new name, so whoever connects to the instance's path now reaches the
    // listener.
    QCOMPARE(::rename(QFile::encodeName(theirs + QStringLiteral("/socket")).constData(),
                      QFile::encodeName(first.socketPath()).constData()),
             0);

    SingleInstance second(key);
    // The first instance still holds its lock, so the second start is told that another is running
    // although the socket has changed hands.
    QCOMPARE(second.start(), SingleInstance::Start::OtherRunning);
    QVERIFY(!second.askRunningInstanceToShow());
    // Connecting is allowed here, so a "heard" line may appear; the request itself must not reach
    // the other user.
    QVERIFY(!planted.output().contains("show"));
}

void TestSingleInstance::floodOfConnectionsLeavesTheInstanceReachable()
{
    const Places places;
    // The soft limit goes down to 1024, or to the hard limit if that is lower, so this process
    // can't hold 1,100 connections at once. The old limit is put back at the end.
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    rlimit common = saved;
    common.rlim_cur = std::min<rlim_t>(1024, saved.rlim_max);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &common), 0);

    SingleInstance first(key);
    QCOMPARE(first.start(), SingleInstance::Start::Running);
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    // 1,100 connections held open at once by another process, each saying nothing.
    QProcess flood;
    // The flooding process raises its own limit so that it can hold all its sockets. A connection
    // that fails is ignored but its socket is still kept, so the count reaches 1100 either way. It
    // then blocks on standard input, which keeps the connections open until the test closes that
    // channel.
    flood.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import resource, socket, sys\n"
                        "soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)\n"
                        "resource.setrlimit(resource.RLIMIT_NOFILE, (min(4096, hard), hard))\n"
                        "held = []\n"
                        "for i in range(1100):\n"
                        "    s = socket.socket(socket.AF_UNIX)\n"
                        "    s.settimeout(10)\n"
                        "    try:\n"
                        "        s.connect(sys.argv[1])\n"
                        "    except OSError:\n"
                        "        pass\n"
                        "    held.append(s)\n"
                        "print('held', len(held), flush=True)\n"
                        "sys.stdin.read()\n"),
         first.socketPath()});
    QVERIFY(flood.waitForStarted());
    // qWaitFor runs the event loop, so the first instance can handle connections meanwhile. A
    // blocking wait on the process would keep it from doing so.
    QVERIFY(QTest::qWaitFor([&] { return flood.canReadLine(); }, 60000));
    QCOMPARE(flood.readLine(), QByteArray("held 1100\n"));

    SingleInstance second(key);
    QCOMPARE(second.start(), SingleInstance::Start::OtherRunning);
    // The request has to get through while the flood is still held open.
    QVERIFY(second.askRunningInstanceToShow());
    QVERIFY(shown.wait(5000));

    // End of input ends the script, and its sockets close with it.
    flood.closeWriteChannel();
    QVERIFY(flood.waitForFinished());
    setrlimit(RLIMIT_NOFILE, &saved);
}

void TestSingleInstance::resignedInstanceLetsANewStartRun()
{
    const Places places;
    SingleInstance first(key);
    QCOMPARE(first.start(), SingleInstance::Start::Running);
    // first stays alive to the end of the test, so resign() itself must free the lock, not the
    // destructor.
    first.resign();

    SingleInstance second(key);
    QCOMPARE(second.start(), SingleInstance::Start::Running);
    QSignalSpy shown(&second, &SingleInstance::showRequested);
    // A third start checks that the second is a full instance: it holds the lock, and requests
    // reach it rather than the one that resigned.
    SingleInstance third(key);
    QCOMPARE(third.start(), SingleInstance::Start::OtherRunning);
    QVERIFY(third.askRunningInstanceToShow());
    QVERIFY(shown.wait(5000));
    // The instance that resigned must not have taken away the socket its successor uses under the
    // same name.
    QVERIFY(QFileInfo::exists(second.socketPath()));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
