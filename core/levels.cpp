// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/levels.h"

#include <QCoreApplication>

#include <array>

namespace levels {

namespace {

// The stored names are those of the files learners already have: never renamed.
constexpr std::array<Info, 4> table{{
    {Level::Watch, QT_TRANSLATE_NOOP("Level", "Regarder"),
     QT_TRANSLATE_NOOP("Level", "regarder le modèle"), Model::Animated, false, nullptr},
    {Level::Trace, QT_TRANSLATE_NOOP("Level", "Repasser"),
     QT_TRANSLATE_NOOP("Level", "repasser sur le modèle"), Model::Whole, true, "repasser"},
    {Level::Copy, QT_TRANSLATE_NOOP("Level", "Recopier"),
     QT_TRANSLATE_NOOP("Level", "recopier à côté du modèle"), Model::Whole, false, "recopier"},
    {Level::Memory, QT_TRANSLATE_NOOP("Level", "De mémoire"),
     QT_TRANSLATE_NOOP("Level", "écrire de mémoire"), Model::Hidden, false, "memoire"},
}};

static_assert([] {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (int(table[i].level) != int(i) + 1)
            return false;
    return true;
}());

} // namespace

std::span<const Info> all()
{
    return table;
}

const Info &info(Level level)
{
    const auto n = std::size_t(int(level) - 1);
    return n < table.size() ? table[n] : table[0];
}

int number(Level level)
{
    return int(info(level).level);
}

std::optional<Level> fromNumber(int number)
{
    if (number < 1 || number > int(table.size()))
        return std::nullopt;
    return Level(number);
}

QString name(Level level)
{
    return QCoreApplication::translate("Level", info(level).name);
}

QString task(Level level)
{
    return QCoreApplication::translate("Level", info(level).task);
}

bool isWritten(Level level)
{
    return info(level).storedName != nullptr;
}

QString storedName(Level level)
{
    return QLatin1String(info(level).storedName);
}

std::optional<Level> fromStoredName(QStringView name)
{
    for (const Info &i : table)
        if (i.storedName && name == QLatin1String(i.storedName))
            return i.level;
    return std::nullopt;
}

} // namespace levels
