// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the median pitch of a 16-bit PCM WAVE file in hertz, for the voices'
// generator to keep each take in its voice's register.
//   voicepitch <file.wav>
#include "tools/voices/wave.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: voicepitch <file.wav>\n");
        return 2;
    }
    const auto wave = voices::readWave(QString::fromLocal8Bit(argv[1]));
    if (!wave) {
        std::fprintf(stderr, "voicepitch: %s is no 16-bit PCM WAVE file\n", argv[1]);
        return 1;
    }
    const auto pitch = voices::medianPitch(*wave);
    if (!pitch) {
        std::fprintf(stderr, "voicepitch: %s has no voiced sound\n", argv[1]);
        return 1;
    }
    std::printf("%.1f\n", *pitch);
    return 0;
}
