// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontset.h"
#include "core/session.h"
#include "support/fixturefont.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

const QStringList allNames = {"AnimSans.pol", "AnimSans1.pol", "AnimSans2.pol", "AnimAvec.pol",
                              "AnimPonctu.pol"};

// Each fixture font holds one record whose width tells the files apart.
QByteArray fixtureFont(const QString &name)
{
    const int width = 10 + int(allNames.indexOf(name));
    return fixture::font(fixture::record(0xC0, width, {QPoint(0, 0)}), name.toLatin1());
}

// A font file that exists but cannot be read, by root as by anyone else:
// locked, endless (a /proc file, whose reported size is none) or far larger
// than any font.
void makeUnreadable(const QString &path, const QString &how)
{
    if (how == QLatin1String("endless")) {
        QFile::remove(path);
        QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), path));
    } else if (how == QLatin1String("oversized")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray lines = QByteArray("0 0 \r\n").repeated(64 * 1024);
        for (int i = 0; i < 20 * 1024 * 1024 / lines.size() + 1; ++i)
            QVERIFY(file.write(lines) == lines.size());
    } else if (geteuid() == 0) {
        QFile::remove(path);
        QVERIFY(QFile::link(QStringLiteral("/proc/sys/vm/compact_memory"), path));
    } else {
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
}

StrokeFont fontOf(const FontFiles &files, const QString &name)
{
    const StrokeFont fonts[] = {files.sans, files.sans1, files.sans2, files.avec, files.ponctu};
    return fonts[allNames.indexOf(name)];
}

} // namespace

class TestFontSet : public QObject
{
    Q_OBJECT

private slots:
    void loads_data();
    void loads();
    void sessionHoldsEachFormUnderItsName_data();
    void sessionHoldsEachFormUnderItsName();
};

void TestFontSet::loads_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("directories");
    QTest::addColumn<QStringList>("unreadable");
    QTest::addColumn<QString>("how");

    QTest::newRow("all present") << QStringList() << QStringList() << QStringList() << "";
    QTest::newRow("initial form missing")
        << QStringList{"AnimSans1.pol"} << QStringList() << QStringList() << "";
    QTest::newRow("all missing") << allNames << QStringList() << QStringList() << "";
    QTest::newRow("directory bearing a font's name")
        << QStringList() << QStringList{"AnimAvec.pol"} << QStringList() << "";
    QTest::newRow("unreadable file")
        << QStringList() << QStringList() << QStringList{"AnimPonctu.pol"} << "locked";
    QTest::newRow("endless file") << QStringList() << QStringList() << QStringList{"AnimSans.pol"}
                                  << "endless";
    QTest::newRow("20 MiB of short lines")
        << QStringList() << QStringList() << QStringList{"AnimSans2.pol"} << "oversized";
}

void TestFontSet::loads()
{
    QFETCH(QStringList, missing);
    QFETCH(QStringList, directories);
    QFETCH(QStringList, unreadable);
    QFETCH(QString, how);

    QTemporaryDir dir;
    for (const QString &name : allNames) {
        if (missing.contains(name))
            continue;
        if (directories.contains(name)) {
            QVERIFY(QDir(dir.path()).mkdir(name));
            continue;
        }
        QVERIFY(fixture::writeFile(dir.path(), name, fixtureFont(name)));
        if (unreadable.contains(name))
            makeUnreadable(dir.filePath(name), how);
    }

    const FontFiles files = loadFontFiles(dir.path() + QLatin1Char('/'));

    const bool complete = missing.isEmpty() && directories.isEmpty() && unreadable.isEmpty();
    QCOMPARE(files.complete, complete);
    for (const QString &name : allNames) {
        const StrokeFont font = fontOf(files, name);
        const bool loaded =
            !missing.contains(name) && !directories.contains(name) && !unreadable.contains(name);
        if (loaded) {
            QCOMPARE(font, StrokeFont::fromBytes(fixtureFont(name)));
        } else {
            QCOMPARE(font.lineCount(), 0);
            QVERIFY(!font.find(0xC0));
        }
    }
}

void TestFontSet::sessionHoldsEachFormUnderItsName_data()
{
    QTest::addColumn<alphabet::Form>("form");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>(
        "field"); // in the order PoliceSans, PoliceSans1, PoliceSans2, PoliceAvec, PolicePonctu
    QTest::newRow("isolated") << alphabet::Form::Isolated << "AnimSans.pol" << 0;
    QTest::newRow("initial") << alphabet::Form::Initial << "AnimSans1.pol" << 1;
    QTest::newRow("final") << alphabet::Form::Final << "AnimSans2.pol" << 2;
    QTest::newRow("medial") << alphabet::Form::Medial << "AnimAvec.pol" << 3;
    QTest::newRow("punctuation") << alphabet::Form::Punctuation << "AnimPonctu.pol" << 4;
}

// The font loaded from a form's file is the one the session holds under that
// form's name, and the one it gives back as a set.
void TestFontSet::sessionHoldsEachFormUnderItsName()
{
    QFETCH(alphabet::Form, form);
    QFETCH(QString, file);
    QFETCH(int, field);
    QCOMPARE(QString::fromLatin1(fontRole(form).file), file);

    QTemporaryDir dir;
    for (const QString &name : allNames)
        QVERIFY(fixture::writeFile(dir.path(), name, fixtureFont(name)));
    Session session;
    session.takeFonts(loadFontFiles(dir.path() + QLatin1Char('/')));

    const StrokeFont expected = StrokeFont::fromBytes(fixtureFont(file));
    const StrokeFont *named[] = {&session.PoliceSans, &session.PoliceSans1, &session.PoliceSans2,
                                 &session.PoliceAvec, &session.PolicePonctu};
    QCOMPARE(*named[field], expected);
    QCOMPARE(session.policeOf(form), expected);
    QCOMPARE(session.fontFiles().of(form), expected);
}

QTEST_GUILESS_MAIN(TestFontSet)
#include "tst_fontset.moc"
