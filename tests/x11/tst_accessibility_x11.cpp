// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as a screen reader meets it through AT-SPI, on a session
// bus of the test's own (dbus-run-session) with the accessibility bus that
// at-spi2-core starts on demand: every control named in French, letters with
// their case and reading, a press that does what a click does, and every
// action and judgement told as a notification, heard on the bus with its
// message as its name.
#include "support/x11session.h"

#include "core/exercise.h"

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
        const QString role = control.toObject().value("role").toString();
        if (role == "push button" || role == "radio button")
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

// What was heard: "window: message", one a line.
QStringList heard(const QJsonArray &told)
{
    QStringList lines;
    for (const auto &entry : told)
        lines.append(entry.toArray().at(0).toString() + ": " + entry.toArray().at(1).toString());
    return lines;
}

// The probe, asked one command at a time; its answer is one line of JSON.
class Probe
{
public:
    Probe()
    {
        // Debian's own interpreter, where python3-pyatspi is installed.
        process_.start("/usr/bin/python3",
                       {QStringLiteral(VELISK_SOURCE_DIR "/tests/x11/atspi_probe.py")});
        process_.setReadChannel(QProcess::StandardOutput);
    }
    ~Probe()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000))
            stop(process_);
    }

    QJsonObject answer()
    {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(120000))
                return {{"error", QString::fromLocal8Bit(process_.readAllStandardError())}};
        }
        const QByteArray line = process_.readLine();
        return QJsonDocument::fromJson(line).object();
    }

    QJsonObject ask(const char *command)
    {
        process_.write(QByteArray(command) + '\n');
        return answer();
    }

private:
    QProcess process_;
};

// A stroke dragged with the real pointer through points of a window.
void drag(const Window &window, const QList<QPoint> &path)
{
    const auto move = [&](QPoint at) {
        const QPoint screen = window.origin + at;
        run("xdotool",
            {"mousemove", "--sync", QString::number(screen.x()), QString::number(screen.y())});
    };
    move(path.first());
    run("xdotool", {"mousedown", "1"});
    for (QPoint at : path.mid(1))
        move(at);
    run("xdotool", {"mouseup", "1"});
}

} // namespace

class TestAccessibilityX11 : public QObject
{
    Q_OBJECT

private slots:
    void screenReaderHearsEveryStep();
};

