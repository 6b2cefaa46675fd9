// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window, built on fixture fonts, driven through its window as
// the window system would: presses and releases go to whatever lies under
// the pointer, and the release to the image that was pressed.
#include "windows/formfixture.h"

#include "app/programwindows.h"

#include "board/Unit1.h"
#include "controls/colors.h"
#include "controls/image.h"
#include "controls/paintbox.h"
#include "controls/panel.h"
#include "controls/sound.h"
#include "controls/windowshape.h"
#include "core/cp1251.h"
#include "sheet/UnitMot.h"

#include "support/errorboxes.h"
#include "support/pixels.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// Colours in the fixtures and on the controls are blue-green-red numbers. They are compared as
// they stand with a panel's Color, and go through fromBgr() before being compared with a Qt colour
// or pixel.
constexpr quint32 boardColor = fixture::bgrColour::letterBoardGreen;
constexpr quint32 brown = fixture::bgrColour::windowBrown;

// The trailing space separates this dot from the next, so dots can be joined by plain
// concatenation: dot(3, 1) + dot(4, 1) gives "3 1 4 1 ".
QByteArray dot(int x, int y)
{
    return QByteArray::number(x) + ' ' + QByteArray::number(y) + ' ';
}

// n dots, each on a pixel of its own, in rows of 50 starting at the letter's origin.
QByteArray manyDots(int n)
{
    // No two dots share a pixel as long as n stays within the board's height, so the count of
    // white pixels equals the count of dots traced. For n = 400 the last dot is (49, 7).
    QByteArray line;
    for (int i = 0; i < n; ++i)
        line += dot(i % 50, i / 50);
    return line;
}

// Each capital and small letter of the fixture leaves one dot of its own.
QPoint capitalDot(int code)
{
    // A capital's origin on the board is (10, 25), and the fixture puts its dot at (code - 160,
    // 10). Code 192 therefore lands on (42, 35). The offsets here must follow those in
    // fixtureSans().
    return {10 + code - 160, 25 + 10};
}
QPoint smallDot(int code)
{
    // The small letter's origin is (100, 25) and its dot is (code - 200, 50), so code 224 lands on
    // (124, 75). Code 184 has a negative x in the font, -16, and lands on (84, 75), left of the
    // origin.
    return {100 + code - 200, 25 + 50};
}

// Builds the font that every tracing test relies on. Single-dot letters identify which record was
// traced and where, the 400-dot pair gives a tracing long enough to interrupt, and the malformed
// record exercises the error path.
QByteArray fixtureSans()
{
    QByteArray records;
    for (int code : {192, 168, 223})
        records += record(code, 1, dot(code - 160, 10));
    for (int code : {224, 184, 255, 226})
        records += record(code, 1, dot(code - 200, 50));
    records += record(193, 400, manyDots(400)); // Б and б: long enough to act in the middle
    records += record(225, 400, manyDots(400));
    records += record(194, 3, "1 1 2 2 x 3 "); // В: malformed after two dots
    // Two header lines come before the records. The small replacement fonts in the tests keep the
    // same shape with "h\r\nh\r\n".
    return "Velisk fixture\r\nisolated\r\n" + records;
}

// What a choice of a letter leaves on the board: the teal outline of the
// clear, the baseline and the dots.
QImage expectedBoard(const QList<QPoint> &dots)
{
    // The size is that of PaintBox1, and RGB32 lets the result be compared directly with the
    // board's image.
    QImage board(173, 143, QImage::Format_RGB32);
    board.fill(fromBgr(boardColor));
    const QRgb teal = fromBgr(bgr::teal).rgb();
    for (int x = 0; x < 173; ++x) {
        board.setPixel(x, 0, teal);
        board.setPixel(x, 142, teal);
    }
    for (int y = 0; y < 143; ++y) {
        board.setPixel(0, y, teal);
        board.setPixel(172, y, teal);
    }
    // The baseline runs from x = 5 to x = 164 at y = 100, and the dots are painted last so that
    // one falling on a line would stay white.
    for (int x = 5; x < 165; ++x)
        board.setPixel(x, 100, teal);
    for (const QPoint &p : dots)
        board.setPixel(p, fromBgr(bgr::white).rgb());
    return board;
}

