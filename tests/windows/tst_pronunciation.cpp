// SPDX-License-Identifier: GPL-3.0-or-later
// The voices and the note panel of the real main window, built on fixture
// fonts and fixture notes, with a player that records what it is asked.
#include "windows/formfixture.h"

#include "board/Unit1.h"
#include "controls/colors.h"
#include "controls/image.h"
#include "controls/paintbox.h"
#include "controls/sound.h"

#include "support/errorboxes.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Each capital of the fixture leaves one dot of its own; Б is long enough to
// act in the middle of its tracing.
QByteArray fixtureSans()
{
    QByteArray records;
    for (int code = 192; code <= 223; ++code) {
        if (code == 193) {
            QByteArray line;
            for (int i = 0; i < 300; ++i)
                line += QByteArray::number(i % 50) + ' ' + QByteArray::number(i / 50) + ' ';
            records += record(code, 300, line);
        } else {
            records += record(code, 1, QByteArray::number(code - 190) + " 10 ");
        }
        records += record(code + 32, 1, QByteArray::number(code - 190) + " 50 ");
    }
    records += record(168, 1, "1 1 ") + record(184, 1, "1 2 ");
    return "Velisk fixture\r\nisolated\r\n" + records;
}

// Every pixel tells where it lies in the picture it comes from.
QImage pattern(int width, int height, int tint)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, tint + x / 256 * 8 + y / 256));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

struct Request
{
    QByteArray name;
    bool duringTracing = false;
};

class RecordingPlayer : public SoundPlayer
{
public:
    RecordingPlayer(QList<Request> &requests, const TForm1 &form) : requests_(requests), form_(form)
    {
    }
    void play(const QByteArray &name) override { requests_ << Request{name, !form_.Pret}; }
    // The board says its letters by name only.
    void playFile(const QString &path) override { qFatal("the board played %s", qPrintable(path)); }

private:
    QList<Request> &requests_;
    const TForm1 &form_;
};

QByteArrayList names(const QList<Request> &requests)
{
    QByteArrayList list;
    for (const Request &request : requests)
        list << request.name;
    return list;
}

} // namespace

