// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/module.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

// Copies of a good module spoilt as an install or a disk spoils one.
namespace damagedmodule {

enum class Damage
{
    None,
    Truncated,           // head -c 4000, its check file left as it was
    TruncatedAndChecked, // the same, its check file written again to match
    ByteFlipped,         // one byte in the middle of its code
    Longer,              // bytes appended
    NotElf,              // text, with a check file that matches it
    OtherMachine,        // the ELF header's machine changed, the check matching
    NoCheck,             // its check file gone
    GarbledCheck         // its check file not one
};

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The check file the build writes (controls/module.cmake).
inline bool writeCheck(const QString &module, const QByteArray &bytes)
{
    return write(moduleCheckFile(module),
                 "size " + QByteArray::number(bytes.size()) + "\nsha256 " +
                     QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '\n');
}

// The copy, named name in directory; empty when it could not be made.
inline QString copy(const QString &module, const QString &directory, const QString &name,
                    Damage damage)
{
    QFile original(module);
    if (!original.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = original.readAll();
    QFile check(moduleCheckFile(module));
    if (!check.open(QIODevice::ReadOnly))
        return {};
    QByteArray checkText = check.readAll();
    bool rewriteCheck = false;
    switch (damage) {
    case Damage::None:
    case Damage::NoCheck:
        break;
    case Damage::Truncated:
        bytes.truncate(4000);
        break;
    case Damage::TruncatedAndChecked:
        bytes.truncate(4000);
        rewriteCheck = true;
        break;
    case Damage::ByteFlipped:
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
        break;
    case Damage::Longer:
        bytes.append(QByteArray(512, '\0'));
        break;
    case Damage::NotElf:
        bytes = QByteArrayLiteral("Ceci n'est pas une bibliothèque.\n");
        rewriteCheck = true;
        break;
    case Damage::OtherMachine:
        bytes[18] = char(bytes[18] ^ 0x01); // e_machine, little end
        rewriteCheck = true;
        break;
    case Damage::GarbledCheck:
        checkText = QByteArrayLiteral("size beaucoup\n");
        break;
    }
    QString path = QDir(directory).filePath(name);
    if (!write(path, bytes))
        return {};
    if (damage == Damage::NoCheck)
        return path;
    if (!(rewriteCheck ? writeCheck(path, bytes) : write(moduleCheckFile(path), checkText)))
        return {};
    return path;
}

} // namespace damagedmodule
