// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the word sheet from the keyboard alone: each key does
// what the click on its control does, and Tab shows where the focus is.
#include "windows/formfixture.h"

#include "app/programwindows.h"
#include "support/fixturefont.h"

#include "board/Unit1.h"
#include "controls/image.h"
#include "controls/paintbox.h"
#include "controls/panel.h"
#include "controls/sound.h"
#include "controls/wordfield.h"
#include "core/boardkeys.h"
#include "sheet/UnitMot.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

constexpr QRgb white = 0xFFFFFFFF;
constexpr quint32 yellow = 0x00FFFF;
constexpr quint32 brown = 215937;

// Every capital and small letter has one dot; Б and б have 400, to act in the middle.
QByteArray fixtureSans()
{
    QByteArray records;
    for (int code = 168; code <= 255; ++code) {
        if (code == 193 || code == 225)
            continue;
        records += record(code, 1, "5 5 ");
    }
    QByteArray many;
    for (int i = 0; i < 400; ++i)
        many += QByteArray::number(i % 50) + ' ' + QByteArray::number(i / 50) + ' ';
    records += record(193, 400, many) + record(225, 400, many);
    return "Velisk fixture\r\nisolated\r\n" + records;
}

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

// A key as the platform reports it: its code, text and place.
void pressKey(QWidget *to, int key, const QString &text, quint32 scanCode = 0,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(to, &release);
}

int whitePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == white;
    return n;
}

} // namespace

