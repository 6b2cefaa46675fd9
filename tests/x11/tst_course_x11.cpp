// SPDX-License-Identifier: GPL-3.0-or-later
// The course as a learner takes it in the real program: « Leçons » by its
// key, the first lesson's steps watched and written with real drags of the
// pointer along the model, « Continuer » by its key; the place kept across a
// restart; a dictation by keys, its word's take played and the word written
// from memory, « Quitter » back to free practice. VELISK_PRINT_STROKES=1 has the program say where
// its cell is, what the strip asks and each take it plays. VELISK_COURSE_SHOTS=<folder> keeps a
// shot of the copybook at each stage.
#include "support/x11session.h"
#include "support/xtestpointer.h"

#include "core/course.h"
#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/lettermodel.h"
#include "core/strokes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <chrono>

using namespace x11;

namespace {

const QSize mainWindowSize(632, 446);
const QString copybookTitle = QStringLiteral("Cahier - Velisk");

// The first element of that name in the small letter's model, as the course
// shows it alone to be traced and copied.
StrokeList elementOf(const StrokeFont &font, quint8 code, const QString &name)
{
    StrokeList strokes;
    if (const ModelLetter *letter = modelOf(font, code))
        for (const ModelStroke &stroke : letter->strokes)
            for (const ModelElement &element : stroke)
                if (element.name == QString(name).replace('-', ' ') && !element.segments.isEmpty())
                    return {sampledStroke(ModelStroke{element})};
    return strokes;
}

// The course's place in a progress file, wherever the learner's part keeps it.
QJsonObject coursePlaceIn(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("course") && it->isObject())
            return it->toObject();
        if (QJsonObject found = coursePlaceIn(*it); !found.isEmpty())
            return found;
    }
    return {};
}

// One line of the strip: its mode, whether « Continuer » takes a press, the
// button's text and the step asked.
struct Strip
{
    int mode = -1;
    bool next = false;
    QString button;
    QString step;
};

// The real program, its copybook open, read from its error stream.
class Running
{
public:
    Running(const Installation &installation)
    {
        qputenv("VELISK_PRINT_STROKES", "1");
        process_ = installation.start();
        qunsetenv("VELISK_PRINT_STROKES");
    }
    ~Running() { stop(*process_); }

    QList<QByteArray> lines(const char *prefix)
    {
        said_ += process_->readAllStandardError();
        QList<QByteArray> found;
        for (const QByteArray &line : said_.split('\n'))
            if (line.startsWith(prefix))
                found << line.mid(qsizetype(qstrlen(prefix)));
        return found;
    }
    QList<Strip> strips()
    {
        static const QRegularExpression form(R"(^(\d) (on|off) (.*) \| (.*)$)");
        QList<Strip> all;
        for (const QByteArray &line : lines("velisk-course: ")) {
            const auto match = form.match(QString::fromUtf8(line));
            if (match.hasMatch())
                all.append({match.captured(1).toInt(), match.captured(2) == "on", match.captured(3),
                            match.captured(4)});
        }
        return all;
    }
    // Waits for a line of the strip after the first `after` that `wanted` takes.
    template <typename Wanted> std::optional<Strip> stripAfter(qsizetype after, Wanted wanted)
    {
        std::optional<Strip> found;
        waitUntil([&] {
            const QList<Strip> all = strips();
            for (qsizetype i = after; i < all.size(); ++i)
                if (wanted(all[i]))
                    return bool(found = all[i]);
            return false;
        });
        return found;
    }