void TestAccessibilityX11::screenReaderHearsEveryStep()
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

    Probe probe;
    const QJsonObject ready = probe.answer();
    QVERIFY2(ready.value("ready").toBool(), QJsonDocument(ready).toJson().constData());

    // The speed panels say which one is chosen; the snail's, so that each
    // message of the tracing stands long enough to be read.
    const QJsonObject speeds = probe.ask("speed");
    QCOMPARE(speeds.value("Vitesse : escargot, lente").toBool(), true);
    QCOMPARE(speeds.value("Vitesse : plume, normale").toBool(), false);
    QCOMPARE(speeds.value("Vitesse : fusée, rapide").toBool(), false);

    // The board: named « Velisk », its controls named and pressable; А chosen
    // and traced, told at its start and its end.
    const QJsonObject board = probe.ask("board");
    QVERIFY2(!board.contains("error"), QJsonDocument(board).toJson().constData());
    const QList<QJsonObject> boardButtons = buttons(board.value("controls").toArray());
    QVERIFY2(boardButtons.size() >= 44, qPrintable(names(boardButtons).join(", ")));
    for (const QJsonObject &control : boardButtons) {
        QVERIFY2(!control.value("name").toString().isEmpty(),
                 QJsonDocument(control).toJson().constData());
        QVERIFY2(control.value("actions").toArray().contains("Press"),
                 qPrintable(control.value("name").toString()));
    }
    for (const char *name :
         {"Lettre А majuscule, a", "Lettre Я majuscule, ia", "Lettre Ъ majuscule, signe dur",
          "Vitesse : escargot, lente", "Arrêter le tracé", "Entendre la voix de femme",
          "Mot entier", "Fermer"})
        QVERIFY2(names(boardButtons).contains(QString::fromUtf8(name)), name);
    QCOMPARE(board.value("boardAfterА").toString(),
             QString("Tracé de la lettre А majuscule, a puis а minuscule, a"));
    const QStringList boardTold = heard(board.value("told").toArray());
    QVERIFY2(boardTold == (QStringList{"Velisk: Lettre А majuscule, a : le tracé commence",
                                       "Velisk: Tracé fini"}),
             qPrintable(boardTold.join('\n')));

    // The word sheet: its keys can take the focus; а typed on its key and written.
    const QJsonObject sheet = probe.ask("sheet");
    QVERIFY2(!sheet.contains("error"), QJsonDocument(sheet).toJson().constData());
    const QList<QJsonObject> sheetButtons = buttons(sheet.value("controls").toArray());
    QVERIFY2(sheetButtons.size() >= 58, qPrintable(names(sheetButtons).join(", ")));
    for (const char *name : {"Touche й minuscule, i krátkaïe", "Touche а minuscule, a",
                             "Retour arrière", "Majuscule gauche", "FIN", "Lancer l'animation"})
        QVERIFY2(names(sheetButtons).contains(QString::fromUtf8(name)), name);
    QCOMPARE(sheet.value("wordBoard").toString(), QString("Tracé du mot а : a"));
    const QStringList sheetTold = heard(sheet.value("told").toArray());
    for (const char *line :
         {"Tramon 1.0 - Velisk: а minuscule, a", "Tramon 1.0 - Velisk: Écriture du mot а : a",
          "Tramon 1.0 - Velisk: Mot écrit"})
        QVERIFY2(sheetTold.contains(QString::fromUtf8(line)), qPrintable(sheetTold.join('\n')));

    // The copybook: а chosen at Repasser, then a stroke that is not а's,
    // judged, and its judgement heard on the bus as the notification's name.
    const QJsonObject book = probe.ask("copybook");
    QVERIFY2(!book.contains("error"), QJsonDocument(book).toJson().constData());
    const QStringList bookTold = heard(book.value("told").toArray());
    QVERIFY2(bookTold.contains(QString::fromUtf8("Cahier d'écriture: Lettre а minuscule, a")),
             qPrintable(bookTold.join('\n')));
    QVERIFY2(bookTold.contains("Cahier d'écriture: " + book.value("level").toString()),
             qPrintable(bookTold.join('\n')));
    // The copybook opens at its own size, larger than the board.
    std::optional<Window> copybook;
    QVERIFY(waitUntil([&] {
        for (const Window &shown : visibleWindows(velisk->processId()))
            if (shown.size.width() > mainSize.width() && shown.size.height() > mainSize.height())
                copybook = shown;
        return bool(copybook);
    }));
    QRect page;
    QVERIFY(waitUntil([&] { return (page = pageIn(copybook->shot())).width() > 400; }));
    // Along the foot of the learner's cell, far from where а starts.
    QList<QPoint> wrong;
    const QPoint from(page.center().x() + page.width() / 10, page.center().y() + page.height() / 5);
    for (int step = 0; step <= 12; ++step)
        wrong << from + QPoint(step * 8, 0);
    const qsizetype before = heard(probe.ask("told").value("told").toArray()).size();
    drag(*copybook, wrong);

    // Whatever the judge finds wrong with it, one of its faults' messages.
    QStringList judgements;
    for (const auto fault :
         {strokecheck::Fault::Start, strokecheck::Fault::Backwards, strokecheck::Fault::Shape,
          strokecheck::Fault::TooSmall, strokecheck::Fault::TooLarge, strokecheck::Fault::Later,
          strokecheck::Fault::Missing, strokecheck::Fault::LooksLike, strokecheck::Fault::Scribble})
        judgements << "Cahier d'écriture: " + Exercise::message(fault);
    const QString looksLike =
        "Cahier d'écriture: " + Exercise::message(strokecheck::Fault::LooksLike, "%1").arg("");
    QStringList all;
    QVERIFY2(waitUntil(
                 [&] {
                     all = heard(probe.ask("told").value("told").toArray());
                     for (const QString &line : all.mid(before))
                         if (judgements.contains(line) || line.startsWith(looksLike))
                             return true;
                     return false;
                 },
                 30000),
             qPrintable(all.join('\n')));
    // What a screen reader heard, from the letter chosen to the judgement.
    qInfo().noquote() << "heard:\n" + all.join('\n');
}

QTEST_GUILESS_MAIN(TestAccessibilityX11)
#include "tst_accessibility_x11.moc"
