// SPDX-License-Identifier: GPL-3.0-or-later
// The word sheet as a learner uses it: composing a word on the board, with its
// stops, errors and nested starts, and the window around it: closing, Enter
// and Esc, the text field's limits, what survives a reopening.
#include "windows/formfixture.h"
#include "windows/sheetfixture.h"

#include "controls/panel.h"
#include "controls/speedbutton.h"
#include "core/tracer.h"
#include "sheet/artwork.h"

#include <QElapsedTimer>
#include <QSet>

#include <sys/resource.h>

using fixture::code;
using fixture::Record;

using Dots = QList<QPoint>;

namespace {

void click(QWidget &button)
{
    QTest::mouseClick(&button, Qt::LeftButton);
}

int whiteDots(const TPaintBox &board)
{
    return fixture::countPixels(board, fixture::bgrColour::white);
}

// A letter board tracing through the main window's own state, its dots counted.
class CountingWorld : public TracingWorld
{
public:
    std::function<void(int dot)> afterDot;
    int dots = 0;

    void plot(int, int) override { ++dots; }
    void pauseThenDispatch(quint32) override
    {
        if (afterDot)
            afterDot(dots);
        QCoreApplication::processEvents();
    }
};

// The size of the main thread's stack in kilobytes: how deep it has ever been.
qint64 stackKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("no /proc/self/status");
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmStk:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    qFatal("no VmStk in /proc/self/status");
}

// A stack limit a little above the stack in use, so that a runaway recursion
// ends the test at once instead of after megabytes.
class ReducedStack
{
public:
    explicit ReducedStack(rlim_t headroom)
    {
        getrlimit(RLIMIT_STACK, &saved_);
        rlimit reduced = saved_;
        reduced.rlim_cur = rlim_t(stackKilobytes()) * 1024 + headroom;
        setrlimit(RLIMIT_STACK, &reduced);
    }
    ~ReducedStack() { setrlimit(RLIMIT_STACK, &saved_); }
    ReducedStack(const ReducedStack &) = delete;
    ReducedStack &operator=(const ReducedStack &) = delete;

private:
    rlimit saved_{};
};

} // namespace

class TestSheet : public QObject
{
    Q_OBJECT

private slots:
    void composesEachLetterInItsForm_data();
    void composesEachLetterInItsForm();
    void emptyTextClearsTheBoard();
    void oneSpaceLeavesTheBoard();
    void selectionIsComposedAsATextOfItsOwn();
    void characterWithoutRecordBeforeAnyRecord();
    void stopRequest_data();
    void stopRequest();
    void errorAbandonsTheRestOfTheWord();
    void nestedComposition_data();
    void nestedComposition();

    void startsHeldDownKeepTheStackBounded_data();
    void startsHeldDownKeepTheStackBounded();
    void closeWaitsForTheComposition_data();
    void closeWaitsForTheComposition();
    void enterComposesWithoutLineBreak();
    void fieldTakesOnlyWindows1251_data();
    void fieldTakesOnlyWindows1251();
    void fieldStopsAt26Characters();
    void dotsSurviveARepaint();
    void reopeningKeepsTextAndEmptiesBoard();
    void closingRestoresShiftLayoutAndFont();
    void redLightLeavesStopRequestSet();
    void openedDuringLetterBoardTracing_data();
    void openedDuringLetterBoardTracing();
    void openedByTheBoardOnItsSession();
    void layoutOfTheWindow();
    void artwork_data();
    void artwork();
};

void TestSheet::composesEachLetterInItsForm_data()
{
    // Dot y is 10 plus the form's mark: isolated 0, initial 1, final 2, medial 3, punctuation 4.
    QTest::addColumn<QString>("word");
    QTest::addColumn<Dots>("dots");
    QTest::addColumn<int>("pen");
    QTest::newRow("мама") << "мама" << Dots{{6, 11}, {24, 13}, {34, 13}, {54, 12}} << 70;
    QTest::newRow("я, ты") << "я, ты" << Dots{{6, 11}, {28, 14}, {46, 11}, {61, 12}} << 85;
    QTest::newRow("я alone") << "я" << Dots{{6, 10}} << 14;
    QTest::newRow("two spaces") << "  " << Dots{} << 40;
    // р is drawn 12 pixels left of the pen, and б after it shifted as much.
    QTest::newRow("р kerned") << "арб" << Dots{{6, 13}, {10, 11}, {14, 12}} << 22;
    QTest::newRow("capital not kerned") << "Да" << Dots{{10, 11}, {18, 12}} << 34;
    // # has no record: the gap is the last advance (а's 10) minus 2.
    QTest::newRow("character without record") << "а#б" << Dots{{10, 11}, {26, 10}} << 34;
    // ж has a record of width 20 and no dots: it still advances by 20 - 1 - 2.
    QTest::newRow("record without dots") << "ажб" << Dots{{10, 11}, {35, 12}} << 43;
}

