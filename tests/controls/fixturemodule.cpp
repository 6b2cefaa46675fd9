// SPDX-License-Identifier: GPL-3.0-or-later
// A module that the loader must refuse, one fault a build: FIXTURE_PRINT 1
// stands for the print module, 0 for the audio one; FIXTURE_DESCRIBED 0
// exports only a bare function, as modules did before they described
// themselves; FIXTURE_VERSION_STEP and FIXTURE_LAYOUT_STEP put its interface
// version or its description's layout that far on; FIXTURE_ENTRY names its
// one entry point.
#if FIXTURE_PRINT
#include "copybook/pageprinter.h"
#else
#include "controls/audiooutput.h"
#endif

#include <cstdlib>

namespace {

// The loader refuses the module before it reaches an entry point.
void neverCalled()
{
    std::abort();
}

} // namespace

#if FIXTURE_DESCRIBED
extern "C" Q_DECL_EXPORT const ModuleDescription *veliskModule()
{
#if FIXTURE_PRINT
    static constexpr ModuleInterface interface = printInterface;
#else
    static constexpr ModuleInterface interface = audioInterface;
#endif
    static const ModuleEntry entries[] = {{FIXTURE_ENTRY, &neverCalled}};
    static const ModuleDescription description = [] {
        ModuleDescription described =
            describeModule({interface.name, interface.version + FIXTURE_VERSION_STEP}, entries);
        described.layout += FIXTURE_LAYOUT_STEP;
        return described;
    }();
    return &description;
}
#else
extern "C" Q_DECL_EXPORT void veliskOpenAudioOutput()
{
    neverCalled();
}
#endif
