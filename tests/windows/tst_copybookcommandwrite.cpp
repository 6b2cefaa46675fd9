// SPDX-License-Identifier: GPL-3.0-or-later
// velisk --copybook when the disk fails it: the command line run in the test's
// own process, each of the calls that write the PDF made to fail in turn as a
// full disk, a read-only folder or a failing device would. The earlier file
// stays byte for byte, no partial or temporary file is left, and the teacher
// is told why with exit code 3.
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

namespace {

const QByteArray earlierContent = "an earlier file the teacher keeps";

} // namespace

class TestCopybookCommandWrite : public QObject
{
    Q_OBJECT

private slots:
    void failedWriteKeepsTheEarlierFile_data();
    void failedWriteKeepsTheEarlierFile();
    void writtenWholeThroughTheSameCalls();
};

void TestCopybookCommandWrite::failedWriteKeepsTheEarlierFile_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("later");
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<QString>("reason");
    const QString full = "le disque est plein";
    const QString readOnly = "le dossier est en lecture seule";
    QTest::newRow("folder read-only")
        << int(WriteFailure::Create) << EROFS << false << true << readOnly;
    QTest::newRow("folder not ours")
        << int(WriteFailure::Create) << EACCES << false << false << readOnly;
    QTest::newRow("disk full at the first write")
        << int(WriteFailure::Write) << ENOSPC << false << true << full;
    QTest::newRow("disk full halfway")
        << int(WriteFailure::Write) << ENOSPC << true << true << full;
    QTest::newRow("disk full halfway, no earlier file")
        << int(WriteFailure::Write) << ENOSPC << true << false << full;
    QTest::newRow("a write that takes nothing")
        << int(WriteFailure::Write) << 0 << false << true << full;
    QTest::newRow("quota reached")
        << int(WriteFailure::Write) << EDQUOT << true << true << "le quota du disque est atteint";
    QTest::newRow("sync fails") << int(WriteFailure::Sync) << EIO << false << true
                                << "erreur du système : " + QString::fromLocal8Bit(strerror(EIO));
    QTest::newRow("a byte short on the disk")
        << int(WriteFailure::Size) << 0 << false << true << "le fichier écrit est incomplet";
    QTest::newRow("a deferred write fails at the close")
        << int(WriteFailure::Flush) << ENOSPC << false << true << full;
    QTest::newRow("rename refused")
        << int(WriteFailure::Rename) << EACCES << false << true << readOnly;
}

void TestCopybookCommandWrite::failedWriteKeepsTheEarlierFile()
{
    QFETCH(int, step);
    QFETCH(int, error);
    QFETCH(bool, later);
    QFETCH(bool, earlier);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("pages.pdf");
    if (earlier) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlierContent);
    }

    FailingCalls calls(WriteFailure::Step(step), error);
    if (later) {
        calls.halfFirstWrite = true;
        calls.call = 2;
    }
    const CommandRun run = runVelisk({"--copybook", path, "мама", "папа"}, calls);
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.err, QString("velisk : écriture impossible : %1 : %2.\n").arg(path, reason));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, earlier ? QStringList{"pages.pdf"} : QStringList{});
    if (earlier) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlierContent);
    }
}

// No failure: the earlier file is replaced by the whole document, and nothing else is left.
void TestCopybookCommandWrite::writtenWholeThroughTheSameCalls()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pages.pdf");
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write(earlierContent);
    earlier.close();
    FailingCalls calls;
    const CommandRun run = runVelisk({"--copybook", path, "мама"}, calls);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pages.pdf"});
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    const QByteArray pdf = earlier.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
}

QTEST_APPLESS_MAIN(TestCopybookCommandWrite)
#include "tst_copybookcommandwrite.moc"