void TestSheet::composesEachLetterInItsForm()
{
    QFETCH(QString, word);
    QFETCH(Dots, dots);
    QFETCH(int, pen);
    fixture::Sheet sheet;
    sheet.setFonts({code("#")}, {{code("ж"), Record{20, 0, {}}}});
    sheet.show();
    sheet.setText(word);

    click(sheet.control("ButtonAnimation"));

    QCOMPARE(sheet.dots(), dots);
    QCOMPARE(sheet.window().PosX, pen);
    QCOMPARE(sheet.window().Mot, fixture::bytes(word));
    QVERIFY(sheet.field().hasFocus());
    // The baseline is drawn again over the cleared board, 2 pixels short of each end.
    QCOMPARE(sheet.board().pixel(2, 85), fixture::bgrColour::teal);
    QCOMPARE(sheet.board().pixel(593, 85), fixture::bgrColour::teal);
    QCOMPARE(sheet.board().pixel(594, 85), fixture::bgrColour::wordBoardGreen);
}

void TestSheet::emptyTextClearsTheBoard()
{
    fixture::Sheet sheet;
    sheet.show();
    sheet.board().plot(300, 40, fixture::bgrColour::white);
    sheet.field().clearFocus();

    click(sheet.control("ButtonAnimation"));

    QCOMPARE(sheet.board().pixel(300, 40), fixture::bgrColour::wordBoardGreen);
    QCOMPARE(sheet.board().pixel(300, 85), fixture::bgrColour::teal);
    QCOMPARE(sheet.window().PosX, 10);
    QVERIFY(sheet.field().hasFocus());
}

void TestSheet::oneSpaceLeavesTheBoard()
{
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText("я");
    click(sheet.control("ButtonAnimation"));
    const Dots before = sheet.dots();
    sheet.setText(" ");
    sheet.field().clearFocus();

    click(sheet.control("ButtonAnimation"));

    QCOMPARE(sheet.dots(), before);
    QCOMPARE(sheet.window().PosX, 14);
    QCOMPARE(sheet.window().Mot, QByteArray(" "));
    QVERIFY(sheet.field().hasFocus());
}

void TestSheet::selectionIsComposedAsATextOfItsOwn()
{
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText("мама я");
    sheet.field().setSelection(1, 2); // "ам": а starts a word, м ends one

    click(sheet.control("ButtonAnimation"));

    QCOMPARE(sheet.window().Mot, fixture::bytes("ам"));
    QCOMPARE(sheet.dots(), (Dots{{10, 11}, {14, 12}}));
    QVERIFY(!sheet.field().hasSelectedText());
    QCOMPARE(sheet.field().cursorPosition(), 1);
    QCOMPARE(sheet.text(), QString("мама я"));
}

void TestSheet::characterWithoutRecordBeforeAnyRecord()
{
    fixture::Sheet sheet;
    sheet.setFonts({code("#")}, {});
    sheet.show();
    sheet.setText("#б");

    click(sheet.control("ButtonAnimation"));

    // No width found yet: the pen moves 2 pixels to the left.
    QCOMPARE(sheet.dots(), (Dots{{8, 10}}));
    QCOMPARE(sheet.window().PosX, 16);
}

void TestSheet::stopRequest_data()
{
    // For "ам": dispatch 1 is the top of а, 2 follows а's dot, 3 is the top of м,
    // 4 follows м's dot.
    QTest::addColumn<int>("dispatch");
    QTest::addColumn<int>("dotsDrawn");
    QTest::addColumn<bool>("focusReturns");
    QTest::addColumn<bool>("stopStillSet");
    QTest::newRow("at the top of the first character") << 1 << 0 << false << false;
    QTest::newRow("during a letter that is not the last") << 2 << 1 << false << false;
    QTest::newRow("at the top of the last character") << 3 << 1 << false << false;
    QTest::newRow("during the last letter") << 4 << 2 << true << true;
}