class TestBoardKeys : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<ProgramWindows> windows_;
    TForm1 *form_ = nullptr;
    TFicheMot *sheet_ = nullptr;
    QList<QByteArray> played_;

    template <typename T = QWidget> T *control(const char *name)
    {
        return controlOf<T>(*form_, name);
    }
    TPaintBox *board() { return control<TPaintBox>("PaintBox1"); }
    void key(int code, const QString &text = {}, quint32 scanCode = 0,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        pressKey(form_, code, text, scanCode, modifiers);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fixture::writeFontSet(dir_.path(), [](alphabet::Form) { return fixtureSans(); }));
    }

    void init()
    {
        played_.clear();
        windows_ = std::make_unique<ProgramWindows>(dir_.path() + QLatin1Char('/'));
        form_ = &windows_->board();
        form_->useSoundPlayer(std::make_unique<RecordingPlayer>(played_));
        sheet_ = &windows_->makeSheet();
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
        form_->Delai = 0;
    }

    void cleanup() { windows_.reset(); }

    void letterKeys_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scanCode");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("chosen"); // CodeLettre; empty: nothing chosen
        QTest::newRow("Russian desktop: ф") << 0x424 << "ф" << 38 << 0 << "212";
        QTest::newRow("Russian desktop, Shift: Ф")
            << 0x424 << "Ф" << 38 << int(Qt::ShiftModifier) << "212";
        QTest::newRow("Russian desktop: ё") << 0x401 << "ё" << 49 << 0 << "168";
        QTest::newRow("QWERTY a at the ф place") << int(Qt::Key_A) << "a" << 38 << 0 << "212";
        QTest::newRow("AZERTY q at the ф place") << int(Qt::Key_Q) << "q" << 38 << 0 << "212";
        QTest::newRow("AZERTY a at the й place") << int(Qt::Key_A) << "a" << 24 << 0 << "201";
        QTest::newRow("QWERTY [ at the х place")
            << int(Qt::Key_BracketLeft) << "[" << 34 << 0 << "213";
        QTest::newRow("QWERTY ` at the ё place")
            << int(Qt::Key_QuoteLeft) << "`" << 49 << 0 << "168";
        QTest::newRow("Ctrl with a letter: nothing")
            << int(Qt::Key_F) << "\x06" << 41 << int(Qt::ControlModifier) << "";
        QTest::newRow("digit 4: nothing") << int(Qt::Key_4) << "4" << 13 << 0 << "";
        QTest::newRow("Latin letter without a place: nothing")
            << int(Qt::Key_F) << "f" << 0 << 0 << "";
    }

    // A letter's key does what a click on its disc does: the letter is traced
    // and the disc stands in its place again.
    void letterKeys()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, scanCode);
        QFETCH(int, modifiers);
        QFETCH(QString, chosen);
        const QList<QPoint> discs = [&] {
            QList<QPoint> places;
            for (const TImage *image : form_->findChildren<TImage *>())
                places.append(image->pos());
            return places;
        }();

        key(code, text, quint32(scanCode), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(QString::fromLatin1(form_->CodeLettre), chosen);
        QCOMPARE(whitePixels(board()->image()) > 0, !chosen.isEmpty());
        QList<QPoint> after;
        for (const TImage *image : form_->findChildren<TImage *>())
            after.append(image->pos());
        QCOMPARE(after, discs);
        QVERIFY(form_->Pret);
    }

    // A letter key held down chose its letter at its first press; its repeats choose nothing.
    void repeatsOfAHeldKeyAreIgnored()
    {
        QKeyEvent repeat(QEvent::KeyPress, 0x424, Qt::NoModifier, 38, 0, 0, "ф", true);
        QApplication::sendEvent(form_, &repeat);
        QVERIFY(form_->CodeLettre.isEmpty());
        QCOMPARE(whitePixels(board()->image()), 0);
    }

    void speedKeys_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scanCode");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("delai");
        QTest::newRow("1: snail") << int(Qt::Key_1) << "1" << 10 << "PanelEscargot" << 10;
        QTest::newRow("3: rocket") << int(Qt::Key_3) << "3" << 12 << "PanelFusee" << 0;
        QTest::newRow("AZERTY & at the 1 place: snail")
            << int(Qt::Key_Ampersand) << "&" << 10 << "PanelEscargot" << 10;
        QTest::newRow("keypad 3: rocket") << int(Qt::Key_3) << "3" << 89 << "PanelFusee" << 0;
        QTest::newRow("2 after 3: feather") << int(Qt::Key_2) << "2" << 11 << "PanelPlume" << 1;
    }

    void speedKeys()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, scanCode);
        QFETCH(QString, panel);
        QFETCH(int, delai);
        key(Qt::Key_3, "3");
        QCOMPARE(form_->Delai, 0u);

        key(code, text, quint32(scanCode));

        QCOMPARE(form_->Delai, quint32(delai));
        for (const char *name : {"PanelEscargot", "PanelPlume", "PanelFusee"})
            QCOMPARE(control<TPanel>(name)->Color, name == panel ? yellow : brown);
    }

    // Échap in the middle of a capital: it stops before its next dot and its
    // small letter is not traced, as with the stop sign.
    void escapeStopsMidLetter()
    {
        form_->Delai = 1;
        duringTracing(*form_, [&] { key(Qt::Key_Escape); });
        key(0x411, "б", 56);
        QCOMPARE(form_->CodeLettre, QByteArray("193"));
        const int dots = whitePixels(board()->image());
        QVERIFY(dots > 0);
        QVERIFY(dots < 400);
        QVERIFY(!form_->Arret);
    }

    void voicesNoteAndReplay()
    {
        key(0x424, "ф", 38);
        key(Qt::Key_F3);
        key(Qt::Key_F4);
        QCOMPARE(played_, QList<QByteArray>({"212.wav", "212_.wav"}));

        board()->reset();
        QCOMPARE(whitePixels(board()->image()), 0);
        key(Qt::Key_F5);
        QCOMPARE(form_->CodeLettre, QByteArray("212"));
        QVERIFY(whitePixels(board()->image()) > 0);

        auto *note = control("PanelInfo");
        note->show();
        key(Qt::Key_F6);
        QVERIFY(note->isHidden());
    }

    // F7 opens the sheet; there a word typed and Return write it, F8 raises the
    // red light's stop request, and Échap closes the sheet.
    void wordSheetFromTheKeyboard()
    {
        bool written = false, stopped = false, stayedOpen = false;
        QTimer::singleShot(0, [&] {
            QVERIFY(QTest::qWaitForWindowActive(sheet_));
            auto *field = sheet_->findChild<WordField *>("RichEditMot");
            QVERIFY(field->hasFocus());
            field->clear();
            pressKey(field, 0x41c, "м", 55);
            pressKey(field, 0x410, "а", 41);
            pressKey(field, Qt::Key_Return, "\r");
            written = whitePixels(sheet_->findChild<TPaintBox *>("PaintBox1")->image()) > 0;
            form_->Arret = false;
            pressKey(field, Qt::Key_F8, {});
            stopped = form_->Arret;
            stayedOpen = sheet_->isVisible();
            pressKey(field, Qt::Key_Escape, "\x1b");
        });
        key(Qt::Key_F7);
        QVERIFY(!sheet_->isVisible());
        QVERIFY(written);
        QVERIFY(stopped);
        QVERIFY(stayedOpen);
    }

    void minimiseAndClose()
    {
        key(Qt::Key_M, "\x0d", 58, Qt::ControlModifier);
        QVERIFY(form_->isMinimized());
        form_->showNormal();
        // A Russian keymap gives Ctrl with the Cyrillic key at Q's place.
        key(0x419, "\x11", 24, Qt::ControlModifier);
        QVERIFY(!form_->isVisible());
        QVERIFY(form_->Arret);
    }

    // Tab goes round every control the learner can press, each showing the
    // focus; Space or Return then presses the one shown.
    void tabReachesEveryControl()
    {
        QSet<QWidget *> pressable;
        for (TImage *image : form_->findChildren<TImage *>())
            if (image->isPressable() && image->isVisibleTo(form_))
                pressable.insert(image);
        for (TPanel *panel : form_->findChildren<TPanel *>())
            if (panel->isPressable())
                pressable.insert(panel);
        QVERIFY(pressable.size() >= 33 + 3 + 6);

        const QImage unfocused = control("PanelFusee")->grab().toImage();
        QTest::keyClick(form_, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control("ImageMot")); // the first, not passed over
        QTest::keyClick(form_, Qt::Key_Backtab);
        QSet<QWidget *> reached;
        for (int i = 0; i < 2 * pressable.size() && reached.size() < pressable.size(); ++i) {
            QTest::keyClick(form_, Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            QVERIFY2(pressable.contains(focused), qPrintable(focused->objectName()));
            reached.insert(focused);
            if (focused->objectName() == "PanelFusee") {
                QVERIFY(focused->grab().toImage() != unfocused);
                QTest::keyClick(focused, Qt::Key_Space);
                QCOMPARE(form_->Delai, 0u);
            }
            if (focused->objectName() == "_222") {
                QTest::keyClick(focused, Qt::Key_Return);
                QCOMPARE(form_->CodeLettre, QByteArray("222"));
            }
        }
        QCOMPARE(reached, pressable);

        // The focus Qt gives when the window opens is not shown and presses nothing.
        windows_ = std::make_unique<ProgramWindows>(dir_.path() + QLatin1Char('/'));
        form_ = &windows_->board();
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
        if (QWidget *first = QApplication::focusWidget()) {
            const QImage before = first->grab().toImage();
            first->clearFocus();
            QCOMPARE(first->grab().toImage(), before);
        }
    }

    // Every action with a key of its own tells it in its control's tooltip.
    void tooltipsTellTheKeys()
    {
        const std::pair<BoardAction, const char *> controls[] = {
            {BoardAction::SpeedSlow, "PanelEscargot"},  {BoardAction::SpeedNormal, "PanelPlume"},
            {BoardAction::SpeedFast, "PanelFusee"},     {BoardAction::Stop, "Stop"},
            {BoardAction::VoiceWoman, "EntendreFemme"}, {BoardAction::VoiceMan, "EntendreHomme"},
            {BoardAction::HideNote, "BoutonCacher"},    {BoardAction::WordSheet, "ImageMot"},
            {BoardAction::Minimise, "BoutonReduire"},   {BoardAction::Close, "BoutonFermer"}};
        for (const auto &[action, name] : controls) {
            const QString keyName = boardKeyName(action);
            QVERIFY(!keyName.isEmpty());
            QVERIFY2(control(name)->toolTip().endsWith(" (" + keyName + ")"), name);
        }
        QCOMPARE(control("_201")->toolTip(), QString("Lettre Й (touche Й)"));
    }
};

QTEST_MAIN(TestBoardKeys)
#include "tst_boardkeys.moc"
