// SPDX-License-Identifier: GPL-3.0-or-later
// The course file's checks, each fault told with its line; a lesson's steps
// in their order; and a lesson led step by step by the runner, passed by the
// hand model's good attempts as the checker judges them, and held by wrong ones.
#include "core/alphabet.h"
#include "core/clock.h"
#include "core/course.h"
#include "core/cp1251.h"
#include "core/exercise.h"
#include "core/fontset.h"
#include "core/judging.h"
#include "core/review.h"
#include "core/strokes.h"
#include "support/handmodel.h"

#include <QTest>

namespace {

// Two lessons that teach the 33 letters; the rows change a line of it.
const QString baseCourse = QStringLiteral("lesson Première\n"                // 1
                                          "letters м а\n"                    // 2
                                          "joins ма\n"                       // 3
                                          "words мама\n"                     // 4
                                          "lesson Seconde\n"                 // 5
                                          "letters б в г д е ё ж з и й к л " // 6
                                          "н о п р с т у ф х ц ч ш щ ъ ы ь э ю я\n"
                                          "words дом\n"); // 7
const QString baseList = QStringLiteral("# the list\n"
                                        "м ма мо | мама\n"
                                        "д да | дом\n");

QString changed(int line, const QString &text)
{
    QStringList lines = baseCourse.split('\n');
    lines[line - 1] = text;
    return lines.join('\n');
}

using Kind = CourseStep::Kind;

} // namespace

class TestCourse : public QObject
{
    Q_OBJECT

    FontFiles fonts_;
    CopybookRuling ruling_;
    handmodel::Page page_;

    // The model a step is written on, in font units.
    StrokeList modelOf(const CourseStep &step) const
    {
        const QByteArray text = *cp1251::fromUnicode(step.model);
        return step.kind == Kind::Letter ? letterStrokes(fonts_.sans, quint8(text[0]))
                                         : wordStrokes(fonts_, text);
    }

    strokecheck::Options optionsOf(const CourseStep &step) const
    {
        const QByteArray text = *cp1251::fromUnicode(step.model);
        const auto placement = step.level == Level::Trace ? strokecheck::Placement::InPlace
                                                          : strokecheck::Placement::Fitted;
        return step.kind == Kind::Letter
                   ? judging::letterOptions(fonts_.sans, ruling_, quint8(text[0]), placement,
                                            strokecheck::Leniency::Normal)
                   : judging::wordOptions(fonts_, ruling_, text, placement,
                                          strokecheck::Leniency::Normal);
    }

    // One writing of `written` where the step asks for its model, judged
    // stroke by stroke as the copybook judges it: the stars when every stroke
    // matched, none when one missed (the learner then clears the cell).
    int attempt(const CourseStep &step, const StrokeList &written, QRandomGenerator &random) const
    {
        const auto where =
            step.level == Level::Trace ? handmodel::Where::Over : handmodel::Where::Beside;
        Exercise exercise(modelOf(step), optionsOf(step));
        for (const Stroke &stroke :
             handmodel::write(written, handmodel::careful(), where, page_, random)) {
            const Exercise::Outcome outcome = exercise.submit(stroke);
            if (!outcome.verdict.passed())
                return 0;
            if (outcome.finished)
                return outcome.stars;
        }
        return 0;
    }

private slots:
    void initTestCase()
    {
        fonts_ = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
        QVERIFY(fonts_.complete);
        ruling_ = copybookRuling(fonts_.sans);
        page_ = handmodel::pageOf(ruling_);
    }

