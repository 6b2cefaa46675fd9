// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontset.h"

#include "core/errors.h"

#include <QFileInfo>

#include <array>

namespace {

using alphabet::Form;

// In the order of the enumeration, so that a form is its own index.
constexpr std::array<FontRole, 5> roles{{
    {Form::Isolated, "AnimSans.pol", &FontFiles::sans, &Session::PoliceSans},
    {Form::Initial, "AnimSans1.pol", &FontFiles::sans1, &Session::PoliceSans1},
    {Form::Final, "AnimSans2.pol", &FontFiles::sans2, &Session::PoliceSans2},
    {Form::Medial, "AnimAvec.pol", &FontFiles::avec, &Session::PoliceAvec},
    {Form::Punctuation, "AnimPonctu.pol", &FontFiles::ponctu, &Session::PolicePonctu},
}};

constexpr bool inOrder()
{
    for (std::size_t i = 0; i < roles.size(); ++i)
        if (roles[i].form != alphabet::forms[i] || std::size_t(roles[i].form) != i)
            return false;
    return true;
}
static_assert(inOrder());

} // namespace

const FontRole &fontRole(alphabet::Form form)
{
    return roles[std::size_t(form)];
}

StrokeFont &FontFiles::of(alphabet::Form form)
{
    return this->*fontRole(form).inFiles;
}

const StrokeFont &FontFiles::of(alphabet::Form form) const
{
    return this->*fontRole(form).inFiles;
}

FontFiles loadFontFiles(const QString &directory)
{
    FontFiles files;
    bool complete = true;
    for (alphabet::Form form : alphabet::forms) {
        const QString path = directory + QString::fromLatin1(fontRole(form).file);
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
