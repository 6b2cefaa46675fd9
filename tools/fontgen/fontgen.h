// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/alphabet.h"
#include "strokes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <vector>

// One letter record as it is written: advance width and dots in pen order.
struct Record
{
    quint8 code = 0;
    int width = 0;
    std::vector<QPoint> dots;
};

using Form = alphabet::Form;

struct FontOutput
{
    Form form;
    const char *description;
    QList<Record> records;
};

// One letter of one form as curves, for the letter models.
struct LetterModel
{
    quint8 code = 0;
    int width = 0;
    std::vector<CurveStroke> strokes;
};

inline constexpr int joinY = 65;

// The bytes of a stroke font file: two header lines, then the records.
QByteArray fontBytes(const FontOutput &font);
// The text of the letter models of the four letter forms.
QByteArray modelBytes(const std::array<FontOutput, 5> &fonts,
                      const std::array<std::vector<LetterModel>, 4> &models);
