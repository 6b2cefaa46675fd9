// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one writer of fixture stroke fonts: records as the font files hold
// them, whole fonts, and the five files of a font set in a directory.
#include "core/alphabet.h"
#include "core/cp1251.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

namespace fixture {

// The code of a letter written in UTF-8 in a test, as the fonts number it.
inline quint8 code(const char *utf8)
{
    return *cp1251::fromUnicode(QString::fromUtf8(utf8).at(0));
}

// A point line: "x y " for each dot.
inline QByteArray pointLine(const QList<QPoint> &dots)
{
    QByteArray line;
    for (QPoint p : dots)
        line += QByteArray::number(p.x()) + ' ' + QByteArray::number(p.y()) + ' ';
    return line;
}

// A record with its lines exactly as given, so that a test can write a
// malformed width, count or point line; lines end with CR LF.
inline QByteArray rawRecord(quint8 code, const QByteArray &width, const QByteArray &count,
                            const QByteArray &points)
{
    return QByteArray("`") + char(code) + "`\r\n" + width + "\r\n" + count + "\r\n" + points +
           "\r\n";
}

// A record whose count is that of its dots.
inline QByteArray record(quint8 code, int width, const QList<QPoint> &dots)
{
    return rawRecord(code, QByteArray::number(width), QByteArray::number(dots.size()),
                     pointLine(dots));
}

// A record of width 20 with count dots on the given point line.
inline QByteArray record(int code, int count, const QByteArray &points)
{
    return rawRecord(quint8(code), "20", QByteArray::number(count), points);
}

// A whole font: two header lines, then the records.
inline QByteArray font(const QByteArray &records, const QByteArray &name = "fixture")
{
    return "Velisk fixture font\r\n" + name + "\r\n" + records;
}

// Writes bytes into a file of a directory; false when it cannot.
inline bool writeFile(const QString &directory, const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(directory).filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes the five font files of a set, the text of each given by its form;
// forms for which skip is true are left out.
inline bool writeFontSet(const QString &directory,
                         const std::function<QByteArray(alphabet::Form)> &bytesOf,
                         const std::function<bool(alphabet::Form)> &skip = {})
{
    for (alphabet::Form form : alphabet::forms) {
        if (skip && skip(form))
            continue;
        if (!writeFile(directory, QString::fromLatin1(alphabet::fontFileName(form)), bytesOf(form)))
            return false;
    }
    return true;
}

} // namespace fixture
