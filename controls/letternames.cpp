// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/letternames.h"

#include "core/alphabet.h"
#include "core/cp1251.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

namespace letternames {

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("letternames", text);
}

const QHash<quint8, Note> &shippedNotes()
{
    static const QHash<quint8, Note> notes = [] {
        QHash<quint8, Note> byCode;
        QFile table(QStringLiteral(":/velisk/notes/notes.tsv"));
        if (table.open(QIODevice::ReadOnly)) {
            for (const Note &note : readNotes(table.readAll()))
                byCode.insert(note.code, note);
        }
        return byCode;
    }();
    return notes;
}

// A sign has no sound of its own: its note says what it is called, the last
// phrase in French quotation marks (« aucun ; c’est le « signe dur ». »).
QString signName(const QString &sound)
{
    if (!sound.startsWith(QStringLiteral("aucun")))
        return {};
    const qsizetype close = sound.lastIndexOf(QStringLiteral(" »"));
    const qsizetype open = close < 0 ? -1 : sound.lastIndexOf(QStringLiteral("« "), close);
    return open < 0 ? QString() : sound.mid(open + 2, close - open - 2);
}

} // namespace

QList<Note> readNotes(const QByteArray &table)
{
    QList<Note> notes;
    for (const QString &line : QString::fromUtf8(table).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 9)
            continue;
        bool ok = false;
        const int code = fields[0].toInt(&ok);
        if (!ok || code < 0 || code > 255 || !alphabet::isCapital(quint8(code)))
            continue;
        notes.append({quint8(code), fields[1], fields[2], fields[3], fields[4], fields[5],
                      fields[6], fields[7], fields[8].trimmed()});
    }
    return notes;
}

const Note *noteOf(quint8 code)
{
    if (!alphabet::isLetter(code))
        return nullptr;
    const quint8 capital = alphabet::isSmall(code) ? alphabet::capitalOf(code) : code;
    const auto &notes = shippedNotes();
    const auto found = notes.find(capital);
    return found == notes.end() ? nullptr : &*found;
}

QString reading(quint8 code)
{
    const Note *note = noteOf(code);
    if (!note)
        return {};
    const QString sign = signName(note->sound);
    return sign.isEmpty() ? note->nameRead : sign;
}

QString spoken(quint8 code)
{
    if (code == ' ')
        return translated("espace");
    if (code == '-')
        return translated("trait d’union");
    QString letter = cp1251::toUnicode(code);
    if (!alphabet::isLetter(code))
        return letter;
    const QString shown = alphabet::isSmall(code) ? translated("%1 minuscule").arg(letter)
                                                  : translated("%1 majuscule").arg(letter);
    const QString read = reading(code);
    return read.isEmpty() ? shown : translated("%1, %2").arg(shown, read);
}

QString spelled(const QByteArray &word)
{
    QStringList parts;
    for (const char byte : word) {
        const auto code = quint8(byte);
        const QString read = reading(code);
        parts.append(read.isEmpty() ? spoken(code) : read);
    }
    return parts.join(QStringLiteral(", "));
}

QString noteText(const Note &note)
{
    QStringList lines;
    lines << translated("%1 %2 — %3 (%4)")
                 .arg(cp1251::toUnicode(note.code), cp1251::toUnicode(alphabet::smallOf(note.code)),
                      note.name, note.nameRead);
    lines << translated("Son : %1").arg(note.sound);
    if (!note.pitfall.isEmpty())
        lines << translated("Attention : %1").arg(note.pitfall);
    if (!note.cursive.isEmpty())
        lines << translated("Cursive : %1").arg(note.cursive);
    lines << translated("Mot : %1 (%2) — %3").arg(note.word, note.wordRead, note.meaning);
    return lines.join(QLatin1Char('\n'));
}

QString noteText(quint8 code)
{
    const Note *note = noteOf(code);
    return note ? noteText(*note) : QString();
}

} // namespace letternames
