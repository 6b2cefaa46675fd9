// SPDX-License-Identifier: GPL-3.0-or-later
// How often the stroke checker is right about attempts it was never tuned on:
// the hand model writes every letter and a set of words over the real fonts,
// good and wrong, with seeds other than the ones the limits were chosen on,
// and the rates are held to their goals. Set VELISK_JUDGE_SEEDS=1,2,3 to see
// the table on seeds the limits are chosen on (1 to 10).
#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/judging.h"
#include "core/strokechecker.h"
#include "core/strokes.h"
#include "support/fixturefont.h"
#include "support/handmodel.h"

#include <QMap>
#include <QTest>

using namespace strokecheck;
using handmodel::Where;

namespace {

// The seeds the rates are reported on; the limits were chosen on 1 to 10.
const QList<quint32> heldOut = {1001, 1002, 1003};

QList<quint32> seeds()
{
    const QByteArray chosen = qgetenv("VELISK_JUDGE_SEEDS");
    if (chosen.isEmpty())
        return heldOut;
    QList<quint32> list;
    for (const QByteArray &s : chosen.split(','))
        list.append(s.toUInt());
    return list;
}

using fixture::code;

QString nameOf(quint8 c)
{
    return QString(cp1251::toUnicode(c));
}

// The letters a learner mixes up, both ways.
const QList<std::pair<const char *, const char *>> confusablePairs = {
    {"е", "с"}, {"и", "п"}, {"и", "н"}, {"н", "п"}, {"п", "к"}, {"ш", "щ"}, {"т", "ш"}, {"л", "м"},
    {"б", "в"}, {"у", "д"}, {"о", "а"}, {"з", "э"}, {"ц", "ч"}, {"Ц", "Ч"}, {"Я", "Л"}, {"ь", "ъ"},
    {"е", "ё"}, {"и", "й"}, {"Ш", "Щ"}, {"Ь", "Ъ"}, {"Е", "Ё"}, {"И", "Й"}, {"и", "ц"}, {"И", "Ц"}};

struct Rate
{
    int count = 0, hits = 0;
    void add(bool hit)
    {
        ++count;
        hits += hit;
    }
    double percent() const { return count ? 100.0 * hits / count : 100; }
};

enum Row
{
    OrdinaryOver,
    OrdinaryBeside,
    Careful,
    Confusable,
    OtherLetter,
    WordsGood,
    WordsWrong,
    Rows
};

const char *const rowNames[] = {"ordinary hand, good, over the model (pass)",
                                "ordinary hand, good, beside it (pass)",
                                "careful hand, good, over and beside (pass)",
                                "confusable wrong letters (fail)",
                                "any other letter (fail)",
                                "words, ordinary hand, good (pass)",
                                "words, one letter wrong (fail)"};

const QString faultNames[] = {"none",        "start",     "backwards", "shape",
                              "too small",   "too large", "later",     "missing",
                              "looks like ", "scribble",  "dot"};

struct Table
{
    Rate rows[Rows];
    QMap<quint8, Rate> perLetter; // ordinary hand over the model
};

} // namespace

class TestJudgeRates : public QObject
{
    Q_OBJECT

    FontFiles fonts_;
    CopybookRuling ruling_;
    handmodel::Page page_;
    QList<quint8> letters_;
    QMap<quint8, StrokeList> models_;
    Table tables_[3]; // by leniency

    // Written over the model the learner writes at its place; beside it, the
    // checker is told to fit.
    // Why good attempts fail at normal leniency, by row: the first fault.
    QMap<QString, int> faults_[Rows];
    QStringList passedWrong_; // wrong words that pass at normal leniency

    bool passes(const StrokeList &model, const StrokeList &attempt, const Options &options,
                Row row = Rows)
    {
        const Attempt a = checkAttempt(model, attempt, options);
        for (const Verdict &v : a.verdicts)
            if (!v.passed()) {
                if (row != Rows && options.leniency == Leniency::Normal)
                    ++faults_[row][faultNames[int(v.fault)] + v.looksLike];
                return false;
            }
        if (!a.passed() && row != Rows && options.leniency == Leniency::Normal)
            ++faults_[row]["strokes left"];
        return a.passed();
    }

    static Placement placementOf(Where where)
    {
        return where == Where::Over ? Placement::InPlace : Placement::Fitted;
    }

