// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A PulseAudio server of the test's own with one null sink, "velisk", so that
// a program started by the test has an audio output and plays into nothing;
// the sink's monitor hears what was played.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class PulseServer
{
public:
    PulseServer()
    {
        const QString home = dir_.path();
        socket_ = home + QStringLiteral("/native");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), home + QStringLiteral("/run"));
        environment.remove(QStringLiteral("PULSE_SERVER"));
        environment.remove(QStringLiteral("DISPLAY"));
        server_.setProcessEnvironment(environment);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(QStringLiteral("pulseaudio"),
                      {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                       "--disable-shm=yes", "--log-level=error", "-L",
                       // No rewinds: a stream cut short must not take back what
                       // a monitor of the sink heard.
                       "module-null-sink sink_name=velisk rate=22050 channels=1 norewinds=1", "-L",
                       "module-native-protocol-unix auth-anonymous=1 socket=" + socket_});
        running_ = server_.waitForStarted(5000) &&
                   QTest::qWaitFor([this] { return QFileInfo::exists(socket_); }, 10000);
    }

    ~PulseServer()
    {
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
    }

    bool isRunning() const { return running_; }
    // The value of PULSE_SERVER that reaches it.
    QString address() const { return QStringLiteral("unix:") + socket_; }

private:
    QTemporaryDir dir_;
    QString socket_;
    QProcess server_;
    bool running_ = false;
};
