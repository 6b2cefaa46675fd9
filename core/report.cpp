// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/report.h"

#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/history.h"

#include <QCoreApplication>

#include <algorithm>

namespace report {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("report", text);
}

// Quoted when it holds a separator, a quote or a line break; a leading
// character that starts a formula gets an apostrophe before it.
QString field(QString text)
{
    static const QString formula = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formula.contains(text.front()))
        text.prepend(QLatin1Char('\''));
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) ||
        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

QString mostCommon(const QMap<QString, int> &faults)
{
    QString most;
    int count = 0;
    for (auto it = faults.begin(); it != faults.end(); ++it)
        if (it.value() > count) {
            most = it.key();
            count = it.value();
        }
    return most;
}

} // namespace

QList<quint8> boardLetters()
{
    QList<quint8> letters(alphabet::capitals.begin(), alphabet::capitals.end());
    letters.append(QList<quint8>(alphabet::smallLetters.begin(), alphabet::smallLetters.end()));
    return letters;
}

QString shownName(const Progress::Learner &learner)
{
    return learner.name.isEmpty() ? tr("Élève") : learner.name;
}

QList<quint8> needingWork(const Progress &progress)
{
    QMap<QString, QList<bool>> recent; // misses by letter, oldest first
    for (const Progress::Attempt &a : progress.history())
        recent[a.model].append(!a.fault.isEmpty());
    QList<quint8> letters;
    for (const quint8 letter : boardLetters()) {
        bool weak = false;
        for (const levels::Info &info : levels::all()) {
            if (!levels::isWritten(info.level))
                continue;
            const bool tried = progress.attempts(letter, info.level) > 0 ||
                               progress.best(letter, info.level).stars > 0;
            weak = weak || (tried && progress.best(letter, info.level).stars < 2);
        }
        const QList<bool> misses = recent.value(QString(cp1251::toUnicode(letter)));
        const QList<bool> last = misses.mid(std::max<qsizetype>(0, misses.size() - 5));
        if (weak || std::count(last.begin(), last.end(), true) >= 3)
            letters.append(letter);
    }
    return letters;
}

std::optional<QList<Learner>> gather(Progress &progress, const QString &name)
{
    const int was = progress.chosenLearner();
    const QList<Progress::Learner> all = progress.learners();
    QList<Learner> learners;
    for (int i = 0; i < all.size(); ++i) {
        const QString shown = shownName(all[i]);
        if (!name.isEmpty() && shown.compare(name.simplified(), Qt::CaseInsensitive) != 0)
            continue;
        progress.chooseLearner(i);
        Learner learner{shown, all[i].picture, {}, progress.days(), needingWork(progress)};
        for (const quint8 letter : boardLetters())
            for (const levels::Info &info : levels::all()) {
                if (!levels::isWritten(info.level))
                    continue;
                const Progress::Best best = progress.best(letter, info.level);
                learner.rows.append({letter, info.level, best.stars, best.date,
                                     progress.attempts(letter, info.level),
                                     mostCommon(progress.faults(letter, info.level))});
            }
        learners.append(learner);
    }
    progress.chooseLearner(was);
    if (!name.isEmpty() && learners.isEmpty())
        return std::nullopt;
    return learners;
}

QByteArray csv(const QList<Learner> &learners)
{
    const QStringList header{tr("Élève"),
                             tr("Lettre"),
                             tr("Niveau"),
                             tr("Meilleures étoiles"),
                             tr("Date du meilleur"),
                             tr("Essais"),
                             tr("Faute la plus fréquente")};
    QString text = header.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (const Learner &learner : learners)
        for (const Row &row : learner.rows) {
            const QStringList fields{
                field(learner.name),
                field(QString(cp1251::toUnicode(row.letter))),
                field(levels::name(row.level)),
                QString::number(row.stars),
                row.date.isValid() ? row.date.toString(Qt::ISODate) : QString(),
                QString::number(row.attempts),
                field(row.fault.isEmpty() ? QString() : history::faultLabel(row.fault))};
            text += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace report
