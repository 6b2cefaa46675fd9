// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a program by bench_startup --probe, where there is no X
// server to watch (offscreen): it stands in for QApplication::exec(), which
// both programs' main() call, and from there notes when the first top-level
// window is exposed and when its first paint has been flushed. The two
// CLOCK_MONOTONIC times, in nanoseconds, go as text to the file descriptor
// named by VELISK_STARTPROBE_FD, once the paint is done, so that nothing but
// the event filter runs before it.
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

int reportFd = -1;

long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Taken out of the environment at load: what the program starts runs
// without the probe and cannot write to the bench's pipe.
__attribute__((constructor)) void takeEnvironment()
{
    if (const char *fd = std::getenv("VELISK_STARTPROBE_FD")) {
        reportFd = std::atoi(fd);
        fcntl(reportFd, F_SETFD, FD_CLOEXEC);
    }
    unsetenv("VELISK_STARTPROBE_FD");
    unsetenv("LD_PRELOAD");
}

void report(const std::string &text)
{
    const char *at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = write(reportFd, at, left);
        if (written <= 0)
            break;
        at += written;
        left -= std::size_t(written);
    }
    close(reportFd);
    reportFd = -1;
}

class Watch : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            if (!window_ && watched->isWindowType()) {
                auto *window = static_cast<QWindow *>(watched);
                if (window->isTopLevel() && window->isExposed()) {
                    exposedNs_ = nowNs();
                    window_ = window;
                }
            }
        } else if (event->type() == QEvent::Paint) {
            if (window_ && !painting_ && watched->isWidgetType() &&
                static_cast<QWidget *>(watched)->window()->windowHandle() == window_) {
                painting_ = true;
                // Queued: it runs once the whole paint pass has been flushed.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        const long long paintedNs = nowNs();
                        qApp->removeEventFilter(this);
                        report("exposed " + std::to_string(exposedNs_) + "\npainted " +
                               std::to_string(paintedNs) + "\n");
                        deleteLater();
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QPointer<QWindow> window_;
    long long exposedNs_ = 0;
    bool painting_ = false;
};

} // namespace

int QApplication::exec()
{
    using Exec = int (*)();
    static const auto realExec =
        reinterpret_cast<Exec>(dlsym(RTLD_NEXT, "_ZN12QApplication4execEv"));
    if (!realExec) {
        std::fprintf(stderr, "startprobe: no QApplication::exec after the probe\n");
        std::abort();
    }
    if (reportFd >= 0) {
        // An expose already delivered would go unseen and the times be wrong.
        bool early = false;
        for (const QWindow *window : QGuiApplication::topLevelWindows())
            early = early || window->isExposed();
        if (early)
            report("error a window was exposed before QApplication::exec\n");
        else
            qApp->installEventFilter(new Watch);
    }
    return realExec();
}
