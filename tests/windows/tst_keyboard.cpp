// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen Russian keyboard and the input layouts behind the word field:
// what each key types, the Shift latch and its arrows, the physical keyboard
// before, during and after the Russian layout.
#include "windows/sheetfixture.h"

#include "controls/speedbutton.h"
#include "core/alphabet.h"
#include "core/keyboardlayout.h"
#include "core/keys.h"
#include "sheet/artwork.h"

#include <QKeyEvent>
#include <QLabel>

Q_DECLARE_METATYPE(InputLayout)

namespace {

int countOf(const QImage &image, QRgb colour)
{
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            found += image.pixel(x, y) == colour ? 1 : 0;
    return found;
}

constexpr QRgb black = 0xFF000000;
constexpr QRgb white = 0xFFFFFFFF;
constexpr QRgb red = 0xFFFF0000;

// A key of the physical keyboard, as the platform reports it: its place and
// the text the desktop's own layout gives it.
// nativeModifiers: the platform's own, 0x2 being Caps Lock.
void pressPhysical(QWidget &field, quint32 scanCode, const QString &text,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier, quint32 nativeModifiers = 0)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers, scanCode, 0, nativeModifiers,
                    text);
    QCoreApplication::sendEvent(&field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, modifiers, scanCode, 0, nativeModifiers,
                      text);
    QCoreApplication::sendEvent(&field, &release);
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void layoutTables_data();
    void layoutTables();
    void everyTypingKeyTypesItsCaption();
    void typingKeys_data();
    void typingKeys();
    void editingKeys_data();
    void editingKeys();
    void nothingAddedAt26Characters();
    void disabledKeysAreInert();
    void shiftArrowArtwork();
    void shiftLatchGivesCapitals();
    void physicalShiftCountsAsLatched();
    void physicalTypingFollowsTheLayout();
    void capsLockUnderTheRussianLayout();
    void latinLettersHintedOnce();
};

void TestKeyboard::layoutTables_data()
{
    QTest::addColumn<InputLayout>("layout");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<bool>("shifted");
    QTest::addColumn<bool>("capsLock");
    QTest::addColumn<int>("typed"); // -1: refused; -2: no key, the desktop's layout types
    QTest::newRow("Russian Q place: й") << InputLayout::Russian << 24 << false << false << 233;
    QTest::newRow("Russian Q place shifted: Й")
        << InputLayout::Russian << 24 << true << false << 201;
    QTest::newRow("Russian Q place, Caps Lock: Й")
        << InputLayout::Russian << 24 << false << true << 201;
    QTest::newRow("Russian Q place, Caps Lock and Shift: й")
        << InputLayout::Russian << 24 << true << true << 233;
    QTest::newRow("Russian grave place: ё") << InputLayout::Russian << 49 << false << false << 184;
    QTest::newRow("Russian grave place shifted: Ё")
        << InputLayout::Russian << 49 << true << false << 168;
    QTest::newRow("Russian grave place, Caps Lock: Ё")
        << InputLayout::Russian << 49 << false << true << 168;
    QTest::newRow("Russian 3 shifted: №") << InputLayout::Russian << 12 << true << false << 0xB9;
    QTest::newRow("Russian 3, Caps Lock: still 3")
        << InputLayout::Russian << 12 << false << true << int('3');
    QTest::newRow("Russian slash place: full stop")
        << InputLayout::Russian << 61 << false << false << int('.');
    QTest::newRow("Russian slash place, Caps Lock: full stop")
        << InputLayout::Russian << 61 << false << true << int('.');
    QTest::newRow("Russian slash place shifted: comma")
        << InputLayout::Russian << 61 << true << false << int(',');
    QTest::newRow("Russian space") << InputLayout::Russian << 65 << true << false << int(' ');
    QTest::newRow("Russian keypad: the desktop's")
        << InputLayout::Russian << 87 << false << false << -2;
    QTest::newRow("French Q place: the desktop's")
        << InputLayout::French << 24 << false << false << -2;
    QTest::newRow("French 2 place: the desktop's")
        << InputLayout::French << 11 << false << false << -2;
    QTest::newRow("System Q place: the desktop's")
        << InputLayout::System << 24 << false << false << -2;
}

