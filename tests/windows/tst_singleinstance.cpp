// SPDX-License-Identifier: GPL-3.0-or-later
// The one-instance rule against what another user or a flood can do: where
// its lock and socket live, a planted lock or socket, a server or a peer of
// another user, peers that say too little or too much, more connections than
// there are file handles, no file handle left, a path too long for a socket
// (and what the learner is told then), and a closing instance.
#include "app/singleinstance.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

const QString key = QStringLiteral("_Velisk");
// Another user, for the files and sockets planted in the instance's way.
const QString otherUser = QStringLiteral("nobody");

QString ownName()
{
    return key + QLatin1Char('-') + QString::number(geteuid());
}

// The private directory of a user whose home is home.
QString privateDirectoryUnder(const QString &home)
{
    return home + QStringLiteral("/.cache/velisk");
}

// A process that listens on a local socket at path and writes out what it
// hears, run as another user when the test runs as root.
class Listener
{
public:
    explicit Listener(const QString &path, bool asOtherUser)
    {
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
        process_.kill();
        process_.waitForFinished();
    }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    bool isReady() const { return ready_; }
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

// The soft limit on file handles at the common 1,024 while it lives; a check
// that fails on the way gives the later tests their limit back all the same.
class CommonFileHandleLimit
{
public:
    CommonFileHandleLimit()
    {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit common = saved_;
        common.rlim_cur = std::min<rlim_t>(1024, saved_.rlim_max);
        set_ = setrlimit(RLIMIT_NOFILE, &common) == 0;
    }
    ~CommonFileHandleLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
    CommonFileHandleLimit(const CommonFileHandleLimit &) = delete;
    CommonFileHandleLimit &operator=(const CommonFileHandleLimit &) = delete;

    bool isSet() const { return set_; }

private:
    rlimit saved_{};
    bool set_ = false;
};

// The environment of one test: no runtime directory unless given, a home of
// its own, and a temporary directory of its own, sticky and open to all as
// /tmp is.
class Places
{
public:
    Places()
    {
        chmod(QFile::encodeName(temporary_.path()).constData(), 01777);
        for (const char *name : {"TMPDIR", "HOME", "XDG_RUNTIME_DIR"})
            saved_.append({name, qgetenv(name)});
        qputenv("TMPDIR", QFile::encodeName(temporary_.path()));
        qputenv("HOME", QFile::encodeName(home_.path()));
        qunsetenv("XDG_RUNTIME_DIR");
    }
    ~Places()
    {
        for (const auto &[name, value] : saved_)
            qputenv(name, value);
    }
    Places(const Places &) = delete;
    Places &operator=(const Places &) = delete;

    QString temporary() const { return temporary_.path(); }
    QString home() const { return home_.path(); }

private:
    QTemporaryDir temporary_;
    QTemporaryDir home_;
    QList<std::pair<const char *, QByteArray>> saved_;
};

bool runsAsRoot()
{
    return geteuid() == 0;
}

// A socket of this process connected to the instance at path.
FileDescriptor connectedTo(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return {};
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket ||
        ::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return {};
    return socket;
}

// The times the event loop woke before loop ended or timeoutMs passed: a few
// when it sleeps between events, without end when a socket it never empties
// keeps waking it.
int wakeupsDuring(QEventLoop &loop, int timeoutMs)
{
    int wakeups = 0;
    const auto counting =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                         [&wakeups] { ++wakeups; });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(counting);
    return wakeups;
}

// Far fewer than a busy loop makes in the same time.
constexpr int fewWakeups = 100;

