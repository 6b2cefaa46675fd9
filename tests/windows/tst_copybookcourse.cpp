// SPDX-License-Identifier: GPL-3.0-or-later
// The course in the copybook: its three entries on the toolbar, a dictation
// judged and marked letter by letter, a lesson's steps passed or taken
// again, the day's review, the place and boxes kept in the progress file,
// and the letters' and words' takes played where they are.
#include "copybook/coach.h"
#include "copybook/coursepanel.h"
#include "copybook/dictation.h"
#include "core/clock.h"
#include "core/coursesounds.h"
#include "core/cp1251.h"
#include "core/progress.h"
#include "support/errorboxes.h"
#include "support/failingfiles.h"
#include "support/fixturefont.h"
#include "windows/copybookfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>

using namespace copybook;
using fixture::code;

namespace {

QList<QPointF> along(const PageGeometry &g, const Stroke &stroke)
{
    QList<QPointF> path;
    for (QPointF p : stroke)
        path << g.inLearner(p);
    return path;
}

// A stroke no model has: a short zigzag in the middle of the cell.
QList<QPointF> scribble(const PageGeometry &g)
{
    QList<QPointF> path;
    for (int i = 0; i <= 8; ++i)
        path << g.inLearner(QPointF(20 + 3 * i, i % 2 ? 50 : 70));
    return path;
}

QString message(Window &w)
{
    auto *line = w.window.findChild<QLabel *>(QStringLiteral("LigneMessage"));
    return line->isVisible() ? line->text() : QString();
}

struct Copybook : Window
{
    Copybook() : Window(192) { window.setProgress(&progress); }
    QTemporaryDir folder;
    FailingCalls disk;
    Progress progress{folder.filePath(QStringLiteral("progress.json")), disk};
    CoursePanel &panel() { return window.course(); }
    const StrokeList &model() { return window.animation().strokes(); }
    QToolButton *button(const char *name)
    {
        return window.findChild<QToolButton *>(QLatin1String(name));
    }
    QString title() { return window.findChild<QLabel *>(QStringLiteral("TitreCours"))->text(); }
    QString step() { return window.findChild<QLabel *>(QStringLiteral("EtapeCours"))->text(); }
    // The exercise shown, each stroke along its model; the first written
    // wrong that many times before (three: the copybook writes it in).
    void writeShown(int misses = 0)
    {
        const StrokeList strokes = model();
        for (int m = 0; m < misses; ++m) {
            write(page(), Device::Mouse, scribble(geometry()));
            for (int f = 0; f < CopybookCoach::fadeFrames; ++f)
                window.coach().tick();
        }
        for (qsizetype s = window.coach().exercise().nextStroke(); s < strokes.size(); ++s)
            write(page(), Device::Mouse, along(geometry(), strokes[s]));
    }
};

// The word's strokes with one letter's points raised in a bump, the rest
// as the model writes them: that letter, and only it, is not the model's.
StrokeList withWrongLetter(const StrokeList &model, const QList<QList<qsizetype>> &owners,
                           qsizetype letter)
{
    StrokeList strokes = model;
    for (qsizetype s = 0; s < strokes.size(); ++s) {
        QList<qsizetype> its;
        for (qsizetype i = 0; i < strokes[s].size(); ++i)
            if (owners[s][i] == letter)
                its << i;
        // Lifted in its middle: a stem lifted along itself keeps its shape,
        // so each letter chosen has a curve or a join to lose.
        for (qsizetype k = 0; k < its.size(); ++k)
            strokes[s][its[k]].ry() -= 16 * std::sin(M_PI * double(k) / double(its.size() - 1));
    }
    return strokes;
}

} // namespace

class TestCopybookCourse : public QObject
{
    Q_OBJECT

private slots:
    void toolbarEntriesLeadToTheirModes_data();
    void toolbarEntriesLeadToTheirModes();
    void dictationWords_data();
    void dictationWords();
    void lettersOfPointsFollowTheModel();
    void dictatedWordWrittenRightPasses();
    void wrongLetterIsMarked_data();
    void wrongLetterIsMarked();
    void takesPlayedWhereTheyAre_data();
    void takesPlayedWhereTheyAre();
    void lessonStepNeedsTwoStars_data();
    void lessonStepNeedsTwoStars();
    void reviewOffersTheDueLetters();
    void fullDiskToldOnce();
    void elementTracedAlone();
    void dictationShowsWhereToWrite_data();
    void dictationShowsWhereToWrite();
    void quitReturnsToWhatWasChosen_data();
    void quitReturnsToWhatWasChosen();
    void stripKeepsThePageStill_data();
    void stripKeepsThePageStill();
};

