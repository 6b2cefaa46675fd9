// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/singleinstance.h"
#include "app/translations.h"
#include "board/Unit1.h"
#include "controls/errorguard.h"
#include "core/errors.h"
#include "support/errorboxes.h"
#include "support/fixturefont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace {

QStringList fontFileNames()
{
    QStringList names;
    for (alphabet::Form form : alphabet::forms)
        names << QString::fromLatin1(alphabet::fontFileName(form));
    return names;
}

QByteArray fixtureFont(const QString &name)
{
    return fixture::font(fixture::rawRecord(0xC0, "20", "1", "0 0 "), name.toLatin1());
}

void writeFonts(const QTemporaryDir &dir, const QStringList &leaveOut = {})
{
    QVERIFY(fixture::writeFontSet(
        dir.path(),
        [](alphabet::Form form) {
            return fixtureFont(QString::fromLatin1(alphabet::fontFileName(form)));
        },
        [&](alphabet::Form form) {
            return leaveOut.contains(QString::fromLatin1(alphabet::fontFileName(form)));
        }));
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void createsTheMainWindowFromItsFonts();
    void missingFontStopsTheCreation_data();
    void missingFontStopsTheCreation();
    void errorGuardShowsTheMessageAndGoesOn_data();
    void errorGuardShowsTheMessageAndGoesOn();
    void oneRunningInstanceUntilItEnds();
    void qtTextsReadInFrench();
};

void TestStartup::createsTheMainWindowFromItsFonts()
{
    QTemporaryDir dir;
    writeFonts(dir);
    const TForm1 form(dir.path() + QLatin1Char('/'));

    QCOMPARE(form.windowTitle(), QStringLiteral("_Velisk"));
    QCOMPARE(form.PoliceCourante, StrokeFont::fromBytes(fixtureFont("AnimSans.pol")));
    QCOMPARE(form.PoliceSans1, StrokeFont::fromBytes(fixtureFont("AnimSans1.pol")));
    QCOMPARE(form.PolicePonctu, StrokeFont::fromBytes(fixtureFont("AnimPonctu.pol")));
    QCOMPARE(form.Delai, 1u);
    QVERIFY(form.Pret);
    QVERIFY(!form.Arret);
    QVERIFY(form.SonFemme.isEmpty());
    QVERIFY(form.SonHomme.isEmpty());
    QVERIFY(!form.isVisible());
}

void TestStartup::missingFontStopsTheCreation_data()
{
    QTest::addColumn<QStringList>("leaveOut");
    QTest::newRow("one missing") << QStringList{"AnimSans1.pol"};
    QTest::newRow("all missing") << fontFileNames();
}

void TestStartup::missingFontStopsTheCreation()
{
    QFETCH(QStringList, leaveOut);
    QTemporaryDir dir;
    writeFonts(dir, leaveOut);
    QVERIFY_THROWS_EXCEPTION(MissingFontsError, TForm1(dir.path() + QLatin1Char('/')));
}

void TestStartup::errorGuardShowsTheMessageAndGoesOn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("conversion") << 0
                                << QStringLiteral("'1x' n'est pas une valeur entière correcte");
    QTest::newRow("list index") << 1 << QStringLiteral("Indice de liste hors limites (7)");
    QTest::newRow("bitmap") << 2 << QStringLiteral("Image bitmap incorrecte");
}

void TestStartup::errorGuardShowsTheMessageAndGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, message);

    fixture::ErrorBoxes boxes;
    bool after = false;
    guarded([&] {
        if (kind == 0)
            throw ConversionError("1x");
        if (kind == 1)
            throw ListIndexError(7);
        throw InvalidBitmapError();
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(boxes.boxes.size(), 1);
    const fixture::ErrorBoxes::Box shown = boxes.boxes.first();
    QCOMPARE(shown.title, QStringLiteral("_Velisk"));
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    bool ranNext = false;
    guarded([&] { ranNext = true; });
    QVERIFY(ranNext);
}

// The lock is held while the instance lives, against any other start (even
// in the same process), and is free again once it is gone.
void TestStartup::oneRunningInstanceUntilItEnds()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString key = QStringLiteral("tst_startup");
    {
        SingleInstance first(key);
        QVERIFY(first.becomeRunningInstance());
        SingleInstance second(key);
        QVERIFY(!second.becomeRunningInstance());
        QVERIFY(!second.becomeRunningInstance());
    }
    SingleInstance next(key);
    QVERIFY(next.becomeRunningInstance());
    qunsetenv("XDG_RUNTIME_DIR");
}

// Qt's own buttons read in French once the start-up has set up its
// translations; the program's texts, French at source, stay as written.
void TestStartup::qtTextsReadInFrench()
{
    QTranslator *translator = installQtTranslations(*qApp);
    QVERIFY2(translator, "Qt's French translations are not installed (qt6-translations-l10n)");
    const auto uninstall = qScopeGuard([translator] {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    });
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Close);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Annuler"));
    QCOMPARE(box.button(QMessageBox::Close)->text(), QStringLiteral("Fermer"));
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));

    QTemporaryDir dir;
    writeFonts(dir);
    const TForm1 form(dir.path() + QLatin1Char('/'));
    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("ImageMot"))->toolTip(),
             QStringLiteral("Mot entier (F7)"));
    QCOMPARE(outOfMemoryMessage(), QStringLiteral("Mémoire insuffisante"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
