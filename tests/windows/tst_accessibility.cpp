// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the windows: every control named in French,
// each letter with its case and reading, a button with a press action that
// does what a click does, boards and notes that say what they show, a
// notification for every judgement and action, the on-screen keys reached by
// the keyboard.
#include "windows/copybookfixture.h"
#include "windows/formfixture.h"
#include "windows/sheetfixture.h"

#include "controls/image.h"
#include "controls/letternames.h"
#include "controls/notificationline.h"
#include "controls/panel.h"
#include "controls/sound.h"
#include "controls/speedbutton.h"
#include "copybook/coach.h"
#include "core/keys.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

namespace {

class RecordingPlayer : public SoundPlayer
{
public:
    explicit RecordingPlayer(QList<QByteArray> &played) : played_(played) {}
    void play(const QByteArray &name) override { played_.append(name); }
    // The board says its letters by name only.
    void playFile(const QString &path) override { qFatal("the board played %s", qPrintable(path)); }

private:
    QList<QByteArray> &played_;
};

QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// What screen readers were told, in order: the name of each notification as
// it came into view, which is when a screen reader speaks it. Offscreen, Qt
// has no bridge to send its accessibility events through; a widget's show
// event is where Qt sends the one that comes into view.
QStringList &told()
{
    static QStringList messages;
    return messages;
}

class Listener : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (QAccessibleInterface *object = accessible(static_cast<QWidget *>(watched));
                object && object->role() == QAccessible::Notification)
                told().append(object->text(QAccessible::Name));
        }
        return false;
    }
};

// The one notification line of a window: its role, and the name it has now.
QAccessibleInterface *notification(QWidget &window)
{
    const auto lines = window.findChildren<NotificationLine *>();
    if (lines.size() != 1)
        qFatal("%lld notification lines in %s", qlonglong(lines.size()),
               qPrintable(window.objectName()));
    QAccessibleInterface *line = accessible(lines.first());
    if (line->role() != QAccessible::Notification)
        qFatal("a notification line that is no notification");
    return line;
}

QString spokenIn(QWidget &window)
{
    return notification(window)->text(QAccessible::Name);
}

// One row of the notes' table as the source tree holds it.
QStringList shippedNote(quint8 code)
{
    QFile table(QStringLiteral(VELISK_SOURCE_DIR "/data/notes/notes.tsv"));
    if (!table.open(QIODevice::ReadOnly))
        qFatal("no notes table");
    for (const QString &line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'))) {
        QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 9 && fields[0] == QString::number(code))
            return fields;
    }
    return {};
}

// A model stroke as the learner's pen follows it in the copybook's cell.
QList<QPointF> along(const PageGeometry &g, const Stroke &stroke)
{
    QList<QPointF> path;
    for (QPointF p : stroke)
        path << g.inLearner(p);
    return path;
}

void press(QWidget *widget)
{
    QAccessibleActionInterface *actions = accessible(widget)->actionInterface();
    QVERIFY(actions);
    // A press clicks from the event loop, as Qt's buttons' animated click does.
    QSignalSpy clicked(widget, SIGNAL(clicked()));
    QVERIFY(clicked.isValid());
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(clicked.count(), 1);
}

// The controls a learner acts on: pictures and panels that take a click, the
// sheet's buttons and its field.
QList<QWidget *> actedOn(QWidget &window)
{
    QList<QWidget *> found;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        const auto *image = qobject_cast<TImage *>(widget);
        const auto *panel = qobject_cast<TPanel *>(widget);
        if ((image && image->isPressable()) || (panel && panel->isPressable()) ||
            qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget))
            found.append(widget);
    }
    return found;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { told().clear(); }
    void everyControlIsNamedAndPressable();
    void names_data();
    void names();
    void everyLetterNamedWithCaseAndReading();
    void noteText_data();
    void noteText();
    void noteDescribedAndTold_data();
    void noteDescribedAndTold();
    void boardActionsTold();
    void sheetActionsTold();
    void copybookJudgementTold();
    void sheetKeysByKeyboard();
    void focusFrameSeen();
    void pressDoesWhatAClickDoes();
    void boardsSayWhatTheyShow();
};

void TestAccessibility::initTestCase()
{
    static Listener listener;
    qApp->installEventFilter(&listener);
}