    void faults_data()
    {
        QTest::addColumn<QString>("course");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("sound") << baseCourse << QStringList();
        QTest::newRow("letter taught twice")
            << changed(7, "letters м")
            << QStringList{"Ligne 7 : la lettre « м » est déjà enseignée à la ligne 2."};
        QTest::newRow("letter never taught")
            << changed(6, "letters б в г д е ё ж з и й к л н о п р с т у х ц ч ш щ ъ ы ь э ю я")
            << QStringList{"La lettre « ф » n'est enseignée dans aucune leçon."};
        QTest::newRow("capital in place of a small letter")
            << changed(2, "letters М а")
            << QStringList{"Ligne 2 : « М » n'est pas une lettre minuscule russe.",
                           "Ligne 3 : « ма » a la lettre « м », pas encore apprise.",
                           "Ligne 4 : « мама » a la lettre « м », pas encore apprise.",
                           "Ligne 7 : « дом » a la lettre « м », pas encore apprise.",
                           "La lettre « м » n'est enseignée dans aucune leçon."};
        QTest::newRow("word before its letter")
            << changed(4, "words мама дом")
            << QStringList{"Ligne 4 : « дом » a la lettre « д », pas encore apprise."};
        QTest::newRow("word not in the list")
            << changed(7, "words дом мода")
            << QStringList{"Ligne 7 : le mot « мода » n'est pas dans la liste des mots."};
        // The list's columns are its own: a syllable is no word, a word no join.
        QTest::newRow("syllable as a word")
            << changed(4, "words ма")
            << QStringList{"Ligne 4 : le mot « ма » n'est pas dans la liste des mots."};
        QTest::newRow("word as a join")
            << changed(3, "joins мама")
            << QStringList{"Ligne 3 : la liaison « мама » n'est pas dans la liste des syllabes."};
        QTest::newRow("element the letter has not")
            << changed(3, "elements oval:м")
            << QStringList{"Ligne 3 : la lettre « м » n'a pas d'élément « oval »."};
        QTest::newRow("element without its letter")
            << changed(3, "elements oval")
            << QStringList{"Ligne 3 : « oval » n'est pas un élément suivi de sa lettre "
                           "(nom:lettre)."};
        QTest::newRow("unknown field")
            << changed(3, "lettres о")
            << QStringList{"Ligne 3 : « lettres » n'est pas un champ du cours (lesson, "
                           "elements, letters, joins, words)."};
        QTest::newRow("lesson without a title")
            << changed(5, "lesson") << QStringList{"Ligne 5 : la leçon n'a pas de titre."};
        QTest::newRow("field before the first lesson")
            << "words мама\n" + baseCourse
            << QStringList{"Ligne 1 : « words » vient avant la première leçon."};
        QTest::newRow("lesson with nothing to learn")
            << baseCourse + "lesson Vide\n"
            << QStringList{"Ligne 8 : la leçon « Vide » n'a ni lettres ni éléments."};
        QStringList none{"Le cours n'a aucune leçon."};
        for (const quint8 small : alphabet::smallLetters)
            none << QString("La lettre « %1 » n'est enseignée dans aucune leçon.")
                        .arg(cp1251::toUnicode(small));
        QTest::newRow("comments only") << "# nothing\n\n" << none;
    }

    void faults()
    {
        QFETCH(QString, course);
        QFETCH(QStringList, errors);
        const Course read = Course::parse(course, baseList);
        QCOMPARE(read.errors().join('\n'), errors.join('\n'));
        QCOMPARE(read.isValid(), errors.isEmpty());
    }

    void comments()
    {
        // A comment may close any line, and '#' in a title starts one.
        const Course read =
            Course::parse(changed(1, "lesson Première # the first") + "\n# end\n", baseList);
        QVERIFY2(read.isValid(), qPrintable(read.errors().join('\n')));
        QCOMPARE(read.lessons().first().title, "Première");
        QCOMPARE(read.lessons().first().line, 1);
        QCOMPARE(read.lessons()[1].words, QStringList{"дом"});
    }

    void steps()
    {
        const Course read =
            Course::parse(QString("lesson Les éléments\nelements stem:р oval:д\n"), baseList);
        const Lesson &elements = read.lessons()[0];
        const QList<CourseStep> watched{
            {Kind::Element, "stem", "р", Level::Watch}, {Kind::Element, "stem", "р", Level::Trace},
            {Kind::Element, "stem", "р", Level::Copy},  {Kind::Element, "oval", "д", Level::Watch},
            {Kind::Element, "oval", "д", Level::Trace}, {Kind::Element, "oval", "д", Level::Copy}};
        QCOMPARE(Course::steps(elements), watched);
        QCOMPARE(elements.key(), "stem+oval");

        Lesson lesson;
        lesson.elements = {{"hook", "и"}};
        lesson.letters = {"и", "м"};
        lesson.joins = {"ми"};
        lesson.words = {"мир", "ими"};
        QList<CourseStep> expected{{Kind::Element, "hook", "и", Level::Watch}};
        for (const char *letter : {"и", "И", "м", "М"})
            for (Level level : {Level::Watch, Level::Trace, Level::Copy, Level::Memory})
                expected.append({Kind::Letter, letter, letter, level});
        expected.append({Kind::Join, "ми", {}, Level::Copy});
        expected.append({Kind::Word, "мир", {}, Level::Copy});
        expected.append({Kind::Word, "ими", {}, Level::Copy});
        QCOMPARE(Course::steps(lesson), expected);
        QCOMPARE(lesson.key(), "им");
    }