class TestPronunciation : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<TForm1> form_;
    QList<Request> requests_;
    fixture::ErrorBoxes errorBoxes_;
    const QStringList &errorsShown_ = errorBoxes_.messages;

    const QImage exact_ = pattern(309, 115, 0);
    const QImage larger_ = pattern(400, 201, 64);
    const QImage smaller_ = pattern(100, 51, 128);
    const QImage second_ = pattern(309, 115, 192);

    template <typename T = QWidget> T *control(const char *name)
    {
        return controlOf<T>(*form_, name);
    }
    QPoint centreOf(const char *name) { return centreIn(*form_, name); }
    void click(const char *name)
    {
        QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, centreOf(name));
    }
    bool noteShown() { return control("PanelInfo")->isVisible(); }
    QImage notePicture()
    {
        return control<TImage>("ImageInfo")->picture().convertToFormat(QImage::Format_RGB32);
    }
    const QImage &board() { return control<TPaintBox>("PaintBox1")->image(); }
    // The note panel as shown, and as it is beneath the picture area (its
    // colour and the edge of its bevel, which the area overlaps).
    std::pair<QImage, QImage> notePanel()
    {
        auto *panel = control("PanelInfo");
        auto *area = control("ImageInfo");
        const QImage shown = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        area->hide();
        const QImage beneath = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        area->show();
        return {shown, beneath};
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir_.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(name));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(fixture::writeFontSet(dir_.path(), [](alphabet::Form form) {
            return form == alphabet::Form::Isolated ? fixtureSans() : fixture::font({}, "form");
        }));

        write(QStringLiteral("192.bmp"), encoded(exact_, "BMP"));
        write(QStringLiteral("193.bmp"), encoded(larger_, "BMP"));
        write(QStringLiteral("194.bmp"), encoded(smaller_, "BMP"));
        write(QStringLiteral("199.bmp"), encoded(second_, "BMP"));
        // 195 has no note.
        write(QStringLiteral("196.bmp"), encoded(exact_, "PNG"));
        const QByteArray whole = encoded(exact_, "BMP");
        write(QStringLiteral("197.bmp"), whole.left(whole.size() / 2));
        write(QStringLiteral("198.bmp"), {});
    }

    void init()
    {
        requests_.clear();
        errorBoxes_.clear();
        form_ = std::make_unique<TForm1>(dir_.path() + QLatin1Char('/'));
        form_->useSoundPlayer(std::make_unique<RecordingPlayer>(requests_, *form_));
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        click("PanelFusee"); // no pause between dots
        QCOMPARE(form_->Delai, 0u);
    }

    void cleanup()
    {
        form_.reset();
        QVERIFY2(errorsShown_.isEmpty(), qPrintable(errorsShown_.join(QLatin1Char('\n'))));
    }

    void voicesBeforeAnyLetterAskForNoName()
    {
        click("EntendreFemme");
        click("EntendreHomme");
        // An empty name is what makes the player fall back on its chime.
        QCOMPARE(names(requests_), (QByteArrayList{QByteArray(), QByteArray()}));
        QCOMPARE(control("EntendreFemme")->pos(), QPoint(62, 230));
        QCOMPARE(control("EntendreHomme")->pos(), QPoint(484, 230));
    }

    void voicesNameTheLetterChosenLast_data()
    {
        QTest::addColumn<QStringList>("letters");
        QTest::addColumn<QByteArray>("woman");
        QTest::addColumn<QByteArray>("man");

        QTest::newRow("А") << QStringList{"_192"} << QByteArray("192.wav")
                           << QByteArray("192_.wav");
        QTest::newRow("Ё, numbered apart")
            << QStringList{"_168"} << QByteArray("168.wav") << QByteArray("168_.wav");
        QTest::newRow("Я after Г")
            << QStringList{"_195", "_223"} << QByteArray("223.wav") << QByteArray("223_.wav");
    }

    void voicesNameTheLetterChosenLast()
    {
        QFETCH(QStringList, letters);
        QFETCH(QByteArray, woman);
        QFETCH(QByteArray, man);
        for (const QString &letter : letters)
            click(letter.toLatin1().constData());
        QVERIFY(requests_.isEmpty());

        // Twice in quick succession: each release is a request of its own
        // (the player cuts the first sound).
        click("EntendreFemme");
        click("EntendreFemme");
        click("EntendreHomme");
        QCOMPARE(names(requests_), (QByteArrayList{woman, woman, man}));
        QCOMPARE(form_->SonFemme, woman);
        QCOMPARE(form_->SonHomme, man);
    }

    void voiceDuringTracingLeavesTheTracingAlone()
    {
        click("_193");
        const QImage undisturbed = board();

        duringTracing(*form_, [this] {
            click("EntendreHomme");
            click("EntendreFemme");
        });
        click("_193");
        QCOMPARE(names(requests_), (QByteArrayList{"193_.wav", "193.wav"}));
        QVERIFY(requests_[0].duringTracing && requests_[1].duringTracing);
        QCOMPARE(board(), undisturbed);
        QVERIFY(form_->Pret);
        QCOMPARE(control("EntendreFemme")->pos(), QPoint(62, 230));
    }

    void noteFollowsTheLetters()
    {
        QVERIFY(!noteShown());
        click("_192");
        QVERIFY(noteShown());
        QCOMPARE(notePicture(), exact_);

        // A letter with a note while the panel is shown: shown, new picture.
        click("_199");
        QVERIFY(noteShown());
        QCOMPARE(notePicture(), second_);

        // A letter without one hides the panel; its picture stays, unseen.
        click("_195");
        QVERIFY(!noteShown());
        QCOMPARE(notePicture(), second_);

        click("_192");
        QVERIFY(noteShown());
        QCOMPARE(notePicture(), exact_);
    }

    void closeMarkHidesTheNoteUntilTheLetterIsChosenAgain()
    {
        click("_192");
        QVERIFY(noteShown());
        click("BoutonCacher");
        QVERIFY(!noteShown());
        QCOMPARE(control("BoutonCacher")->pos(), QPoint(290, 8));
        QCOMPARE(notePicture(), exact_);
        click("_192");
        QVERIFY(noteShown());
    }

    void closeMarkWorksDuringTracing()
    {
        click("_194");
        QVERIFY(noteShown());
        bool shownWhenClosed = false;
        duringTracing(*form_, [&] {
            shownWhenClosed = noteShown();
            click("BoutonCacher");
        });
        click("_193");
        QVERIFY(shownWhenClosed);
        QVERIFY(!noteShown());
        QVERIFY(form_->Pret);
    }

    void notePictureIsCentredAndCut_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QImage>("picture");

        QTest::newRow("exactly the area") << "_192" << exact_;
        // 91 and 86 pixels too many: the halves truncate toward zero (-45, -43).
        QTest::newRow("larger: its middle") << "_193" << larger_;
        // 209 and 64 pixels to spare: 104 and 32 on the left and top.
        QTest::newRow("smaller: centred on the panel") << "_194" << smaller_;
    }

    void notePictureIsCentredAndCut()
    {
        QFETCH(QString, letter);
        QFETCH(QImage, picture);
        click(letter.toLatin1().constData());
        QVERIFY(noteShown());

        const auto [shown, beneath] = notePanel();
        const int left = (309 - picture.width()) / 2;
        const int top = (115 - picture.height()) / 2;
        for (int y = 0; y < 115; ++y) {
            for (int x = 0; x < 309; ++x) {
                const QPoint from(x - left, y - top);
                const QRgb expected = picture.rect().contains(from) ? picture.pixel(from)
                                                                    : beneath.pixel(6 + x, 56 + y);
                if (shown.pixel(6 + x, 56 + y) != expected)
                    QFAIL(qPrintable(QStringLiteral("area pixel (%1, %2) is %3, not %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(shown.pixel(6 + x, 56 + y), 0, 16)
                                         .arg(expected, 0, 16)));
            }
        }
    }

    void noteThatIsNoBitmapStopsTheChoice_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("letter");

        QTest::newRow("PNG after a shown note") << "_192"
                                                << "_196";
        QTest::newRow("cut short after a shown note") << "_192"
                                                      << "_197";
        QTest::newRow("PNG after a letter without note") << "_195"
                                                         << "_196";
    }

    void noteThatIsNoBitmapStopsTheChoice()
    {
        QFETCH(QString, before);
        QFETCH(QString, letter);
        click(before.toLatin1().constData());
        const bool wasShown = noteShown();
        const QImage picture = notePicture();
        const QImage traced = board();
        const QPoint place = control(letter.toLatin1().constData())->pos();

        click(letter.toLatin1().constData());
        QCOMPARE(errorsShown_, QStringList{"Image bitmap incorrecte"});
        errorBoxes_.clear();
        QCOMPARE(noteShown(), wasShown);
        QCOMPARE(notePicture(), picture);
        QCOMPARE(board(), traced); // neither cleared nor traced
        QVERIFY(form_->Pret);
        QCOMPARE(control(letter.toLatin1().constData())->pos(), place);

        // The voices already say the new letter.
        const QByteArray code = letter.mid(1).toLatin1();
        click("EntendreFemme");
        QCOMPARE(names(requests_), QByteArrayList{code + ".wav"});
        QCOMPARE(form_->CodeLettre, code);

        // The board goes on.
        click("_200");
        QVERIFY(board() != traced);
    }

    void emptyNoteFileShowsAnEmptyPicture()
    {
        click("_192");
        click("_198");
        QVERIFY(errorsShown_.isEmpty());
        QVERIFY(noteShown());
        QVERIFY(notePicture().isNull());

        const auto [shown, beneath] = notePanel();
        QCOMPARE(shown, beneath);
    }
};

QTEST_MAIN(TestPronunciation)
#include "tst_pronunciation.moc"
