// SPDX-License-Identifier: GPL-3.0-or-later
// The copybook of the real program under an X server, in a fresh home, in
// the desktop's language or another: F1 opens its help in a Velisk window,
// and using the save dialog leaves no file in the home but the progress.
#include "support/x11session.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

using namespace x11;

namespace {

// The copybook on the 1024×768 screen: 85 % of its height, its least width.
const QSize copybookSize(1000, 652);

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

std::optional<Window> windowNamed(qint64 pid, const QString &name)
{
    for (const Window &window : visibleWindows(pid))
        if (window.name() == name)
            return window;
    return std::nullopt;
}

} // namespace

class TestCopybookHelpX11 : public QObject
{
    Q_OBJECT

private slots:
    void helpAndSaveDialogInAFreshHome_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("C.UTF-8") << QStringLiteral("C.UTF-8");
        QTest::newRow("en_US.UTF-8") << QStringLiteral("en_US.UTF-8");
    }
    void helpAndSaveDialogInAFreshHome()
    {
        QFETCH(QString, lang);
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
        Installation installation(Installation::Fonts::Built);
        QVERIFY(installation.isComplete());
        QTemporaryDir home, runtime, work;
        QProcess velisk;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME", "LC_ALL", "LANGUAGE"})
            environment.remove(QLatin1String(name));
        environment.insert("HOME", home.path());
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("LANG", lang);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        velisk.setProcessEnvironment(environment);
        // A file saved by mistake lands here, not in the home.
        velisk.setWorkingDirectory(work.path());
        velisk.start(installation.filePath("velisk"), {"--practice"});
        QVERIFY(velisk.waitForStarted());
        const auto copybook = waitForWindow(velisk, copybookSize);
        QVERIFY(copybook);
        QCOMPARE(copybook->name(), QStringLiteral("Cahier - Velisk"));

        // The save dialog, opened and given up.
        run("xdotool", {"windowactivate", "--sync", copybook->id});
        run("xdotool", {"key", "ctrl+s"});
        std::optional<Window> dialog;
        QVERIFY(waitUntil(
            [&] { return bool(dialog = windowNamed(velisk.processId(), "Enregistrer en PDF")); },
            20000));
        run("xdotool", {"windowactivate", "--sync", dialog->id});
        // Ready for the keyboard once the file's name shows selected in its
        // field, in the highlight of a field that has the focus.
        QVERIFY(waitUntil([&] {
            const QImage shot = dialog->shot();
            int highlighted = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QRgb p = shot.pixel(x, y);
                    highlighted +=
                        qRed(p) < 0x50 && qGreen(p) > 0x70 && qGreen(p) < 0xB0 && qBlue(p) > 0xB0;
                }
            return highlighted > 500;
        }));
        run("xdotool", {"key", "Escape"});
        const bool closed =
            waitUntil([&] { return !windowNamed(velisk.processId(), "Enregistrer en PDF"); });
        if (!closed)
            screenshot().save(QDir::temp().filePath("tst_copybookhelp_x11.png"));
        QVERIFY(closed);
        // F1: the help, in a window of Velisk's own.
        run("xdotool", {"windowactivate", "--sync", copybook->id});
        run("xdotool", {"key", "F1"});
        std::optional<Window> help;
        QVERIFY(waitUntil(
            [&] { return bool(help = windowNamed(velisk.processId(), "Aide - Velisk")); }, 20000));
        run("xdotool", {"key", "Escape"});
        QVERIFY(waitUntil([&] { return !windowNamed(velisk.processId(), "Aide - Velisk"); }));

        // Closed, the copybook keeps what it was left on.
        run("xdotool", {"windowactivate", "--sync", copybook->id});
        run("xdotool", {"key", "Escape"});
        const QString progress = QStringLiteral(".local/share/velisk/progress.json");
        QVERIFY(waitUntil([&] { return QFile::exists(home.filePath(progress)); }, 20000));
        stop(velisk);
        QCOMPARE(filesUnder(home.path()), QStringList{progress});
        QCOMPARE(filesUnder(work.path()), QStringList());
    }
};

QTEST_MAIN(TestCopybookHelpX11)
#include "tst_copybookhelp_x11.moc"
