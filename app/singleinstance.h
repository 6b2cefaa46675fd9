// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>

// One running Velisk per user. The first start takes a lock file and listens
// on a local socket that only its user may reach; a later start finds the
// lock taken, asks the running instance to come to the front and ends.
// The lock makes two starts at the same moment unable to both run, and it
// ends with its process, so a killed instance leaves nothing in the way.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // key: the application title; the user's id is added to it.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the running instance.
    bool becomeRunningInstance();

    // From a later start: asks the running instance to come to the front.
    // Returns whether the request was delivered.
    bool askRunningInstanceToShow();

    QString socketPath() const { return socketPath_; }

signals:
    void showRequested();

private:
    void acceptConnection();

    QString socketPath_;
    // The open lock file, locked while this process is the running instance.
    int lockDescriptor_ = -1;
    std::unique_ptr<QLocalServer> server_;
};
