// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontset.h"

#include "core/errors.h"

#include <QFileInfo>

FontFiles loadFontFiles(const QString &directory)
{
    FontFiles files;
    StrokeFont *targets[] = {&files.sans1, &files.sans2, &files.sans, &files.avec, &files.ponctu};
    bool complete = true;
    for (std::size_t i = 0; i < fontFileNames.size(); ++i) {
        const QString path = directory + QString::fromLatin1(fontFileNames[i]);
        if (!QFileInfo(path).isFile()) {
            complete = false;
            continue;
        }
        try {
            *targets[i] = StrokeFont::load(path);
        } catch (const FileOpenError &) {
            complete = false;
        }
    }
    files.complete = complete;
    return files;
}