    void place_data()
    {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<int>("atLesson");
        QTest::addColumn<int>("atStep");
        QTest::addColumn<int>("atReached");
        QTest::addColumn<bool>("finished");
        // The base course: lesson "ма" has 4 + 4 + 4 + 4 + 1 + 1 = 18 steps,
        // the second 31 letters of 8 steps and a word: 249.
        QTest::newRow("fresh") << "" << 0 << "" << 0 << 0 << 0 << false;
        QTest::newRow("inside a lesson") << "ма" << 5 << "ма" << 0 << 5 << 0 << false;
        QTest::newRow("back in an opened lesson")
            << "ма" << 2 << "бвгдеёжзийклнопрстуфхцчшщъыьэюя" << 0 << 2 << 1 << false;
        QTest::newRow("lesson no longer in the course")
            << "xy" << 3 << "xy" << 0 << 0 << 0 << false;
        QTest::newRow("step past the lesson") << "ма" << 18 << "" << 0 << 0 << 0 << false;
        QTest::newRow("reached behind the lesson")
            << "бвгдеёжзийклнопрстуфхцчшщъыьэюя" << 7 << "ма" << 1 << 7 << 1 << false;
        QTest::newRow("course finished")
            << "бвгдеёжзийклнопрстуфхцчшщъыьэюя" << 249 << "бвгдеёжзийклнопрстуфхцчшщъыьэюя" << 1
            << 249 << 1 << true;
        QTest::newRow("past the end")
            << "бвгдеёжзийклнопрстуфхцчшщъыьэюя" << 250 << "" << 1 << 0 << 1 << false;
    }

    void place()
    {
        QFETCH(QString, lesson);
        QFETCH(int, step);
        QFETCH(QString, reached);
        QFETCH(int, atLesson);
        QFETCH(int, atStep);
        QFETCH(int, atReached);
        QFETCH(bool, finished);
        const Course course = Course::parse(baseCourse, baseList);
        QVERIFY(course.isValid());
        QCOMPARE(Course::steps(course.lessons()[0]).size(), 18);
        QCOMPARE(Course::steps(course.lessons()[1]).size(), 249);
        const CourseRunner runner(course, {lesson, step, reached});
        QCOMPARE(runner.lessonIndex(), atLesson);
        QCOMPARE(runner.isFinished(), finished);
        QCOMPARE(runner.reachedIndex(), atReached);
        const CoursePlace kept = runner.place();
        QCOMPARE(kept.step, atStep);
        QCOMPARE(kept.lesson, course.lessons()[atLesson].key());
        QCOMPARE(kept.reached, course.lessons()[atReached].key());
        // What the runner gives back, it takes again as it was.
        QCOMPARE(CourseRunner(course, kept).place(), kept);
    }

    void stars_data()
    {
        QTest::addColumn<int>("step"); // of the first lesson
        QTest::addColumn<int>("stars");
        QTest::addColumn<bool>("passes");
        QTest::newRow("watching, nothing won") << 0 << 0 << true;
        QTest::newRow("tracing, no star") << 1 << 0 << false;
        QTest::newRow("tracing, one star") << 1 << 1 << false;
        QTest::newRow("tracing, two stars") << 1 << 2 << true;
        QTest::newRow("from memory, three stars") << 3 << 3 << true;
        QTest::newRow("the word, one star") << 17 << 1 << false;
    }

    void stars()
    {
        QFETCH(int, step);
        QFETCH(int, stars);
        QFETCH(bool, passes);
        const Course course = Course::parse(baseCourse, baseList);
        CourseRunner runner(course, {"ма", step, {}});
        QCOMPARE(runner.record(stars), passes ? (step == 17 ? CourseRunner::Outcome::NextLesson
                                                            : CourseRunner::Outcome::NextStep)
                                              : CourseRunner::Outcome::Stayed);
        QCOMPARE(runner.place().step, passes ? (step + 1) % 18 : step);
        QCOMPARE(runner.lessonIndex(), passes && step == 17 ? 1 : 0);
    }

    // A course that failed to read leads nowhere, and holds nothing up.
    void emptyCourse()
    {
        const Course none = Course::parse(QString(), baseList);
        CourseRunner runner(none, {"ма", 3, "ма"});
        QCOMPARE(runner.lesson().title, QString());
        QCOMPARE(runner.step().model, QString());
        QCOMPARE(runner.record(3), CourseRunner::Outcome::Finished);
        QCOMPARE(runner.place(), CoursePlace{});
        QVERIFY(!runner.open(1));
    }

