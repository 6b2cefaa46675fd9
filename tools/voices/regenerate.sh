#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Rewrites data/sounds: the 66 voices (woman "<code>.wav", man "<code>_.wav")
# and the default chime, from the names in names.tsv. Woman: espeak-ng's
# Russian voice with its female3 variant, slow (95 words a minute) and raised
# in pitch (about 205 Hz instead of 175) so that she stands apart from the
# man; man: festival with the Russian voice msu_ru_nsh_clunits (festvox-ru),
# made from recordings of a real speaker. The same sources give the same
# files, byte for byte (sox -R fixes the dither's seed).
# Every file is trimmed of silence, peak-normalised to -1 dBFS, brought down
# to a mean level of -16 dBFS where it is louder, and stored as mono 16-bit
# 22050 Hz. A take too short to be heard clearly is said again more slowly by
# the synthesizer; SoX slows what is left by at most 1.3 times, since a
# stretched take loses its voice's pitch. Each take's length as spoken and
# the slowing applied are listed in data/sounds/takes.tsv. The woman's register
# is taken as 210 Hz, the man's as 130 Hz.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/data/sounds"
"$root/scripts/setup-debian.sh" tools

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$out"

# Leading and trailing silence goes (below 0.5 % for 20 ms); a few
# milliseconds of fade keep the cut edges from clicking.
trim() {
    sox -R "$1" -r 22050 -c 1 "$2" silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse
}

# A letter said alone, as a teacher says it, lasts a good third of a second:
# shorter takes are slowed (pitch kept), never more than 1.3 times.
finish() {
    tempo=$(soxi -D "$1" | awk '{ f = $1 / 0.35; if (f > 1) f = 1; if (f < 1 / 1.3) f = 1 / 1.3; printf "%.4f", f }')
    sox -R "$1" "$work/loud.wav" tempo -s "$tempo" \
        fade t 0.005 -0 0.01 pad 0.03 0.1 norm -1
    # Peaks alone leave some letters much louder than others: the loudest are
    # brought down to the same mean level.
    rms=$(sox "$work/loud.wav" -n stats 2>&1 | awk '/RMS lev dB/ { print $4 }')
    gain=$(echo "$rms" | awk '{ g = -16 - $1; if (g > 0) g = 0; print g }')
    sox -R "$work/loud.wav" -b 16 -e signed-integer "$2" gain "$gain"
    printf '%s\t%s\t%s\t%s\n' "$(basename "$2")" "$(soxi -D "$1")" "$tempo" "$cents" >> "$work/takes.tsv"
}

# Each voice keeps its register: a take whose median pitch strays more than
# 20 % from its voice's (unit selection picks some syllables from much higher
# or lower speech) is moved, its length kept, to 17 % from it.
register() {
    pitch=$("$voicepitch" "$1")
    cents=$(echo "$pitch $3" | awk '{ r = $1 / $2; c = 0
        if (r > 1.2) c = 1200 * log(1.17 / r) / log(2)
        if (r < 1 / 1.2) c = 1200 * log(1 / (1.17 * r)) / log(2)
        printf "%.0f", c }')
    if [ "$cents" = 0 ]; then cp "$1" "$2"; else sox -R "$1" "$2" pitch "$cents"; fi
}

# Short enough that even 1.3 times slower it would be under 0.35 s.
too_short() {
    soxi -D "$1" | awk '{ exit !($1 < 0.35 / 1.3) }'
}

build=${BUILD:-$root/build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target voicepitch
voicepitch="$build/tools/voicepitch"

printf '# file\tseconds as spoken\ttempo applied by SoX (1 = none)\tpitch moved (cents)\n' > "$work/takes.tsv"
tab=$(printf '\t')
grep -v '^#' "$here/names.tsv" | while IFS="$tab" read -r code letter female male; do
    # Woman: 95 words a minute, slower for a short take.
    for rate in 95 75 60 50; do
        espeak-ng -v ru+f3 -s "$rate" -p 65 -w "$work/f.wav" "$female"
        trim "$work/f.wav" "$work/f-trimmed.wav"
        too_short "$work/f-trimmed.wav" || break
    done
    register "$work/f-trimmed.wav" "$work/f-kept.wav" 210
    finish "$work/f-kept.wav" "$out/$code.wav"
    # Man: festival's own pace, its durations stretched for a short take.
    printf '%s\n' "$male" > "$work/m.txt"
    for stretch in 1 1.4 1.8 2.2; do
        text2wave -eval '(voice_msu_ru_nsh_clunits)' -eval "(Parameter.set 'Duration_Stretch $stretch)" \
            "$work/m.txt" -o "$work/m.wav"
        trim "$work/m.wav" "$work/m-trimmed.wav"
        too_short "$work/m-trimmed.wav" || break
    done
    register "$work/m-trimmed.wav" "$work/m-kept.wav" 130
    finish "$work/m-kept.wav" "$out/${code}_.wav"
    echo "$code $letter: $(soxi -D "$out/$code.wav") s, $(soxi -D "$out/${code}_.wav") s"
done
cp "$work/takes.tsv" "$out/takes.tsv"

# The chime: two bell-like notes, a falling major third (E6 then C6).
sox -R -n -r 22050 -c 1 -b 16 "$work/e.wav" synth 0.45 sine 1318.5 sine 2637 remix 1,2v0.3 fade l 0.004 0.45 0.43
sox -R -n -r 22050 -c 1 -b 16 "$work/c.wav" synth 0.6 sine 1046.5 sine 2093 remix 1,2v0.3 fade l 0.004 0.6 0.58
sox -R "$work/e.wav" "$work/c.wav" -r 22050 -c 1 -b 16 -e signed-integer "$out/carillon.wav" norm -3
echo "carillon: $(soxi -D "$out/carillon.wav") s"
