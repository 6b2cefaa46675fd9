// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <span>

// The copybook's four levels, from watching the model to writing from memory.
// Each is numbered as the learner sees it (and types it: keys 1 to 4).
enum class Level
{
    Watch = 1, // Regarder
    Trace,     // Repasser
    Copy,      // Recopier
    Memory     // De mémoire
};

namespace levels {

// What the page shows of the model at a level.
enum class Model
{
    Animated, // written before the learner's eyes, stroke by stroke
    Whole,
    Hidden
};

struct Info
{
    Level level;
    const char *name; // French, to be translated in the "Level" context
    const char *task; // what the learner does, after « Niveau n : »
    Model model;
    bool guideInCell;       // the model faint in the learner's cell, to write over
    const char *storedName; // the key of its stars in the progress file; none: no stars
};

// Every level in the learner's order.
std::span<const Info> all();
const Info &info(Level level);

int number(Level level);
std::optional<Level> fromNumber(int number);
// A level's French name and task, translated.
QString name(Level level);
QString task(Level level);

// The learner writes and wins stars: every level but watching.
bool isWritten(Level level);
// Where a level's stars are kept in the progress file; empty when it has none.
QString storedName(Level level);
std::optional<Level> fromStoredName(QStringView name);

} // namespace levels