void TestSheet::stopRequest()
{
    QFETCH(int, dispatch);
    QFETCH(int, dotsDrawn);
    QFETCH(bool, focusReturns);
    QFETCH(bool, stopStillSet);
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText("ам");
    sheet.field().clearFocus();
    Form1->Arret = true; // asked for before the start: forgotten
    fixture::atDispatch(dispatch, [&] { click(sheet.control("SpeedButton2")); });

    sheet.window().ButtonOkClick();

    QCOMPARE(sheet.dots().size(), dotsDrawn);
    QCOMPARE(sheet.field().hasFocus(), focusReturns);
    QCOMPARE(Form1->Arret, stopStillSet);
    QVERIFY(sheet.window().isVisible());
}

void TestSheet::errorAbandonsTheRestOfTheWord()
{
    fixture::Sheet sheet;
    sheet.setFonts({}, {{code("ю"), Record{10, 3, "0 0 x 0 "}}});
    sheet.show();
    sheet.setText("аюб");
    sheet.field().clearFocus();
    fixture::ErrorBoxes boxes;

    click(sheet.control("ButtonAnimation"));

    QCOMPARE(boxes.messages, QStringList{"'x' n'est pas une valeur entière correcte"});
    // а, then ю's first dot (kerned 1 to the left); б is never composed.
    QCOMPARE(sheet.dots(), (Dots{{10, 11}, {17, 10}}));
    QVERIFY(!sheet.field().hasFocus());
    QVERIFY(Form1->Pret);
}

void TestSheet::nestedComposition_data()
{
    // Enter is pressed at the top of the outer word's second letter, with a new
    // text in the field. The outer composition then goes on with its own
    // position and length over the word the nested one left.
    QTest::addColumn<QString>("nestedText");
    QTest::addColumn<Dots>("dots");
    QTest::addColumn<int>("pen");
    QTest::newRow("longer text") << "тытыты"
                                 << Dots{{9, 11},  {24, 13}, {31, 13}, {38, 13}, {45, 13},
                                         {52, 12}, {75, 13}, {82, 13}, {89, 12}}
                                 << 113;
    QTest::newRow("shorter text: the outer composition ends at its end")
        << "ты" << Dots{{9, 11}, {24, 12}, {47, 13}} << 55;
}

void TestSheet::nestedComposition()
{
    QFETCH(QString, nestedText);
    QFETCH(Dots, dots);
    QFETCH(int, pen);
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText("мама");
    fixture::atDispatch(3, [&] {
        sheet.setText(nestedText);
        QTest::keyClick(&sheet.field(), Qt::Key_Return);
    });

    click(sheet.control("ButtonAnimation"));

    QCOMPARE(sheet.dots(), dots);
    QCOMPARE(sheet.window().PosX, pen);
    QCOMPARE(sheet.window().Mot, fixture::bytes(nestedText));
    QVERIFY(sheet.field().hasFocus());
}

void TestSheet::startsHeldDownKeepTheStackBounded_data()
{
    // Thousands of starts queued while a word is composed, as key repeat or a
    // child leaning on the green light makes them: each one reaches the sheet
    // inside the composition the one before it started.
    QTest::addColumn<bool>("enter");
    QTest::newRow("Enter held down") << true;
    QTest::newRow("green light pressed over and over") << false;
}

void TestSheet::startsHeldDownKeepTheStackBounded()
{
    QFETCH(bool, enter);
    constexpr int starts = 3000;
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText("мама");
    auto &button = sheet.control("ButtonAnimation");
    const QPoint centre = button.rect().center();
    const qint64 before = stackKilobytes();
    {
        const ReducedStack limit(2 * 1024 * 1024);
        for (int i = 0; i < starts; ++i) {
            if (enter) {
                QCoreApplication::postEvent(&sheet.field(),
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Return,
                                                          Qt::NoModifier, QStringLiteral("\r")));
            } else {
                for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    QCoreApplication::postEvent(
                        &button,
                        new QMouseEvent(type, centre, button.mapToGlobal(centre), Qt::LeftButton,
                                        type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                         : Qt::NoButton,
                                        Qt::NoModifier));
            }
        }
        QCoreApplication::processEvents();
    }

    // A few compositions deep at most, whatever the number of starts.
    QCOMPARE_LT(stackKilobytes() - before, 256);
    QCOMPARE(sheet.window().Mot, fixture::bytes("мама"));
    QVERIFY(whiteDots(sheet.board()) > 0);
    QVERIFY(sheet.window().isVisible());
}

