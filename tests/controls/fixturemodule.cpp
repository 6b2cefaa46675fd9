// SPDX-License-Identifier: GPL-3.0-or-later
// An audio module that the loader must refuse, one fault a build:
// FIXTURE_DESCRIBED 0 exports only a bare function, as modules did before
// they described themselves; FIXTURE_VERSION_STEP and FIXTURE_LAYOUT_STEP put
// its interface version or its description's layout that far on;
// FIXTURE_ENTRY names its one entry point.
#include "controls/audiooutput.h"

#include <cstdlib>

namespace {

// The loader refuses the module before it reaches an entry point.
AudioOutput *openAudioOutput()
{
    std::abort();
}

} // namespace

#if FIXTURE_DESCRIBED
extern "C" Q_DECL_EXPORT const ModuleDescription *veliskModule()
{
    static const ModuleEntry entries[] = {
        {FIXTURE_ENTRY, reinterpret_cast<ModuleUntyped>(&openAudioOutput)}};
    static const ModuleDescription description = [] {
        ModuleDescription described = describeModule(
            {audioInterface.name, audioInterface.version + FIXTURE_VERSION_STEP}, entries);
        described.layout += FIXTURE_LAYOUT_STEP;
        return described;
    }();
    return &description;
}
#else
extern "C" Q_DECL_EXPORT AudioOutput *veliskOpenAudioOutput()
{
    return openAudioOutput();
}
#endif
