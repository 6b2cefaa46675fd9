// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests of the real program under an X server share: a copy of the
// program to start, its windows, real clicks (xdotool) and screenshots.
#include "core/alphabet.h"
#include "support/fixturefont.h"
#include "support/pixels.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <unistd.h>

namespace x11 {

inline QStringList fontNames()
{
    QStringList names;
    for (alphabet::Form form : alphabet::forms)
        names.append(QString::fromLatin1(alphabet::fontFileName(form)));
    return names;
}

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

template <typename Condition> bool waitUntil(Condition condition, int timeoutMs = 15000)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        if (condition())
            return true;
        QTest::qWait(50);
    }
    return condition();
}

// The tests' X server comes with a window manager (run-xvfb.sh), as a
// learner's desktop does.
inline bool windowManagerRuns()
{
    return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
}

inline QImage screenshot()
{
    QProcess import;
    import.start("import", {"-window", "root", "png:-"});
    import.waitForFinished(10000);
    return QImage::fromData(import.readAllStandardOutput(), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

inline int pixelsOf(const QImage &image, const QRect &area, QRgb colour)
{
    return fixture::countPixels(image, area, colour);
}

// The copybook's page in a shot of its window: the white below the controls.
inline QRect pageIn(const QImage &shot)
{
    QRect page;
    for (int y = shot.height() / 3; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == qRgb(255, 255, 255))
                page = page.united(QRect(x, y, 1, 1));
    return page;
}

struct Window
{
    QString id;
    QPoint origin;
    QSize size;

    QImage shot() const { return screenshot().copy(QRect(origin, size)); }
    QString name() const { return run("xdotool", {"getwindowname", id}); }
    bool isViewable() const
    {
        return run("xwininfo", {"-id", id}).contains("Map State: IsViewable");
    }
};

// The windows of xdotool's search, one id a line, with their geometry.
inline QList<Window> windowsOf(const QString &ids)
{
    QList<Window> windows;
    for (const QString &id : ids.split('\n', Qt::SkipEmptyParts)) {
        QMap<QString, int> values;
        for (const QString &line :
             run("xdotool", {"getwindowgeometry", "--shell", id}).split('\n')) {
            const QStringList pair = line.split('=');
            if (pair.size() == 2)
                values[pair[0]] = pair[1].toInt();
        }
        // Under a window manager that frames the window, xdotool counts the
        // frame's offset twice in X and Y; xwininfo's absolute corner is the
        // window's own.
        QPoint origin(values.value("X"), values.value("Y"));
        for (const QString &line : run("xwininfo", {"-id", id}).split('\n')) {
            const QString text = line.trimmed();
            if (text.startsWith("Absolute upper-left X:"))
                origin.setX(text.section(':', 1).trimmed().toInt());
            else if (text.startsWith("Absolute upper-left Y:"))
                origin.setY(text.section(':', 1).trimmed().toInt());
        }
        windows.append({id, origin, {values.value("WIDTH"), values.value("HEIGHT")}});
    }
    return windows;
}

// The mapped top-level windows of a process.
inline QList<Window> visibleWindows(qint64 pid)
{
    return windowsOf(run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)}));
}

inline std::optional<Window> findWindow(qint64 pid, QSize size)
{
    for (const Window &window : visibleWindows(pid)) {
        if (window.size == size)
            return window;
    }
    return std::nullopt;
}

inline std::optional<Window> waitForWindow(const QProcess &process, QSize size)
{
    std::optional<Window> found;
    // A start on a loaded machine, under the sanitizers, may take many seconds.
    waitUntil([&] { return bool(found = findWindow(process.processId(), size)); }, 40000);
    return found;
}

// A real click of the pointer at a point of a window.
inline void click(const Window &window, QPoint at, int button = 1)
{
    const QPoint screen = window.origin + at;
    run("xdotool", {"mousemove", "--sync", QString::number(screen.x()), QString::number(screen.y()),
                    "click", QString::number(button)});
}

// A copy of the program in a folder of its own, beside the fonts it was
// built with or beside small fixture fonts (some of them left out), started
// from another working directory with a runtime folder of its own, so that
// no other Velisk counts as running.
class Installation
{
public:
    enum class Fonts
    {
        Built,
        Fixture
    };

    explicit Installation(Fonts fonts, const QStringList &leaveOut = {})
    {
        const QString program = dir_.filePath("velisk");
        complete_ = QFile::copy(QStringLiteral(VELISK_BIN_DIR "/velisk"), program);
        for (const QString &name : fontNames()) {
            if (leaveOut.contains(name))
                continue;
            if (fonts == Fonts::Built) {
                complete_ = complete_ && QFile::copy(QStringLiteral(VELISK_BIN_DIR "/") + name,
                                                     dir_.filePath(name));
            } else {
                complete_ = complete_ &&
                            fixture::writeFile(dir_.path(), name,
                                               fixture::font(fixture::record(0xC0, 2, "0 0 1 1 ")));
            }
        }
    }

    // A file beside the program.
    QString filePath(const QString &name) const { return dir_.filePath(name); }

    // Whether the program and its fonts were all put in place.
    bool isComplete() const { return complete_; }

    std::unique_ptr<QProcess> start(const QStringList &arguments = {}) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        // The learner's progress is written here, never in the tester's own folders.
        environment.insert("XDG_DATA_HOME", data_.path());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(elsewhere_.path());
        process->start(dir_.filePath("velisk"), arguments);
        process->waitForStarted();
        return process;
    }

    // Where the program keeps the learner's progress.
    QString dataPath() const { return data_.path(); }

    QString socketPath() const
    {
        return runtime_.path() + "/_Velisk-" + QString::number(geteuid());
    }

private:
    QTemporaryDir dir_;
    QTemporaryDir runtime_;
    QTemporaryDir elsewhere_;
    QTemporaryDir data_;
    bool complete_ = false;
};

inline void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(5000);
}

} // namespace x11