// Whether the instance hung up on socket within five seconds; wakeups says
// how often the event loop woke meanwhile.
bool waitForHangUp(int socket, int &wakeups)
{
    QEventLoop loop;
    bool hungUp = false;
    QSocketNotifier readable(socket, QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &loop, [&] {
        char byte = 0;
        const ssize_t got = ::recv(socket, &byte, 1, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            hungUp = true;
            loop.quit();
        }
    });
    wakeups = wakeupsDuring(loop, 5000);
    return hungUp;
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
    void socketPathUpToItsLimit_data();
    void socketPathUpToItsLimit();
    void peerIsLetGoOnceItsRequestIsOver_data();
    void peerIsLetGoOnceItsRequestIsOver();
    void newestPeersAreWaitedOn();
    void peerOfAnotherUserIsNotHeard();
    void withoutFileHandlesTheInstanceWaitsAndAnswersLater();
    void eachRequestIsHeardAsItself_data();
    void eachRequestIsHeardAsItself();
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
    const Places places;
    QTemporaryDir open;
    if (runtime == QLatin1String("open")) {
        QVERIFY(QFile::setPermissions(open.path(),
                                      QFileDevice::ReadOther | QFileDevice::WriteOther |
                                          QFileDevice::ExeOther | QFileDevice::ReadOwner |
                                          QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
    } else if (runtime == QLatin1String("absent")) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.filePath(QStringLiteral("absent"))));
    }

    SingleInstance instance(key);
    QCOMPARE(instance.start(), SingleInstance::Start::Running);

    // In the home, where no other user can take the name first; nothing in
    // the temporary directory, which every user may write to.
    QVERIFY(!QFileInfo::exists(places.temporary() + QStringLiteral("/velisk-") +
                               QString::number(geteuid())));
    const QString directory = privateDirectoryUnder(places.home());
    QCOMPARE(instance.socketPath(), directory + QLatin1Char('/') + ownName());
    struct stat info = {};
    QCOMPARE(lstat(QFile::encodeName(directory).constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    QCOMPARE(info.st_mode & 0777, 0700u);
    QCOMPARE(info.st_uid, geteuid());
    // The socket, too, is for its user alone.
    QCOMPARE(lstat(QFile::encodeName(instance.socketPath()).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_mode & 0777, 0600u);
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
    const QByteArray directory = QFile::encodeName(privateDirectoryUnder(places.home()));
    QVERIFY(QDir(places.home()).mkdir(QStringLiteral(".cache")));
    QTemporaryDir elsewhere;
    if (planted == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere.path(), QFile::decodeName(directory)));
    } else if (planted == QLatin1String("file")) {
        QFile file(QFile::decodeName(directory));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QCOMPARE(mkdir(directory.constData(), 0700), 0);
        if (planted == QLatin1String("open"))
            QCOMPARE(chmod(directory.constData(), 0777), 0);
        else
            QCOMPARE(chown(directory.constData(), 65534, 65534), 0);
    }

    SingleInstance instance(key);
    QCOMPARE(instance.start(), SingleInstance::Start::Failed);
    QVERIFY(!instance.askRunningInstanceToShow());
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

void TestSingleInstance::plantedLockAndSocketNeitherBlockNorCapture()
{
    if (!runsAsRoot())
        QSKIP("planting files as another user needs root");
    const Places places;
    // Another user's directory where the instance's own would be under the
    // temporary directory, with a lock and a socket where its would be.
    const QString shared = places.temporary() + QStringLiteral("/velisk-") +
                           QString::number(geteuid()) + QLatin1Char('/') + ownName();
    {
        QProcess plant;
        plant.start(QStringLiteral("runuser"),
                    {QStringLiteral("-u"), otherUser, QStringLiteral("--"), QStringLiteral("sh"),
                     QStringLiteral("-c"),
                     QStringLiteral("mkdir -m 0777 \"$(dirname \"$1\")\" && touch \"$1.lock\""),
                     QStringLiteral("plant"), shared});
        QVERIFY(plant.waitForFinished());
        QCOMPARE(plant.exitCode(), 0);
    }
    Listener planted(shared, true);
    QVERIFY(planted.isReady());

    SingleInstance first(key);
    QCOMPARE(first.start(), SingleInstance::Start::Running);
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    SingleInstance second(key);
    QCOMPARE(second.start(), SingleInstance::Start::OtherRunning);
    QVERIFY(second.askRunningInstanceToShow());
    QVERIFY(shown.wait(5000));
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
    QVERIFY(QDir().mkdir(theirs));
    QCOMPARE(chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    Listener planted(theirs + QStringLiteral("/socket"), true);
    QVERIFY(planted.isReady());
    QCOMPARE(::rename(QFile::encodeName(theirs + QStringLiteral("/socket")).constData(),
                      QFile::encodeName(first.socketPath()).constData()),
             0);

    SingleInstance second(key);
    QCOMPARE(second.start(), SingleInstance::Start::OtherRunning);
    QVERIFY(!second.askRunningInstanceToShow());
    QVERIFY(!planted.output().contains("show"));
}

void TestSingleInstance::floodOfConnectionsLeavesTheInstanceReachable()
{
    const Places places;
    const CommonFileHandleLimit limit;
    QVERIFY(limit.isSet());

    SingleInstance first(key);
    QCOMPARE(first.start(), SingleInstance::Start::Running);
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    // 1,100 connections held open at once by another process, each saying nothing.
    QProcess flood;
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
    QVERIFY(QTest::qWaitFor([&] { return flood.canReadLine(); }, 60000));
    QCOMPARE(flood.readLine(), QByteArray("held 1100\n"));

    SingleInstance second(key);
    QCOMPARE(second.start(), SingleInstance::Start::OtherRunning);
    QVERIFY(second.askRunningInstanceToShow());
    QVERIFY(shown.wait(5000));

    flood.closeWriteChannel();
    QVERIFY(flood.waitForFinished());
}

void TestSingleInstance::resignedInstanceLetsANewStartRun()
{
    const Places places;
    SingleInstance first(key);
    QCOMPARE(first.start(), SingleInstance::Start::Running);
    first.resign();

    SingleInstance second(key);
    QCOMPARE(second.start(), SingleInstance::Start::Running);
    QSignalSpy shown(&second, &SingleInstance::showRequested);
    SingleInstance third(key);
    QCOMPARE(third.start(), SingleInstance::Start::OtherRunning);
    QVERIFY(third.askRunningInstanceToShow());
    QVERIFY(shown.wait(5000));
    QVERIFY(QFileInfo::exists(second.socketPath()));
}

void TestSingleInstance::socketPathUpToItsLimit_data()
{
    QTest::addColumn<bool>("inRuntime");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("fits");
    // A socket's path has room for 107 bytes; a Cyrillic letter takes two.
    QTest::newRow("home, the longest that fits") << false << "a" << 107 << true;
    QTest::newRow("home, a byte longer") << false << "a" << 108 << false;
    QTest::newRow("home, Cyrillic, the longest that fits") << false << "ж" << 107 << true;
    QTest::newRow("home, Cyrillic, a byte longer though far fewer letters")
        << false << "ж" << 108 << false;
    QTest::newRow("runtime directory, the longest that fits") << true << "a" << 107 << true;
    QTest::newRow("runtime directory, a byte longer") << true << "a" << 108 << false;
    QTest::newRow("a very long private runtime directory") << true << "a" << 220 << false;
}

void TestSingleInstance::socketPathUpToItsLimit()
{
    QFETCH(bool, inRuntime);
    QFETCH(QString, letter);
    QFETCH(int, length);
    QFETCH(bool, fits);
    const Places places;
    // A private runtime directory or a home, its name stretched to give the
    // socket's path its length.
    const QString within =
        inRuntime ? QStringLiteral("/") + ownName() : QStringLiteral("/.cache/velisk/") + ownName();
    const qsizetype room = length -
                           QFile::encodeName(places.temporary() + QLatin1Char('/')).size() -
                           QFile::encodeName(within).size();
    QString name;
    while (QFile::encodeName(name + letter).size() <= room)
        name += letter;
    while (QFile::encodeName(name).size() < room)
        name += QLatin1Char('a');
    QVERIFY(!name.isEmpty());
    const QString directory = places.temporary() + QLatin1Char('/') + name;
    QVERIFY(QDir().mkdir(directory));
    QVERIFY(QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner));
    qputenv(inRuntime ? "XDG_RUNTIME_DIR" : "HOME", QFile::encodeName(directory));

    SingleInstance first(key);
    QCOMPARE(QFile::encodeName(first.socketPath()).size(), qsizetype(length));
    QCOMPARE(first.socketPath(), directory + within);
    if (!fits) {
        QCOMPARE(first.start(), SingleInstance::Start::PathTooLong);
        QVERIFY(!first.askRunningInstanceToShow());
        // Told as it is, not as a directory that is unsafe.
        const QString told = first.refusal(SingleInstance::Start::PathTooLong);
        QVERIFY2(told.contains(QStringLiteral("trop long")), qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("pas sûr")), qPrintable(told));
        QVERIFY2(told.contains(QFileInfo(first.socketPath()).path()), qPrintable(told));
        return;
    }
    QCOMPARE(first.start(), SingleInstance::Start::Running);
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    SingleInstance second(key);
    QCOMPARE(second.start(), SingleInstance::Start::OtherRunning);
    QVERIFY(second.askRunningInstanceToShow());
    QVERIFY(shown.wait(5000));
}