void TestKeyboard::layoutTables()
{
    QFETCH(InputLayout, layout);
    QFETCH(int, scanCode);
    QFETCH(bool, shifted);
    QFETCH(bool, capsLock);
    QFETCH(int, typed);
    const LayoutKey *key = findLayoutKey(layout, quint32(scanCode));
    if (typed == -2) {
        QVERIFY(!key);
        return;
    }
    QVERIFY(key);
    const auto byte = typedByte(*key, shifted, capsLock);
    QCOMPARE(byte ? int(*byte) : -1, typed);
}

// The key table, the places of the virtual keys and the Russian layout must agree.
void TestKeyboard::everyTypingKeyTypesItsCaption()
{
    int letters = 0;
    for (const KeyDefinition &key : keyboardKeys) {
        if (key.action != KeyAction::Type || key.tag == 8 || key.tag == 32)
            continue;
        ++letters;
        const auto scanCode = scanCodeOfVirtualKey(key.tag);
        QVERIFY2(scanCode, key.name);
        const LayoutKey *typing = findLayoutKey(InputLayout::Russian, *scanCode);
        QVERIFY2(typing, key.name);
        const auto small = quint8(key.caption[0]);
        const quint8 capital = alphabet::capitalOf(small);
        QCOMPARE(typedByte(*typing, false), std::optional<quint8>(small));
        QCOMPARE(typedByte(*typing, true), std::optional<quint8>(capital));
    }
    QCOMPARE(letters, 33);
}

void TestKeyboard::typingKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("latched");
    QTest::addColumn<QString>("typed");
    QTest::newRow("й") << "Bouton14" << false << "й";
    QTest::newRow("Й with Shift latched") << "Bouton14" << true << "Й";
    QTest::newRow("ё") << "Bouton1" << false << "ё";
    QTest::newRow("Ё with Shift latched") << "Bouton1" << true << "Ё";
    QTest::newRow("space bar") << "SpeedButton37" << false << " ";
}

void TestKeyboard::typingKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, latched);
    QFETCH(QString, typed);
    fixture::Sheet sheet;
    sheet.show();
    if (latched)
        QTest::mouseClick(&sheet.control("BoutonShift"), Qt::LeftButton);
    sheet.field().clearFocus();
    auto &button = sheet.control<TSpeedButton>(key.toLatin1().constData());

    QTest::mouseClick(&button, Qt::LeftButton);
    // The key reaches the field once the click's handler has returned.
    QCOMPARE(sheet.text(), QString());
    QCoreApplication::processEvents();

    QCOMPARE(sheet.text(), typed);
    QCOMPARE(sheet.window().Touche, button.Tag);
    QCOMPARE(sheet.field().activeLayout(), InputLayout::Russian);
    QVERIFY(sheet.field().hasFocus());
}

void TestKeyboard::editingKeys_data()
{
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength"); // 0: the caret at the end
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("result");
    QTest::newRow("backspace") << 4 << 0 << "ButtonEffacementArriere"
                               << "мам";
    QTest::newRow("backspace over a selection") << 1 << 2 << "ButtonEffacementArriere"
                                                << "ма";
    QTest::newRow("a letter replaces a selection") << 1 << 2 << "Bouton14"
                                                   << "мйа";
}

void TestKeyboard::editingKeys()
{
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, key);
    QFETCH(QString, result);
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText("мама");
    if (selectionLength > 0)
        sheet.field().setSelection(selectionStart, selectionLength);

    QTest::mouseClick(&sheet.control(key.toLatin1().constData()), Qt::LeftButton);
    QCoreApplication::processEvents();

    QCOMPARE(sheet.text(), result);
}

