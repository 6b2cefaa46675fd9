// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <utility>

class QSocketNotifier;

// An open file descriptor, closed when it goes.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(FileDescriptor &&other) noexcept : descriptor_(other.release()) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return descriptor_; }
    explicit operator bool() const { return descriptor_ >= 0; }
    int release() { return std::exchange(descriptor_, -1); }
    void reset(int descriptor = -1);

private:
    int descriptor_ = -1;
};

// One running Velisk per user. The first start takes a lock file and listens
// on a local socket that only its user may reach; a later start finds the
// lock taken, asks the running instance to come to the front (or to open its
// copybook: one request a connection, of two) and ends.
// The lock makes two starts at the same moment unable to both run, and it
// ends with its process, so a killed instance leaves nothing in the way.
// Both live in the user's runtime directory, or else in a directory of the
// user's own in their home's cache, never where another user could put a
// file or a socket in their way.
// Plain sockets rather than Qt Network: that library and the ones it loads
// would lengthen every start.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Start
    {
        Running,      // this process is now the running instance
        OtherRunning, // another process of this user holds the lock
        PathTooLong,  // the socket's path is longer than a socket address holds
        Failed        // none of these: the directory is not ours, or the socket would not listen
    };

    // What a later start asks of the running instance.
    enum class Request
    {
        Show,        // come to the front
        OpenCopybook // come to the front with the copybook open
    };

    // Peers waited on at once; a newer one ends the wait for the oldest.
    static constexpr int servedAtOnce = 8;

    // key: the application title; the user's id is added to it.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    Start start();

    // True when this process is now the running instance.
    bool becomeRunningInstance() { return start() == Start::Running; }

    // From a later start: asks the running instance to come to the front, or
    // to open its copybook. Returns whether the request was delivered to a
    // server of this user.
    bool askRunningInstance(Request request);
    bool askRunningInstanceToShow() { return askRunningInstance(Request::Show); }

    // The instance is closing: it answers no more, and a new start runs afresh.
    void resign();

    QString socketPath() const { return socketPath_; }

    // What the learner is told of a start that is not Running, in French.
    QString refusal(Start start) const;

signals:
    void showRequested();
    void copybookRequested();

private:
    class Peer;

    bool listen();
    void stopListening();
    void unlock();
    void acceptConnections();
    void hear(Peer *peer);
    void letGo(Peer *peer);

    QString directory_;
    QString socketPath_;
    // The open lock file, locked while this process is the running instance.
    FileDescriptor lock_;
    FileDescriptor server_;
    // Declared after the socket it watches, so that it goes first.
    std::unique_ptr<QSocketNotifier> accepting_;
    QTimer watch_;
    QList<Peer *> waiting_;
};