void TestCopybookCourse::toolbarEntriesLeadToTheirModes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Leçons") << "Lecons" << int(CoursePanel::Mode::Lessons) << "Leçon 1 sur"
                            << QKeySequence(Qt::CTRL | Qt::Key_L);
    QTest::newRow("Révision") << "Revision" << int(CoursePanel::Mode::Review) << "Révision"
                              << QKeySequence(Qt::CTRL | Qt::Key_R);
    QTest::newRow("Dictée") << "Dictee" << int(CoursePanel::Mode::Dictation) << "Dictée"
                            << QKeySequence(Qt::CTRL | Qt::Key_D);
}

void TestCopybookCourse::toolbarEntriesLeadToTheirModes()
{
    QFETCH(QString, button);
    QFETCH(int, mode);
    QFETCH(QString, title);
    Copybook w;
    QVERIFY2(w.button(button.toLatin1().constData())->toolTip().contains(QStringLiteral("Ctrl+")),
             qPrintable(w.button(button.toLatin1().constData())->toolTip()));
    auto *panel = w.window.findChild<QWidget *>(QStringLiteral("Cours"));
    QVERIFY(!panel->isVisible());
    // The three entries follow the toolbar in the Tab order, each with its key.
    w.button("BoutonProgression")->setFocus();
    for (const char *name : {"Lecons", "Revision", "Dictee"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.button(name));
    }
    QFETCH(QKeySequence, key);
    QTest::keySequence(&w.window, key);
    QCOMPARE(int(w.panel().mode()), mode);
    QVERIFY(panel->isVisible());
    QVERIFY2(w.title().startsWith(title), qPrintable(w.title()));
    if (mode == int(CoursePanel::Mode::Dictation)) {
        QCOMPARE(w.window.level(), Level::Memory);
        QCOMPARE(w.page().modelShown(), CopybookPage::Model::Hidden);
        QVERIFY(!w.window.findChild<QLabel *>(QStringLiteral("MotImprime"))->isVisible());
        QVERIFY(!w.window.word().isEmpty());
    }
    // A letter chosen by the learner is free practice again.
    w.window.chooseLetter(code("б"));
    QCOMPARE(w.panel().mode(), CoursePanel::Mode::Free);
    QVERIFY(!panel->isVisible());
    QVERIFY(w.window.findChild<QWidget *>(QStringLiteral("LettresFausses")) == nullptr);
}

void TestCopybookCourse::dictationWords_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("м and а") << "ма" << QStringList{"мама"};
    QTest::newRow("р too") << "мар" << QStringList{"мама", "рама"};
    QTest::newRow("none of a word") << "юя" << QStringList{};
}

void TestCopybookCourse::dictationWords()
{
    QFETCH(QString, letters);
    QFETCH(QStringList, words);
    QList<quint8> codes;
    for (QChar c : letters)
        codes << *cp1251::fromUnicode(c);
    QCOMPARE(dictation::words(codes), words);
    const QStringList all = dictation::words();
    QVERIFY(all.size() > 30);
    QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
    QVERIFY(all.contains(QStringLiteral("ёжик")));
}

// Every word dictated: each point of its model has its letter, in the
// word's order, every letter has some, and a join carries two.
void TestCopybookCourse::lettersOfPointsFollowTheModel()
{
    const FontFiles fonts = shippedFonts();
    bool joined = false;
    for (const QString &word : dictation::words()) {
        const QByteArray bytes = *cp1251::fromUnicode(word);
        const StrokeList model = wordStrokes(fonts, bytes);
        const QList<QList<qsizetype>> owners = dictation::lettersOfPoints(fonts, bytes);
        QCOMPARE(owners.size(), model.size());
        QSet<qsizetype> seen;
        qsizetype last = 0;
        for (qsizetype s = 0; s < model.size(); ++s) {
            QCOMPARE(owners[s].size(), model[s].size());
            joined = joined || owners[s].first() != owners[s].last();
            for (qsizetype owner : owners[s]) {
                QVERIFY2(owner >= last, qPrintable(word));
                last = owner;
                seen.insert(owner);
            }
        }
        QCOMPARE(seen.size(), bytes.size());
    }
    QVERIFY(joined);
}