// Counts white pixels over the full height for fromX <= x < toX. With the 400-dot pair, the
// capital covers x 10 to 59 and the small letter x 100 to 149, so splitting at 100 counts each
// letter apart.
int whiteDots(const QImage &image, int fromX, int toX)
{
    return fixture::countPixels(image, QRect(fromX, 0, toX - fromX, image.height()),
                                fromBgr(fixture::bgrColour::white).rgb());
}

// Discards every request to play, so choosing a letter in a test makes no sound and needs no sound
// files or audio device.
class SilentPlayer : public SoundPlayer
{
public:
    void play(const QByteArray &) override {}
    void playFile(const QString &) override {}
};

} // namespace

// Qt Test runs the private slots as tests. initTestCase() writes the fonts once, while init() and
// cleanup() surround each test function and each of its data rows, so every row starts with a new
// window set to the fastest speed. A slot ending in _data supplies the rows for the slot of the
// same name. Tracing runs inside the release handler, so the tests act in the middle of it through
// duringTracing() and read the finished board as soon as choose() returns.
class TestBoard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;
    // Owns the windows. form_ only borrows the board window from it and dangles once cleanup() has
    // reset it, until the next init() sets it again.
    std::unique_ptr<ProgramWindows> windows_;
    TForm1 *form_ = nullptr;

    template <typename T = QWidget> T *control(const char *name)
    {
        return controlOf<T>(*form_, name);
    }
    QPoint centreOf(const char *name) { return centreIn(*form_, name); }
    // A widget has no window handle until its native window exists, so the mouse helpers work only
    // after init() has shown the form.
    QWindow *window() { return form_->windowHandle(); }
    // Events are sent to the QWindow and not to a widget, so Qt itself decides which control
    // receives them. Overlaps, mouse grabs and modal blocking are therefore part of what is
    // tested.
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(window(), button, {}, at);
    }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(window(), button, {}, at);
    }
    void click(QPoint at) { QTest::mouseClick(window(), Qt::LeftButton, {}, at); }
    // Presses and releases over the centre of the image. The release handler traces the letter
    // before it returns, so the board can be checked straight afterwards.
    void choose(const char *image) { click(centreOf(image)); }
    const QImage &board() { return control<TPaintBox>("PaintBox1")->image(); }

