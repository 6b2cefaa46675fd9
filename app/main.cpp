// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/copybookcommand.h"
#include "app/desktopidentity.h"
#include "app/programwindows.h"
#include "app/singleinstance.h"
#include "app/translations.h"
#include "board/Unit1.h"
#include "controls/errorguard.h"
#include "controls/title.h"

#include <QApplication>
#include <QMessageBox>

#include <functional>
#include <memory>

namespace {

void tellFontsMissing()
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(),
                    QCoreApplication::translate(
                        "main", "Un fichier important (polices) est absent. Programme interrompu."),
                    QMessageBox::Ok);
    box.exec();
}

// A start that could neither become the running instance nor reach it.
void tellInstanceUnsure(const SingleInstance &instance, SingleInstance::Start start)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), instance.refusal(start),
                    QMessageBox::Ok);
    box.exec();
}

void bringToFront(QWidget &window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

// Runs action once, after the widget's first paint has gone to the screen.
void afterFirstPaint(QWidget &widget, std::function<void()> action)
{
    class Watch : public QObject
    {
    public:
        explicit Watch(std::function<void()> action) : action_(std::move(action)) {}

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                watched->removeEventFilter(this);
                // Queued: the paint is flushed to the screen before it runs.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        action_();
                        deleteLater();
                    },
                    Qt::QueuedConnection);
            }
            return false;
        }

    private:
        std::function<void()> action_;
    };
    widget.installEventFilter(new Watch(std::move(action)));
}

int runInstance(QApplication &application, SingleInstance &instance)
{
    ProgramWindows windows(TForm1::programDirectory());

    // The word sheet is built once the main window has been painted: nobody
    // can open it sooner, and its text fonts would otherwise delay the first
    // paint. The icon, too, reaches the window manager then.
    afterFirstPaint(windows.board(), [&windows] {
        applyWindowIcon();
        windows.makeSheet();
    });

    // Once closing has begun, a new start runs afresh rather than call back a
    // window that is going.
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &instance,
                     &SingleInstance::resign);
    QObject::connect(&instance, &SingleInstance::showRequested, Form1,
                     [] { bringToFront(*Form1); });

    Form1->show();
    return application.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (const auto exitCode = runCommandLine(argc, argv))
        return *exitCode;

    QApplication application(argc, argv);
    installQtTranslations(application);
    applyDesktopIdentity();

    SingleInstance instance(applicationTitle());
    if (const auto start = instance.start(); start != SingleInstance::Start::Running) {
        if (start == SingleInstance::Start::OtherRunning && instance.askRunningInstanceToShow())
            return 0;
        tellInstanceUnsure(instance, start);
        return 1;
    }

    // Nothing escapes: a start that fails says so in French and ends with 1.
    try {
        return runInstance(application, instance);
    } catch (const MissingFontsError &) {
        applyWindowIcon();
        tellFontsMissing();
    } catch (...) {
        applyWindowIcon();
        reportCurrentException();
    }
    return 1;
}
