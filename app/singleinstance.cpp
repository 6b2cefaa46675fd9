// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/singleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray showRequest = "show\n";
constexpr qint64 longestRequest = 16;

// How long a second start keeps trying to reach the running instance, which
// may still be starting; how long each try waits to connect and to send; and
// the pause between tries.
constexpr int reachRunningMs = 5000;
constexpr int connectMs = 500;
constexpr int sendMs = 1000;
constexpr int retryPauseMs = 100;
// How long the running instance waits for a connected peer to say something.
constexpr int requestWaitMs = 2000;
// How soon a server that closed itself listens again.
constexpr int relistenMs = 1000;

// A directory that only this user can enter, write or replace: a file or
// socket in it was put there by this user.
bool isPrivateDirectory(const QByteArray &path)
{
    struct stat info = {};
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// The runtime directory when it is the user's own and private; else a
// directory of the user's own under the temporary directory, made private.
// Empty when that one is there but is not ours: it is never used then.
QString privateDirectory()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateDirectory(runtime))
        return QFile::decodeName(runtime);
    const QByteArray own =
        QFile::encodeName(QDir::tempPath()) + "/velisk-" + QByteArray::number(geteuid());
    if (mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateDirectory(own) ? QFile::decodeName(own) : QString();
}

bool peerIsSameUser(const QLocalSocket &socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                   &length) != 0)
        return false;
    return credentials.uid == geteuid();
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent), directory_(privateDirectory())
{
    if (directory_.isEmpty())
        return;
    socketPath_ =
        directory_ + QLatin1Char('/') + key + QLatin1Char('-') + QString::number(geteuid());
    // The server closes itself when it cannot accept a connection (no file
    // handle left): it listens again as soon as it can.
    watch_.setInterval(relistenMs);
    connect(&watch_, &QTimer::timeout, this, [this] {
        if (server_ && !server_->isListening())
            listen();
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
    // The system holds the lock as long as the instance runs, however long
    // that is, and drops it when its process ends, killed or not: nothing to
    // write (and wait for the disk) at start, nothing stale to take over.
    const QByteArray lockPath = QFile::encodeName(socketPath_ + QStringLiteral(".lock"));
    lockDescriptor_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockDescriptor_ < 0)
        return Start::Failed;
    if (::flock(lockDescriptor_, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        unlock();
        return taken ? Start::OtherRunning : Start::Failed;
    }

    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    if (!listen()) {
        server_.reset();
        unlock();
        return Start::Failed;
    }
    watch_.start();
    return Start::Running;
}

bool SingleInstance::listen()
{
    // The lock is ours: whatever stands at the socket's path was left by an
    // instance of ours that is gone.
    QLocalServer::removeServer(socketPath_);
    return server_->listen(socketPath_);
}

void SingleInstance::resign()
{
    watch_.stop();
    if (server_) {
        server_->close();
        server_.reset();
    }
    unlock();
}

void SingleInstance::unlock()
{
    if (lockDescriptor_ >= 0)
        ::close(lockDescriptor_);
    lockDescriptor_ = -1;
}

bool SingleInstance::askRunningInstanceToShow()
{
    if (socketPath_.isEmpty())
        return false;
    // The running instance may still be starting, its socket not yet open.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < reachRunningMs) {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(connectMs)) {
            // Only a server of this user hears the request.
            if (!peerIsSameUser(socket))
                return false;
            socket.write(showRequest);
            const bool sent = socket.waitForBytesWritten(sendMs);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(retryPauseMs);
    }
    return false;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        if (!peerIsSameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Only the latest few peers are waited on: a flood of silent
        // connections can neither use up the file handles nor keep a real
        // start out.
        waiting_.removeAll(nullptr);
        if (waiting_.size() >= servedAtOnce) {
            QLocalSocket *oldest = waiting_.takeFirst();
            oldest->abort();
            oldest->deleteLater();
        }
        waiting_.append(socket);
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
            received->append(socket->read(longestRequest - received->size()));
            if (!received->contains('\n') && received->size() < longestRequest)
                return;
            // One request a connection; whatever else arrives is not read.
            disconnect(socket, nullptr, this, nullptr);
            socket->abort();
            socket->deleteLater();
            if (*received == showRequest)
                emit showRequested();
        });
        // A peer that says nothing is not kept waiting on.
        QTimer::singleShot(requestWaitMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
    }
}