void TestSingleInstance::peerIsLetGoOnceItsRequestIsOver_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<bool>("hangsUp");
    QTest::addColumn<int>("shows");
    QTest::newRow("hangs up at once") << QList<QByteArray>{} << true << 0;
    QTest::newRow("half a request, then hangs up") << QList<QByteArray>{"show"} << true << 0;
    QTest::newRow("says nothing") << QList<QByteArray>{} << false << 0;
    QTest::newRow("the request in two pieces") << QList<QByteArray>{"sho", "w\n"} << false << 1;
    QTest::newRow("longer than any request")
        << QList<QByteArray>{"showshowshowshow\n"} << false << 0;
}

void TestSingleInstance::peerIsLetGoOnceItsRequestIsOver()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, hangsUp);
    QFETCH(int, shows);
    const Places places;
    SingleInstance instance(key);
    QCOMPARE(instance.start(), SingleInstance::Start::Running);
    QSignalSpy shown(&instance, &SingleInstance::showRequested);

    const FileDescriptor peer = connectedTo(instance.socketPath());
    QVERIFY(peer);
    for (const QByteArray &piece : pieces) {
        QCOMPARE(::send(peer.get(), piece.constData(), size_t(piece.size()), MSG_NOSIGNAL),
                 ssize_t(piece.size()));
        // Each piece heard on its own.
        QTest::qWait(50);
    }
    if (hangsUp)
        QCOMPARE(::shutdown(peer.get(), SHUT_WR), 0);

    int wakeups = 0;
    QVERIFY(waitForHangUp(peer.get(), wakeups));
    QCOMPARE(shown.count(), shows);
    QVERIFY2(wakeups < fewWakeups, QByteArray::number(wakeups));
}

