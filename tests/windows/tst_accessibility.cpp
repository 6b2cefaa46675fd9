// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the two windows: every control named in
// French, a button with a press action that does what a click does, and
// boards that say what they show.
#include "windows/sheetfixture.h"

#include "controls/image.h"
#include "controls/panel.h"
#include "controls/sound.h"
#include "controls/speedbutton.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

class RecordingPlayer : public SoundPlayer
{
public:
    explicit RecordingPlayer(QList<QByteArray> &played) : played_(played) {}
    void play(const QByteArray &name) override { played_.append(name); }

private:
    QList<QByteArray> &played_;
};

QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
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
    void everyControlIsNamedAndPressable();
    void names_data();
    void names();
    void pressDoesWhatAClickDoes();
    void boardsSayWhatTheyShow();
};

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
            QVERIFY2(control->role() == QAccessible::Button, qPrintable(widget->objectName()));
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
    QTest::newRow("А") << false << "_192"
                       << "Lettre А"
                       << "puis а";
    QTest::newRow("Ё") << false << "_168"
                       << "Lettre Ё"
                       << "puis ё";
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
    QTest::newRow("й key") << true << "Bouton14"
                           << "Touche й"
                           << "Й avec Majuscule";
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
    auto *widget = window->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *interface = accessible(widget);
    QCOMPARE(interface->text(QAccessible::Name), name);
    QVERIFY2(interface->text(QAccessible::Description).contains(description),
             qPrintable(interface->text(QAccessible::Description)));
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
    QCOMPARE(accessible(board)->text(QAccessible::Description), QString("Tracé de la lettre Я"));

    sheet.show();
    sheet.setText("мама");
    QTest::keyClick(&sheet.field(), Qt::Key_Return);
    QCOMPARE(accessible(&sheet.board())->text(QAccessible::Description),
             QString("Tracé du mot мама"));
    QCOMPARE(accessible(Form1->findChild<QWidget *>("Escargot"))->role(), QAccessible::Graphic);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