void TestCopybookCourse::dictatedWordWrittenRightPasses()
{
    Copybook w;
    QSignalSpy answered(&w.panel().dictation(), &Dictation::answered);
    w.panel().startDictation();
    const QString word = w.window.word();
    QCOMPARE(w.panel().dictation().word(), word);
    w.writeShown();
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.first().first().toBool(), true);
    QVERIFY(w.panel().dictation().passed());
    QVERIFY(w.panel().dictation().wrongLetters().isEmpty());
    // The model comes back in ink.
    QCOMPARE(w.page().modelShown(), CopybookPage::Model::Whole);
    const QImage page = shot(w.page());
    const Stroke &first = w.model().first();
    QVERIFY(near(page, w.geometry().inModel(first[first.size() / 2]), 2, isInk));
    QVERIFY2(message(w).contains(word), qPrintable(message(w)));
    QVERIFY(w.button("Continuer")->isEnabled());
    // The next word, hidden again.
    QTest::mouseClick(w.button("Continuer"), Qt::LeftButton);
    QVERIFY(w.window.word() != word);
    QCOMPARE(w.page().modelShown(), CopybookPage::Model::Hidden);
    QVERIFY(!w.panel().dictation().isAnswered());
}

void TestCopybookCourse::wrongLetterIsMarked_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("letter");
    QTest::newRow("мама, its second м") << "мама" << 2;
    QTest::newRow("дом, its о") << "дом" << 1;
    QTest::newRow("рука, its у") << "рука" << 1;
    QTest::newRow("ёжик, its к") << "ёжик" << 3;
}

void TestCopybookCourse::wrongLetterIsMarked()
{
    QFETCH(QString, word);
    QFETCH(int, letter);
    Copybook w;
    QSignalSpy answered(&w.panel().dictation(), &Dictation::answered);
    w.panel().dictate(word);
    QCOMPARE(w.window.word(), word);
    const StrokeList model = w.model();
    const auto owners = dictation::lettersOfPoints(w.window.fonts(), *cp1251::fromUnicode(word));
    const StrokeList written = withWrongLetter(model, owners, letter);
    for (qsizetype s = 0; s < model.size(); ++s) {
        const qsizetype next = w.window.coach().exercise().nextStroke();
        if (next > s)
            continue; // written in for the learner
        write(w.page(), Device::Mouse, along(w.geometry(), written[s]));
        for (int f = 0; f < CopybookCoach::fadeFrames; ++f)
            w.window.coach().tick();
        // A wrong stroke is tried until the copybook writes it in.
        while (w.window.coach().exercise().nextStroke() == s) {
            write(w.page(), Device::Mouse, along(w.geometry(), written[s]));
            for (int f = 0; f < CopybookCoach::fadeFrames; ++f)
                w.window.coach().tick();
        }
    }
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.first().first().toBool(), false);
    QCOMPARE(w.panel().dictation().wrongLetters(), QList<qsizetype>{letter});
    // Still the dictation, its word never printed.
    QCOMPARE(w.panel().mode(), CoursePanel::Mode::Dictation);
    QVERIFY(!w.window.findChild<QLabel *>(QStringLiteral("MotImprime"))->isVisible());
    // Marked over the model in the wrong strokes' colour, and underlined.
    QImage page = shot(w.page());
    const auto isMarked = [](QRgb p) { return p == palette::rejected.rgb(); };
    // Away from the joins, where the next letter's ink meets the bold mark,
    // and above the underline.
    const double baseline = w.page().ruling().baseline;
    int marked = 0;
    for (qsizetype s = 0; s < model.size(); ++s)
        for (qsizetype i = 16; i + 16 < model[s].size(); i += 8) {
            if (owners[s][i - 16] != owners[s][i + 16] || model[s][i].y() > baseline + 1)
                continue;
            const QPointF at = w.geometry().inModel(model[s][i]);
            QCOMPARE(near(page, at, 1, isMarked), owners[s][i] == letter);
            marked += owners[s][i] == letter;
        }
    QVERIFY(marked > 3);
    QVERIFY2(message(w).contains(word.mid(letter, 1)), qPrintable(message(w)));
}

