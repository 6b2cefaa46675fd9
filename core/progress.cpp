// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress.h"

#include "core/boundedread.h"
#include "core/clock.h"
#include "core/cp1251.h"
#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStandardPaths>
#include <utility>

#include <cmath>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString versionKey = QStringLiteral("version");
const QString lettersKey = QStringLiteral("letters");
const QString starsKey = QStringLiteral("stars");
const QString dateKey = QStringLiteral("date");
const QString copybookKey = QStringLiteral("copybook");
const QString modelKey = QStringLiteral("model");
const QString levelKey = QStringLiteral("level");
const QString speedKey = QStringLiteral("speed");
const QString leniencyKey = QStringLiteral("leniency");
const QString widthKey = QStringLiteral("width");
const QString heightKey = QStringLiteral("height");

// A small whole number in range, or nothing.
std::optional<int> choiceOf(const QJsonValue &value, int lowest, int highest)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < lowest || number > highest)
        return std::nullopt;
    return int(number);
}

QString letterKey(quint8 letter)
{
    return QString(cp1251::toUnicode(letter));
}

bool isPlainFile(const struct stat &status)
{
    return S_ISREG(status.st_mode) && status.st_size <= Progress::largestFile;
}

} // namespace

QString Progress::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/progress.json");
}

Progress::Progress(QString path, FileCalls &calls) : path_(std::move(path)), calls_(&calls)
{
    read();
}

void Progress::read()
{
    if (path_.isEmpty())
        return;
    removeLeftovers(path_);
    const QByteArray name = QFile::encodeName(path_);
    struct stat status
    {
    };
    if (::stat(name.constData(), &status) != 0) {
        if (errno != ENOENT)
            setAside();
        return;
    }
    // Looked at before it is opened, for opening a pipe waits for a writer;
    // and looked at again once open, in case it was swapped in between.
    if (!isPlainFile(status)) {
        setAside();
        return;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setAside();
        return;
    }
    QFile file;
    if (::fstat(fd, &status) != 0 || !isPlainFile(status) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setAside();
        return;
    }
    const std::optional<QByteArray> bytes = readBounded(file, largestFile);
    file.close();
    if (!bytes || !load(*bytes))
        setAside();
}

bool Progress::load(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    // A newer version may add to the file, but what this one reads must
    // still be where it reads it.
    if (!document.isObject() ||
        (document.object().contains(lettersKey) && !document.object()[lettersKey].isObject()) ||
        (document.object().contains(QStringLiteral("learners")) &&
         !document.object()[QStringLiteral("learners")].isArray()))
        return false;
    root_ = document.object();
    current_ = lastLearner();
    return true;
}

void Progress::setAside()
{
    const QString stem = path_ + QStringLiteral(".bad-") + Clock::today().toString(Qt::ISODate);
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    // The name is moved, never what it names: a link to a device stays a link.
    if (::rename(QFile::encodeName(path_).constData(), QFile::encodeName(aside).constData()) == 0) {
        notice_ = tr("Ta progression n'a pas pu être lue. Elle a été mise de côté "
                     "dans « %1 », et une nouvelle progression commence.")
                      .arg(QDir::toNativeSeparators(aside));
    } else {
        // Writing over it would lose it for good: this run keeps its stars to itself.
        writable_ = false;
        notice_ = tr("Ta progression n'a pas pu être lue (« %1 »). Les étoiles "
                     "gagnées aujourd'hui ne seront pas enregistrées.")
                      .arg(QDir::toNativeSeparators(path_));
    }
}

QString Progress::takeNotice()
{
    return std::exchange(notice_, QString());
}

Progress::Best Progress::best(quint8 letter, Level level) const
{
    if (!levels::isWritten(level))
        return {};
    const QJsonValue entry = learner()[lettersKey][letterKey(letter)][levels::storedName(level)];
    Best best;
    const int stars = entry[starsKey].toInt(0);
    const QDate date = QDate::fromString(entry[dateKey].toString(), Qt::ISODate);
    if (stars >= 1 && stars <= 3 && date.isValid())
        best = {stars, date};
    return best;
}

bool Progress::record(quint8 letter, Level level, int stars, QDate date)
{
    if (!levels::isWritten(level) || stars < 1 || stars > 3 || !date.isValid() ||
        stars <= best(letter, level).stars)
        return false;
    const QString levelName = levels::storedName(level);
    // Only the two fields this version knows are replaced, at every depth.
    QJsonObject letters = learner()[lettersKey].toObject();
    QJsonObject levels = letters[letterKey(letter)].toObject();
    QJsonObject entry = levels[levelName].toObject();
    entry[starsKey] = stars;
    entry[dateKey] = date.toString(Qt::ISODate);
    levels[levelName] = entry;
    letters[letterKey(letter)] = levels;
    putLearner(lettersKey, letters);
    return true;
}

Progress::Copybook Progress::copybook() const
{
    const QJsonValue kept = learner()[copybookKey];
    Copybook copybook;
    // A letter or a word of the copybook's length at most.
    const QString model = kept[modelKey].toString();
    if (model.size() <= 26)
        copybook.model = model;
    if (const auto number = choiceOf(kept[levelKey], 1, 4))
        copybook.level = levels::fromNumber(*number);
    copybook.speed = choiceOf(kept[speedKey], 0, 2);
    copybook.leniency = choiceOf(kept[leniencyKey], 0, 2);
    const auto width = choiceOf(kept[widthKey], 1, 100000);
    const auto height = choiceOf(kept[heightKey], 1, 100000);
    if (width && height)
        copybook.size = QSize(*width, *height);
    return copybook;
}

void Progress::setCopybook(const Copybook &copybook)
{
    QJsonObject kept = learner()[copybookKey].toObject();
    const auto put = [&kept](const QString &key, const QJsonValue &value, bool known) {
        if (known)
            kept[key] = value;
        else
            kept.remove(key);
    };
    put(modelKey, copybook.model, !copybook.model.isEmpty());
    put(levelKey, copybook.level ? levels::number(*copybook.level) : 0, bool(copybook.level));
    put(speedKey, copybook.speed.value_or(0), bool(copybook.speed));
    put(leniencyKey, copybook.leniency.value_or(0), bool(copybook.leniency));
    put(widthKey, copybook.size ? copybook.size->width() : 0, bool(copybook.size));
    put(heightKey, copybook.size ? copybook.size->height() : 0, bool(copybook.size));
    putLearner(copybookKey, kept);
}

void Progress::clear()
{
    putLearner(lettersKey, QJsonValue::Undefined);
    putLearner(QStringLiteral("history"), QJsonValue::Undefined);
    putLearner(QStringLiteral("days"), QJsonValue::Undefined);
}

QByteArray Progress::toJson()
{
    if (!root_.contains(versionKey))
        root_[versionKey] = 1;
    // Learners and their history make a file of version 2, written without
    // indents: they would double its size.
    const bool several =
        root_.contains(QStringLiteral("learners")) || root_.contains(QStringLiteral("history"));
    if (several && root_[versionKey].toInt() < 2)
        root_[versionKey] = 2;
    return QJsonDocument(root_).toJson(several ? QJsonDocument::Compact : QJsonDocument::Indented);
}

void Progress::save(const std::function<void()> &beforeCommit)
{
    const QString shown = QDir::toNativeSeparators(path_);
    if (!writable_)
        throw ProgressWriteError(shown);
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const WriteFailure failure = writeWholeFile(path_, toJson(), *calls_, beforeCommit);
    if (!failure)
        return;
    throw ProgressWriteError(shown, reasonOf(failure));
}
