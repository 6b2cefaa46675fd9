// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/strokefont.h"

#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>

// The letter models: every letter of the four letter forms as the smooth
// curves its record's dots were drawn from (data/letters/letters.txt, built
// into the program), in font units: x to the right, y downward, baseline 75.
// A stroke is a chain of named elements (the stem, the oval, the loop ...),
// an element a chain of cubic Bézier segments.
struct ModelSegment
{
    QPointF p0, c1, c2, p3;
    QPointF at(double t) const;
};

struct ModelElement
{
    QString name;
    bool cusp = false; // the pen turns back sharply where the element begins
    QList<ModelSegment> segments;
};

using ModelStroke = QList<ModelElement>;

struct ModelLetter
{
    quint8 code = 0;
    int width = 0; // the advance width of its record
    QList<ModelStroke> strokes;
};

class LetterModels
{
public:
    // Reads the text of the models; a line it cannot read is left out with
    // the rest of its letter, so a damaged letter falls back to its dots.
    static LetterModels parse(QByteArrayView text);
    // The models built into the program.
    static const LetterModels &shipped();

    // The letter of the stroke font file named (AnimSans.pol ...), or none.
    const ModelLetter *find(const QString &fontFile, quint8 code) const;
    QStringList fontFiles() const { return forms_.keys(); }
    QList<quint8> codes(const QString &fontFile) const { return forms_.value(fontFile).keys(); }

private:
    QMap<QString, QMap<quint8, ModelLetter>> forms_;
};

// The model a record of a font was drawn from: the font must be one of the
// shipped files (its first line names it) and the record the one drawn from
// the model (its width, its first and last dots); otherwise none, and the
// record's dots are the model.
const ModelLetter *modelOf(const StrokeFont &font, quint8 code);

// The spacing of a sampled model stroke's points, in font units.
inline constexpr double modelSampleStep = 0.25;

// A stroke's curve as points a quarter of a unit apart along it, ends
// included; a stroke of no length (a dot) is a ring three quarters of a unit round it.
QList<QPointF> sampledStroke(const ModelStroke &stroke);