void TestAccessibility::everyControlIsNamedAndPressable()
{
    fixture::Sheet sheet;
    int buttons = 0;
    for (QWidget *window : {static_cast<QWidget *>(Form1), static_cast<QWidget *>(FicheMot)}) {
        for (QWidget *widget : actedOn(*window)) {
            QAccessibleInterface *control = accessible(widget);
            QVERIFY2(control, qPrintable(widget->objectName()));
            QVERIFY2(!control->text(QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
            if (qobject_cast<QLineEdit *>(widget)) {
                QCOMPARE(control->role(), QAccessible::EditableText);
                continue;
            }
            ++buttons;
            // The speed panels: one of three chosen, so radio buttons.
            const auto *panel = qobject_cast<TPanel *>(widget);
            QVERIFY2(control->role() == (panel && panel->isCheckable() ? QAccessible::RadioButton
                                                                       : QAccessible::Button),
                     qPrintable(widget->objectName()));
            if (!widget->isEnabled())
                continue; // the sheet's greyed keys: drawn, pressing them does nothing
            QVERIFY2(control->actionInterface() &&
                         control->actionInterface()->actionNames().contains(
                             QAccessibleActionInterface::pressAction()),
                     qPrintable(widget->objectName()));
        }
    }
    // 33 letters, 3 speeds, 2 voices, stop, word, the note's close, credits,
    // close, minimise; 55 keys and 3 buttons in the sheet.
    QVERIFY2(buttons >= 44 + 58, qPrintable(QString::number(buttons)));
}

void TestAccessibility::names_data()
{
    QTest::addColumn<bool>("inSheet");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description"); // what it must hold
    QTest::newRow("window") << false << "Form1"
                            << "Velisk"
                            << "";
    QTest::newRow("А") << false << "_192"
                       << "Lettre А majuscule, a"
                       << "puis а";
    QTest::newRow("Б") << false << "_193"
                       << "Lettre Б majuscule, bè"
                       << "puis б";
    QTest::newRow("Ё") << false << "_168"
                       << "Lettre Ё majuscule, io"
                       << "puis ё";
    QTest::newRow("Ъ") << false << "_218"
                       << "Lettre Ъ majuscule, signe dur"
                       << "puis ъ";
    QTest::newRow("snail") << false << "PanelEscargot"
                           << "Vitesse : escargot, lente"
                           << "(1)";
    QTest::newRow("rocket") << false << "PanelFusee"
                            << "Vitesse : fusée, rapide"
                            << "(3)";
    QTest::newRow("stop") << false << "Stop"
                          << "Arrêter le tracé"
                          << "(Échap)";
    QTest::newRow("woman") << false << "EntendreFemme"
                           << "Entendre la voix de femme"
                           << "(F3)";
    QTest::newRow("man") << false << "EntendreHomme"
                         << "Entendre la voix d'homme"
                         << "(F4)";
    QTest::newRow("word") << false << "ImageMot"
                          << "Mot entier"
                          << "(F7)";
    QTest::newRow("close") << false << "BoutonFermer"
                           << "Fermer"
                           << "(Ctrl+Q)";
    QTest::newRow("field") << true << "RichEditMot"
                           << "Mot à écrire"
                           << "26";
    QTest::newRow("б key") << true << "Bouton46"
                           << "Touche б minuscule, bè"
                           << "Б avec Majuscule";
    QTest::newRow("ь key") << true << "Bouton45"
                           << "Touche ь minuscule, signe mou"
                           << "Ь avec Majuscule";
    QTest::newRow("backspace") << true << "ButtonEffacementArriere"
                               << "Retour arrière"
                               << "Effacer";
    QTest::newRow("Tab") << true << "ToucheTab"
                         << "Tabulation"
                         << "";
    QTest::newRow("Caps Lock") << true << "BoutonCaps"
                               << "Verrouillage des majuscules"
                               << "";
    QTest::newRow("left Shift") << true << "BoutonShift"
                                << "Majuscule gauche"
                                << "capitales";
    QTest::newRow("right Shift") << true << "BoutonShiftDroit"
                                 << "Majuscule droite"
                                 << "capitales";
    QTest::newRow("FIN") << true << "SpeedButton1"
                         << "FIN"
                         << "fermer la feuille";
    QTest::newRow("green light") << true << "ButtonAnimation"
                                 << "Lancer l'animation"
                                 << "(Entrée)";
    QTest::newRow("red light") << true << "SpeedButton2"
                               << "Arrêter l'animation"
                               << "(F8)";
}

void TestAccessibility::names()
{
    QFETCH(bool, inSheet);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    fixture::Sheet sheet;
    QWidget *window = inSheet ? static_cast<QWidget *>(FicheMot) : static_cast<QWidget *>(Form1);
    QWidget *widget =
        window->objectName() == control ? window : window->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *interface = accessible(widget);
    QCOMPARE(interface->text(QAccessible::Name), name);
    QVERIFY2(interface->text(QAccessible::Description).contains(description),
             qPrintable(interface->text(QAccessible::Description)));
    // The title is the program's key and stays as it is.
    if (widget == Form1)
        QCOMPARE(Form1->windowTitle(), QString("_Velisk"));
}

// Each of the 66 letters, wherever a screen reader meets it: the disc of the
// board, the key of the sheet, the copybook's button, with its case and its
// reading from the notes' table.
void TestAccessibility::everyLetterNamedWithCaseAndReading()
{
    fixture::Sheet sheet;
    copybook::Window book;
    QHash<quint8, QWidget *> keys;
    for (const KeyDefinition &key : keyboardKeys)
        keys.insert(quint8(key.caption[0]), sheet.window().findChild<QWidget *>(key.name));
    QSet<QString> readings;
    for (const quint8 code : alphabet::lettersByCode()) {
        const QString letter = cp1251::toUnicode(code);
        const QString reading = letternames::reading(code);
        QVERIFY2(!reading.isEmpty(), qPrintable(letter));
        const bool small = alphabet::isSmall(code);
        const QString told =
            QStringLiteral("%1 %2, %3").arg(letter, small ? "minuscule" : "majuscule", reading);
        QWidget *shown =
            small ? keys.value(code) : Form1->findChild<QWidget *>(QStringLiteral("_%1").arg(code));
        QVERIFY2(shown, qPrintable(letter));
        QCOMPARE(accessible(shown)->text(QAccessible::Name),
                 (small ? QStringLiteral("Touche ") : QStringLiteral("Lettre ")) + told);
        QWidget *button =
            book.window.findChild<QToolButton *>(QStringLiteral("Lettre_%1").arg(code));
        QVERIFY2(button, qPrintable(letter));
        QCOMPARE(accessible(button)->text(QAccessible::Name), QStringLiteral("Lettre ") + told);
        if (!small)
            readings.insert(reading);
    }
    // 33 capitals, 33 ways of saying them: no letter reads as another.
    QCOMPARE(readings.size(), 33);
}

void TestAccessibility::noteText_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("every line") << QByteArray("193\tбэ\tbè\tb de « bol ».\tEn fin de mot, p.\t"
                                              "б cursif : lire b.\tбрат\tbrat\tle frère\n")
                                << "Б б — бэ (bè)\nSon : b de « bol ».\nAttention : En fin de "
                                   "mot, p.\nCursive : б cursif : lire b.\nMot : брат (brat) — "
                                   "le frère";
    QTest::newRow("no pitfall, no look-alike")
        << QByteArray("# a comment\n\n212\tэф\tèf\tf de « fête ».\t\t\tфо́то\tfóta\tla "
                      "photo\r\n")
        << "Ф ф — эф (èf)\nSon : f de « fête ».\nMot : фо́то (fóta) — la photo";
    QTest::newRow("Ё's small letter")
        << QByteArray("168\tё\tio\t« io ».\t\t\tёлка\tiólka\tle sapin")
        << "Ё ё — ё (io)\nSon : « io ».\nMot : ёлка (iólka) — le sapin";
}

// The text of a note from its row, line by line as its picture shows it.
void TestAccessibility::noteText()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, text);
    const QList<letternames::Note> notes = letternames::readNotes(row);
    QCOMPARE(notes.size(), 1);
    QCOMPARE(letternames::noteText(notes.first()), text);
}

