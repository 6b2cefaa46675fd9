// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/notes/notetable.h"

#include "core/alphabet.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace {

// Turns the tab-separated notes table into a list of notes in file order, stopping at the first
// bad row. The reader checks each row's field count, code, uniqueness and required texts before
// appending it, and failures go through one helper that throws with path and line number. No
// partial list is returned.
[[noreturn]] void fail(const QString &path, int line, const QString &what)
{
    throw std::runtime_error(
        QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(what).toStdString());
}

} // namespace

QList<Note> readNotes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1").arg(path).toStdString());
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    QList<Note> notes;
    // Counts from 1 so that errors give the line as an editor shows it; skipped lines count too.
    for (int number = 1; number <= lines.size(); ++number) {
        const QString &line = lines[number - 1];
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Empty fields are kept, so a row without a pitfall still needs all eight tabs.
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 9)
            fail(path, number, QStringLiteral("%1 fields instead of 9").arg(fields.size()));
        bool ok = false;
        Note note;
        note.code = fields[0].toInt(&ok);
        // The range is tested before the cast, since 448 would wrap to 192 in a quint8.
        if (!ok || (note.code < 0 || note.code > 255 || !alphabet::isCapital(quint8(note.code))))
            fail(path, number, QStringLiteral("'%1' is no capital's code").arg(fields[0]));
        for (const Note &other : notes) {
            if (other.code == note.code)
                fail(path, number, QStringLiteral("a second note for %1").arg(note.code));
        }
        note.name = fields[1];
        note.nameRead = fields[2];
        note.sound = fields[3];
        note.pitfall = fields[4];
        note.cursive = fields[5];
        note.word = fields[6];
        note.wordRead = fields[7];
        note.meaning = fields[8];
        // A field of spaces alone counts as empty here.
        for (const QString *required : {&note.name, &note.sound, &note.word, &note.meaning}) {
            if (required->trimmed().isEmpty())
                fail(path, number, QStringLiteral("an empty field that a note needs"));
        }
        notes << note;
    }
    return notes;
}