// Each take is played from where it stands, by its path, whatever the
// characters of its folders; a letter or word without one is silent, and no
// error is told.
void TestCopybookCourse::takesPlayedWhereTheyAre_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<bool>("windows1251");
    QTest::newRow("ASCII") << "prises" << true;
    // é and ł: Windows-1251 has neither, as a French or Polish home may need.
    QTest::newRow("a learner's home: é and ł") << "hélène-łódź" << false;
}

void TestCopybookCourse::takesPlayedWhereTheyAre()
{
    QFETCH(QString, folderName);
    QFETCH(bool, windows1251);
    fixture::ErrorBoxes boxes;
    Copybook w;
    QTemporaryDir takes(QDir::temp().filePath(folderName + QStringLiteral("-XXXXXX")));
    QVERIFY(takes.isValid());
    QCOMPARE(cp1251::fromUnicode(takes.path()).has_value(), windows1251);
    const QString folder = takes.path() + '/';
    const QString letterTake =
        folder + coursesounds::letterSoundName(code("б"), coursesounds::Voice::Woman);
    const QString wordTake =
        folder + coursesounds::wordSoundName(QStringLiteral("мама"), coursesounds::Voice::Woman);
    for (const QString &path : {letterTake, wordTake}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    }
    w.panel().voice().setFolder(folder);
    const QStringList &played = w.voice.files;

    w.window.chooseLetter(code("б"));
    QCOMPARE(played, QStringList{letterTake});
    w.window.chooseLetter(code("в"));
    QCOMPARE(played, QStringList{letterTake});

    // Dictated, heard again, and once written.
    w.voice.files.clear();
    w.panel().startDictation();
    QCOMPARE(w.window.word(), QStringLiteral("мама"));
    QCOMPARE(played, QStringList{wordTake});
    QTest::mouseClick(w.button("Reecouter"), Qt::LeftButton);
    QCOMPARE(played, (QStringList{wordTake, wordTake}));
    w.writeShown();
    QCOMPARE(played, (QStringList{wordTake, wordTake, wordTake}));
    // A word with no take is written in silence.
    w.voice.files.clear();
    QTest::mouseClick(w.button("Continuer"), Qt::LeftButton);
    QVERIFY(w.window.word() != QStringLiteral("мама"));
    w.writeShown();
    QVERIFY(w.panel().dictation().isAnswered());
    QCOMPARE(played, QStringList());
    // The board's names are left to the board's voice: a take never goes as one.
    for (const QByteArray &name : w.voice.played)
        QVERIFY2(!cp1251::toUnicode(name).contains(folderName), name.constData());
    QCOMPARE(boxes.messages, QStringList());
}

void TestCopybookCourse::lessonStepNeedsTwoStars_data()
{
    QTest::addColumn<QString>("step"); // the letter and its level, or none: the lesson's last
    QTest::addColumn<int>("misses");
    QTest::addColumn<int>("stars");
    QTest::addColumn<bool>("passed");
    QTest::newRow("no miss") << "и2" << 0 << 3 << true;
    QTest::newRow("one miss: 2 stars") << "и2" << 1 << 2 << true;
    QTest::newRow("three misses: 1 star") << "и2" << 3 << 1 << false;
    QTest::newRow("from memory: learnt, due the next day") << "Ш4" << 0 << 3 << true;
    QTest::newRow("the lesson's last step opens the next") << "" << 0 << 3 << true;
}