void TestAccessibility::noteDescribedAndTold_data()
{
    QTest::addColumn<int>("code");
    for (const int code : {192, 168, 201, 218, 220, 223})
        QTest::newRow(qPrintable(QString(cp1251::toUnicode(quint8(code))))) << code;
}

// The note shown on the board is its picture's description, and it is read
// out once the letter is traced; every field of the letter's row is in it.
void TestAccessibility::noteDescribedAndTold()
{
    QFETCH(int, code);
    fixture::Sheet sheet;
    Form1->show();
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(picture.save(Form1->Repertoire + QString::number(code) + ".bmp", "BMP"));
    press(Form1->findChild<QWidget *>(QStringLiteral("_%1").arg(code)));
    QVERIFY(Form1->findChild<QWidget *>("PanelInfo")->isVisible());

    const QString text =
        accessible(Form1->findChild<QWidget *>("ImageInfo"))->text(QAccessible::Description);
    QCOMPARE(text, letternames::noteText(quint8(code)));
    const QStringList row = shippedNote(quint8(code));
    QCOMPARE(row.size(), 9);
    QVERIFY(text.startsWith(cp1251::toUnicode(quint8(code))));
    for (const QString &field : row.mid(1))
        QVERIFY2(text.contains(field.trimmed()), qPrintable(field));
    QCOMPARE(told().last(), "Tracé fini. Note : " + text);

    // A letter without a note tells no note.
    press(Form1->findChild<QWidget *>(code == 192 ? "_193" : "_192"));
    QCOMPARE(told().last(), QString("Tracé fini"));
}

