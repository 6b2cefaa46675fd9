// SPDX-License-Identifier: GPL-3.0-or-later
// Typing into the word field with real key events of an X server (xdotool),
// under the desktop layouts that setxkbmap gives it: the learner's own layout
// passes through, the Russian one types by key position.
#include "windows/sheetfixture.h"

#include "support/x11session.h"

#include "core/keyboardlayout.h"

Q_DECLARE_METATYPE(QList<int>)

namespace {

// X keycodes of physical keys (evdev + 8).
constexpr int keyQ = 24, keyE = 26, keyA = 38, keyZ = 52, keyRightOfP = 34;
constexpr int keySpace = 65, keyCapsLock = 66, keyRightAlt = 108;

void setDesktopLayout(const QString &layout)
{
    x11::run("setxkbmap", {layout});
}

// Real key events, by keycode: what they type is the desktop layout's business.
void press(const QList<int> &keycodes)
{
    for (int keycode : keycodes)
        x11::run("xdotool", {"key", QString::number(keycode)});
}

void hold(int modifier, int keycode)
{
    x11::run("xdotool", {"keydown", QString::number(modifier), "key", QString::number(keycode),
                         "keyup", QString::number(modifier)});
}

bool fieldShows(fixture::Sheet &sheet, const QString &text)
{
    return x11::waitUntil([&] { return sheet.text() == text; }, 5000);
}

void showActive(fixture::Sheet &sheet)
{
    sheet.show();
    QVERIFY(QTest::qWaitForWindowActive(&sheet.window()));
    QVERIFY(x11::waitUntil([&] { return sheet.field().hasFocus(); }));
}

} // namespace

class TestLayoutsX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void eachStateTypesItsLayout_data();
    void eachStateTypesItsLayout();
    void capsLockGivesRussianCapitals();
    void altGrComesThroughTheLearnersLayout();
    void deadKeysUnderBothLayouts();
    void russianTableAgreesWithTheSystemKeymap();
};

void TestLayoutsX11::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == "xcb", "needs an X server");
}

void TestLayoutsX11::cleanup()
{
    setDesktopLayout("us");
}

void TestLayoutsX11::eachStateTypesItsLayout_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("ownTyping"); // the keys Q, A, Z places under the desktop's layout
    QTest::newRow("us") << "us"
                        << "qaz";
    QTest::newRow("fr") << "fr"
                        << "aqw";
    QTest::newRow("ru") << "ru"
                        << "йфя";
}

// Before any on-screen key, after one, and after the sheet was closed and opened again.
void TestLayoutsX11::eachStateTypesItsLayout()
{
    QFETCH(QString, layout);
    QFETCH(QString, ownTyping);
    setDesktopLayout(layout);
    fixture::Sheet sheet;
    showActive(sheet);
    const QList<int> keys = {keyQ, keyA, keyZ};

    press(keys);
    QVERIFY2(fieldShows(sheet, ownTyping), qPrintable(sheet.text()));

    sheet.setText(QString());
    QTest::mouseClick(&sheet.control("Bouton29"), Qt::LeftButton); // а
    QVERIFY(fieldShows(sheet, "а"));
    press(keys);
    QVERIFY2(fieldShows(sheet, "айфя"), qPrintable(sheet.text()));

    x11::run("xdotool", {"key", "Escape"});
    QVERIFY(x11::waitUntil([&] { return !sheet.window().isVisible(); }));
    showActive(sheet);
    sheet.setText(QString());
    press(keys);
    QVERIFY2(fieldShows(sheet, ownTyping), qPrintable(sheet.text()));
}

void TestLayoutsX11::capsLockGivesRussianCapitals()
{
    setDesktopLayout("fr");
    fixture::Sheet sheet;
    showActive(sheet);
    QTest::mouseClick(&sheet.control("Bouton14"), Qt::LeftButton); // й
    QVERIFY(fieldShows(sheet, "й"));

    press({keyCapsLock, keyQ, keyA});
    QVERIFY2(fieldShows(sheet, "йЙФ"), qPrintable(sheet.text()));
    press({keyCapsLock, keyQ});
    QVERIFY2(fieldShows(sheet, "йЙФй"), qPrintable(sheet.text()));
}

void TestLayoutsX11::altGrComesThroughTheLearnersLayout()
{
    setDesktopLayout("fr");
    fixture::Sheet sheet;
    showActive(sheet);

    hold(keyRightAlt, keyE); // €
    press({keyQ});
    QVERIFY2(fieldShows(sheet, "€a"), qPrintable(sheet.text()));
}

// On AZERTY the key right of P is a dead circumflex: it composes under the
// learner's own layout and is the letter х under the Russian one.
void TestLayoutsX11::deadKeysUnderBothLayouts()
{
    setDesktopLayout("fr");
    fixture::Sheet sheet;
    showActive(sheet);

    press({keyRightOfP, keySpace, keyQ});
    QVERIFY2(fieldShows(sheet, "^a"), qPrintable(sheet.text()));

    sheet.setText(QString());
    QTest::mouseClick(&sheet.control("Bouton29"), Qt::LeftButton); // а
    press({keyRightOfP, keyE});
    QVERIFY2(fieldShows(sheet, "аху"), qPrintable(sheet.text()));
}

// Velisk's Russian layout against the desktop's own "ru" keymap, key by key,
// unshifted and shifted: the same characters but on the 102nd key, where the
// Russian layout of the Windows-1251 world types \ and / and the keymap / and |.
void TestLayoutsX11::russianTableAgreesWithTheSystemKeymap()
{
    setDesktopLayout("ru");
    fixture::Sheet sheet;
    showActive(sheet);
    constexpr int keyLeftShift = 50, key102nd = 94;
    QStringList differences;
    for (const LayoutKey &key : layoutKeys(InputLayout::Russian)) {
        for (const bool shifted : {false, true}) {
            sheet.setText(QString());
            if (shifted)
                hold(keyLeftShift, int(key.scanCode));
            else
                press({int(key.scanCode)});
            const QString ours(QChar(shifted ? key.shifted : key.unshifted));
            QVERIFY(x11::waitUntil([&] { return !sheet.text().isEmpty(); }, 5000));
            if (sheet.text() != ours)
                differences.append(QString("%1%2: %3 for %4")
                                       .arg(key.scanCode)
                                       .arg(shifted ? " shifted" : "", sheet.text(), ours));
        }
    }
    QCOMPARE(differences, QStringList({QString("%1: / for \\").arg(key102nd),
                                       QString("%1 shifted: | for /").arg(key102nd)}));
}

QTEST_MAIN(TestLayoutsX11)
#include "tst_layouts_x11.moc"