    // The shipped course's lesson of п, т, г and р, written by the hand
    // model: its good attempts pass every step, in turn, and open the next
    // lesson; the letters passed from memory wait in box 1 for tomorrow.
    void handModelPassesALesson()
    {
        const Course &course = Course::shipped();
        QVERIFY2(course.isValid(), qPrintable(course.errors().join('\n')));
        const int index = course.indexOf("птгр");
        QVERIFY(index > 0);
        const FixedClock clock(QDate(2027, 3, 1));
        Review review;
        CourseRunner runner(course, {course.lessons()[index].key(), 0, {}}, &review);
        QRandomGenerator random(20270301);
        const qsizetype count = runner.steps().size();
        QStringList again;
        for (qsizetype s = 0; s < count; ++s) {
            const CourseStep step = runner.step();
            QCOMPARE(runner.stepIndex(), s);
            // A learner may need a second writing now and then; a failed one
            // keeps the step.
            int stars = 0;
            for (int writing = 1; writing <= 3; ++writing) {
                stars = step.level == Level::Watch ? 0 : attempt(step, modelOf(step), random);
                if (step.level == Level::Watch || stars >= Course::passingStars)
                    break;
                QCOMPARE(runner.record(stars), CourseRunner::Outcome::Stayed);
                QCOMPARE(runner.stepIndex(), s);
                again << QString("%1 (level %2)").arg(step.model).arg(levels::number(step.level));
            }
            QVERIFY2(step.level == Level::Watch || stars >= Course::passingStars,
                     qPrintable(step.model + " not passed in three writings"));
            QCOMPARE(runner.record(stars), s + 1 < count ? CourseRunner::Outcome::NextStep
                                                         : CourseRunner::Outcome::NextLesson);
        }
        if (!again.isEmpty())
            qInfo("written again: %s", qPrintable(again.join(", ")));
        QCOMPARE(runner.lessonIndex(), index + 1);
        QCOMPARE(runner.reachedIndex(), index + 1);
        QCOMPARE(runner.stepIndex(), 0);
        QVERIFY(!runner.open(index + 2));
        QVERIFY(runner.open(index));
        QCOMPARE(runner.lessonIndex(), index);
        QCOMPARE(runner.reachedIndex(), index + 1);
        QList<quint8> learnt = review.cards().keys();
        QList<quint8> expected;
        for (const char *letter : {"п", "т", "г", "р", "П", "Т", "Г", "Р"})
            expected.append(*cp1251::fromUnicode(QChar(QString::fromUtf8(letter)[0])));
        std::sort(expected.begin(), expected.end());
        QCOMPARE(learnt, expected);
        for (const Review::Card &card : review.cards())
            QCOMPARE(card, (Review::Card{1, QDate(2027, 3, 2)}));
    }

    // Another letter written where the step asks for one, three times: the
    // checker passes none of them and the runner stays on the step, at every
    // written level of a letter, and on a word.
    void wrongAttemptsStay_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("written");
        const Course &course = Course::shipped();
        const QList<CourseStep> steps = Course::steps(course.lessons()[course.indexOf("птгр")]);
        for (int s = 0; s < steps.size(); ++s) {
            const CourseStep &step = steps[s];
            if (step.model == "п" && step.level != Level::Watch)
                QTest::addRow("п at level %d, л written", levels::number(step.level))
                    << s << QString("л");
            if (step.model == "гора")
                QTest::newRow("гора, шар written") << s << QString("шар");
        }
    }

    void wrongAttemptsStay()
    {
        QFETCH(int, step);
        QFETCH(QString, written);
        const Course &course = Course::shipped();
        const int index = course.indexOf("птгр");
        CourseRunner runner(course, {course.lessons()[index].key(), step, {}});
        QCOMPARE(runner.stepIndex(), step);
        QRandomGenerator random(20270302);
        CourseStep wrong = runner.step();
        wrong.model = written;
        for (int writing = 0; writing < 3; ++writing) {
            const int stars = attempt(runner.step(), modelOf(wrong), random);
            QVERIFY2(stars < Course::passingStars, qPrintable(QString::number(stars)));
            QCOMPARE(runner.record(stars), CourseRunner::Outcome::Stayed);
        }
        QCOMPARE(runner.stepIndex(), step);
        QCOMPARE(runner.lessonIndex(), index);
    }
};

QTEST_GUILESS_MAIN(TestCourse)
#include "tst_course.moc"