// The second lesson, и and ш, at one of its steps.
void TestCopybookCourse::lessonStepNeedsTwoStars()
{
    QFETCH(QString, step);
    QFETCH(int, misses);
    QFETCH(int, stars);
    QFETCH(bool, passed);
    const Course &course = Course::shipped();
    const Lesson &lesson = course.lessons().at(1);
    const QList<CourseStep> steps = Course::steps(lesson);
    const bool last = step.isEmpty();
    const CourseStep wanted = last
                                  ? steps.last()
                                  : CourseStep{CourseStep::Kind::Letter, step.left(1), step.left(1),
                                               *levels::fromNumber(step.mid(1).toInt())};
    const int at = int(steps.indexOf(wanted));
    QVERIFY(at >= 0);

    const QDate today(2031, 3, 10);
    const FixedClock clock(today);
    Copybook w;
    w.progress.setCoursePlace({lesson.key(), at, lesson.key()});
    w.panel().startLessons();
    QVERIFY2(w.title().contains(lesson.title), qPrintable(w.title()));
    QVERIFY2(w.step().startsWith(QStringLiteral("Étape %1 sur %2").arg(at + 1).arg(steps.size())),
             qPrintable(w.step()));
    if (wanted.kind == CourseStep::Kind::Letter)
        QCOMPARE(w.window.letter(), *cp1251::fromUnicode(wanted.letter.front()));
    else
        QCOMPARE(w.window.word(), wanted.model);
    QCOMPARE(w.window.level(), wanted.level);
    QVERIFY(!w.button("Continuer")->isEnabled());

    w.writeShown(misses);
    QCOMPARE(w.window.coach().starsShown(), stars);
    QVERIFY(w.button("Continuer")->isEnabled());
    const int lessonNow = passed && last ? 2 : 1;
    const int stepNow = passed && last ? 0 : at + 1;
    QCOMPARE(w.panel().runner()->stepIndex(), passed ? stepNow : at);
    // Cleared and written again: a step passed counts once; one not passed
    // counts the new attempt.
    w.page().clearStrokes();
    w.writeShown();
    QCOMPARE(w.panel().runner()->lessonIndex(), lessonNow);
    QCOMPARE(w.panel().runner()->stepIndex(), stepNow);
    QTest::mouseClick(w.button("Continuer"), Qt::LeftButton);
    QVERIFY2(w.title().startsWith(QStringLiteral("Leçon %1 sur").arg(lessonNow + 1)),
             qPrintable(w.title()));
    // Where the learner stands is in the file, for the next time.
    const Progress kept(w.progress.path());
    const CoursePlace place = kept.coursePlace();
    QCOMPARE(place.lesson, course.lessons().at(lessonNow).key());
    QCOMPARE(place.step, stepNow);
    // A letter passed from memory is learnt: due for review the next day.
    const bool learnt = wanted.level == Level::Memory && wanted.kind == CourseStep::Kind::Letter;
    const quint8 letter =
        wanted.letter.size() == 1 ? *cp1251::fromUnicode(wanted.letter.front()) : 0;
    QCOMPARE(kept.review().cards().contains(letter), learnt);
    if (learnt)
        QCOMPARE(kept.review().cards().value(letter).due, today.addDays(1));
}

// The letters due, the longest due first, each written from memory and put
// in its box; then the next lesson.
void TestCopybookCourse::reviewOffersTheDueLetters()
{
    const QDate today(2031, 3, 10);
    const FixedClock clock(today);
    Copybook w;
    Review review;
    review.setCard(code("о"), {1, today.addDays(-1)});
    review.setCard(code("и"), {2, today.addDays(-3)});
    review.setCard(code("ш"), {1, today.addDays(1)}); // not yet
    w.progress.setReview(review);
    QTest::mouseClick(w.button("Revision"), Qt::LeftButton);
    QCOMPARE(w.panel().reviewed(), code("и"));
    QCOMPARE(w.window.letter(), code("и"));
    QCOMPARE(w.window.level(), Level::Memory);
    w.writeShown();
    QCOMPARE(w.panel().review().cards().value(code("и")), (Review::Card{3, today.addDays(4)}));

    QTest::mouseClick(w.button("Continuer"), Qt::LeftButton);
    QCOMPARE(w.window.letter(), code("о"));
    w.writeShown(3);
    QCOMPARE(w.panel().review().cards().value(code("о")), (Review::Card{1, today.addDays(1)}));

    QTest::mouseClick(w.button("Continuer"), Qt::LeftButton);
    QCOMPARE(w.panel().reviewed(), quint8(0));
    QCOMPARE(w.panel().review().cards().value(code("ш")), (Review::Card{1, today.addDays(1)}));
    QCOMPARE(Progress(w.progress.path()).review().cards(), w.panel().review().cards());
    QTest::mouseClick(w.button("Continuer"), Qt::LeftButton);
    QCOMPARE(w.panel().mode(), CoursePanel::Mode::Lessons);
}

