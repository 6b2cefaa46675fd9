// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontset.h"

#include "core/errors.h"

#include <QFileInfo>

StrokeFont &FontFiles::of(alphabet::Form form)
{
    return const_cast<StrokeFont &>(std::as_const(*this).of(form));
}

const StrokeFont &FontFiles::of(alphabet::Form form) const
{
    switch (form) {
    case alphabet::Form::Isolated:
        return sans;
    case alphabet::Form::Initial:
        return sans1;
    case alphabet::Form::Final:
        return sans2;
    case alphabet::Form::Medial:
        return avec;
    case alphabet::Form::Punctuation:
        break;
    }
    return ponctu;
}

FontFiles loadFontFiles(const QString &directory)
{
    FontFiles files;
    bool complete = true;
    for (alphabet::Form form : alphabet::forms) {
        const QString path = directory + QString::fromLatin1(alphabet::fontFileName(form));
        if (!QFileInfo(path).isFile()) {
            complete = false;
            continue;
        }
        try {
            files.of(form) = StrokeFont::load(path);
        } catch (const FileOpenError &) {
            complete = false;
        }
    }
    files.complete = complete;
    return files;
}
