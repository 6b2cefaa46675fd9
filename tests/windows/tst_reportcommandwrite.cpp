// SPDX-License-Identifier: GPL-3.0-or-later
// velisk --report when the disk fails it, run in the test's own process: the
// earlier report stays byte for byte, nothing is left beside it, and the
// teacher is told why with exit code 3.
#include "support/commandline.h"
#include "support/failingfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

class TestReportCommandWrite : public QObject
{
    Q_OBJECT

private slots:
    void failedWriteKeepsTheEarlierFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        for (const QString name : {"classe.csv", "classe.pdf"}) {
            QTest::addRow("%s, read-only folder", qPrintable(name))
                << name << int(WriteFailure::Create) << EROFS << "le dossier est en lecture seule";
            QTest::addRow("%s, full disk", qPrintable(name))
                << name << int(WriteFailure::Write) << ENOSPC << "le disque est plein";
            QTest::addRow("%s, rename refused", qPrintable(name))
                << name << int(WriteFailure::Rename) << EROFS << "le dossier est en lecture seule";
        }
    }
    void failedWriteKeepsTheEarlierFile()
    {
        QFETCH(QString, name);
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(QString, reason);
        QTemporaryDir home, folder;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        QVERIFY(QDir().mkpath(home.filePath("velisk")));
        QVERIFY(QFile::copy(VELISK_TEST_DATA "/progress/learners.json",
                            home.filePath("velisk/progress.json")));
        const QString path = folder.filePath(name);
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("the report of last week");
        }
        FailingCalls calls(WriteFailure::Step(step), error);
        const CommandRun run = runVelisk({"--report", path}, calls);
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.err, QStringLiteral("velisk : écriture impossible : %1 : %2.\n")
                              .arg(QDir::toNativeSeparators(path), reason));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("the report of last week"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }
};

QTEST_APPLESS_MAIN(TestReportCommandWrite)
#include "tst_reportcommandwrite.moc"
