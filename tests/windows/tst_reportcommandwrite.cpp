// SPDX-License-Identifier: GPL-3.0-or-later
// velisk --report when the disk fails it, run in the test's own process: the
// earlier report stays byte for byte, nothing is left beside it, and the
// teacher is told why with exit code 3.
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

class FailingCalls : public FileCalls
{
public:
    FailingCalls(WriteFailure::Step step, int error) : step_(step), error_(error) {}
    int create(const char *path, mode_t mode) override
    {
        return fails(WriteFailure::Create) ? -1 : FileCalls::create(path, mode);
    }
    ssize_t write(int fd, const char *data, size_t size) override
    {
        return fails(WriteFailure::Write) ? -1 : FileCalls::write(fd, data, size);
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
};

struct Run
{
    int exitCode = -1;
    QString err;
};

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
        const Run run = velisk({"--report", path}, calls);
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