// A disk that refuses the progress is told once, by the coach, whatever the
// course writes meanwhile; what was won is written once it takes it again.
void TestCopybookCourse::fullDiskToldOnce()
{
    fixture::ErrorBoxes boxes;
    Copybook w;
    w.disk.step = WriteFailure::Write;
    w.panel().startLessons();
    while (w.panel().runner()->step().level == Level::Watch)
        QTest::mouseClick(w.button("Continuer"), Qt::LeftButton);
    const int first = w.panel().runner()->stepIndex();
    QCOMPARE(boxes.messages, QStringList());
    w.writeShown();
    QCOMPARE(w.window.coach().starsShown(), 3);
    QTest::mouseClick(w.button("Continuer"), Qt::LeftButton);
    QCOMPARE(boxes.messages.size(), 1);
    QVERIFY(!QFile::exists(w.progress.path()));
    w.disk.step = WriteFailure::None;
    w.writeShown();
    QCOMPARE(boxes.messages.size(), 1);
    QCOMPARE(Progress(w.progress.path()).coursePlace(), w.panel().runner()->place());
    QCOMPARE(w.panel().runner()->stepIndex(), first + 2);
}

// The first lesson's elements: watched in their letter, then traced alone,
// the letter's other strokes left out.
void TestCopybookCourse::elementTracedAlone()
{
    Copybook w;
    w.panel().startLessons();
    const CourseStep watched = w.panel().runner()->step();
    QCOMPARE(watched.kind, CourseStep::Kind::Element);
    QCOMPARE(watched.level, Level::Watch);
    const quint8 letter = *cp1251::fromUnicode(watched.letter.front());
    QCOMPARE(w.window.letter(), letter);
    const StrokeList whole = w.model();
    QTest::mouseClick(w.button("Continuer"), Qt::LeftButton);
    QCOMPARE(w.panel().runner()->step().level, Level::Trace);
    QCOMPARE(w.panel().runner()->step().model, watched.model);
    QCOMPARE(w.window.letter(), quint8(0));
    QVERIFY(w.window.word().isEmpty());
    // Part of the letter, where the letter has it.
    const StrokeList element = w.model();
    QVERIFY(!element.isEmpty());
    qsizetype points = 0, letterPoints = 0;
    for (const Stroke &stroke : element) {
        points += stroke.size();
        for (QPointF p : stroke)
            QVERIFY(std::any_of(whole.begin(), whole.end(), [p](const Stroke &s) {
                return std::any_of(s.begin(), s.end(),
                                   [p](QPointF q) { return QLineF(p, q).length() < 0.5; });
            }));
    }
    for (const Stroke &stroke : whole)
        letterPoints += stroke.size();
    QVERIFY(points < letterPoints);
    QVERIFY2(!w.step().contains(watched.model), qPrintable(w.step())); // named in French
    w.writeShown();
    QCOMPARE(w.window.coach().starsShown(), 3);
    QCOMPARE(w.panel().runner()->stepIndex(), 2);
}

void TestCopybookCourse::dictationShowsWhereToWrite_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("stacked");
    QTest::newRow("beside the model") << "дом" << QSize(1800, 650) << false;
    QTest::newRow("under the model") << "рука" << QSize(1000, 900) << true;
}

