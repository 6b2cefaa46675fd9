// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session.h"

#include "core/fontset.h"

StrokeFont &Session::policeOf(alphabet::Form form)
{
    return this->*fontRole(form).inSession;
}

const StrokeFont &Session::policeOf(alphabet::Form form) const
{
    return this->*fontRole(form).inSession;
}

void Session::takeFonts(const FontFiles &files)
{
    for (const alphabet::Form form : alphabet::forms)
        policeOf(form) = files.of(form);
}

FontFiles Session::fontFiles() const
{
    FontFiles files;
    for (const alphabet::Form form : alphabet::forms)
        files.of(form) = policeOf(form);
    files.complete = true;
    return files;
}