void TestSingleInstance::newestPeersAreWaitedOn()
{
    const Places places;
    SingleInstance instance(key);
    QCOMPARE(instance.start(), SingleInstance::Start::Running);
    QSignalSpy shown(&instance, &SingleInstance::showRequested);

    // One silent peer more than are waited on: the oldest is let go at once.
    std::vector<FileDescriptor> peers;
    for (int i = 0; i <= SingleInstance::servedAtOnce; ++i) {
        peers.push_back(connectedTo(instance.socketPath()));
        QVERIFY(peers.back());
    }
    int wakeups = 0;
    QVERIFY(waitForHangUp(peers.front().get(), wakeups));
    // The others are still heard.
    for (auto peer = peers.begin() + 1; peer != peers.end(); ++peer)
        QCOMPARE(::send(peer->get(), "show\n", 5, MSG_NOSIGNAL), ssize_t(5));
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), SingleInstance::servedAtOnce, 5000);
}

void TestSingleInstance::peerOfAnotherUserIsNotHeard()
{
    if (!runsAsRoot())
        QSKIP("a peer of another user needs root");
    const Places places;
    SingleInstance first(key);
    QCOMPARE(first.start(), SingleInstance::Start::Running);
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    // Opened to all, as only a mistake or an attack would, from the home down.
    for (const QString &directory : {places.home(), places.home() + QStringLiteral("/.cache"),
                                     QFileInfo(first.socketPath()).path()})
        QCOMPARE(chmod(QFile::encodeName(directory).constData(), 0755), 0);
    QCOMPARE(chmod(QFile::encodeName(first.socketPath()).constData(), 0666), 0);

    QProcess peer;
    peer.start(QStringLiteral("runuser"),
               {QStringLiteral("-u"), otherUser, QStringLiteral("--"),
                QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                QStringLiteral("import socket, sys\n"
                               "s = socket.socket(socket.AF_UNIX)\n"
                               "s.settimeout(10)\n"
                               "s.connect(sys.argv[1])\n"
                               "s.sendall(b'show\\n')\n"
                               "try:\n"
                               "    print('hung up' if s.recv(1) == b'' else 'answered', "
                               "flush=True)\n"
                               "except ConnectionResetError:\n"
                               "    print('hung up', flush=True)\n"),
                first.socketPath()});
    QVERIFY(peer.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return peer.canReadLine(); }, 15000));
    QCOMPARE(peer.readLine(), QByteArray("hung up\n"));
    QCOMPARE(shown.count(), 0);
}

