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

// The copybook over the main window, unless a window of the program is open
// over it already (the copybook, the word sheet, a message): that one comes
// to the front, and the learner finishes there first.
void openCopybookAtFront(TForm1 &board)
{
    bringToFront(board);
    if (QWidget *open = QApplication::activeModalWidget()) {
        bringToFront(*open);
        return;
    }
    guarded([&board] { openCopybook(board); });
}

int runInstance(QApplication &application, SingleInstance &instance, Opening opening)
{
    ProgramWindows windows(TForm1::programDirectory());

    // The word sheet is built once the main window has been painted: nobody
    // can open it sooner, and its text fonts would otherwise delay the first
    // paint. The icon, too, reaches the window manager then; and the
    // copybook, when the start asks for it.
    afterFirstPaint(windows.board(), [&windows, opening] {
        applyWindowIcon();
        windows.makeSheet();
        if (opening == Opening::Copybook)
            openCopybookAtFront(windows.board());
    });

    // Once closing has begun, a new start runs afresh rather than call back a
    // window that is going.
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &instance,
                     &SingleInstance::resign);
    QObject::connect(&instance, &SingleInstance::showRequested, Form1,
                     [] { bringToFront(*Form1); });
    // Queued: the copybook's own event loop runs from the main one, not from
    // inside the handler that heard the request.
    QObject::connect(
        &instance, &SingleInstance::copybookRequested, Form1, [] { openCopybookAtFront(*Form1); },
        Qt::QueuedConnection);

    Form1->show();
    return application.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    Opening opening = Opening::Board;
    if (const auto exitCode = runCommandLine(argc, argv, opening))
        return *exitCode;

    QApplication application(argc, argv);
    installQtTranslations(application);
    applyDesktopIdentity();

    SingleInstance instance(applicationTitle());
    if (const auto start = instance.start(); start != SingleInstance::Start::Running) {
        const auto request = opening == Opening::Copybook ? SingleInstance::Request::OpenCopybook
                                                          : SingleInstance::Request::Show;
        if (start == SingleInstance::Start::OtherRunning && instance.askRunningInstance(request))
            return 0;
        tellInstanceUnsure(instance, start);
        return 1;
    }

    // Nothing escapes: a start that fails says so in French and ends with 1.
    try {
        return runInstance(application, instance, opening);
    } catch (const MissingFontsError &) {
        applyWindowIcon();
        tellFontsMissing();
    } catch (...) {
        applyWindowIcon();
        reportCurrentException();
    }
    return 1;
}
