// SPDX-License-Identifier: GPL-3.0-or-later
// The stroke checker on the hand model's attempts at letters a learner mixes
// up: a good letter is not taken for the one it is confused with, and the
// other letter written in its place never passes.
#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/judging.h"
#include "core/strokechecker.h"
#include "core/strokes.h"
#include "support/handmodel.h"

#include <QTest>

#include <algorithm>

using namespace strokecheck;
using handmodel::Where;

Q_DECLARE_METATYPE(handmodel::Where)

namespace {

quint8 code(const QString &letter)
{
    return *cp1251::fromUnicode(letter.at(0));
}

// Attempts a row writes, each with its own draw of the hand.
constexpr int attempts = 24;

} // namespace

class TestStrokeCheckerHands : public QObject
{
    Q_OBJECT

    FontFiles fonts_;
    CopybookRuling ruling_;
    handmodel::Page page_;

    Options optionsFor(const QString &model, Where where) const
    {
        return judging::letterOptions(fonts_.sans, ruling_, code(model),
                                      where == Where::Over ? Placement::InPlace : Placement::Fitted,
                                      Leniency::Normal);
    }

    StrokeList modelOf(const QString &letter) const
    {
        return letterStrokes(fonts_.sans, code(letter));
    }

private slots:
    void initTestCase()
    {
        fonts_ = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
        QVERIFY(fonts_.complete);
        ruling_ = copybookRuling(fonts_.sans);
        page_ = handmodel::pageOf(ruling_);
    }

    void goodNotTakenForRival_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<Where>("where");
        QTest::addColumn<QString>("rival");
        // Fitted freely, a ц made a third smaller is near a ч; и and п
        // differ in one join, and a slip far from both is no reason to name
        // the other.
        QTest::newRow("ц beside, not ч") << "ц" << Where::Beside << "ч";
        QTest::newRow("и over, not п") << "и" << Where::Over << "п";
        QTest::newRow("п beside, not и") << "п" << Where::Beside << "и";
    }

    // The ordinary hand's good attempts are never named for the rival, and
    // most of them pass.
    void goodNotTakenForRival()
    {
        QFETCH(QString, letter);
        QFETCH(Where, where);
        QFETCH(QString, rival);
        QRandomGenerator random(4242);
        const StrokeList model = modelOf(letter);
        const Options options = optionsFor(letter, where);
        int passed = 0;
        for (int k = 0; k < attempts; ++k) {
            const Attempt a = checkAttempt(
                model, handmodel::write(model, handmodel::ordinary(), where, page_, random),
                options);
            passed += a.passed();
            for (const Verdict &v : a.verdicts)
                QVERIFY2(v.fault != Fault::LooksLike || v.looksLike != rival,
                         qPrintable(QString("attempt %1 named %2").arg(k).arg(rival)));
        }
        QVERIFY2(passed >= attempts * 3 / 4,
                 qPrintable(QString("%1 of %2 pass").arg(passed).arg(attempts)));
    }

    void confusableFails_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("written");
        QTest::addColumn<Where>("where");
        QTest::newRow("ц copied for ч") << "ч"
                                        << "ц" << Where::Beside;
        QTest::newRow("ц copied for и") << "и"
                                        << "ц" << Where::Beside;
        QTest::newRow("п traced for и") << "и"
                                        << "п" << Where::Over;
        QTest::newRow("п copied for и") << "и"
                                        << "п" << Where::Beside;
    }

    // The other letter written by the ordinary hand fails, and is named for
    // what it is. A hand's worst draws of it come as near to the model as to
    // the letter itself (fitted freely, a small ц with its tail cut short is
    // a large ч): one in six may pass, and a third fail for their shape alone.
    void confusableFails()
    {
        QFETCH(QString, model);
        QFETCH(QString, written);
        QFETCH(Where, where);
        QRandomGenerator random(4243);
        const StrokeList strokes = modelOf(model);
        const Options options = optionsFor(model, where);
        int passed = 0, named = 0;
        for (int k = 0; k < attempts; ++k) {
            const Attempt a = checkAttempt(
                strokes,
                handmodel::write(modelOf(written), handmodel::ordinary(), where, page_, random),
                options);
            passed += a.passed();
            const auto failed = std::find_if(a.verdicts.begin(), a.verdicts.end(),
                                             [](const Verdict &v) { return !v.passed(); });
            named += failed != a.verdicts.end() && failed->fault == Fault::LooksLike &&
                     failed->looksLike == written;
        }
        QVERIFY2(passed <= attempts / 6,
                 qPrintable(QString("%1 of %2 pass").arg(passed).arg(attempts)));
        QVERIFY2(named >= attempts * 2 / 3,
                 qPrintable(QString("%1 of %2 named %3").arg(named).arg(attempts).arg(written)));
    }
};

QTEST_GUILESS_MAIN(TestStrokeCheckerHands)
#include "tst_strokecheckerhands.moc"
