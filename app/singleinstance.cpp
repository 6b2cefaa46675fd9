// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/singleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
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

QString runtimeDirectory()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
        return QString::fromLocal8Bit(runtime);
    return QDir::tempPath();
}

QString baseName(const QString &key)
{
    return key + QLatin1Char('-') + QString::number(geteuid());
}

bool peerIsSameUser(QLocalSocket &socket)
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
    : QObject(parent), socketPath_(runtimeDirectory() + QLatin1Char('/') + baseName(key))
{
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
    if (lockDescriptor_ >= 0)
        ::close(lockDescriptor_);
}

bool SingleInstance::becomeRunningInstance()
{
    // The system holds the lock as long as the instance runs, however long
    // that is, and drops it when its process ends, killed or not: nothing to
    // write (and wait for the disk) at start, nothing stale to take over.
    const QByteArray lockPath = QFile::encodeName(socketPath_ + QStringLiteral(".lock"));
    lockDescriptor_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockDescriptor_ < 0)
        return false;
    if (::flock(lockDescriptor_, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockDescriptor_);
        lockDescriptor_ = -1;
        return false;
    }

    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath_);
    server_->listen(socketPath_);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
}

bool SingleInstance::askRunningInstanceToShow()
{
    // The running instance may still be starting, its socket not yet open.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < reachRunningMs) {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(connectMs)) {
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
