// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/reportcommand.h"
#include "app/commandmessages.h"

#include "copybook/pagesize.h"
#include "copybook/progresspainter.h"
#include "core/boundedread.h"
#include "core/clock.h"
#include "core/progress.h"
#include "core/report.h"
#include "core/wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

#include <cstdio>

using commandline::badArguments;
using commandline::echoed;
using commandline::fail;
using commandline::print;

namespace {

class ReportCommand
{
    Q_DECLARE_TR_FUNCTIONS(ReportCommand)
};

constexpr int unreadable = 1;
constexpr int writeFailed = 3;

} // namespace

bool asksForReport(const QStringList &arguments)
{
    for (const QString &a : arguments)
        if (a.section('=', 0, 0) == QLatin1String("--report") ||
            a.section('=', 0, 0) == QLatin1String("--learner"))
            return true;
    return false;
}

int runReport(const QStringList &arguments, int &argc, char **argv, FileCalls &calls,
              const QString &progressPath)
{
    QString output, learner;
    bool learnerGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const QString name = argument.section('=', 0, 0);
        if (name != QLatin1String("--report") && name != QLatin1String("--learner"))
            return fail(ReportCommand::tr("--report ne prend que --learner NOM, pas « %1 ».")
                            .arg(echoed(argument)));
        QString value;
        if (argument.contains('='))
            value = argument.section('=', 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        if (name == QLatin1String("--report")) {
            if (value.isEmpty())
                return fail(ReportCommand::tr("--report attend le nom du fichier à écrire "
                                              "(FICHIER.csv ou FICHIER.pdf)."));
            output = value;
        } else {
            if (value.trimmed().isEmpty())
                return fail(ReportCommand::tr("--learner attend le prénom d'un élève."));
            learner = value;
            learnerGiven = true;
        }
    }
    if (output.isEmpty())
        return fail(ReportCommand::tr("il manque --report FICHIER.csv ou FICHIER.pdf."));
    const QString suffix = QFileInfo(output).suffix().toLower();
    if (suffix != QLatin1String("csv") && suffix != QLatin1String("pdf"))
        return fail(ReportCommand::tr("--report écrit un fichier .csv ou .pdf, pas « %1 ».")
                        .arg(echoed(output)));
    const QFileInfo target(output);
    const QString shown = QDir::toNativeSeparators(output);
    if (target.isDir() || !target.absoluteDir().exists())
        return fail(ReportCommand::tr("impossible d'écrire le fichier %1.").arg(shown));

    // Pages need fonts and a painter, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            print(stderr, message + '\n');
    });
    QGuiApplication application(argc, argv);

    // The progress is only read: a broken file is told of and left where it is.
    const QString path = progressPath.isEmpty() ? Progress::defaultPath() : progressPath;
    Progress progress{QString()};
    bool anyone = false;
    if (QFileInfo::exists(path)) {
        QFile file(path);
        const QFileInfo info(path);
        std::optional<QByteArray> bytes;
        if (info.isFile() && info.size() <= Progress::largestFile && file.open(QIODevice::ReadOnly))
            bytes = readBounded(file, Progress::largestFile);
        if (!bytes || !progress.load(*bytes)) {
            print(stderr, ReportCommand::tr("velisk : la progression %1 n'a pas pu être lue.\n")
                              .arg(QDir::toNativeSeparators(path)));
            return unreadable;
        }
        anyone = true;
    }
    QList<report::Learner> learners;
    if (anyone) {
        const auto gathered = report::gather(progress, learnerGiven ? learner : QString());
        if (!gathered)
            return fail(ReportCommand::tr("aucun élève ne s'appelle « %1 ».").arg(echoed(learner)));
        learners = *gathered;
    } else if (learnerGiven) {
        return fail(ReportCommand::tr("aucun élève ne s'appelle « %1 ».").arg(echoed(learner)));
    }

    QByteArray document;
    if (suffix == QLatin1String("csv")) {
        document = report::csv(learners);
    } else {
        QBuffer buffer(&document);
        if (!buffer.open(QIODevice::WriteOnly) ||
            !ProgressPainter::writePdf(buffer, paperFor(QLocale::system()), learners,
                                       Clock::today())) {
            print(stderr, ReportCommand::tr("velisk : écriture impossible : %1 : les pages n'ont "
                                            "pas pu être dessinées.\n")
                              .arg(shown));
            return writeFailed;
        }
    }
    if (const WriteFailure failure = writeWholeFile(output, document, calls)) {
        print(stderr, ReportCommand::tr("velisk : écriture impossible : %1 : %2.\n")
                          .arg(shown, reasonOf(failure)));
        return writeFailed;
    }
    return 0;
}
