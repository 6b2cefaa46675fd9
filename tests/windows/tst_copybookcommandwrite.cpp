// SPDX-License-Identifier: GPL-3.0-or-later
// velisk --copybook when the disk fails it: the command line run in the test's
// own process, each of the calls that write the PDF made to fail in turn as a
// full disk, a read-only folder or a failing device would. The earlier file
// stays byte for byte, no partial or temporary file is left, and the teacher
// is told why with exit code 3.
#include "app/copybookcommand.h"
#include "core/wholefile.h"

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

// Fails one step of the write with an error; a write failing "later" first
// takes half of what it is given, as a disk filling up does.
class FailingCalls : public FileCalls
{
public:
    FailingCalls(WriteFailure::Step step, int error, bool later)
        : step_(step), error_(error), later_(later)
    {
    }

    int create(const char *path, mode_t mode) override
    {
        return fails(WriteFailure::Create) ? -1 : FileCalls::create(path, mode);
    }
    ssize_t write(int fd, const char *data, size_t size) override
    {
        if (step_ == WriteFailure::Write && later_ && writes_++ == 0)
            return FileCalls::write(fd, data, size / 2);
        if (fails(WriteFailure::Write))
            return error_ ? -1 : 0; // no error: a disk that takes nothing more
        return FileCalls::write(fd, data, size);
    }
    int sync(int fd) override { return fails(WriteFailure::Sync) ? -1 : FileCalls::sync(fd); }
    off_t size(int fd) override
    {
        return FileCalls::size(fd) - (step_ == WriteFailure::Size ? 1 : 0);
    }
    int flush(int fd) override
    {
        const int closed = FileCalls::flush(fd);
        return fails(WriteFailure::Flush) ? -1 : closed;
    }
    int rename(const char *from, const char *to) override
    {
        return fails(WriteFailure::Rename) ? -1 : FileCalls::rename(from, to);
    }

private:
    bool fails(WriteFailure::Step step) const
    {
        if (step != step_)
            return false;
        errno = error_;
        return true;
    }

    WriteFailure::Step step_;
    int error_;
    bool later_;
    int writes_ = 0;
};

struct Run
{
    int exitCode = -1;
    QString err;
};

// The command line of the program with these arguments, its error stream kept.
Run velisk(const QStringList &arguments, FileCalls &calls)
{
    QByteArrayList bytes{"velisk"};
    for (const QString &argument : arguments)
        bytes.append(argument.toLocal8Bit());
    QList<char *> argv;
    for (QByteArray &argument : bytes)
        argv.append(argument.data());
    argv.append(nullptr);
    int argc = int(bytes.size());

    QTemporaryFile errors;
    if (!errors.open())
        return {};
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(errors.handle(), STDERR_FILENO);
    const std::optional<int> code =
        runCommandLine(argc, argv.data(), QStringLiteral(VELISK_BIN_DIR), calls);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    errors.seek(0);
    return {code.value_or(-1), QString::fromLocal8Bit(errors.readAll())};
}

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

    FailingCalls calls(WriteFailure::Step(step), error, later);
    const Run run = velisk({"--copybook", path, "мама", "папа"}, calls);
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
    FailingCalls calls(WriteFailure::None, 0, false);
    const Run run = velisk({"--copybook", path, "мама"}, calls);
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