// Choosing a letter, its tracing and its end, a speed, the note hidden: each
// told through the board's notification line, which nothing shows.
void TestAccessibility::boardActionsTold()
{
    fixture::Sheet sheet;
    Form1->show();
    QWidget &board = *Form1;
    QCOMPARE(board.findChildren<NotificationLine *>().size(), 1);
    const QImage before = board.grab().toImage();

    QString toldWhileTracing;
    duringTracing(*Form1, [&] { toldWhileTracing = spokenIn(board); });
    press(board.findChild<QWidget *>("_192"));
    QCOMPARE(toldWhileTracing, QString("Lettre А majuscule, a : le tracé commence"));
    QCOMPARE(told(), (QStringList{"Lettre А majuscule, a : le tracé commence", "Tracé fini"}));

    // Stopped in the capital: told so.
    duringTracing(*Form1, [] { Form1->Arret = true; });
    press(board.findChild<QWidget *>("_208"));
    QCOMPARE(told().last(), QString("Tracé arrêté"));

    // The speeds: the one chosen is checked and told.
    const auto checked = [&](const char *name) {
        return accessible(board.findChild<QWidget *>(name))->state().checked;
    };
    QVERIFY(checked("PanelPlume") && !checked("PanelEscargot") && !checked("PanelFusee"));
    QVERIFY(accessible(board.findChild<QWidget *>("PanelPlume"))->state().checkable);
    press(board.findChild<QWidget *>("PanelEscargot"));
    QVERIFY(checked("PanelEscargot") && !checked("PanelPlume") && !checked("PanelFusee"));
    QCOMPARE(told().last(), QString("Vitesse : escargot, lente"));
    press(board.findChild<QWidget *>("PanelFusee"));
    QVERIFY(checked("PanelFusee") && !checked("PanelEscargot"));
    QCOMPARE(told().last(), QString("Vitesse : fusée, rapide"));

    board.findChild<QWidget *>("PanelInfo")->show();
    press(board.findChild<QWidget *>("BoutonCacher"));
    QCOMPARE(told().last(), QString("Note masquée"));

    // Nothing of it is seen: the window without the letters traced is as it was.
    board.findChild<QWidget *>("PanelInfo")->hide();
    press(board.findChild<QWidget *>("PanelPlume"));
    Form1->findChild<TPaintBox *>("PaintBox1")->reset();
    QCOMPARE(board.grab().toImage(), before);
}