void TestSheet::closeWaitsForTheComposition_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("dotsDrawn");
    QTest::addColumn<bool>("stopSet");
    QTest::newRow("Esc: the word is finished") << "Esc" << 4 << false;
    QTest::newRow("FIN: the word stops") << "FIN" << 1 << false;
    QTest::newRow("the window manager: the word is finished") << "close" << 4 << false;
}

void TestSheet::closeWaitsForTheComposition()
{
    QFETCH(QString, request);
    QFETCH(int, dotsDrawn);
    QFETCH(bool, stopSet);
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText("мама");
    fixture::atDispatch(2, [&] {
        if (request == "Esc")
            QTest::keyClick(&sheet.field(), Qt::Key_Escape);
        else if (request == "FIN")
            click(sheet.control("SpeedButton1"));
        else
            sheet.window().close();
    });
    bool visibleAfterRequest = false;
    fixture::atDispatch(3, [&] { visibleAfterRequest = sheet.window().isVisible(); });
    int finished = 0;
    connect(&sheet.window(), &QDialog::finished, this, [&] { ++finished; });

    click(sheet.control("ButtonAnimation"));

    QVERIFY(visibleAfterRequest);
    QCOMPARE(whiteDots(sheet.board()), dotsDrawn);
    QVERIFY(!sheet.window().isVisible());
    QCOMPARE(finished, 1);
    QCOMPARE(Form1->Arret, stopSet);
    QCOMPARE(Form1->PoliceCourante, Form1->PoliceSans);
}

void TestSheet::enterComposesWithoutLineBreak()
{
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText("мама");

    QTest::keyClick(&sheet.field(), Qt::Key_Return);

    QCOMPARE(sheet.text(), QString("мама"));
    QCOMPARE(sheet.dots(), (Dots{{6, 11}, {24, 13}, {34, 13}, {54, 12}}));
    QVERIFY(sheet.window().isVisible());
}

void TestSheet::fieldTakesOnlyWindows1251_data()
{
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("result");
    QTest::newRow("Cyrillic") << "ты"
                              << "мама ты";
    QTest::newRow("euro sign") << "€"
                               << "мама €";
    QTest::newRow("Japanese") << "日"
                              << "мама ";
    QTest::newRow("é, which Windows-1251 lacks") << "é"
                                                 << "мама ";
    QTest::newRow("a refused character refuses the whole paste") << "мир日"
                                                                 << "мама ";
    QTest::newRow("line break") << "а\nб"
                                << "мама ";
}

void TestSheet::fieldTakesOnlyWindows1251()
{
    QFETCH(QString, inserted);
    QFETCH(QString, result);
    fixture::Sheet sheet;
    sheet.show();
    sheet.field().insert("мама ");

    sheet.field().insert(inserted);

    QCOMPARE(sheet.text(), result);
}

void TestSheet::fieldStopsAt26Characters()
{
    fixture::Sheet sheet;
    sheet.show();
    for (int i = 0; i < 27; ++i)
        QTest::keyClick(&sheet.field(), 'b');
    QCOMPARE(sheet.text(), QString(26, 'b'));
}

// What the window system shows again after covering the board is the word, not
// only the background and its baseline.
void TestSheet::dotsSurviveARepaint()
{
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText("мама");
    click(sheet.control("ButtonAnimation"));

    const QImage shown = sheet.board().grab().toImage();

    for (const QPoint dot : {QPoint(6, 11), QPoint(24, 13), QPoint(34, 13), QPoint(54, 12)})
        QCOMPARE(shown.pixel(dot), qRgb(255, 255, 255));
    QCOMPARE(shown.pixel(300, 85), qRgb(0, 128, 128));
}