void TestSingleInstance::withoutFileHandlesTheInstanceWaitsAndAnswersLater()
{
    const Places places;
    const CommonFileHandleLimit limit;
    QVERIFY(limit.isSet());

    SingleInstance first(key);
    QCOMPARE(first.start(), SingleInstance::Start::Running);
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    // Started while there are handles to start it with; it asks when told to.
    QProcess second;
    second.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import socket, sys\n"
                                 "sys.stdin.readline()\n"
                                 "s = socket.socket(socket.AF_UNIX)\n"
                                 "s.connect(sys.argv[1])\n"
                                 "s.sendall(b'show\\n')\n"
                                 "print('asked', flush=True)\n"
                                 "sys.stdin.read()\n"),
                  first.socketPath()});
    QVERIFY(second.waitForStarted());

    std::vector<FileDescriptor> taken;
    for (;;) {
        FileDescriptor handle(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        if (!handle)
            break;
        taken.push_back(std::move(handle));
    }
    QCOMPARE(errno, EMFILE);
    second.write("go\n");
    QVERIFY(QTest::qWaitFor([&] { return second.canReadLine(); }, 10000));
    QCOMPARE(second.readLine(), QByteArray("asked\n"));

    // The request waits unread: the instance has no handle to take it with,
    // and does not spin on it meanwhile.
    QEventLoop loop;
    const int wakeups = wakeupsDuring(loop, 2500);
    QCOMPARE(shown.count(), 0);
    QVERIFY2(wakeups < fewWakeups, QByteArray::number(wakeups));

    taken.clear();
    QVERIFY(shown.wait(5000));
    second.closeWriteChannel();
    QVERIFY(second.waitForFinished());
}

void TestSingleInstance::eachRequestIsHeardAsItself_data()
{
    QTest::addColumn<int>("request"); // a SingleInstance::Request, or -1 for the bytes
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("shows");
    QTest::addColumn<int>("copybooks");
    QTest::newRow("come to the front")
        << int(SingleInstance::Request::Show) << QByteArray() << 1 << 0;
    QTest::newRow("open the copybook")
        << int(SingleInstance::Request::OpenCopybook) << QByteArray() << 0 << 1;
    QTest::newRow("two requests on one connection")
        << -1 << QByteArray("copybook\nshow\n") << 0 << 0;
    QTest::newRow("a request unknown") << -1 << QByteArray("copy\n") << 0 << 0;
}

void TestSingleInstance::eachRequestIsHeardAsItself()
{
    QFETCH(int, request);
    QFETCH(QByteArray, bytes);
    QFETCH(int, shows);
    QFETCH(int, copybooks);
    const Places places;
    SingleInstance first(key);
    QCOMPARE(first.start(), SingleInstance::Start::Running);
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    QSignalSpy copybook(&first, &SingleInstance::copybookRequested);

    std::optional<FileDescriptor> peer;
    if (request >= 0) {
        SingleInstance second(key);
        QCOMPARE(second.start(), SingleInstance::Start::OtherRunning);
        QVERIFY(second.askRunningInstance(SingleInstance::Request(request)));
    } else {
        peer = connectedTo(first.socketPath());
        QVERIFY(*peer);
        QCOMPARE(::send(peer->get(), bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL),
                 ssize_t(bytes.size()));
    }
    // A request is done with once the instance lets its peer go; a later
    // start's peer, once heard.
    QTRY_COMPARE_WITH_TIMEOUT(shown.count() + copybook.count(), shows + copybooks, 5000);
    if (peer) {
        int wakeups = 0;
        QVERIFY(waitForHangUp(peer->get(), wakeups));
    }
    QCOMPARE(shown.count(), shows);
    QCOMPARE(copybook.count(), copybooks);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