// From memory both cells are empty: the one to write in is framed and
// captioned until the word is answered, the model's never.
void TestCopybookCourse::dictationShowsWhereToWrite()
{
    QFETCH(QString, word);
    QFETCH(QSize, size);
    QFETCH(bool, stacked);
    Copybook w;
    w.window.resize(size);
    QTRY_COMPARE(w.window.size(), size);
    const auto framed = [&w](const QRectF &cell) {
        QCoreApplication::sendPostedEvents();
        const QImage page = shot(w.page());
        // A dashed line: orange at some of its points.
        const auto along = [&page](QPointF from, QPointF to) {
            for (int i = 1; i < 20; ++i)
                if (near(page, from + (to - from) * (i / 20.0), 2, isOrange))
                    return true;
            return false;
        };
        const QRectF edge = cell.adjusted(4, 4, -4, -4);
        const double middle = edge.center().y();
        int sides = along(edge.topLeft(), edge.topRight()) +
                    along(edge.topLeft(), QPointF(edge.left(), middle)) +
                    along(edge.topRight(), QPointF(edge.right(), middle));
        // The foot, above the message over the page's foot, wherever that leaves it.
        for (double y = edge.bottom(); y > middle; --y)
            if (along(QPointF(edge.left() + 20, y), QPointF(edge.right() - 20, y)))
                return sides + 1;
        return sides;
    };
    // Its caption, in ink, above the capital line at the cell's left.
    const auto captioned = [&w](const QRectF &cell) {
        QCoreApplication::sendPostedEvents();
        const QImage page = shot(w.page());
        // The same height in either cell, so the model's, had it a caption.
        const double capital = cell.top() +
                               w.geometry().inLearner({0, w.page().ruling().capital}).y() -
                               w.geometry().learnerCell.top();
        for (int y = int(cell.top()) + 6; y < int(capital); ++y)
            for (int x = int(cell.left()) + 10; x < int(cell.left() + cell.width() / 2); ++x)
                if (isInk(page.pixel(x, y)))
                    return true;
        return false;
    };
    QCOMPARE(framed(w.geometry().learnerCell), 0);
    w.panel().dictate(word);
    QCOMPARE(w.geometry().stacked, stacked);
    QCOMPARE(framed(w.geometry().learnerCell), 4);
    QCOMPARE(framed(w.geometry().modelCell), 0);
    QVERIFY(captioned(w.geometry().learnerCell));
    QVERIFY(!captioned(w.geometry().modelCell));
    QVERIFY2(w.step().contains(QStringLiteral("case encadrée")), qPrintable(w.step()));
    // Still framed while written; gone once answered, back for the next word.
    write(w.page(), Device::Mouse, scribble(w.geometry()));
    QCOMPARE(framed(w.geometry().learnerCell), 4);
    w.writeShown();
    QVERIFY(w.panel().dictation().isAnswered());
    QCOMPARE(framed(w.geometry().learnerCell), 0);
    QVERIFY(!captioned(w.geometry().learnerCell));
    QTest::mouseClick(w.button("Continuer"), Qt::LeftButton);
    QCOMPARE(framed(w.geometry().learnerCell), 4);
    // Free practice from memory is not framed.
    QTest::mouseClick(w.button("QuitterCours"), Qt::LeftButton);
    w.window.chooseLevel(Level::Memory);
    QCOMPARE(framed(w.geometry().learnerCell), 0);
}

void TestCopybookCourse::quitReturnsToWhatWasChosen_data()
{
    QTest::addColumn<QString>("letter"); // or empty: the word typed
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("entry");
    QTest::newRow("a letter copied, then a dictation") << "б"
                                                       << "" << 3 << "Dictee";
    QTest::newRow("a word traced, then a dictation") << ""
                                                     << "дом" << 2 << "Dictee";
    QTest::newRow("a letter from memory, then the lessons") << "ш"
                                                            << "" << 4 << "Lecons";
    QTest::newRow("a word watched, then the review") << ""
                                                     << "папа" << 1 << "Revision";
}