void TestSheet::reopeningKeepsTextAndEmptiesBoard()
{
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText("мама");
    click(sheet.control("ButtonAnimation"));
    QCOMPARE(whiteDots(sheet.board()), 4);
    QTest::keyClick(&sheet.field(), Qt::Key_Escape);
    QVERIFY(!sheet.window().isVisible());

    sheet.show();

    QCOMPARE(sheet.text(), QString("мама"));
    QCOMPARE(whiteDots(sheet.board()), 0);
    QCOMPARE(sheet.board().pixel(2, 85), fixture::bgrColour::teal);
    QCOMPARE(sheet.board().pixel(1, 85), fixture::bgrColour::wordBoardGreen);
    QCOMPARE(sheet.window().PosX, 70);
}

void TestSheet::closingRestoresShiftLayoutAndFont()
{
    fixture::Sheet sheet;
    sheet.show();
    click(sheet.control("BoutonShift"));
    click(sheet.control("Bouton29"));
    QCoreApplication::processEvents();
    QCOMPARE(sheet.text(), QString("А"));
    QCOMPARE(sheet.field().activeLayout(), InputLayout::Russian);
    QTest::keyClick(&sheet.field(), Qt::Key_Return);
    QCOMPARE(Form1->PoliceCourante, Form1->PoliceSans);
    sheet.setText("ам");
    QTest::keyClick(&sheet.field(), Qt::Key_Return);
    QCOMPARE(Form1->PoliceCourante, Form1->PoliceSans2);

    click(sheet.control("SpeedButton1"));

    QVERIFY(!sheet.window().isVisible());
    QVERIFY(!sheet.field().shiftDown());
    QCOMPARE(sheet.field().activeLayout(), InputLayout::French);
    QCOMPARE(Form1->PoliceCourante, Form1->PoliceSans);
    QVERIFY(Form1->Arret);
}

void TestSheet::redLightLeavesStopRequestSet()
{
    fixture::Sheet sheet;
    sheet.show();
    click(sheet.control("SpeedButton2"));
    QVERIFY(Form1->Arret);
    QVERIFY(sheet.window().isVisible());
}

void TestSheet::openedDuringLetterBoardTracing_data()
{
    QTest::addColumn<QString>("closeWith");
    QTest::addColumn<int>("boardDots");
    QTest::newRow("FIN stops the board's letter") << "FIN" << 2;
    QTest::newRow("Esc lets it go on") << "Esc" << 5;
}

void TestSheet::openedDuringLetterBoardTracing()
{
    QFETCH(QString, closeWith);
    QFETCH(int, boardDots);
    fixture::Sheet sheet;
    const StrokeFont letter =
        StrokeFont::fromBytes("h\r\nh\r\n`\xC0`\r\n9\r\n5\r\n0 0 1 1 2 2 3 3 4 4 \r\n");
    CountingWorld world;
    world.afterDot = [&](int dot) {
        if (dot != 2)
            return;
        QTimer::singleShot(0, &sheet.window(), [&] {
            if (closeWith == "FIN")
                click(sheet.control("SpeedButton1"));
            else
                QTest::keyClick(&sheet.field(), Qt::Key_Escape);
        });
        sheet.window().exec();
    };
    TracingLayout layout;
    layout.originX = 10;
    layout.dotYOffset = 25;

    traceLetter(letter, 0xC0, layout, {Form1->Delai, Form1->NbPoints, Form1->Arret, Form1->Pret},
                world);

    QCOMPARE(world.dots, boardDots);
    QVERIFY(!sheet.window().isVisible());
}

// F7 on the main window opens the sheet as the program joins them, and the
// sheet writes with the main window's fonts, speed and tracing state.
void TestSheet::openedByTheBoardOnItsSession()
{
    fixture::Sheet sheet;
    TForm1 &board = sheet.mainWindow();
    board.show();
    board.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&board));
    QTest::mouseClick(controlOf(board, "PanelEscargot"), Qt::LeftButton);
    QCOMPARE(board.Delai, 10u);
    bool modal = false;
    bool boardBusy = false;
    bool finalForm = false;
    qint64 composing = 0;
    QTimer::singleShot(0, &board, [&] {
        modal = QApplication::activeModalWidget() == &sheet.window();
        sheet.setText("мама");
        duringTracing(board, [&] { boardBusy = true; });
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(&sheet.field(), Qt::Key_Return);
        composing = clock.elapsed();
        finalForm = board.PoliceCourante == board.PoliceSans2;
        click(sheet.control("SpeedButton1"));
    });
    board.Arret = false;

    QTest::keyClick(&board, Qt::Key_F7);

    QVERIFY(modal);
    QCOMPARE(sheet.dots(), (Dots{{6, 11}, {24, 13}, {34, 13}, {54, 12}}));
    QVERIFY(boardBusy);
    // The snail's 10 ms after each of the four dots: a pause is never shorter.
    QVERIFY2(composing >= 40, qPrintable(QString::number(composing)));
    QVERIFY(finalForm);
    QVERIFY(!sheet.window().isVisible());
    QVERIFY(board.Arret);
    QCOMPARE(board.PoliceCourante, board.PoliceSans);
}