    std::optional<Window> copybook() const
    {
        for (const Window &w : visibleWindows(process_->processId()))
            if (w.name() == copybookTitle)
                return w;
        return std::nullopt;
    }
    bool open()
    {
        const auto main = waitForWindow(*process_, mainWindowSize);
        if (!main)
            return false;
        run("xdotool", {"windowfocus", "--sync", main->id});
        run("xdotool", {"key", "F2"});
        return waitUntil([&] {
            return !lines("velisk-page: ").isEmpty() && (window_ = copybook()) &&
                   window_->isViewable();
        });
    }
    void key(const QString &name)
    {
        run("xdotool", {"windowfocus", "--sync", window_->id});
        run("xdotool", {"key", name});
    }
    // The model's strokes where the cell shows them on the screen now.
    QList<QList<QPoint>> onScreen(const StrokeList &model)
    {
        static const QRegularExpression place(R"(^([-\d.]+),([-\d.]+) ([\d.]+)$)");
        const auto match = place.match(QString::fromLatin1(lines("velisk-page: ").last()));
        const QPointF origin = QPointF(window_->origin) +
                               QPointF(match.captured(1).toDouble(), match.captured(2).toDouble());
        return screenPaths(model, origin, match.captured(3).toDouble());
    }
    // The dark pixels of the line the copybook tells its messages on, at the
    // foot of its page.
    int messageInk() const
    {
        const QImage shot = window_->shot();
        const QRect page = pageIn(shot);
        int ink = 0;
        for (int y = page.bottom() - 30; y <= page.bottom(); ++y)
            for (int x = page.left(); x <= page.right(); ++x)
                ink += qGray(shot.pixel(x, y)) < 128;
        return ink;
    }
    void keepShot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("VELISK_COURSE_SHOTS");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            window_->shot().save(folder + '/' + name + ".png");
    }

    QProcess &process() { return *process_; }

private:
    std::unique_ptr<QProcess> process_;
    QByteArray said_;
    std::optional<Window> window_;
};

bool isStep(const Strip &strip, int number)
{
    return strip.mode == 1 && strip.step.startsWith(QStringLiteral("Étape %1 sur ").arg(number));
}

} // namespace

