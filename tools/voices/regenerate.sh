#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Rewrites data/sounds: the 66 voices (woman "<code>.wav", man "<code>_.wav"),
# the default chime, the list takes.tsv and the listening sheet
# docs/voices-listening-sheet.md, from the names in names.tsv.
#
# Each take is left as the synthesizer said it: only trimmed of silence,
# faded at its cut edges, padded, peak-normalised to -1 dBFS and brought down
# to a mean level of -16 dBFS where louder; never slowed, sped up or moved in
# pitch afterwards, since that loses the voice's timbre. Its length and pitch
# come from the synthesizer's own settings and units:
# - Woman: espeak-ng's Russian voice with its female3 variant at 95 words a
#   minute; of its pitch settings 40 to 90, the one that puts the take's
#   median pitch nearest 210 Hz. A letter that she would say in under 0.3 s is
#   written in phonemes with its vowel long.
# - Man: festival's unit-selection voice msu_ru_nsh_clunits (festvox-ru),
#   made from recordings of one speaker, whose units come in two registers
#   and cannot be moved in pitch by its settings. Each name is written so
#   that the voice picks units of one register (about 150 Hz) that join with
#   no break: its vowel doubled, its stress moved, or said within a short
#   phrase of which only the name, in braces in names.tsv, is kept.
# Every take must end within 2 semitones of its voice's median pitch, or
# nothing is written. The same sources give the same files, byte for byte
# (sox -R fixes the dither's seed).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/data/sounds"
sheet="$root/docs/voices-listening-sheet.md"
"$root/scripts/setup-debian.sh" tools

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/out"