void TestSheet::layoutOfTheWindow()
{
    fixture::Sheet sheet;
    TFicheMot &window = sheet.window();
    QCOMPARE(window.size(), QSize(632, 453));
    QCOMPARE(window.windowTitle(), QString("Tramon 1.0 - Velisk"));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(sheet.control("Panel3").geometry(), QRect(12, 302, 608, 139));
    QCOMPARE(sheet.board().geometry().size(), QSize(596, 127));
    QCOMPARE(sheet.board().mapTo(&window, QPoint(0, 0)), QPoint(18, 308));
    QCOMPARE(sheet.field().maxLength(), 26);
    QCOMPARE(sheet.field().font().pixelSize(), 16);
    QCOMPARE(QFontInfo(sheet.field().font()).family(), QString("Liberation Sans"));
    QCOMPARE(sheet.control("SpeedButton1").toolTip(), QString("FIN"));
    QCOMPARE(sheet.control("ButtonAnimation").toolTip(), QString("Lancer l'animation"));
    QCOMPARE(sheet.control("SpeedButton2").toolTip(), QString("Arrêter l'animation (F8)"));
    // The text field takes the keyboard focus, and the on-screen keyboard is
    // one Tab stop, its first key until the arrows move on.
    QList<QWidget *> focusable;
    for (QWidget *child : window.findChildren<QWidget *>())
        if (child->focusPolicy() != Qt::NoFocus)
            focusable.append(child);
    QCOMPARE(focusable, (QList<QWidget *>{&sheet.field(), &sheet.control("Bouton1")}));

    sheet.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(window.geometry().center(), screen.center());
}

void TestSheet::artwork_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparentCorner");
    QTest::newRow("icon") << artwork::sheetIcon() << QSize(32, 32) << false;
    QTest::newRow("green light") << artwork::greenLight() << QSize(16, 32) << true;
    QTest::newRow("red light") << artwork::redLight() << QSize(16, 32) << true;
    QTest::newRow("red cross") << artwork::redCross() << QSize(19, 19) << true;
    QTest::newRow("backspace") << artwork::backspaceArrow() << QSize(17, 11) << true;
    QTest::newRow("tab") << artwork::tabArrows() << QSize(23, 20) << true;
    QTest::newRow("caps lock") << artwork::capsLock() << QSize(11, 11) << true;
    QTest::newRow("keyboard background")
        << artwork::keyboardBackground() << QSize(396, 146) << false;
}

void TestSheet::artwork()
{
    QFETCH(QImage, image);
    QFETCH(QSize, size);
    QFETCH(bool, transparentCorner);
    QCOMPARE(image.size(), size);
    if (QTest::currentDataTag() == QLatin1String("icon"))
        QVERIFY(image.colorCount() > 0 && image.colorCount() <= 16);
    if (!transparentCorner)
        return;
    // The bottom-left colour is left out: the picture must not be made of it alone,
    // and its border must be, or the glyph would show a frame of the button's face.
    const QRgb background = image.pixel(0, image.height() - 1);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() > 1);
    QCOMPARE(image.pixel(0, 0), background);
    QCOMPARE(image.pixel(image.width() - 1, 0), background);
}

int main(int argc, char *argv[])
{
    // Qt's glib dispatcher delivers no posted event inside the delivery of
    // another; its own dispatcher does, as input from the window system is
    // delivered inside a running composition, so queued starts nest as typed ones.
    qputenv("QT_NO_GLIB", "1");
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestSheet test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sheet.moc"