private slots:
    void initTestCase()
    {
        // Only the isolated form holds letters: the board traces from it alone.
        QVERIFY(fixture::writeFontSet(dir_.path(), [](alphabet::Form form) {
            // The other forms get a font without letters, so a board that traced from one of them
            // would lack the expected dots and fail the comparison.
            return form == alphabet::Form::Isolated ? fixtureSans() : fixture::font({}, "form");
        }));
    }

    void init()
    {
        // QTemporaryDir::path() has no final separator, so one is added to the directory handed
        // over.
        windows_ = std::make_unique<ProgramWindows>(dir_.path() + QLatin1Char('/'));
        form_ = &windows_->board();
        // The player is replaced before the window is shown and clicked, so no test can reach the
        // real one.
        form_->useSoundPlayer(std::make_unique<SilentPlayer>());
        form_->show();
        // The clicks below need an exposed native window.
        QVERIFY(QTest::qWaitForWindowExposed(form_));
        click(centreOf("PanelFusee")); // no pause between dots: the tests run fast
        QCOMPARE(form_->Delai, 0u);
    }

    void cleanup() { windows_.reset(); }

    void windowIsFramelessBrownAndCentred()
    {
        QCOMPARE(form_->size(), QSize(632, 446));
        QVERIFY(form_->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form_->palette().color(QPalette::Window), fromBgr(brown));
        QCOMPARE(form_->windowTitle(), QStringLiteral("_Velisk"));
        const QRect screen = form_->screen()->availableGeometry();
        // One pixel of tolerance is needed because QRect::center() rounds to whole pixels: a
        // window 632 pixels wide has no middle pixel.
        QVERIFY(qAbs(form_->frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(form_->frameGeometry().center().y() - screen.center().y()) <= 1);
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<bool>("shownAtStart");

        // Builds one row from a control's name, which also labels the row in the report. By
        // default a control has no tool tip and is shown; the tips are decoded as UTF-8 because
        // they hold accented and Cyrillic letters.
        const auto row = [](const char *name, const char *parent, QRect geometry,
                            const char *tip = "", bool shown = true) {
            QTest::newRow(name) << QString(name) << QString(parent) << geometry
                                << QString::fromUtf8(tip) << shown;
        };
        row("BoutonFermer", "Form1", {596, 10, 19, 19}, "Fermer (Ctrl+Q)");
        row("BoutonReduire", "Form1", {573, 10, 19, 19}, "Réduire (Ctrl+M)");
        row("_192", "Form1", {9, 362, 36, 31}, "Lettre А (touche А)");
        row("_168", "Form1", {226, 362, 36, 31}, "Lettre Ё (touche Ё)");
        row("_207", "Form1", {587, 362, 36, 31}, "Lettre П (touche П)");
        row("_208", "Form1", {25, 400, 36, 31}, "Lettre Р (touche Р)");
        row("_223", "Form1", {571, 400, 36, 31}, "Lettre Я (touche Я)");
        row("EntendreFemme", "Form1", {62, 230, 60, 40}, "Prononciation (F3)");
        row("EntendreHomme", "Form1", {484, 230, 60, 40}, "Prononciation (F4)");
        row("Stop", "Form1", {298, 322, 36, 36}, "Arrêter le tracé (Échap)");
        row("ImageMot", "Form1", {286, 10, 60, 40}, "Mot entier (F7)");
        row("ImageBrizel", "Form1", {20, 62, 117, 100}, "", false);
        row("Panel1", "Form1", {223, 162, 185, 155});
        row("PaintBox1", "Panel1", {6, 6, 173, 143}); // 4, 4 inside the 2-px window edge
        row("PanelEscargot", "Form1", {158, 54, 103, 105}, "Vitesse lente (1)");
        row("Escargot", "PanelEscargot", {22, 18, 59, 70});
        row("PanelPlume", "Form1", {264, 54, 103, 105}, "Vitesse normale (2)");
        row("Plume", "PanelPlume", {37, 3, 29, 100});
        row("PanelFusee", "Form1", {370, 54, 103, 105}, "Vitesse rapide (3)");
        row("Fusee", "PanelFusee", {20, 14, 63, 78});
        row("PanelInfo", "Form1", {159, 0, 319, 177}, "", false);
        row("Info", "PanelInfo", {99, 10, 121, 41});
        row("ImageInfo", "PanelInfo", {6, 56, 309, 115});
        row("BoutonCacher", "PanelInfo", {290, 8, 19, 19}, "Fermer (F6)");
    }

    void controls()
    {
        QFETCH(QString, name);
        QWidget *widget = control(name.toLatin1().constData());
        QTEST(widget->parentWidget()->objectName(), "parent");
        QTEST(widget->geometry(), "geometry");
        QTEST(widget->toolTip(), "toolTip");
        // isHidden() reports the control's own state, whereas isVisible() also depends on its
        // parents. Info, ImageInfo and BoutonCacher thus count as shown although the PanelInfo
        // that holds them starts hidden.
        QTEST(!widget->isHidden(), "shownAtStart");
    }

    void letterImagesFormTwoAlphabeticalRows()
    {
        QList<TImage *> letters;
        for (TImage *image : form_->findChildren<TImage *>()) {
            if (image->objectName().startsWith('_'))
                letters << image;
        }
        QCOMPARE(letters.size(), 33);
        // Orders the images as they are read, by row and then by column. Sorting by code would put
        // Ё, code 168, before А, code 192, instead of after Е.
        std::sort(letters.begin(), letters.end(), [](TImage *a, TImage *b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        QString alphabet;
        for (TImage *image : letters) {
            QCOMPARE(image->size(), QSize(36, 31));
            QVERIFY(image->y() == 362 || image->y() == 400);
            // The number after the underscore is the letter's code in code page 1251, so "_192"
            // gives А. Read in order of position, the codes must spell the alphabet.
            alphabet += cp1251::toUnicode(quint8(image->objectName().mid(1).toInt()));
        }
        QCOMPARE(alphabet, QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"));
        for (int i = 1; i < letters.size(); ++i) {
            // Neighbours in a row may touch but not overlap: each image is 36 pixels wide. The
            // pair that spans the two rows is skipped.
            if (letters[i]->y() == letters[i - 1]->y())
                QVERIFY(letters[i]->x() >= letters[i - 1]->x() + 36);
        }
    }

    void panels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("color");
        QTest::addColumn<int>("bevelWidth");
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("buttonFace");

        // The tags of the three speed panels, 10, 1 and 0, are the same numbers that speedChoice()
        // expects in Delai after a click on each.
        QTest::newRow("Panel1") << "Panel1" << boardColor << 2 << 0 << false;
        QTest::newRow("PanelEscargot") << "PanelEscargot" << brown << 1 << 10 << false;
        QTest::newRow("PanelPlume") << "PanelPlume" << bgr::yellow << 1 << 1 << false;
        QTest::newRow("PanelFusee") << "PanelFusee" << brown << 1 << 0 << false;
        // The colour 0 only fills the column: panels() does not compare Color for a panel that
        // uses the button face.
        QTest::newRow("PanelInfo") << "PanelInfo" << 0u << 3 << 0 << true;
    }

    void panels()
    {
        // The construction's state, before init() chose the rocket.
        const TForm1 fresh(dir_.path() + QLatin1Char('/'));
        QFETCH(QString, name);
        auto *panel = fresh.findChild<TPanel *>(name);
        QVERIFY(panel);
        QFETCH(bool, buttonFace);
        QCOMPARE(panel->UsesButtonFace, buttonFace);
        if (!buttonFace)
            QTEST(panel->Color, "color");
        QTEST(panel->BevelWidth, "bevelWidth");
        QTEST(panel->Tag, "tag");
        QCOMPARE(panel->BevelOuter, TPanel::Bevel::Raised);
        QCOMPARE(panel->BevelInner, TPanel::Bevel::Lowered);
        QCOMPARE(fresh.Delai, 1u);
    }

    // Each picture, once drawn, has the size of its control and lets the
    // window show through where it is transparent.
    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"BoutonFermer", "BoutonReduire", "_192", "_168", "_223", "EntendreFemme",
              "EntendreHomme", "Stop", "ImageMot", "ImageBrizel", "Escargot", "Plume", "Fusee",
              "Info", "BoutonCacher"})
            QTest::newRow(name) << QString(name);
    }

    void pictures()
    {
        QFETCH(QString, name);
        auto *image = control<TImage>(name.toLatin1().constData());
        QVERIFY(!image->picture().isNull());
        QCOMPARE(image->picture().size(), image->size());
        // The bottom-left pixel is the sample for transparency: its alpha must be 0 in each
        // picture listed.
        QCOMPARE(qAlpha(image->picture().pixel(0, image->height() - 1)), 0);
    }

    void panelsLieAboveImagesInTheirOrder()
    {
        // The control of the window itself that takes a press at a point.
        const auto under = [this](QPoint at) {
            // childAt() returns the deepest control, such as a label in a panel, so the loop
            // climbs to the ancestor lying directly on the form. It gives null where the form is
            // bare.
            QWidget *widget = form_->childAt(at);
            while (widget && widget->parentWidget() != form_)
                widget = widget->parentWidget();
            return widget;
        };
        auto *info = control("PanelInfo");
        info->show();
        QCOMPARE(under(centreOf("ImageMot")), info);
        QCOMPARE(under({300, 100}), info);                     // over the speed panels
        // PanelInfo starts at x = 159 and PanelEscargot at x = 158, so a single column of the
        // speed panel stays uncovered.
        QCOMPARE(under({158, 100}), control("PanelEscargot")); // its leftmost column
        // PanelInfo covers y 0 to 176 and Panel1 starts at y = 162, which leaves 15 rows in
        // common. Row 162 + 14 = 176 is the last one covered, and row 177 already reaches the
        // paint box.
        QCOMPARE(under({300, 162 + 14}), info);                // the board's top 15 rows
        QCOMPARE(form_->childAt(300, 162 + 15), control("PaintBox1"));
        info->hide();
        // The disabled pictures let the mouse through to their panel.
        QCOMPARE(form_->childAt(centreOf("Plume")), control("PanelPlume"));
    }

    void maskIsTheRoundedRectangle_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("outer strip, left") << QPoint(2, 200) << false;
        QTest::newRow("first column inside") << QPoint(3, 200) << true;
        QTest::newRow("last column inside") << QPoint(628, 200) << true;
        QTest::newRow("right limit is exclusive") << QPoint(629, 200) << false;
        QTest::newRow("first row inside") << QPoint(316, 3) << true;
        QTest::newRow("last row inside") << QPoint(316, 442) << true;
        QTest::newRow("bottom limit is exclusive") << QPoint(316, 443) << false;
        QTest::newRow("beyond the top-left corner") << QPoint(4, 4) << false;
        QTest::newRow("beyond the bottom-right corner") << QPoint(627, 441) << false;
        QTest::newRow("inside the corner's curve") << QPoint(8, 8) << true;
    }

    void maskIsTheRoundedRectangle()
    {
        QFETCH(QPoint, point);
        QTEST(form_->mask().contains(point), "inside");
        // This QRect constructor takes both corners as inclusive, so the mask spans 626 by 440
        // pixels. That agrees with the rows above, where x = 629 and y = 443 are already outside.
        QCOMPARE(form_->mask().boundingRect(), QRect(QPoint(3, 3), QPoint(628, 442)));
    }

    void choiceOfALetter_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("small");
        QTest::addColumn<bool>("capitalHasRecord");

        QTest::newRow("А") << "_192" << QByteArray("192") << 224 << true;
        QTest::newRow("Ё: small letter ё") << "_168" << QByteArray("168") << 184 << true;
        QTest::newRow("Я: small letter 255") << "_223" << QByteArray("223") << 255 << true;
        QTest::newRow("capital missing: board cleared, small letter traced")
            << "_194" << QByteArray("194") << 226 << false;
    }

    void choiceOfALetter()
    {
        QFETCH(QString, image);
        QFETCH(QByteArray, code);
        QFETCH(int, small);
        QFETCH(bool, capitalHasRecord);
        choose("_193"); // something on the board for the clear to wipe
        // The font is replaced only after the letter above was traced, by one holding just the
        // small letter. The choice that follows must still wipe the board and set the code and
        // sound names, although the capital has nothing to trace.
        if (!capitalHasRecord) {
            form_->PoliceCourante =
                StrokeFont::fromBytes("h\r\nh\r\n" + record(small, 1, dot(small - 200, 50)));
        }
        choose(image.toLatin1().constData());

        QCOMPARE(form_->CodeLettre, code);
        QCOMPARE(form_->SonFemme, code + ".wav");
        QCOMPARE(form_->SonHomme, code + "_.wav");
        QList<QPoint> dots{smallDot(small)};
        if (capitalHasRecord)
            dots << capitalDot(code.toInt());
        // Comparing the whole image also proves the wipe, since one dot left over from the 800 of
        // the first choice would make it differ.
        QCOMPARE(board(), expectedBoard(dots));
        QVERIFY(form_->Pret);
        QVERIFY(!form_->Arret);
    }

    // The board keeps its dots when the window system repaints it; only the
    // next choice of a letter wipes them.
    void boardKeepsItsDotsAcrossRepaints()
    {
        choose("_192");
        const QImage traced = expectedBoard({capitalDot(192), smallDot(224)});
        // Hiding and showing the window makes it paint again without a new choice of letter.
        form_->hide();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_));
        auto *box = control<TPaintBox>("PaintBox1");
        box->repaint();
        // grab() renders the control through its own painting, so this checks what appears on
        // screen and not merely the stored image. The conversion gives both images the same
        // format.
        QCOMPARE(box->grab().toImage().convertToFormat(QImage::Format_RGB32), traced);

        choose("_223");
        QCOMPARE(board(), expectedBoard({capitalDot(223), smallDot(255)}));
    }

    void pressSinksAndReleaseRisesBeforeTheTracing()
    {
        auto *image = control("_192");
        const QPoint home = image->pos();
        press(centreOf("_192"));
        QCOMPARE(image->pos(), home + QPoint(2, 2));

        // The starting value is no position the image can have here, so the test fails if the
        // action never runs during the tracing.
        QPoint whileTracing = {-1, -1};
        duringTracing(*form_, [&] { whileTracing = image->pos(); });
        // The font is changed between press and release because the letter is traced on release.
        // Its 400-dot capital leaves time to look at the image, and the small letter adds one dot,
        // hence the 401 counted below.
        form_->PoliceCourante = StrokeFont::fromBytes(
            "h\r\nh\r\n" + record(192, 400, manyDots(400)) + record(224, 1, dot(0, 0)));
        // Released far from the image: the release still belongs to it.
        release(QPoint(600, 300));
        QCOMPARE(whileTracing, home);
        QCOMPARE(image->pos(), home);
        QCOMPARE(form_->CodeLettre, QByteArray("192"));
        QCOMPARE(whiteDots(board(), 0, 173), 401);
    }

    void twoButtonsSinkTheImageOnce()
    {
        auto *image = control("_192");
        const QPoint home = image->pos();
        const QPoint at = centreOf("_192");
        press(at, Qt::LeftButton);
        press(at, Qt::RightButton);
        // The second button must not add another step: the image stands 2 pixels away from home,
        // not 4.
        QCOMPARE(image->pos(), home + QPoint(2, 2));
        release(at, Qt::RightButton);
        release(at, Qt::LeftButton);
        QCOMPARE(image->pos(), home);
        QCOMPARE(form_->CodeLettre, QByteArray("192"));
    }

    void releaseLostToAMessageBoxLeavesNoImageSunk()
    {
        auto *image = control("_192");
        const QPoint home = image->pos();
        press(centreOf("_192"));
        {
            // The box is opened with show() and not exec(), so the test keeps control and can send
            // the release while the box blocks the form. Leaving the scope destroys the box and
            // lifts the block.
            QMessageBox box(QMessageBox::Critical, "_Velisk", "modal", QMessageBox::Ok, form_);
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            release(centreOf("_192")); // blocked: the box holds the application
        }
        // The image is still sunk because its release never arrived. The complete click that
        // follows must not sink it further, and must bring it back home.
        QCOMPARE(image->pos(), home + QPoint(2, 2));
        choose("_192");
        QCOMPARE(image->pos(), home);
    }

    void releaseDuringATracingOnlySinksAndRises()
    {
        auto *other = control("_223");
        const QPoint home = other->pos();
        QList<QPoint> positions;
        // The action runs nested inside choose("_193") below, so the locals it captures by
        // reference are still alive.
        duringTracing(*form_, [&] {
            press(centreOf("_223"));
            positions << other->pos();
            release(centreOf("_223"));
            positions << other->pos();
        });
        choose("_193");
        QCOMPARE(positions, (QList<QPoint>{home + QPoint(2, 2), home}));
        // The press and release on Я moved its image but chose nothing: code and sound still
        // belong to Б, and both of its letters were traced in full, 400 dots each.
        QCOMPARE(form_->CodeLettre, QByteArray("193"));
        QCOMPARE(form_->SonFemme, QByteArray("193.wav"));
        QCOMPARE(whiteDots(board(), 0, 100), 400);
        QCOMPARE(whiteDots(board(), 100, 173), 400);
    }

    void stopOrCloseDuringATracing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("duringSmall");
        QTest::addColumn<bool>("arretAfter");

        // In these rows the stop flag is down again after a stop during the capital, but still up
        // after one during the small letter. The letter can be chosen again in both cases, as Pret
        // shows.
        QTest::newRow("stop during the capital") << "Stop" << false << false;
        QTest::newRow("stop during the small letter") << "Stop" << true << true;
        QTest::newRow("close during the capital") << "BoutonFermer" << false << false;
        QTest::newRow("close during the small letter") << "BoutonFermer" << true << true;
        // Alt+F4 or a panel's close button: the window system asks the window to close.
        QTest::newRow("window manager's close during the capital") << "platform" << false << false;
        QTest::newRow("window manager's close during the small letter")
            << "platform" << true << true;
    }

    // Run inside the application's event loop, which a close must end once
    // the handler that traces has returned.
    void stopOrCloseDuringATracing()
    {
        QFETCH(QString, control);
        QFETCH(bool, duringSmall);
        const bool closing = control != "Stop";
        // The closing rows depend on this setting: it is what ends exec() once the form, the last
        // window, has closed.
        QVERIFY(QApplication::quitOnLastWindowClosed());

        int dotsAtTheRequest = -1;
        // The type is spelled out because the lambda passes itself on again, which a variable
        // declared with auto could not do in its own initialiser.
        std::function<void()> act = [&] {
            // No white pixel from x = 100 on means the small letter has not begun, so the action
            // arms itself again and leaves the tracing alone for now.
            if (duringSmall && whiteDots(board(), 100, 173) == 0) {
                duringTracing(*form_, act); // not yet: wait for the small letter
                return;
            }
            if (control == "platform")
                form_->windowHandle()->close();
            else
                click(centreOf(control.toLatin1().constData()));
            // Counted right after the request and compared with the final board, so even one dot
            // traced after the request makes the test fail. The initial -1 reveals an action that
            // never ran.
            dotsAtTheRequest = whiteDots(board(), 0, 173);
        };
        duringTracing(*form_, act);
        bool handlerReturned = false;
        // Runs once the event loop below has started. After a stop the window stays open and
        // nothing else would end the loop, so this handler ends it; after a close, the loop must
        // end by itself.
        QTimer::singleShot(0, [&] {
            choose("_193");
            handlerReturned = true;
            if (!closing)
                QCoreApplication::exit(0);
        });
        // Only a loop that nothing ends gets here: the test then fails, it does not hang.
        QTimer::singleShot(20000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);

        // Shows that the loop ended only after the tracing handler had returned, and not in the
        // middle of it.
        QVERIFY(handlerReturned);
        QVERIFY(dotsAtTheRequest > 0);
        QCOMPARE(whiteDots(board(), 0, 173), dotsAtTheRequest);
        // A stop during the small letter leaves the capital whole and the small letter partial.
        // One during the capital leaves it partial and must also prevent the small letter from
        // starting.
        if (duringSmall) {
            QCOMPARE(whiteDots(board(), 0, 100), 400);
            QVERIFY(whiteDots(board(), 100, 173) < 400);
        } else {
            QVERIFY(whiteDots(board(), 0, 100) < 400);
            QCOMPARE(whiteDots(board(), 100, 173), 0);
        }
        QTEST(form_->Arret, "arretAfter");
        QVERIFY(form_->Pret);
        QCOMPARE(form_->isVisible(), !closing);

        if (!closing) {
            choose("_192"); // a stop request never outlives the next choice
            QCOMPARE(board(), expectedBoard({capitalDot(192), smallDot(224)}));
        }
    }

    void speedChoice_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("yellow");
        QTest::addColumn<quint32>("delai");

        QTest::newRow("snail") << "PanelEscargot"
                               << "PanelEscargot" << 10u;
        QTest::newRow("feather") << "PanelPlume"
                                 << "PanelPlume" << 1u;
        // init() has already chosen this panel, so the row checks that a second click neither
        // switches it off nor changes the delay.
        QTest::newRow("rocket, already chosen") << "PanelFusee"
                                                << "PanelFusee" << 0u;
        QTest::newRow("on the snail's picture") << "Escargot"
                                                << "PanelEscargot" << 10u;
        QTest::newRow("on the feather's picture") << "Plume"
                                                  << "PanelPlume" << 1u;
    }

    void speedChoice()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, yellow);
        click(centreOf(clicked.toLatin1().constData()));
        QTEST(form_->Delai, "delai");
        // Checks all three panels, so the one chosen before must have turned brown again and
        // exactly one stays yellow.
        for (const char *name : {"PanelEscargot", "PanelPlume", "PanelFusee"})
            QCOMPARE(control<TPanel>(name)->Color, name == yellow ? bgr::yellow : brown);
    }

    void errorInALetterIsShownOnceAndTheBoardGoesOn()
    {
        QStringList shown;
        {
            fixture::ErrorBoxes boxes;
            choose("_194");
            // The messages are copied before the collector goes out of scope, and the comparison
            // with a one-element list also proves that the error was shown only once.
            shown = boxes.messages;
        }

        QCOMPARE(shown, QStringList{"'x' n'est pas une valeur entière correcte"});
        // The pairs "1 1" and "2 2" were traced from the origin (10, 25) before "x" failed, giving
        // (11, 26) and (12, 27). The small letter's dot at (126, 75) is absent, so the error ended
        // the whole tracing.
        QCOMPARE(board(), expectedBoard({{11, 26}, {12, 27}}));
        QVERIFY(form_->Pret);
        choose("_192");
        QCOMPARE(board(), expectedBoard({capitalDot(192), smallDot(224)}));
    }

    void creditsPicture_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("shown");

        QTest::newRow("right press on the bare window") << "" << Qt::RightButton << true;
        QTest::newRow("left press on the bare window") << "" << Qt::LeftButton << false;
        QTest::newRow("right press on a letter") << "_192" << Qt::RightButton << false;
        QTest::newRow("right press on a panel") << "PanelPlume" << Qt::RightButton << false;
        QTest::newRow("right press on the board") << "PaintBox1" << Qt::RightButton << false;
    }

    void creditsPicture()
    {
        QFETCH(QString, on);
        QFETCH(Qt::MouseButton, button);
        // An empty name stands for the point (560, 300), which lies right of the panels and above
        // the letters, where no control of the form covers the window.
        const QPoint at = on.isEmpty() ? QPoint(560, 300) : centreOf(on.toLatin1().constData());
        press(at, button);
        release(at, button);
        QTEST(control("ImageBrizel")->isVisible(), "shown");
    }

    void creditsPictureStaysForARightPressAndGoesOnAClick()
    {
        const QPoint bare(560, 300);
        press(bare, Qt::RightButton);
        release(bare, Qt::RightButton);
        auto *credits = control("ImageBrizel");
        QVERIFY(credits->isVisible());
        // The point (21, 63) lies within the picture's rectangle but on a transparent part, so the
        // left click below must count for the whole rectangle and not only for the drawn pixels.
        const QPoint corner = credits->geometry().topLeft() + QPoint(1, 1); // a transparent part
        press(corner, Qt::RightButton);
        release(corner, Qt::RightButton);
        QVERIFY(credits->isVisible());
        click(corner);
        QVERIFY(!credits->isVisible());
    }

    void minimise()
    {
        click(centreOf("BoutonReduire"));
        QVERIFY(form_->isMinimized());
    }

    void wordImageOpensTheSheetModallyOnceItHasRisen()
    {
        TFicheMot &sheet = windows_->makeSheet();
        auto *image = control("ImageMot");
        const QPoint home = image->pos();
        bool modal = false;
        QPoint whileShown;
        // Queued before the click because choose() does not return while the sheet is open. The
        // timer fires in the sheet's own event loop, records what it sees and closes the sheet; if
        // no sheet opens, modal stays false.
        QTimer::singleShot(0, [&] {
            modal = QApplication::activeModalWidget() == &sheet;
            whileShown = image->pos();
            sheet.reject();
        });
        choose("ImageMot");
        QVERIFY(modal);
        QCOMPARE(whileShown, home);
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included below
// for the slots to be found.
QTEST_MAIN(TestBoard)
#include "tst_board.moc"
