// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/singleinstance.h"

#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray showRequest = "show\n";
const QByteArray copybookRequest = "copybook\n";
constexpr qsizetype longestRequest = 16;

// How long a second start keeps trying to reach the running instance, which
// may still be starting; how long each try waits to connect and to send; and
// the pause between tries.
constexpr int reachRunningMs = 5000;
constexpr int connectMs = 500;
constexpr int sendMs = 1000;
constexpr int retryPauseMs = 100;
// How soon a try knocks again on a server whose queue of connections is full.
constexpr int knockAgainMs = 10;
// How long the running instance waits for a connected peer to say something.
constexpr int requestWaitMs = 2000;
// How soon a server that could not accept a connection accepts again.
constexpr int acceptAgainMs = 1000;
// Connections queued before the instance takes them, and taken at one go.
constexpr int backlog = 64;

// A directory that only this user can enter, write or replace: a file or
// socket in it was put there by this user.
bool isPrivateDirectory(const QByteArray &path)
{
    struct stat info = {};
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// The user's home: HOME when it names one, else the account's.
QByteArray homeDirectory()
{
    QByteArray home = qgetenv("HOME");
    if (home.startsWith('/'))
        return home;
    const passwd *account = getpwuid(geteuid());
    return account && account->pw_dir ? QByteArray(account->pw_dir) : QByteArray();
}

// A directory made private if it is not there yet.
bool makeDirectory(const QByteArray &path)
{
    return mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

// The runtime directory when it is the user's own and private; else a
// directory of the user's own in their home's cache, made private: the
// temporary directory is open to every user, who could take the name first.
// Empty when that one is there but is not ours: it is never used then.
QString privateDirectory()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateDirectory(runtime))
        return QFile::decodeName(runtime);
    const QByteArray home = homeDirectory();
    if (home.isEmpty())
        return {};
    const QByteArray cache = home + "/.cache";
    const QByteArray own = cache + "/velisk";
    if (!makeDirectory(cache) || !makeDirectory(own))
        return {};
    return isPrivateDirectory(own) ? QFile::decodeName(own) : QString();
}