class TestCourseX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
        QVERIFY2(XPointer().isReady(), "the X server has no XTEST extension");
        fonts_ = loadFontFiles(QStringLiteral(VELISK_BIN_DIR "/"));
        QVERIFY(fonts_.complete);
        QVERIFY(installation_.isComplete());
        // The course's takes beside the copy of the program, as installed.
        const QDir takes(QStringLiteral(VELISK_BIN_DIR "/course"));
        QVERIFY(QDir().mkpath(installation_.filePath("course")));
        const QStringList names = takes.entryList(QDir::Files);
        QVERIFY(!names.isEmpty());
        for (const QString &name : names)
            QVERIFY(QFile::copy(takes.filePath(name), installation_.filePath("course/" + name)));
    }

    // The first lesson as the course has it: each element watched, then
    // traced and copied with a drag along it; the program stopped after the
    // first element and started again where the learner stood; the lesson
    // passed opens the next.
    void lessonWrittenAndKept()
    {
        const Course &course = Course::shipped();
        QVERIFY(course.lessons().size() >= 2);
        const QList<CourseStep> steps = Course::steps(course.lessons().first());
        QVERIFY(steps.size() > 3);
        const QString progressPath = installation_.dataPath() + "/velisk/progress.json";
        const auto kept = [&] {
            QFile file(progressPath);
            if (!file.open(QIODevice::ReadOnly))
                return QJsonObject();
            return coursePlaceIn(QJsonDocument::fromJson(file.readAll()).object());
        };
        const auto keptStep = [&] {
            const QJsonObject place = kept();
            return place.contains("step") ? place["step"].toInt() : -1;
        };
        const int stopAfter = 3; // the first element watched, traced, copied
        {
            Running velisk(installation_);
            QVERIFY2(velisk.open(), "no copybook");
            const qsizetype seen = velisk.strips().size();
            velisk.key("ctrl+l");
            QVERIFY2(velisk.stripAfter(seen, [](const Strip &s) { return isStep(s, 1); }),
                     "« Leçons » shows no first step");
            velisk.keepShot("1-watch");
            for (int index = 0; index < stopAfter; ++index) {
                takeStep(velisk, steps, index);
                if (QTest::currentTestFailed())
                    return;
                QVERIFY2(waitUntil([&] { return keptStep() == index + 1; }),
                         qPrintable(QStringLiteral("step %1 passed is not kept").arg(index + 1)));
            }
        }
        QCOMPARE(keptStep(), stopAfter);

        Running again(installation_);
        QVERIFY2(again.open(), "no copybook after the restart");
        again.key("ctrl+l");
        const auto strip = again.stripAfter(0, [](const Strip &s) { return s.mode == 1; });
        QVERIFY(strip);
        QVERIFY2(isStep(*strip, stopAfter + 1), qPrintable(strip->step));
        for (int index = stopAfter; index < steps.size(); ++index) {
            takeStep(again, steps, int(index));
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(
            waitUntil([&] { return kept()["lesson"].toString() == course.lessons()[1].key(); }),
            "the next lesson is not kept");
        QCOMPARE(keptStep(), 0);
        again.keepShot("8-next-lesson");
    }

    // A dictation by its key says its word and « Réécouter » says it again;
    // the review after it leaves no dictation's message; the word heard,
    // written along its model, is right; « Quitter » goes back to free
    // practice from memory, and the lessons after it say their letter.
    void dictationByKeys()
    {
        Running velisk(installation_);
        QVERIFY2(velisk.open(), "no copybook");
        const qsizetype seen = velisk.strips().size();
        const qsizetype said = velisk.lines("velisk-say: ").size();
        // Free practice from memory first: « Quitter » comes back to it.
        velisk.key("4");
        velisk.key("ctrl+d");
        const auto strip = velisk.stripAfter(seen, [](const Strip &s) { return s.mode == 3; });
        QVERIFY2(strip, "« Dictée » shows no strip");
        QVERIFY(strip->step.startsWith(QStringLiteral("Écoute le mot")));
        const auto words = [&] {
            QList<QByteArray> found;
            for (const QByteArray &path : velisk.lines("velisk-say: ").mid(said))
                if (path.contains("/course/word-"))
                    found << path;
            return found;
        };
        QVERIFY2(waitUntil([&] { return !words().isEmpty(); }), "no take played");
        const QByteArray take = words().first();
        QVERIFY2(QFile::exists(QString::fromUtf8(take)), take.constData());
        velisk.keepShot("5-dictation");

        velisk.key("F4");
        QVERIFY2(waitUntil([&] { return words().size() >= 2; }), "« Réécouter » says nothing");
        QCOMPARE(words().last(), take);

        // The line under the page tells the dictation's message; the review
        // that follows, with nothing due, leaves it bare.
        QVERIFY2(waitUntil([&] { return velisk.messageInk() > 0; }), "no message under the page");
        velisk.key("ctrl+r");
        QVERIFY(velisk.stripAfter(seen, [](const Strip &s) { return s.mode == 2; }));
        QVERIFY2(waitUntil([&] { return velisk.messageInk() == 0; }),
                 "the dictation's message stays under the review");
        velisk.keepShot("6-review");
        const qsizetype again = velisk.strips().size();
        const qsizetype heard = words().size();
        velisk.key("ctrl+d");
        QVERIFY(velisk.stripAfter(again, [](const Strip &s) { return s.mode == 3; }));
        QVERIFY2(waitUntil([&] { return words().size() > heard; }), "no take played");
        QVERIFY2(waitUntil([&] { return velisk.messageInk() > 0; }), "no message under the page");

        // The word heard, written from memory along its model: right, and
        // « Mot suivant » then takes a press.
        const QString name = QFileInfo(QString::fromUtf8(words().last())).baseName();
        const QByteArray bytes = QByteArray::fromHex(name.section('-', 1, 1).toLatin1());
        QVERIFY2(!bytes.isEmpty(), qPrintable(name));
        const StrokeList model = wordStrokes(fonts_, bytes);
        QVERIFY(!model.isEmpty());
        const qsizetype written = velisk.strips().size();
        for (const QList<QPoint> &path : velisk.onScreen(model))
            dragAlong(path, std::chrono::milliseconds(8));
        QVERIFY2(waitUntil([&] { return !velisk.lines("velisk-dictation: ").isEmpty(); }),
                 "the word written is not answered");
        QCOMPARE(velisk.lines("velisk-dictation: ").last(),
                 cp1251::toUnicode(bytes).toUtf8() + " right");
        const auto answered =
            velisk.stripAfter(written, [](const Strip &s) { return s.mode == 3 && s.next; });
        QVERIFY2(answered, "« Mot suivant » takes no press");
        QVERIFY2(!answered->step.startsWith(QStringLiteral("Écoute")),
                 "the strip still asks for the word");
        velisk.keepShot("6-answered");

        const qsizetype before = velisk.strips().size();
        velisk.key("ctrl+q");
        QVERIFY2(velisk.stripAfter(before, [](const Strip &s) { return s.mode == 0; }),
                 "« Quitter » does not leave the dictation");
        QVERIFY2(velisk.copybook(), "« Quitter » closed the copybook");
        velisk.keepShot("7-free");

        // The lessons after free practice from memory: the letter on the page
        // is said by its sound.
        const qsizetype letters = velisk.lines("velisk-say: ").size();
        velisk.key("ctrl+l");
        QVERIFY2(waitUntil([&] {
                     const QList<QByteArray> all = velisk.lines("velisk-say: ").mid(letters);
                     return std::any_of(all.begin(), all.end(), [](const QByteArray &path) {
                         return path.contains("/course/letter-");
                     });
                 }),
                 "the lesson's letter is not said");
    }

private:
    // Step `index` of the lesson, shown: watched, or written along its
    // model until « Continuer » takes a press; then pressed, and the step
    // after it (or the next lesson) shown.
    void takeStep(Running &velisk, const QList<CourseStep> &steps, int index)
    {
        const CourseStep &step = steps[index];
        const int number = index + 1;
        auto strip = velisk.stripAfter(0, [&](const Strip &s) { return isStep(s, number); });
        QVERIFY2(strip, qPrintable(QStringLiteral("step %1 not shown").arg(number)));
        qsizetype seen = velisk.strips().size();
        if (step.level != Level::Watch) {
            QVERIFY2(!strip->next, "« Continuer » waits for the element written");
            const quint8 code = cp1251::fromUnicode(step.letter.front()).value_or(0);
            const StrokeList model = elementOf(fonts_.sans, code, step.model);
            QVERIFY2(!model.isEmpty(), qPrintable(step.model));
            const qsizetype judged = velisk.lines("velisk-stroke: ").size();
            for (const QList<QPoint> &path : velisk.onScreen(model))
                dragAlong(path, std::chrono::milliseconds(8));
            QVERIFY2(waitUntil([&] {
                         return velisk.lines("velisk-stroke: ").size() >= judged + model.size();
                     }),
                     "the drags were not judged");
            for (const QByteArray &line : velisk.lines("velisk-stroke: ").mid(judged))
                QVERIFY2(line.contains(" accepted"), qPrintable(strip->step));
            strip = velisk.stripAfter(seen, [](const Strip &s) { return s.next; });
            QVERIFY2(
                strip,
                qPrintable(
                    QStringLiteral("written, no Continuer: %1").arg(velisk.strips().last().step)));
            velisk.keepShot(QStringLiteral("step-%1").arg(number));
            seen = velisk.strips().size();
        } else {
            QVERIFY2(strip->next, "a watched step takes « J'ai regardé » at once");
        }
        // Ctrl+Entrée, the keypad's after watching.
        velisk.key(step.level == Level::Watch ? "ctrl+KP_Enter" : "ctrl+Return");
        const bool last = number == steps.size();
        QVERIFY2(velisk.stripAfter(seen,
                                   [&](const Strip &s) {
                                       return last
                                                  ? s.mode == 1 && s.step.startsWith("Étape 1 sur ")
                                                  : isStep(s, number + 1);
                                   }),
                 qPrintable(QStringLiteral("after step %1, nothing new").arg(number)));
    }

    FontFiles fonts_;
    Installation installation_{Installation::Fonts::Built};
};

QTEST_MAIN(TestCourseX11)
#include "tst_course_x11.moc"