    void letterRates(quint32 seed)
    {
        const handmodel::Hand ordinary = handmodel::ordinary(), careful = handmodel::careful();
        const Leniency leniencies[] = {Leniency::Indulgent, Leniency::Normal, Leniency::Exigeant};
        for (quint8 c : letters_) {
            // Each letter's own draws: a letter model redrawn changes its own
            // attempts (and those written as it), not every letter's after it.
            QRandomGenerator random(seed * 256 + c);
            const StrokeList model = models_.value(c);
            Options judged[2][3];
            for (Where where : {Where::Over, Where::Beside})
                for (int l = 0; l < 3; ++l)
                    judged[int(where)][l] = judging::letterOptions(
                        fonts_.sans, ruling_, c, placementOf(where), leniencies[l]);
            const auto tally = [&](Row row, const StrokeList &attempt, Where where, bool good) {
                for (int l = 0; l < 3; ++l) {
                    const bool passed =
                        passes(model, attempt, judged[int(where)][l], good ? row : Rows);
                    tables_[l].rows[row].add(passed == good);
                    if (row == OrdinaryOver)
                        tables_[l].perLetter[c].add(passed);
                }
            };
            for (Where where : {Where::Over, Where::Beside}) {
                // Twelve a seed: a letter's rate is then 36 attempts, where
                // one failure is under 3 %.
                for (int k = 0; k < 12; ++k) {
                    tally(where == Where::Over ? OrdinaryOver : OrdinaryBeside,
                          handmodel::write(model, ordinary, where, page_, random), where, true);
                }
                tally(Careful, handmodel::write(model, careful, where, page_, random), where, true);
                for (const auto &[a, b] : confusablePairs)
                    for (const auto &[mine, other] : {std::pair(a, b), std::pair(b, a)})
                        if (code(mine) == c)
                            tally(Confusable,
                                  handmodel::write(models_.value(code(other)), ordinary, where,
                                                   page_, random),
                                  where, false);
                // Two other letters of the same case and stroke count.
                QList<quint8> others;
                for (quint8 o : letters_)
                    if (o != c && alphabet::isCapital(o) == alphabet::isCapital(c) &&
                        models_.value(o).size() == model.size())
                        others.append(o);
                for (int k = 0; k < 2 && !others.isEmpty(); ++k) {
                    const quint8 o = others[random.bounded(int(others.size()))];
                    tally(OtherLetter,
                          handmodel::write(models_.value(o), ordinary, where, page_, random), where,
                          false);
                }
            }
        }
    }

    // The word with one letter changed: for its confusable when it has one,
    // else for another small letter.
    QByteArray oneWrong(const QByteArray &word, QRandomGenerator &random) const
    {
        QByteArray wrong = word;
        const int at = random.bounded(int(word.size()));
        const quint8 c = quint8(word[at]);
        QList<quint8> choices;
        for (const auto &[a, b] : confusablePairs) {
            if (code(a) == c)
                choices.append(code(b));
            if (code(b) == c)
                choices.append(code(a));
        }
        if (choices.isEmpty() || random.bounded(2) == 0)
            for (quint8 s : alphabet::smallLetters)
                if (s != c)
                    choices.append(s);
        wrong[at] = char(choices[random.bounded(int(choices.size()))]);
        return wrong;
    }