// The socket address of path; false when the path does not fit in one.
bool toAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too.
    if (name.isEmpty() || name.contains('\0') || name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

const sockaddr *asSocketAddress(const sockaddr_un &address)
{
    return reinterpret_cast<const sockaddr *>(&address);
}

bool peerIsSameUser(int socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == geteuid();
}

// Whether socket became ready for events before the deadline.
bool waitFor(int socket, short events, const QDeadlineTimer &deadline)
{
    pollfd watched{socket, events, 0};
    for (;;) {
        const int ready = ::poll(&watched, 1, int(deadline.remainingTime()));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// A socket connected to the server at address before the deadline; none when
// there is no server there (yet), or it did not take the connection in time.
FileDescriptor connectTo(const sockaddr_un &address, const QDeadlineTimer &deadline)
{
    for (;;) {
        FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!socket)
            return {};
        if (::connect(socket.get(), asSocketAddress(address), sizeof address) == 0)
            return socket;
        if (errno == EINPROGRESS || errno == EINTR) {
            // The connection goes on without us: wait for its outcome.
            int error = 0;
            socklen_t length = sizeof error;
            if (waitFor(socket.get(), POLLOUT, deadline) &&
                getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                return socket;
            return {};
        }
        // The server is there, its queue full: it is busy taking connections.
        if (errno != EAGAIN || deadline.hasExpired())
            return {};
        QThread::msleep(ulong(std::min<qint64>(knockAgainMs, deadline.remainingTime())));
    }
}

bool sendAll(int socket, QByteArrayView data, const QDeadlineTimer &deadline)
{
    while (!data.isEmpty()) {
        const ssize_t sent = ::send(socket, data.data(), size_t(data.size()), MSG_NOSIGNAL);
        if (sent >= 0) {
            data = data.sliced(sent);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(socket, POLLOUT, deadline))
                return false;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

} // namespace

void FileDescriptor::reset(int descriptor)
{
    // Never retried: Linux closes the descriptor even when interrupted, and
    // it may already be another thread's by then.
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = descriptor;
}

// A connected peer, waited on for its one request.
class SingleInstance::Peer : public QObject
{
public:
    Peer(FileDescriptor descriptor, QObject *parent)
        : QObject(parent), socket(std::move(descriptor)),
          readable(socket.get(), QSocketNotifier::Read, this)
    {
        patience.setSingleShot(true);
    }

    FileDescriptor socket;
    QSocketNotifier readable;
    QTimer patience;
    QByteArray received;
};

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent), directory_(privateDirectory())
{
    if (directory_.isEmpty())
        return;
    socketPath_ =
        directory_ + QLatin1Char('/') + key + QLatin1Char('-') + QString::number(geteuid());
    // Without a file handle left, a connection waits in the queue and the
    // socket stays readable: the server stops looking at it until then.
    watch_.setSingleShot(true);
    watch_.setInterval(acceptAgainMs);
    connect(&watch_, &QTimer::timeout, this, [this] {
        if (accepting_)
            accepting_->setEnabled(true);
    });
}

SingleInstance::~SingleInstance()
{
    resign();
}

SingleInstance::Start SingleInstance::start()
{
    if (socketPath_.isEmpty())
        return Start::Failed;
    if (lock_)
        return Start::Running;
    if (sockaddr_un address; !toAddress(socketPath_, address))
        return Start::PathTooLong;
    // The system holds the lock as long as the instance runs, however long
    // that is, and drops it when its process ends, killed or not: nothing to
    // write (and wait for the disk) at start, nothing stale to take over.
    const QByteArray lockPath = QFile::encodeName(socketPath_ + QStringLiteral(".lock"));
    FileDescriptor lock(::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock)
        return Start::Failed;
    int locked;
    do
        locked = ::flock(lock.get(), LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return errno == EWOULDBLOCK ? Start::OtherRunning : Start::Failed;

    lock_ = std::move(lock);
    if (!listen()) {
        unlock();
        return Start::Failed;
    }
    return Start::Running;
}

bool SingleInstance::listen()
{
    sockaddr_un address;
    if (!toAddress(socketPath_, address))
        return false;
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket)
        return false;
    // The lock is ours: whatever stands at the socket's path was left by an
    // instance of ours that is gone.
    ::unlink(address.sun_path);
    if (::bind(socket.get(), asSocketAddress(address), sizeof address) != 0)
        return false;
    // The directory keeps other users out already; the socket does too.
    if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), backlog) != 0) {
        ::unlink(address.sun_path);
        return false;
    }
    server_ = std::move(socket);
    accepting_ = std::make_unique<QSocketNotifier>(server_.get(), QSocketNotifier::Read);
    connect(accepting_.get(), &QSocketNotifier::activated, this,
            &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::stopListening()
{
    if (!server_)
        return;
    accepting_.reset();
    // Still ours while the lock is: a new start finds no socket left.
    ::unlink(QFile::encodeName(socketPath_).constData());
    server_.reset();
}

QString SingleInstance::refusal(Start start) const
{
    switch (start) {
    case Start::Running:
        break;
    case Start::OtherRunning:
        return tr("Velisk semble déjà ouvert, mais il ne répond pas. Programme interrompu.");
    case Start::PathTooLong:
        return tr("Velisk ne peut pas vérifier qu'il n'est pas déjà ouvert : le chemin de son "
                  "dossier de session, « %1 », est trop long. Donnez-lui un dossier au chemin "
                  "plus court (variable XDG_RUNTIME_DIR). Programme interrompu.")
            .arg(directory_);
    case Start::Failed:
        return tr("Velisk ne peut pas vérifier qu'il n'est pas déjà ouvert : son dossier de "
                  "session n'est pas sûr. Programme interrompu.");
    }
    return {};
}

void SingleInstance::resign()
{
    watch_.stop();
    while (!waiting_.isEmpty())
        letGo(waiting_.first());
    stopListening();
    unlock();
}

void SingleInstance::unlock()
{
    lock_.reset();
}

bool SingleInstance::askRunningInstance(Request request)
{
    sockaddr_un address;
    if (socketPath_.isEmpty() || !toAddress(socketPath_, address))
        return false;
    // The running instance may still be starting, its socket not yet open.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < reachRunningMs) {
        if (const FileDescriptor socket = connectTo(address, QDeadlineTimer(connectMs))) {
            // Only a server of this user hears the request.
            if (!peerIsSameUser(socket.get()))
                return false;
            return sendAll(socket.get(),
                           request == Request::OpenCopybook ? copybookRequest : showRequest,
                           QDeadlineTimer(sendMs));
        }
        QThread::msleep(retryPauseMs);
    }
    return false;
}

void SingleInstance::acceptConnections()
{
    for (int taken = 0; taken < backlog; ++taken) {
        FileDescriptor socket(
            ::accept4(server_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!socket) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // No file handle left (or worse): the connection stays queued,
                // and would wake the server at once, again and again.
                accepting_->setEnabled(false);
                watch_.start();
            }
            return;
        }
        if (!peerIsSameUser(socket.get()))
            continue;
        // Only the latest few peers are waited on: a flood of silent
        // connections can neither use up the file handles nor keep a real
        // start out.
        if (waiting_.size() >= servedAtOnce)
            letGo(waiting_.first());
        auto *peer = new Peer(std::move(socket), this);
        waiting_.append(peer);
        connect(&peer->readable, &QSocketNotifier::activated, this, [this, peer] { hear(peer); });
        // A peer that says nothing is not kept waiting on.
        connect(&peer->patience, &QTimer::timeout, this, [this, peer] { letGo(peer); });
        peer->patience.start(requestWaitMs);
    }
}

void SingleInstance::hear(Peer *peer)
{
    char buffer[longestRequest];
    ssize_t got;
    do
        got = ::recv(peer->socket.get(), buffer, size_t(longestRequest - peer->received.size()), 0);
    while (got < 0 && errno == EINTR);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    if (got > 0) {
        peer->received.append(buffer, got);
        if (!peer->received.contains('\n') && peer->received.size() < longestRequest)
            return;
    }
    // One request a connection; whatever else arrives is not read. A peer
    // that hung up or failed is done with too.
    const QByteArray request = peer->received;
    letGo(peer);
    if (request == showRequest)
        emit showRequested();
    else if (request == copybookRequest)
        emit copybookRequested();
}

void SingleInstance::letGo(Peer *peer)
{
    waiting_.removeOne(peer);
    peer->readable.setEnabled(false);
    peer->patience.stop();
    peer->socket.reset();
    // Not deleted here: this may run inside one of its own signals.
    peer->deleteLater();
}
