// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress.h"

#include "core/cp1251.h"
#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>
#include <utility>

namespace {

const QString versionKey = QStringLiteral("version");
const QString lettersKey = QStringLiteral("letters");
const QString starsKey = QStringLiteral("stars");
const QString dateKey = QStringLiteral("date");

QString levelKey(int level)
{
    switch (level) {
    case 2:
        return QStringLiteral("repasser");
    case 3:
        return QStringLiteral("recopier");
    case 4:
        return QStringLiteral("memoire");
    }
    return {};
}

QString letterKey(quint8 letter)
{
    return QString(cp1251::toUnicode(letter));
}

} // namespace

QString Progress::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/progress.json");
}

Progress::Progress(QString path) : path_(std::move(path))
{
    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        setAside();
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        setAside();
        return;
    }
    // A newer version may add to the file, but what this one reads must
    // still be where it reads it.
    if (!document.isObject() ||
        (document.object().contains(lettersKey) && !document.object()[lettersKey].isObject())) {
        setAside();
        return;
    }
    root_ = document.object();
}

void Progress::setAside()
{
    const QString stem =
        path_ + QStringLiteral(".bad-") + QDate::currentDate().toString(Qt::ISODate);
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(path_, aside)) {
        notice_ = QStringLiteral("Votre progression n'a pas pu être lue. Elle a été mise de côté "
                                 "dans « %1 », et une nouvelle progression commence.")
                      .arg(QDir::toNativeSeparators(aside));
    } else {
        // Writing over it would lose it for good: this run keeps its stars to itself.
        writable_ = false;
        notice_ = QStringLiteral("Votre progression n'a pas pu être lue (« %1 »). Les étoiles "
                                 "gagnées aujourd'hui ne seront pas enregistrées.")
                      .arg(QDir::toNativeSeparators(path_));
    }
}

QString Progress::takeNotice()
{
    return std::exchange(notice_, QString());
}

Progress::Best Progress::best(quint8 letter, int level) const
{
    const QJsonValue entry = root_[lettersKey][letterKey(letter)][levelKey(level)];
    Best best;
    const int stars = entry[starsKey].toInt(0);
    const QDate date = QDate::fromString(entry[dateKey].toString(), Qt::ISODate);
    if (stars >= 1 && stars <= 3 && date.isValid())
        best = {stars, date};
    return best;
}

bool Progress::record(quint8 letter, int level, int stars, QDate date)
{
    if (levelKey(level).isEmpty() || stars < 1 || stars > 3 || !date.isValid() ||
        stars <= best(letter, level).stars)
        return false;
    // Only the two fields this version knows are replaced, at every depth.
    QJsonObject letters = root_[lettersKey].toObject();
    QJsonObject levels = letters[letterKey(letter)].toObject();
    QJsonObject entry = levels[levelKey(level)].toObject();
    entry[starsKey] = stars;
    entry[dateKey] = date.toString(Qt::ISODate);
    levels[levelKey(level)] = entry;
    letters[letterKey(letter)] = levels;
    root_[lettersKey] = letters;
    return true;
}

void Progress::clear()
{
    root_.remove(lettersKey);
}

void Progress::save(const std::function<void()> &beforeCommit)
{
    if (!writable_)
        throw ProgressWriteError(QDir::toNativeSeparators(path_));
    if (!root_.contains(versionKey))
        root_[versionKey] = 1;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    const QByteArray bytes = QJsonDocument(root_).toJson(QJsonDocument::Indented);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw ProgressWriteError(QDir::toNativeSeparators(path_));
    if (beforeCommit)
        beforeCommit();
    if (!file.commit())
        throw ProgressWriteError(QDir::toNativeSeparators(path_));
}
