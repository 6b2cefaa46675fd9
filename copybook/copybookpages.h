// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/strokes.h"

#include <QList>
#include <QPageSize>
#include <QString>
#include <array>

class QIODevice;
class QPagedPaintDevice;

// One letter or word to practise: what the title names and the model's
// strokes, each a pen-down line of dots in font units.
struct PageModel
{
    QString text;
    StrokeList strokes;
};

// The sizes the first-grade ruling comes in: the small letters' height in millimetres.
inline constexpr std::array<int, 3> pageXHeights = {8, 6, 4};

struct PageOptions
{
    double xHeightMm = 8;
};

// Draws the pages of the models onto a paged device, keeping its paper and
// giving it margins of 15 mm: a title line on each page, then for each model a
// block of lines (the model in ink with its start dots and arrows, the model in
// grey dots to trace over, empty lines to copy). A block never crosses a page
// break. Returns false when the device cannot be painted on.
bool paintCopybookPages(QPagedPaintDevice &device, const QList<PageModel> &models,
                        const CopybookRuling &ruling, const PageOptions &options);

// The same pages as a PDF of vector paths written to an open device.
bool writeCopybookPdf(QIODevice &output, const QPageSize &paper, const QList<PageModel> &models,
                      const CopybookRuling &ruling, const PageOptions &options);
