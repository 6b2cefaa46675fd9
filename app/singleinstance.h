// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

// One running Velisk per user. The first start takes a lock file and listens
// on a local socket that only its user may reach; a later start finds the
// lock taken, asks the running instance to come to the front and ends.
// The lock makes two starts at the same moment unable to both run, and it
// ends with its process, so a killed instance leaves nothing in the way.
// Both live in the user's runtime directory, or else in a directory of the
// user's own under the temporary directory, never where another user could
// put a file or a socket in their way.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Start
    {
        Running,      // this process is now the running instance
        OtherRunning, // another process of this user holds the lock
        Failed        // neither: the directory is not ours, or the socket would not listen
    };

    // Peers waited on at once; a newer one ends the wait for the oldest.
    static constexpr int servedAtOnce = 8;

    // key: the application title; the user's id is added to it.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    Start start();

    // True when this process is now the running instance.
    bool becomeRunningInstance() { return start() == Start::Running; }

    // From a later start: asks the running instance to come to the front.
    // Returns whether the request was delivered to a server of this user.
    bool askRunningInstanceToShow();

    // The instance is closing: it answers no more, and a new start runs afresh.
    void resign();

    QString socketPath() const { return socketPath_; }

signals:
    void showRequested();

private:
    bool listen();
    void unlock();
    void acceptConnection();

    QString directory_;
    QString socketPath_;
    // The open lock file, locked while this process is the running instance.
    int lockDescriptor_ = -1;
    std::unique_ptr<QLocalServer> server_;
    QTimer watch_;
    QList<QPointer<QLocalSocket>> waiting_;
};