// Quitter goes back to where the learner was: the page and the « Mot : »
// field agree again.
void TestCopybookCourse::quitReturnsToWhatWasChosen()
{
    QFETCH(QString, letter);
    QFETCH(QString, word);
    QFETCH(int, level);
    QFETCH(QString, entry);
    const QDate today(2031, 3, 10);
    const FixedClock clock(today);
    Copybook w;
    Review review;
    review.setCard(code("о"), {1, today.addDays(-1)});
    w.progress.setReview(review);
    auto *field = w.window.findChild<QLineEdit *>(QStringLiteral("ChampMot"));
    if (letter.isEmpty()) {
        field->setText(word);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(w.window.word(), word);
    } else {
        w.window.chooseLetter(*cp1251::fromUnicode(letter.front()));
    }
    w.window.chooseLevel(*levels::fromNumber(level));
    const StrokeList chosen = w.model();
    const QString typed = field->text();

    QTest::mouseClick(w.button(entry.toLatin1().constData()), Qt::LeftButton);
    QVERIFY(w.panel().mode() != CoursePanel::Mode::Free);
    QVERIFY(w.model() != chosen);
    QTest::mouseClick(w.button("QuitterCours"), Qt::LeftButton);

    QCOMPARE(w.panel().mode(), CoursePanel::Mode::Free);
    QCOMPARE(w.window.letter(),
             letter.isEmpty() ? quint8(0) : *cp1251::fromUnicode(letter.front()));
    QCOMPARE(w.window.word(), word);
    QCOMPARE(w.window.level(), *levels::fromNumber(level));
    QCOMPARE(w.model(), chosen);
    QCOMPARE(field->text(), typed);
    QVERIFY(!w.panel().dictation().isRunning());
    // The word is printed again from memory, as in free practice.
    QCOMPARE(w.window.findChild<QLabel *>(QStringLiteral("MotImprime"))->isVisible(),
             !word.isEmpty() && level == 4);
}

void TestCopybookCourse::stripKeepsThePageStill_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wraps"); // some of its texts take more lines than others
    QTest::newRow("the least width") << 1000 << true;
    QTest::newRow("a laptop's") << 1300 << false;
    QTest::newRow("a large screen's") << 1900 << false;
}

// Whatever the strip says, on one line or more, the page under it stays
// where it is: every lesson's title and steps, the review and a dictation.
void TestCopybookCourse::stripKeepsThePageStill()
{
    QFETCH(int, width);
    QFETCH(bool, wraps);
    const QDate today(2031, 3, 10);
    const FixedClock clock(today);
    Copybook w;
    const QSize size(width, 760);
    w.window.resize(size);
    QTRY_COMPARE(w.window.size(), size);
    const auto pageRect = [&w] {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents();
        return static_cast<QWidget &>(w.page()).geometry();
    };
    w.panel().startDictation();
    const QRect page = pageRect();
    QVERIFY(page.height() > 300);
    QList<std::pair<QString, QString>> said{{w.title(), w.step()}};
    w.writeShown();
    said << std::pair{w.title(), w.step()};
    QCOMPARE(pageRect(), page);

    const Course &course = Course::shipped();
    for (const Lesson &lesson : course.lessons()) {
        const qsizetype count = Course::steps(lesson).size();
        for (int step = 0; step < count; ++step) {
            w.progress.setCoursePlace({lesson.key(), step, lesson.key()});
            w.panel().startLessons();
            QVERIFY2(pageRect() == page, qPrintable(w.title() + " / " + w.step()));
            said << std::pair{w.title(), w.step()};
        }
    }
    w.progress.setCoursePlace({course.lessons().last().key(),
                               int(Course::steps(course.lessons().last()).size()),
                               course.lessons().last().key()});
    w.panel().startLessons();
    QVERIFY2(w.panel().runner()->isFinished(), qPrintable(w.step()));
    QCOMPARE(pageRect(), page);

    Review review;
    review.setCard(code("щ"), {1, today.addDays(-1)});
    review.setCard(code("о"), {1, today.addDays(-2)});
    w.progress.setReview(review);
    w.panel().startReview();
    QCOMPARE(pageRect(), page);
    said << std::pair{w.title(), w.step()};
    // The strip did say texts of fewer lines and of more.
    const auto *title = w.window.findChild<QLabel *>(QStringLiteral("TitreCours"));
    const auto *step = w.window.findChild<QLabel *>(QStringLiteral("EtapeCours"));
    QSet<int> heights;
    for (const auto &[titleText, stepText] : said) {
        const auto tall = [](const QLabel *label, const QString &text) {
            return label->fontMetrics()
                .boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, text)
                .height();
        };
        heights << tall(title, titleText) + tall(step, stepText);
    }
    if (wraps)
        QVERIFY(heights.size() > 1);
}

QTEST_MAIN(TestCopybookCourse)
#include "tst_copybookcourse.moc"