void TestKeyboard::nothingAddedAt26Characters()
{
    fixture::Sheet sheet;
    sheet.show();
    const QString full(26, QChar(u'а'));
    sheet.setText(full);

    for (const char *key : {"Bouton14", "SpeedButton37", "Bouton1"})
        QTest::mouseClick(&sheet.control(key), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(sheet.text(), full);

    QTest::mouseClick(&sheet.control("ButtonEffacementArriere"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(sheet.text().size(), 25);
}

void TestKeyboard::disabledKeysAreInert()
{
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText("мама");
    int disabled = 0;
    for (const KeyDefinition &definition : keyboardKeys) {
        if (definition.action != KeyAction::Disabled && definition.action != KeyAction::Inert)
            continue;
        auto &key = sheet.control<TSpeedButton>(definition.name);
        QCOMPARE(key.isEnabled(), definition.action == KeyAction::Inert);
        disabled += key.isEnabled() ? 0 : 1;
        QTest::mouseClick(&key, Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    QCOMPARE(sheet.text(), QString("мама"));
    QCOMPARE(sheet.window().Touche, 0u);
    QCOMPARE(sheet.field().activeLayout(), InputLayout::System);
    QCOMPARE(disabled, 17);

    // Caps Lock looks pressed while the mouse button is down.
    auto &caps = sheet.control<TSpeedButton>("BoutonCaps");
    QTest::mousePress(&caps, Qt::LeftButton);
    QVERIFY(caps.isDown());
    QTest::mouseRelease(&caps, Qt::LeftButton);
    QVERIFY(!caps.isDown());
}

void TestKeyboard::shiftArrowArtwork()
{
    const QImage arrow = artwork::shiftArrow();
    QCOMPARE(arrow.size(), QSize(13, 11));
    QCOMPARE(countOf(arrow, black), 28);
    QCOMPARE(countOf(arrow, white), 28);
    QCOMPARE(countOf(arrow, artwork::silver), 87);
    QCOMPARE(arrow.pixel(0, 10), artwork::silver);
}

void TestKeyboard::shiftLatchGivesCapitals()
{
    fixture::Sheet sheet;
    sheet.show();
    auto &left = sheet.control<TSpeedButton>("BoutonShift");
    auto &right = sheet.control<TSpeedButton>("BoutonShiftDroit");
    auto typeKey = [&](const char *name) {
        QTest::mouseClick(&sheet.control(name), Qt::LeftButton);
        QCoreApplication::processEvents();
    };

    QTest::mouseClick(&left, Qt::LeftButton);
    for (const TSpeedButton *key : {&left, &right}) {
        QCOMPARE(countOf(key->glyph(), red), 28);
        QCOMPARE(countOf(key->glyph(), white), 0);
        QCOMPARE(countOf(key->glyph(), black), 28);
        QCOMPARE(countOf(key->glyph(), artwork::silver), 87);
    }
    typeKey("Bouton14");
    typeKey("Bouton15");
    typeKey("Bouton16");
    QTest::mouseClick(&right, Qt::LeftButton);
    typeKey("Bouton17");

    QCOMPARE(sheet.text(), QString("ЙЦУк"));
    for (const TSpeedButton *key : {&left, &right}) {
        QCOMPARE(countOf(key->glyph(), white), 28);
        QCOMPARE(countOf(key->glyph(), red), 0);
    }
    QVERIFY(!sheet.field().shiftDown());
}

// Shift held on the physical keyboard at the click counts as latched: the click releases it.
void TestKeyboard::physicalShiftCountsAsLatched()
{
    fixture::Sheet sheet;
    sheet.show();
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50, 0, 0);
    QCoreApplication::sendEvent(&sheet.field(), &shift);
    QVERIFY(sheet.field().shiftDown());

    QTest::mouseClick(&sheet.control("BoutonShift"), Qt::LeftButton);

    QVERIFY(!sheet.field().shiftDown());
    QCOMPARE(countOf(sheet.control<TSpeedButton>("BoutonShift").glyph(), red), 0);
}

void TestKeyboard::physicalTypingFollowsTheLayout()
{
    fixture::Sheet sheet;
    sheet.show();
    WordField &field = sheet.field();

    // Before any key click, the desktop's own layout types (here AZERTY).
    pressPhysical(field, 24, "a");
    QCOMPARE(sheet.text(), QString("a"));

    QTest::mouseClick(&sheet.control("Bouton29"), Qt::LeftButton);
    QCoreApplication::processEvents();
    pressPhysical(field, 24, "a");
    pressPhysical(field, 24, "A", Qt::ShiftModifier);
    QCOMPARE(sheet.text(), QString("aайЙ"));
    QVERIFY(!field.inputMethodQuery(Qt::ImEnabled).toBool());

    // Closed and opened again: the desktop's layout once more, whatever it types.
    QTest::keyClick(&field, Qt::Key_Escape);
    QVERIFY(!sheet.window().isVisible());
    QVERIFY(field.inputMethodQuery(Qt::ImEnabled).toBool());
    sheet.show();
    pressPhysical(field, 24, "a");
    pressPhysical(field, 11, "é"); // Windows-1251 lacks it: refused
    pressPhysical(field, 11, "2", Qt::ShiftModifier);
    pressPhysical(field, 26, "€", Qt::GroupSwitchModifier); // AltGr
    pressPhysical(field, 41, "а");                          // a Russian desktop
    QCOMPARE(sheet.text(), QString("aайЙa2€а"));
}

// Caps Lock gives capitals under the Russian layout, on the physical keys and
// on the on-screen ones alike, and Shift then gives small letters.
void TestKeyboard::capsLockUnderTheRussianLayout()
{
    fixture::Sheet sheet;
    sheet.show();
    WordField &field = sheet.field();
    QTest::mouseClick(&sheet.control("Bouton14"), Qt::LeftButton);
    QCoreApplication::processEvents();

    pressPhysical(field, 24, "Q", Qt::NoModifier, 0x2);
    pressPhysical(field, 25, "w", Qt::ShiftModifier, 0x2);
    pressPhysical(field, 12, "3", Qt::NoModifier, 0x2);
    QTest::mouseClick(&sheet.control("Bouton1"), Qt::LeftButton);
    QCoreApplication::processEvents();
    pressPhysical(field, 26, "e"); // Caps Lock off again
    QCOMPARE(sheet.text(), QString("йЙц3Ёу"));
}

// Latin letters are composed as they are, but the learner is told once how to type Cyrillic.
void TestKeyboard::latinLettersHintedOnce()
{
    fixture::Sheet sheet;
    sheet.show();
    const auto hint = [&] { return sheet.window().findChild<QLabel *>("LatinHint"); };
    WordField &field = sheet.field();
    pressPhysical(field, 41, "а");
    pressPhysical(field, 46, "д");
    QVERIFY(!hint());

    pressPhysical(field, 24, "a");
    QVERIFY(hint());
    QVERIFY(hint()->isVisible());
    QVERIFY(hint()->text().contains("cyrillique"));
    QVERIFY(hint()->text().contains("clavier"));
    // Beside the keyboard and the field, over none of the sheet's controls.
    for (const char *name :
         {"RichEditMot", "SpeedButton1", "Panel5", "ButtonAnimation", "SpeedButton2", "Panel3"}) {
        const QWidget &control = sheet.control(name);
        QVERIFY2(!hint()->geometry().intersects(control.geometry()), name);
    }

    QTest::keyClick(&field, Qt::Key_Backspace);
    QVERIFY(!hint()->isVisible());
    pressPhysical(field, 24, "a");
    QVERIFY(!hint()->isVisible());
    QTest::keyClick(&field, Qt::Key_Escape);
    sheet.show();
    sheet.setText("mama");
    QVERIFY(!hint()->isVisible());
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