// The word traced, its letters spelled, the keys typed, the Shift latch and
// the hint about Latin letters: told through the sheet's line.
void TestAccessibility::sheetActionsTold()
{
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText("мама");
    QString toldWhileWriting;
    fixture::atDispatch(1, [&] { toldWhileWriting = spokenIn(sheet.window()); });
    QTest::keyClick(&sheet.field(), Qt::Key_Return);
    QCOMPARE(toldWhileWriting, QString("Écriture du mot мама : èm, a, èm, a"));
    QCOMPARE(told().last(), QString("Mot écrit"));
    QCOMPARE(accessible(&sheet.board())->text(QAccessible::Description),
             QString("Tracé du mot мама : èm, a, èm, a"));

    sheet.setText(QString());
    press(&sheet.control("BoutonShift"));
    QCOMPARE(told().last(), QString("Majuscule tenue"));
    press(&sheet.control("Bouton46"));
    QCOMPARE(told().last(), QString("Б majuscule, bè"));
    press(&sheet.control("BoutonShiftDroit"));
    QCOMPARE(told().last(), QString("Majuscule relâchée"));
    press(&sheet.control("Bouton25"));
    QCOMPARE(told().last(), QString("ъ minuscule, signe dur"));
    press(&sheet.control("SpeedButton37"));
    QCOMPARE(told().last(), QString("Espace"));
    QCoreApplication::processEvents();
    QCOMPARE(sheet.text(), QString("Бъ "));

    sheet.setText("mama");
    QVERIFY(sheet.window().findChild<QLabel *>("LatinHint")->isVisible());
    QCOMPARE(told().last(), sheet.window().findChild<QLabel *>("LatinHint")->text());
}

// The judge's words in the copybook: the message line is a notification
// named by the message shown; a right stroke and a finished letter, shown by
// their colours and stars, are told in words of their own.
void TestAccessibility::copybookJudgementTold()
{
    copybook::Window w(quint8(192));
    // A letter chosen by a screen reader, which toggles the letter's button:
    // chosen, checked and told, as by a click.
    QAccessibleInterface *te = accessible(w.window.findChild<QToolButton *>("Lettre_210"));
    QCOMPARE(te->role(), QAccessible::RadioButton);
    QVERIFY(te->state().checkable && !te->state().checked);
    te->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_COMPARE(w.window.letter(), quint8(210)); // Т, of more than one stroke
    QVERIFY(te->state().checked);
    QCOMPARE(told().last(), QString("Lettre Т majuscule, tè"));
    w.window.chooseLevel(CopybookWindow::Level::Trace);
    QCOMPARE(told().last(),
             QString("Niveau 2 : %1").arg(levels::task(CopybookWindow::Level::Trace)));
    auto *line = w.window.findChild<QLabel *>("LigneMessage");
    QAccessibleInterface *spoken = notification(w.window);
    const StrokeList model = w.window.animation().strokes();
    QVERIFY(model.size() >= 2);

    QList<QPointF> backwards = along(w.geometry(), model[0]);
    std::reverse(backwards.begin(), backwards.end());
    write(w.page(), copybook::Device::Mouse, backwards);
    QVERIFY(line->isVisible());
    QVERIFY(!line->text().isEmpty());
    QCOMPARE(spoken->text(QAccessible::Name), line->text());
    QCOMPARE(told().last(), line->text());
    // The same fault again is news again.
    const qsizetype toldBefore = told().size();
    write(w.page(), copybook::Device::Mouse, backwards);
    QCOMPARE(told().size(), toldBefore + 1);
    QCOMPARE(told().last(), line->text());

    for (qsizetype s = 0; s + 1 < model.size(); ++s) {
        write(w.page(), copybook::Device::Mouse, along(w.geometry(), model[s]));
        QCOMPARE(w.page().strokeState(w.page().learnerStrokes().size() - 1),
                 CopybookPage::StrokeState::Accepted);
        // A word of praise on the page is told as shown; without one, the
        // green stroke is told in words.
        const QString shown = line->isVisible() ? line->text() : QString();
        QCOMPARE(spoken->text(QAccessible::Name), shown.isEmpty() ? QString("Bon trait") : shown);
        QCOMPARE(told().last(), spoken->text(QAccessible::Name));
    }
    write(w.page(), copybook::Device::Mouse, along(w.geometry(), model.last()));
    const int stars = w.window.coach().starsShown();
    QVERIFY(stars > 0);
    QCOMPARE(told().last(), stars > 1 ? QString("Lettre finie : %1 étoiles sur 3").arg(stars)
                                      : QString("Lettre finie : 1 étoile sur 3"));
}

