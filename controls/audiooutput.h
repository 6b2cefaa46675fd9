// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/module.h"

#include <QString>

// The machine's audio output. It lives in a module of its own, loaded at the
// first sound: the sound libraries it needs are a good part of the program's
// start-up, and a learner who never listens should not pay for them.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;

    // file: a sound file or a resource path. Returns at once and cuts the
    // sound playing; plays fallback instead when file turns out not to play.
    virtual void play(const QString &file, const QString &fallback) = 0;
};

// The module's interface; its version is raised whenever AudioOutput or an
// entry point changes, so that a module of another build is refused.
inline constexpr ModuleInterface audioInterface{"velisk-audio", 1};

// A new output over the machine's default audio device, or null when the
// machine has none.
using OpenAudioOutput = AudioOutput *();
inline constexpr ModuleEntryPoint<OpenAudioOutput> openAudioOutputSymbol{audioInterface,
                                                                         "openAudioOutput"};

// The module's file name, beside the program.
inline constexpr char audioModuleFileName[] = "velisk-audio.so";
