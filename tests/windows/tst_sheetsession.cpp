// SPDX-License-Identifier: GPL-3.0-or-later
// The word sheet over a bare session, with no main window in the program: it
// writes with the session's fonts and tracing state and acts on its stop
// request, as it does over the main window. Linked without the board, so a
// sheet that reached into the main window would not even build.
#include "controls/paintbox.h"
#include "controls/speedbutton.h"
#include "controls/wordfield.h"
#include "core/cp1251.h"
#include "core/session.h"
#include "sheet/UnitMot.h"
#include "support/fixturefont.h"
#include "support/pixels.h"

#include <QTest>

namespace {

// Each form's font has м and а of width 10, with one dot at y = the form's
// number (isolated 0, initial 1, final 2, medial 3, punctuation 4).
void giveFonts(Session &session)
{
    for (const alphabet::Form form : alphabet::forms) {
        const QList<QPoint> dot{{0, int(form)}};
        session.policeOf(form) = StrokeFont::fromBytes(
            fixture::font(fixture::record(*cp1251::fromUnicode(QChar(u'м')), 10, dot) +
                          fixture::record(*cp1251::fromUnicode(QChar(u'а')), 10, dot)));
    }
    session.PoliceCourante = session.PoliceSans;
    session.Pret = true;
}

QList<QPoint> whiteDots(const TPaintBox &board)
{
    QList<QPoint> dots;
    for (int x = 0; x < board.image().width(); ++x)
        for (int y = 0; y < board.image().height(); ++y)
            if (board.pixel(x, y) == fixture::bgrColour::white)
                dots.append({x, y});
    return dots;
}

} // namespace

class TestSheetSession : public QObject
{
    Q_OBJECT

private slots:
    void writesWithTheSessionsFontsAndState();
    void stopAndEndAskTheSession();
};

void TestSheetSession::writesWithTheSessionsFontsAndState()
{
    Session session;
    giveFonts(session);
    TFicheMot sheet(session);
    sheet.show();
    sheet.findChild<WordField *>(QStringLiteral("RichEditMot"))->setText(QStringLiteral("ма"));
    session.Arret = true; // asked for before the start: forgotten
    session.NbPoints = -1;

    sheet.ButtonOkClick();

    // м initial (y 10 + 1) at the pen kerned by -4; а final (10 + 2) at the
    // pen moved on by м's width and kerning less 2.
    const auto &board = *sheet.findChild<TPaintBox *>(QStringLiteral("PaintBox1"));
    QCOMPARE(whiteDots(board), (QList<QPoint>{{6, 11}, {14, 12}}));
    QCOMPARE(session.NbPoints, 1);
    QVERIFY(session.Pret);
    QVERIFY(!session.Arret);
    QCOMPARE(session.PoliceCourante, session.PoliceSans2);

    sheet.close();
    QCOMPARE(session.PoliceCourante, session.PoliceSans);
}

void TestSheetSession::stopAndEndAskTheSession()
{
    Session session;
    giveFonts(session);
    TFicheMot sheet(session);
    sheet.show();
    QTest::mouseClick(sheet.findChild<TSpeedButton *>(QStringLiteral("SpeedButton2")),
                      Qt::LeftButton);
    QVERIFY(session.Arret);
    QVERIFY(sheet.isVisible());

    session.Arret = false;
    QTest::mouseClick(sheet.findChild<TSpeedButton *>(QStringLiteral("SpeedButton1")),
                      Qt::LeftButton);
    QVERIFY(session.Arret);
    QVERIFY(!sheet.isVisible());
}

QTEST_MAIN(TestSheetSession)
#include "tst_sheetsession.moc"