// Tab from the field comes to the keys; the arrows reach every key that
// types; Space and Enter type with the focus kept on the key. Unfocused, the
// keyboard looks as it always did.
void TestAccessibility::sheetKeysByKeyboard()
{
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText(QString());
    QWidget &keyboard = sheet.control("Panel5");
    const QImage untouched = keyboard.grab().toImage();

    QVERIFY(sheet.field().hasFocus());
    QTest::keyClick(&sheet.field(), Qt::Key_Tab);
    auto *first = qobject_cast<TSpeedButton *>(QApplication::focusWidget());
    QVERIFY(first);
    QCOMPARE(first->objectName(), QString("Bouton1"));
    QVERIFY(first->focusShown());
    QVERIFY(keyboard.grab().toImage() != untouched);

    QSet<QWidget *> pressable;
    for (auto *key : keyboard.findChildren<TSpeedButton *>())
        if (key->isEnabled())
            pressable.insert(key);
    QCOMPARE(pressable.size(), 35 + 2 + 1); // typing keys, two Shifts, Caps Lock
    // Every key reached from the first by the arrows alone.
    QSet<QWidget *> reached{first};
    QList<QWidget *> toVisit{first};
    while (!toVisit.isEmpty()) {
        QWidget *from = toVisit.takeFirst();
        for (const Qt::Key arrow : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
            from->setFocus(Qt::TabFocusReason);
            QTest::keyClick(from, arrow);
            QWidget *to = QApplication::focusWidget();
            QVERIFY(pressable.contains(to));
            QVERIFY(qobject_cast<TSpeedButton *>(to)->focusShown());
            if (!reached.contains(to)) {
                reached.insert(to);
                toVisit.append(to);
            }
        }
    }
    QCOMPARE(reached, pressable);
    // Left of the first row's first key: nowhere further.
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), &sheet.control("Bouton14")); // ё, then й below it

    // Space types and Enter types, the focus staying on the key.
    QWidget &b = sheet.control("Bouton46");
    b.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&b, Qt::Key_Space);
    QTest::keyClick(&b, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(sheet.text(), QString("бб"));
    QCOMPARE(QApplication::focusWidget(), &b);
    // The keyboard is one Tab stop: the key met last.
    QTest::keyClick(&b, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), &sheet.field());
    QTest::keyClick(&sheet.field(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &b);

    // The focus back in the field, the keyboard is as it was.
    sheet.field().setFocus(Qt::BacktabFocusReason);
    QCOMPARE(keyboard.grab().toImage(), untouched);
    // A click with the mouse types and leaves the focus in the field, as ever.
    QTest::mouseClick(&sheet.control("Bouton29"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(sheet.text(), QString("бба"));
    QVERIFY(sheet.field().hasFocus());
    QCOMPARE(keyboard.grab().toImage(), untouched);
}

// The focus frame: at least two pixels thick, black and white both, so it is
// seen on the brown window, the golden disc, the yellow panel and the grey key.
void TestAccessibility::focusFrameSeen()
{
    fixture::Sheet sheet;
    Form1->show();
    sheet.show();
    sheet.setText(QString());
    const auto framed = [](QWidget *control) {
        const QImage plain = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        const QImage focused = control->grab().toImage();
        // Down the middle of the top edge, where a panel frames inside its
        // bevels: how many of its first pixels changed, and whether black
        // and white stand among them.
        int changed = 0;
        bool black = false, white = false;
        for (int y = 0; y < 8; ++y) {
            const QRgb pixel = focused.pixel(focused.width() / 2, y);
            changed += pixel != plain.pixel(plain.width() / 2, y);
            black |= qRed(pixel) < 40 && qGreen(pixel) < 40 && qBlue(pixel) < 40;
            white |= qRed(pixel) > 215 && qGreen(pixel) > 215 && qBlue(pixel) > 215;
        }
        return changed >= 2 && black && white;
    };
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    for (const char *name : {"_192", "PanelPlume", "Stop", "BoutonFermer"})
        QVERIFY2(framed(Form1->findChild<QWidget *>(name)), name);
    sheet.show();
    for (const char *name : {"Bouton14", "SpeedButton37", "BoutonShift"})
        QVERIFY2(framed(&sheet.control(name)), name);
}

// Pressed through the accessibility interface, each control of the board does
// what a click on it does; the sheet's keys type and latch.
void TestAccessibility::pressDoesWhatAClickDoes()
{
    fixture::Sheet sheet;
    QList<QByteArray> played;
    Form1->useSoundPlayer(std::make_unique<RecordingPlayer>(played));
    Form1->show();
    const auto control = [](QWidget *window, const char *name) {
        return window->findChild<QWidget *>(QLatin1String(name));
    };

    std::vector<std::pair<const char *, QPoint>> places;
    for (const char *name : {"_194", "EntendreFemme", "EntendreHomme", "Stop", "BoutonCacher"})
        places.emplace_back(name, control(Form1, name)->pos());

    press(control(Form1, "_194"));
    QCOMPARE(Form1->CodeLettre, QByteArray("194"));
    press(control(Form1, "PanelEscargot"));
    QCOMPARE(Form1->Delai, 10u);
    press(control(Form1, "PanelFusee"));
    QCOMPARE(Form1->Delai, 0u);
    press(control(Form1, "EntendreFemme"));
    press(control(Form1, "EntendreHomme"));
    QCOMPARE(played, QList<QByteArray>({"194.wav", "194_.wav"}));
    Form1->Arret = false;
    press(control(Form1, "Stop"));
    QVERIFY(Form1->Arret);
    control(Form1, "PanelInfo")->show();
    press(control(Form1, "BoutonCacher"));
    QVERIFY(control(Form1, "PanelInfo")->isHidden());
    control(Form1, "ImageBrizel")->show();
    press(control(Form1, "ImageBrizel"));
    QVERIFY(control(Form1, "ImageBrizel")->isHidden());
    // Every picture pressed stands in its place again.
    for (const auto &[name, place] : places)
        QCOMPARE(control(Form1, name)->pos(), place);

    bool sheetOpened = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (FicheMot->isVisible()) {
            sheetOpened = true;
            FicheMot->close();
        }
    });
    closer.start(10);
    press(control(Form1, "ImageMot"));
    QVERIFY(sheetOpened);
    closer.stop();

    sheet.show();
    sheet.setText(QString());
    press(control(FicheMot, "BoutonShift"));
    press(control(FicheMot, "Bouton14"));
    QCoreApplication::processEvents();
    press(control(FicheMot, "BoutonShiftDroit"));
    press(control(FicheMot, "Bouton15"));
    QCoreApplication::processEvents();
    QCOMPARE(sheet.text(), QString("Йц"));
    press(control(FicheMot, "ButtonAnimation"));
    QVERIFY(!sheet.dots().isEmpty());
    Form1->Arret = false;
    press(control(FicheMot, "SpeedButton2"));
    QVERIFY(Form1->Arret);
    press(control(FicheMot, "SpeedButton1"));
    QVERIFY(!FicheMot->isVisible());

    press(control(Form1, "BoutonReduire"));
    QVERIFY(Form1->isMinimized());
    press(control(Form1, "BoutonFermer"));
    QVERIFY(!Form1->isVisible());
}

void TestAccessibility::boardsSayWhatTheyShow()
{
    fixture::Sheet sheet;
    Form1->show();
    auto *board = Form1->findChild<QWidget *>("PaintBox1");
    QCOMPARE(accessible(board)->role(), QAccessible::Graphic);
    QCOMPARE(accessible(board)->text(QAccessible::Description), QString("Aucune lettre tracée"));
    press(Form1->findChild<QWidget *>("_223"));
    QCOMPARE(accessible(board)->text(QAccessible::Description),
             QString("Tracé de la lettre Я majuscule, ia puis я minuscule, ia"));

    sheet.show();
    sheet.setText("да-нет");
    QTest::keyClick(&sheet.field(), Qt::Key_Return);
    QCOMPARE(accessible(&sheet.board())->text(QAccessible::Description),
             QString("Tracé du mot да-нет : dè, a, trait d’union, èn, ié, tè"));
    QCOMPARE(accessible(Form1->findChild<QWidget *>("Escargot"))->role(), QAccessible::Graphic);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
