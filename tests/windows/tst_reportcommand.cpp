// SPDX-License-Identifier: GPL-3.0-or-later
// velisk --report run as a teacher runs it, from a console: the learners'
// progress as a spreadsheet and as pages, the progress file only read, and
// wrong arguments told in French.
#include "support/pdfpages.h"

#include <QFile>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString err;
};

// The program with no display, its data folder in home.
Run velisk(const QString &home, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    environment.insert("XDG_DATA_HOME", home);
    environment.insert("LANG", "C.UTF-8");
    process.setProcessEnvironment(environment);
    process.start(VELISK_BIN_DIR "/velisk", arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A spreadsheet's reading: lines of fields between « ; », a quoted field's
// doubled quotes one.
QList<QStringList> parsed(const QByteArray &bytes)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    const QString text = QString::fromUtf8(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            row << std::exchange(field, QString());
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row << std::exchange(field, QString());
            rows << std::exchange(row, QStringList());
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

const QString header =
    "Élève;Lettre;Niveau;Meilleures étoiles;Date du meilleur;Essais;Faute la plus fréquente";

} // namespace

class TestReportCommand : public QObject
{
    Q_OBJECT

private slots:
    // Nobody has written yet: the header alone, and a page that says so.
    void emptyHome()
    {
        QTemporaryDir home;
        const QString csv = home.filePath("classe.csv"), pdf = home.filePath("classe.pdf");
        QCOMPARE(velisk(home.path(), {"--report", csv}).exitCode, 0);
        QCOMPARE(contents(csv), "\xEF\xBB\xBF" + header.toUtf8() + "\r\n");
        QCOMPARE(velisk(home.path(), {"--report=" + pdf}).exitCode, 0);
        QCOMPARE(pdf::info(pdf).pages, 1);
        QVERIFY(pdf::tool("pdftotext", {pdf, "-"}).contains("Aucune progression"));
        // Velisk wrote nothing of its own.
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"classe.csv", "classe.pdf"}));
    }

    // Two learners: a row for each learner, letter and written level, read
    // back as a spreadsheet reads it; the name that looks like a formula kept
    // as text; --learner keeps one; a page a learner.
    void twoLearners()
    {
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.filePath("velisk")));
        const QString progress = home.filePath("velisk/progress.json");
        QVERIFY(QFile::copy(VELISK_TEST_DATA "/progress/learners.json", progress));
        const QByteArray before = contents(progress);
        const QString csv = home.filePath("classe.csv");
        QCOMPARE(velisk(home.path(), {"--report", csv}).exitCode, 0);
        const QByteArray bytes = contents(csv);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = parsed(bytes.mid(3));
        QCOMPARE(rows.size(), 1 + 2 * 66 * 3);
        QCOMPARE(rows[0].join(';'), header);
        for (const QStringList &row : rows)
            QCOMPARE(row.size(), 7);
        const QStringList lea{"Léa", "а", "Repasser", "3", "2026-12-02", "6", "sens du trait"};
        const QStringList leaMemory{"Léa",        "Ж", "De mémoire",      "2",
                                    "2026-12-07", "4", "ordre des traits"};
        const QStringList tom{"'=Tom", "б", "Recopier", "1", "2026-12-03", "2", "trop petit"};
        const QStringList untried{"'=Tom", "я", "De mémoire", "0", "", "0", ""};
        QVERIFY(rows.contains(lea));
        QVERIFY(rows.contains(leaMemory));
        QVERIFY(rows.contains(tom));
        QVERIFY(rows.contains(untried));
        QCOMPARE(rows[1].mid(0, 3), (QStringList{"Léa", "А", "Repasser"}));
        QCOMPARE(rows.last().mid(0, 3), (QStringList{"'=Tom", "я", "De mémoire"}));

        QCOMPARE(velisk(home.path(), {"--report", csv, "--learner", "=tom"}).exitCode, 0);
        const QList<QStringList> one = parsed(contents(csv).mid(3));
        QCOMPARE(one.size(), 1 + 66 * 3);
        QVERIFY(one.contains(tom));
        QVERIFY(!one.contains(lea));

        const QString pdf = home.filePath("classe.pdf");
        QCOMPARE(velisk(home.path(), {"--report", pdf}).exitCode, 0);
        QCOMPARE(pdf::info(pdf).pages, 2);
        const QString text = pdf::tool("pdftotext", {pdf, "-"});
        QVERIFY(text.contains("Progression de Léa"));
        QVERIFY(text.contains("Progression de =Tom"));
        QVERIFY(text.contains("Lettres à retravailler"));
        QCOMPARE(velisk(home.path(), {"--learner", "Léa", "--report", pdf}).exitCode, 0);
        QCOMPARE(pdf::info(pdf).pages, 1);
        QCOMPARE(contents(progress), before);
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("told");
        QTest::newRow("not csv nor pdf")
            << QStringList{"--report", "classe.txt"} << "--report écrit un fichier .csv ou .pdf";
        QTest::newRow("no file") << QStringList{"--report"} << "--report attend le nom du fichier";
        QTest::newRow("learner alone") << QStringList{"--learner", "Léa"} << "il manque --report";
        QTest::newRow("learner unnamed")
            << QStringList{"--report", "a.csv", "--learner", " "} << "--learner attend le prénom";
        QTest::newRow("nobody of that name") << QStringList{"--report", "a.csv", "--learner", "Zoé"}
                                             << "aucun élève ne s'appelle « Zoé »";
        QTest::newRow("another option") << QStringList{"--report", "a.pdf", "--size", "4"}
                                        << "--report ne prend que --learner NOM";
        QTest::newRow("no such folder") << QStringList{"--report", "/nulle/part/a.csv"}
                                        << "impossible d'écrire le fichier /nulle/part/a.csv";
    }
    void badArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, told);
        QTemporaryDir home;
        QDir::setCurrent(home.path());
        const Run run = velisk(home.path(), arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith("velisk : " + told), qPrintable(run.err));
        QVERIFY(run.err.contains("Essayez « velisk --help »"));
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A progress file that cannot be read is told of, and left as it is.
    void unreadableProgress()
    {
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.filePath("velisk")));
        QFile file(home.filePath("velisk/progress.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ cut sho");
        file.close();
        const Run run = velisk(home.path(), {"--report", home.filePath("a.csv")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("n'a pas pu être lue"), qPrintable(run.err));
        QCOMPARE(contents(file.fileName()), "{ cut sho");
        QVERIFY(!QFile::exists(home.filePath("a.csv")));
    }
};

QTEST_GUILESS_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