    void wordRates(quint32 seed)
    {
        const handmodel::Hand ordinary = handmodel::ordinary();
        const Leniency leniencies[] = {Leniency::Indulgent, Leniency::Normal, Leniency::Exigeant};
        const QList<QByteArray> words = handmodel::words();
        for (qsizetype w = 0; w < words.size(); ++w) {
            const QByteArray &word = words[w];
            QRandomGenerator random(seed * 7919 + quint32(w));
            const StrokeList model = wordStrokes(fonts_, word);
            for (Where where : {Where::Over, Where::Beside}) {
                Options options = judging::wordOptions(fonts_, ruling_, word, placementOf(where),
                                                       Leniency::Normal);
                for (int k = 0; k < 2; ++k) {
                    const StrokeList good = handmodel::write(model, ordinary, where, page_, random);
                    const QByteArray wrongWord = oneWrong(word, random);
                    const StrokeList wrong = handmodel::write(wordStrokes(fonts_, wrongWord),
                                                              ordinary, where, page_, random);
                    for (int l = 0; l < 3; ++l) {
                        options.leniency = leniencies[l];
                        tables_[l].rows[WordsGood].add(passes(model, good, options, WordsGood));
                        const bool wrongPassed = passes(model, wrong, options);
                        tables_[l].rows[WordsWrong].add(!wrongPassed);
                        if (wrongPassed && l == 1)
                            passedWrong_
                                << cp1251::toUnicode(wrongWord) + "/" + cp1251::toUnicode(word);
                    }
                }
            }
        }
    }

private slots:
    void initTestCase()
    {
        fonts_ = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
        QVERIFY(fonts_.complete);
        ruling_ = copybookRuling(fonts_.sans);
        page_ = handmodel::pageOf(ruling_);
        letters_ = {alphabet::capitals.begin(), alphabet::capitals.end()};
        letters_.append(
            QList<quint8>(alphabet::smallLetters.begin(), alphabet::smallLetters.end()));
        for (quint8 c : letters_)
            models_[c] = letterStrokes(fonts_.sans, c);
        for (quint32 seed : seeds()) {
            letterRates(seed);
            wordRates(seed);
        }
        const char *names[] = {"Indulgent", "Normal", "Exigeant"};
        qInfo("%-46s %10s %10s %10s", "attempts", names[0], names[1], names[2]);
        for (int r = 0; r < Rows; ++r)
            qInfo("%-46s %9.1f%% %9.1f%% %9.1f%%   (of %d)", rowNames[r],
                  tables_[0].rows[r].percent(), tables_[1].rows[r].percent(),
                  tables_[2].rows[r].percent(), tables_[1].rows[r].count);
        QString weakestName[3];
        double weakestRate[3];
        for (int l = 0; l < 3; ++l) {
            weakestRate[l] = 101;
            for (auto it = tables_[l].perLetter.begin(); it != tables_[l].perLetter.end(); ++it)
                if (it->percent() < weakestRate[l]) {
                    weakestRate[l] = it->percent();
                    weakestName[l] = nameOf(it.key());
                }
        }
        qInfo("%-46s %7s%.1f%% %7s%.1f%% %7s%.1f%%   (of %d)",
              "weakest letter, ordinary hand over (pass)", qPrintable(weakestName[0]),
              weakestRate[0], qPrintable(weakestName[1]), weakestRate[1],
              qPrintable(weakestName[2]), weakestRate[2],
              tables_[1].perLetter.isEmpty() ? 0 : tables_[1].perLetter.first().count);
        for (int r = 0; r < Rows; ++r) {
            QStringList why;
            for (auto it = faults_[r].begin(); it != faults_[r].end(); ++it)
                why << QString("%1 %2").arg(it.key()).arg(it.value());
            if (!why.isEmpty())
                qInfo("failing at Normal, %s: %s", rowNames[r], qPrintable(why.join(", ")));
        }
        qInfo("wrong words that pass at Normal: %s", qPrintable(passedWrong_.join(", ")));
        QStringList weakest;
        for (auto it = tables_[1].perLetter.begin(); it != tables_[1].perLetter.end(); ++it)
            if (it->percent() < 90)
                weakest << QString("%1 %2 %").arg(nameOf(it.key())).arg(it->percent(), 0, 'f', 0);
        qInfo("letters below 90 %% at Normal, ordinary hand over the model: %s",
              qPrintable(weakest.join(", ")));
    }

    // Each rate is held a little under what the held-out seeds reach, so
    // that it gets no worse while the letter models change; where that is
    // short of its goal, the gap is printed.
    void goals_data()
    {
        QTest::addColumn<int>("leniency");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("goal");
        QTest::addColumn<double>("held");
        const int normal = int(Leniency::Normal);
        QTest::newRow("ordinary over") << normal << int(OrdinaryOver) << 95.0 << 96.5;
        QTest::newRow("ordinary beside") << normal << int(OrdinaryBeside) << 95.0 << 95.5;
        QTest::newRow("careful") << normal << int(Careful) << 98.0 << 99.5;
        QTest::newRow("confusable") << normal << int(Confusable) << 98.0 << 97.5;
        QTest::newRow("confusable, indulgent")
            << int(Leniency::Indulgent) << int(Confusable) << 95.0 << 97.0;
        QTest::newRow("other letter") << normal << int(OtherLetter) << 99.0 << 98.0;
        QTest::newRow("words good") << normal << int(WordsGood) << 90.0 << 90.5;
        QTest::newRow("words wrong") << normal << int(WordsWrong) << 98.0 << 94.5;
    }

    void goals()
    {
        QFETCH(int, leniency);
        QFETCH(int, row);
        QFETCH(double, goal);
        QFETCH(double, held);
        const double percent = tables_[leniency].rows[row].percent();
        if (percent < goal)
            qInfo("%s: %.1f %%, short of the goal of %.0f %%", rowNames[row], percent, goal);
        QVERIFY2(percent >= held, qPrintable(QString("%1: %2 %, held at %3 %")
                                                 .arg(rowNames[row])
                                                 .arg(percent, 0, 'f', 1)
                                                 .arg(held)));
    }

    // No letter is much harder to get right than the others: the goal is
    // 85 % of each letter's 36 attempts. The held-out seeds reach it with
    // no attempt to spare (и passes 31), so 83 % is held, an attempt under.
    void everyLetter()
    {
        for (auto it = tables_[1].perLetter.begin(); it != tables_[1].perLetter.end(); ++it) {
            if (it->percent() < 85)
                qInfo("%s passes %.0f %%, short of 85 %%", qPrintable(nameOf(it.key())),
                      it->percent());
            QVERIFY2(
                it->percent() >= 83,
                qPrintable(
                    QString("%1 passes %2 %").arg(nameOf(it.key())).arg(it->percent(), 0, 'f', 0)));
        }
    }
};

QTEST_GUILESS_MAIN(TestJudgeRates)
#include "tst_judgerates.moc"