build=${BUILD:-$root/build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target voicepitch
voicepitch="$build/tools/voicepitch"

# Leading and trailing silence goes (below 0.5 % for 20 ms).
silence='silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse'

# finish <take> <file> <voice> <input> <settings>: a few milliseconds of fade
# keep the cut edges from clicking; the loudest takes are brought down to the
# same mean level, since peaks alone leave some letters much louder than
# others. The take's measures go to takes.tsv.
finish() {
    sox -R "$1" "$work/loud.wav" fade t 0.005 -0 0.01 pad 0.03 0.1 norm -1
    rms=$(sox "$work/loud.wav" -n stats 2>&1 | awk '/RMS lev dB/ { print $4 }')
    gain=$(echo "$rms" | awk '{ g = -16 - $1; if (g > 0) g = 0; printf "%.2f", g }')
    sox -R "$work/loud.wav" -b 16 -e signed-integer "$2" gain "$gain"
    levels=$(sox "$2" -n stats 2>&1 | awk '/RMS lev dB/ { r = $4 } /Pk lev dB/ { p = $4 } END { print r "\t" p }')
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$(basename "$2")" "$3" "$4" "$5" \
        "$(soxi -D "$1")" "$("$voicepitch" "$2")" "$levels" \
        "trim, fade, pad, norm -1 dB, gain $gain dB" >> "$work/takes.raw"
}

tab=$(printf '\t')
: > "$work/takes.raw"

# The woman.
grep -v '^#' "$here/names.tsv" | while IFS="$tab" read -r code letter female male; do
    best=""
    for pitch in $(seq 40 2 90); do
        espeak-ng -v ru+f3 -s 95 -p "$pitch" -w "$work/f.wav" "$female"
        sox -R "$work/f.wav" -r 22050 -c 1 "$work/f-$pitch.wav" $silence
        hz=$("$voicepitch" "$work/f-$pitch.wav" 2>/dev/null) || continue
        off=$(echo "$hz" | awk '{ d = $1 - 210; print d < 0 ? -d : d }')
        if [ -z "$best" ] || echo "$off $bestoff" | awk '{ exit !($1 < $2) }'; then
            best=$pitch
            bestoff=$off
        fi
    done
    finish "$work/f-$best.wav" "$work/out/$code.wav" woman "$female" "espeak-ng -v ru+f3 -s 95 -p $best"
done

# The man: festival says every phrase in one run and tells where the kept
# words start and end.
cat > "$work/man.scm" <<'EOF'
(voice_msu_ru_nsh_clunits)
(define (take text first last file)
  (let ((utt (utt.synth (eval (list 'Utterance 'Text text)))))
    (utt.save.wave utt file 'riff)
    (let ((words (utt.relation.items utt 'Word)))
      (format t "%s %l %l\n" file
              (item.feat (nth first words) "R:SylStructure.daughter1.daughter1.segment_start")
              (item.feat (nth last words) "R:SylStructure.daughtern.daughtern.end")))))
EOF
grep -v '^#' "$here/names.tsv" | while IFS="$tab" read -r code letter female male; do
    phrase=$(printf '%s' "$male" | tr -d '{}')
    before=$(printf '%s' "${male%%\{*}" | wc -w)
    kept=$(printf '%s' "$male" | sed 's/.*{\(.*\)}.*/\1/' | wc -w)
    printf '(take "%s" %d %d "%s")\n' "$phrase" "$before" $((before + kept - 1)) "$work/m-$code.wav" >> "$work/man.scm"
done
festival -b "$work/man.scm" > "$work/spans.txt"
grep -v '^#' "$here/names.tsv" | while IFS="$tab" read -r code letter female male; do
    span=$(awk -v f="$work/m-$code.wav" '$1 == f { print $2 " " $3 }' "$work/spans.txt")
    [ -n "$span" ] || { echo "festival said nothing for $letter" >&2; exit 1; }
    set -- $span
    sox -R "$work/m-$code.wav" -r 22050 -c 1 "$work/m-$code-kept.wav" trim "$1" "=$2" $silence
    finish "$work/m-$code-kept.wav" "$work/out/${code}_.wav" man "$male" "festival msu_ru_nsh_clunits"
done

# Each take's distance from its voice's median pitch, in semitones; a take
# more than 2 semitones away would sound like another speaker.
printf '# file\tvoice\tsynthesizer input ({} around the words kept)\tsynthesizer and settings\tseconds as spoken\tmedian pitch (Hz)\tsemitones from the voice'"'"'s median\tmean level (dBFS)\tpeak (dBFS)\tafter synthesis\n' > "$work/takes.tsv"
awk -F "$tab" -v OFS="$tab" '
    { row[NR] = $0; voice[NR] = $2; hz[NR] = $6; n[$2]++; list[$2, n[$2]] = $6 }
    END {
        for (v in n) {
            for (i = 1; i <= n[v]; i++) s[i] = list[v, i]
            for (i = 2; i <= n[v]; i++)
                for (j = i; j > 1 && s[j - 1] + 0 > s[j] + 0; j--) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
            median[v] = s[int(n[v] / 2) + 1]
        }
        bad = 0
        for (i = 1; i <= NR; i++) {
            st = 12 * log(hz[i] / median[voice[i]]) / log(2)
            if (st > 2 || st < -2) { print "out of register: " row[i] > "/dev/stderr"; bad = 1 }
            split(row[i], f, FS)
            print f[1], f[2], f[3], f[4], f[5], f[6], sprintf("%+.2f", st), f[7], f[8], f[9]
        }
        exit bad
    }' "$work/takes.raw" >> "$work/takes.tsv"

# The chime: two bell-like notes, a falling major third (E6 then C6).
sox -R -n -r 22050 -c 1 -b 16 "$work/e.wav" synth 0.45 sine 1318.5 sine 2637 remix 1,2v0.3 fade l 0.004 0.45 0.43
sox -R -n -r 22050 -c 1 -b 16 "$work/c.wav" synth 0.6 sine 1046.5 sine 2093 remix 1,2v0.3 fade l 0.004 0.6 0.58
sox -R "$work/e.wav" "$work/c.wav" -r 22050 -c 1 -b 16 -e signed-integer "$work/out/carillon.wav" norm -3

# The listening sheet, for a reviewer going through the takes by ear.
{
    echo "# Listening sheet of the voices"
    echo
    echo "Made by \`tools/voices/regenerate.sh\` (\`make voices\`) with the takes in \`data/sounds/\`."
    echo "Each take is as the synthesizer said it, trimmed and normalised; listen for one woman and one man."
    echo "Median pitch is that of the voiced frames; level is the mean (RMS) over the whole file."
    echo
    echo "| File | Letter | Said | Seconds | Median pitch (Hz) | From the voice's median (semitones) | Level (dBFS) | Heard |"
    echo "|---|---|---|---|---|---|---|---|"
    grep -v '^#' "$here/names.tsv" | while IFS="$tab" read -r code letter female male; do
        for file in "$code.wav" "${code}_.wav"; do
            awk -F "$tab" -v f="$file" -v l="$letter" '$1 == f {
                said = $3; gsub(/\|/, "\\|", said)
                printf "| %s | %s | %s | %.2f | %.0f | %s | %.1f | |\n", f, l, said, $5, $6, $7, $8 }' "$work/takes.tsv"
        done
    done
} > "$work/sheet.md"

mkdir -p "$out" "$(dirname "$sheet")"
mv "$work"/out/*.wav "$out/"
cp "$work/takes.tsv" "$out/takes.tsv"
cp "$work/sheet.md" "$sheet"
awk -F "$tab" '!/^#/ { printf "%s %s Hz %s st %s dBFS\n", $1, $6, $7, $8 }' "$out/takes.tsv"
echo "Voices written to data/sounds/, listening sheet to docs/voices-listening-sheet.md"
