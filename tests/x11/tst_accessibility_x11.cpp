// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as a screen reader meets it through AT-SPI, on a session
// bus of the test's own (dbus-run-session) with the accessibility bus that
// at-spi2-core starts on demand: every control named in French, with its
// press action, and a press that does what a click does.
#include "support/x11session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

using namespace x11;

namespace {

const QSize mainSize(632, 446);

// The controls of one window that a learner presses.
QList<QJsonObject> buttons(const QJsonArray &controls)
{
    QList<QJsonObject> found;
    for (const auto &control : controls) {
        if (control.toObject().value("role").toString() == "push button")
            found.append(control.toObject());
    }
    return found;
}

QStringList names(const QList<QJsonObject> &controls)
{
    QStringList found;
    for (const QJsonObject &control : controls)
        found.append(control.value("name").toString());
    return found;
}

} // namespace

class TestAccessibilityX11 : public QObject
{
    Q_OBJECT

private slots:
    void screenReaderFindsNamedPressableControls();
};

void TestAccessibilityX11::screenReaderFindsNamedPressableControls()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
    QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "needs a session bus");
    // Qt speaks to AT-SPI only when a screen reader asked for it, or this says so.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    const Installation installation(Installation::Fonts::Built);
    QVERIFY(installation.isComplete());
    const auto velisk = installation.start();
    auto stopVelisk = qScopeGuard([&velisk] { stop(*velisk); });
    QVERIFY(waitForWindow(*velisk, mainSize));

    // Debian's own interpreter, where python3-pyatspi is installed.
    QProcess probe;
    probe.start("/usr/bin/python3", {QStringLiteral(VELISK_SOURCE_DIR "/tests/x11/atspi_probe.py")});
    QVERIFY(probe.waitForFinished(120000));
    const QByteArray output = probe.readAllStandardOutput();
    QCOMPARE(probe.exitCode(), 0);
    const QJsonObject found = QJsonDocument::fromJson(output).object();
    QVERIFY2(!found.isEmpty(), output.constData());

    const QList<QJsonObject> board = buttons(found.value("board").toArray());
    const QList<QJsonObject> sheet = buttons(found.value("sheet").toArray());
    QVERIFY2(board.size() >= 44, qPrintable(names(board).join(", ")));
    QVERIFY2(sheet.size() >= 58, qPrintable(names(sheet).join(", ")));
    for (const QJsonObject &control : board + sheet) {
        const QString name = control.value("name").toString();
        QVERIFY2(!name.isEmpty(), QJsonDocument(control).toJson().constData());
        // The sheet's greyed keys have no action; every other control can be pressed.
        if (!control.value("actions").toArray().isEmpty())
            QVERIFY2(control.value("actions").toArray().contains("Press"), qPrintable(name));
    }
    for (const char *name :
         {"Lettre А", "Lettre Я", "Vitesse : escargot, lente", "Arrêter le tracé",
          "Entendre la voix de femme", "Mot entier", "Fermer"})
        QVERIFY2(names(board).contains(QString::fromUtf8(name)), name);
    for (const char *name : {"Touche й", "Retour arrière", "Majuscule gauche", "FIN",
                             "Lancer l'animation", "Arrêter l'animation"})
        QVERIFY2(names(sheet).contains(QString::fromUtf8(name)), name);
    QCOMPARE(found.value("boardAfterА").toString(), QString("Tracé de la lettre А"));
}

QTEST_GUILESS_MAIN(TestAccessibilityX11)
#include "tst_accessibility_x11.moc"
