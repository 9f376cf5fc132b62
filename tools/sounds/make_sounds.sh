#!/usr/bin/env bash
# Synthesises the game's sounds with sox into content/sounds/*.ogg (mono, 22050 Hz).
#   BGM_01              12 s looping tune (120 bpm, C G Am F Dm G), seamless
#   SFX_COMPLETE_LEVEL  rising chime arpeggio
#   SFX_ACCEPT          short bright up-blip
#   SFX_BACK            short soft down-blip
#   SFX_WIN             little fanfare with a held major chord
#   AMB_DRAWING         2 s looping pencil-on-paper scratch
#   SFX_GUESS           the guess bubble's pop
#   SFX_WRONG           a soft falling "hm-hm" for a guess that is not it
#   SFX_RIGHT           two bright bell notes for the right guess
#   SFX_COUNTDOWN       one tick of the count before the win
#   SFX_UNLOCK          sparkling arpeggio for a new colour or reward
#   SFX_CINEMATIC       a swell of air and a low chord as a story page opens
#   SFX_POPUP_OPEN      light two-step blip as a popup slides in
#   BGM_02 .. BGM_05    one looping tune per later episode, at BGM_01's loudness
# sox runs with -R (repeatable random numbers), so reruns give the same files.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${1:-$ROOT/content/sounds}"
# Synthesis runs at 44.1 kHz (the pluck voice needs it); files are written at 22.05 kHz.
RATE=44100
OUT_RATE=22050
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"

SOX=(sox -R -q)
FMT=(-r "$RATE" -c 1 -b 16)

# note <file> <seconds> <synth type> <note> <gain dB> [extra effects...]
note() {
  local f=$1 d=$2 type=$3 n=$4 g=$5; shift 5
  "${SOX[@]}" "${FMT[@]}" -n "$f" synth "$d" "$type" "$n" gain "$g" "$@"
}

rest() { "${SOX[@]}" "${FMT[@]}" -n "$1" trim 0 "$2"; }

# sequence <out> <seconds per step> <synth type> <gain dB> <release s> <notes...>; "-" is a rest
sequence() {
  local out=$1 step=$2 type=$3 g=$4 rel=$5; shift 5
  local parts=() i=0
  for n in "$@"; do
    local f="$TMP/seq_$(basename "$out")_$i.wav"
    if [[ $n == - ]]; then rest "$f" "$step"
    else note "$f" "$step" "$type" "$n" "$g" fade q 0.005 "$step" "$rel"; fi
    parts+=("$f"); i=$((i + 1))
  done
  "${SOX[@]}" "${parts[@]}" "$out"
}

# chord <out> <seconds> <synth type> <gain dB> <fade in> <fade out> <notes...>
chord() {
  local out=$1 d=$2 type=$3 g=$4 fin=$5 fout=$6; shift 6
  local parts=() i=0
  for n in "$@"; do
    local f="$TMP/chord_$(basename "$out")_$i.wav"
    note "$f" "$d" "$type" "$n" "$g" fade q "$fin" "$d" "$fout"
    parts+=("$f"); i=$((i + 1))
  done
  if (( ${#parts[@]} == 1 )); then cp "${parts[0]}" "$out"; else "${SOX[@]}" -m "${parts[@]}" "$out"; fi
}

encode() { "${SOX[@]}" "$1" -r "$OUT_RATE" -C 3 "$OUT/$2.ogg"; }

rms_db() { sox "$1" -n stats 2>&1 | awk '/RMS lev dB/ {print $4}'; }
# level <wav> <RMS dB>: the loops of later episodes sit at the loudness of the first.
level() {
  local g
  g=$(awk -v t="$2" -v r="$(rms_db "$1")" 'BEGIN {printf "%.2f", t - r}')
  "${SOX[@]}" "$1" "$1.lv.wav" gain "$g"
  mv "$1.lv.wav" "$1"
}

# ---------------------------------------------------------------- music loops
# bgm <name> <eighth in samples, even> <lead voice> <lead dB> <melody (48 eighths)> <bass (12 half bars)>
#     <chords (6 bars, ";"-separated)>
# Lengths in samples so that every track of the loop ends on the same sample: the
# loop is 6 bars of 8 eighths.
bgm() {
  local name=$1 E=$2 voice=$3 lead=$4
  local -a MELODY BASS CHORDS
  # shellcheck disable=SC2206
  MELODY=($5) BASS=($6)
  IFS=';' read -r -a CHORDS <<<"$7"
  (( ${#MELODY[@]} == 48 && ${#BASS[@]} == 12 && ${#CHORDS[@]} == 6 )) || { echo "$name: 48 eighths, 12 bass notes, 6 chords" >&2; exit 1; }
  local BAR=$((8 * E)) LOOP_OUT=$((6 * 8 * E / 2))  # loop length at the output rate
  sequence "$TMP/${name}_melody.wav" "${E}s" "$voice" "$lead" 0.2 "${MELODY[@]}"
  sequence "$TMP/${name}_bass.wav" "$((4 * E))s" triangle -20 0.5 "${BASS[@]}"
  local pads=() i
  for i in "${!CHORDS[@]}"; do
    # shellcheck disable=SC2086
    chord "$TMP/${name}_pad_$i.wav" "${BAR}s" sine -26 0.4 0.6 ${CHORDS[$i]}
    pads+=("$TMP/${name}_pad_$i.wav")
  done
  "${SOX[@]}" "${pads[@]}" "$TMP/${name}_pad.wav"
  # Soft shaker on the off-beats.
  local shaker=()
  for i in $(seq 0 23); do
    rest "$TMP/${name}_sh_r_$i.wav" "${E}s"
    "${SOX[@]}" "${FMT[@]}" -n "$TMP/${name}_sh_h_$i.wav" synth "${E}s" whitenoise gain -34 highpass 6000 \
      fade q 0.003 "${E}s" 0.22
    shaker+=("$TMP/${name}_sh_r_$i.wav" "$TMP/${name}_sh_h_$i.wav")
  done
  "${SOX[@]}" "${shaker[@]}" "$TMP/${name}_shaker.wav"
  "${SOX[@]}" -m "$TMP/${name}_melody.wav" "$TMP/${name}_bass.wav" "$TMP/${name}_pad.wav" "$TMP/${name}_shaker.wav" \
    "$TMP/${name}_loop.wav"
  # Seamless loop: play the loop twice through the reverb and keep the second
  # pass, which already carries the first pass's tail (resampled before the cut,
  # so the resampler's edges fall outside the kept part).
  "${SOX[@]}" "$TMP/${name}_loop.wav" "$TMP/${name}_loop.wav" "$TMP/${name}_loop2.wav"
  # (-V1: sox cannot predict the length after rate + pad and warns needlessly)
  "${SOX[@]}" -V1 "$TMP/${name}_loop2.wav" -r "$OUT_RATE" "$TMP/${name}.wav" reverb 35 50 60 rate "$OUT_RATE" \
    pad 0 0.05 trim "${LOOP_OUT}s" "${LOOP_OUT}s" gain -n -3
  [[ -n ${LOOP_RMS:-} ]] && level "$TMP/${name}.wav" "$LOOP_RMS"
  encode "$TMP/${name}.wav" "$name"
  # The first loop sets the loudness of the others.
  [[ -n ${LOOP_RMS:-} ]] || LOOP_RMS=$(rms_db "$TMP/${name}.wav")
}

# Episode 1 and the menus: 120 bpm, C G Am F Dm G, plucked lead.
bgm BGM_01 11025 pluck -16 \
  "G4 C5 E5 G5 E5 C5 D5 E5  D5 B4 G4 B4 D5 G5 F5 D5  C5 E5 A5 E5 C5 E5 G5 E5
   F5 A5 C6 A5 G5 F5 E5 C5  D5 F5 A5 F5 E5 D5 C5 D5  B4 D5 G5 F5 D5 B4 C5 D5" \
  "C3 G2 G2 D3 A2 E3 F2 C3 D3 A2 G2 D3" \
  "C4 E4 G4;B3 D4 G4;C4 E4 A4;C4 F4 A4;D4 F4 A4;B3 D4 G4"
# Episode 2: slower, A minor (Am F C G Am E), a soft triangle lead.
bgm BGM_02 13230 triangle -15 \
  "A4 C5 E5 A5 G5 E5 C5 E5  F4 A4 C5 F5 E5 C5 A4 C5  G4 C5 E5 G5 F5 E5 D5 C5
   G4 B4 D5 G5 F5 D5 B4 D5  A4 C5 E5 C5 B4 A4 G4 A4  E4 G#4 B4 E5 D5 B4 G#4 B4" \
  "A2 E3 F2 C3 C3 G2 G2 D3 A2 E3 E2 B2" \
  "A3 C4 E4;F3 A3 C4;C4 E4 G4;G3 B3 D4;A3 C4 E4;E3 G#3 B3"
# Episode 3: brisk, D major (D A Bm G D A), a bright sine lead an octave up.
bgm BGM_03 10000 sine -17 \
  "D5 F#5 A5 D6 A5 F#5 E5 F#5  C#5 E5 A5 C#6 A5 E5 C#5 E5  B4 D5 F#5 B5 F#5 D5 C#5 D5
   G4 B4 D5 G5 D5 B4 A4 B4  A4 D5 F#5 A5 F#5 D5 E5 F#5  E5 C#5 A4 C#5 E5 A5 G5 E5" \
  "D3 A2 A2 E3 B2 F#2 G2 D3 D3 A2 A2 E3" \
  "D4 F#4 A4;C#4 E4 A4;B3 D4 F#4;B3 D4 G4;D4 F#4 A4;C#4 E4 A4"
# Episode 4: rolling, F major (F C Dm Bb F C), plucked lead, lower.
bgm BGM_04 12000 pluck -15 \
  "F4 A4 C5 F5 C5 A4 G4 A4  E4 G4 C5 E5 C5 G4 E4 G4  D4 F4 A4 D5 A4 F4 E4 F4
   Bb4 D5 F5 D5 Bb4 F4 G4 A4  A4 C5 F5 C5 A4 F4 G4 A4  G4 C5 E5 G5 E5 C5 Bb4 G4" \
  "F2 C3 C3 G2 D3 A2 Bb2 F2 F2 C3 C3 G2" \
  "F3 A3 C4;E3 G3 C4;D3 F3 A3;D3 F3 Bb3;F3 A3 C4;E3 G3 C4"
# Episode 5: calm, G major (G Em C D G D), bell-like sine lead.
bgm BGM_05 14000 sine -16 \
  "G5 D5 B4 D5 G5 B5 A5 G5  E5 B4 G4 B4 E5 G5 F#5 E5  C5 E5 G5 C6 B5 G5 E5 G5
   D5 F#5 A5 D6 C6 A5 F#5 A5  G5 B5 D6 B5 G5 D5 B4 D5  A4 D5 F#5 A5 F#5 D5 C5 A4" \
  "G2 D3 E2 B2 C3 G2 D3 A2 G2 D3 D3 A2" \
  "G3 B3 D4;E3 G3 B3;C4 E4 G4;D4 F#4 A4;G3 B3 D4;D4 F#4 A4"

# ---------------------------------------------------------------- SFX_ACCEPT
note "$TMP/a1.wav" 0.07 sine E6 -6 fade q 0.004 0.07 0.03
note "$TMP/a2.wav" 0.12 sine B6 -6 fade q 0.004 0.12 0.09
"${SOX[@]}" "$TMP/a1.wav" "$TMP/a2.wav" "$TMP/accept.wav" gain -n -3
encode "$TMP/accept.wav" SFX_ACCEPT

# ---------------------------------------------------------------- SFX_BACK
note "$TMP/b1.wav" 0.07 triangle G5 -6 fade q 0.004 0.07 0.03
note "$TMP/b2.wav" 0.13 triangle D5 -6 fade q 0.004 0.13 0.10
"${SOX[@]}" "$TMP/b1.wav" "$TMP/b2.wav" "$TMP/back.wav" lowpass 3000 gain -n -5
encode "$TMP/back.wav" SFX_BACK

# ---------------------------------------------------------------- SFX_COMPLETE_LEVEL
sequence "$TMP/c_arp.wav" 0.11 pluck -8 0.08 C5 E5 G5 C6
chord "$TMP/c_end.wav" 0.8 pluck -10 0.005 0.7 C5 E5 G5 C6
"${SOX[@]}" "$TMP/c_arp.wav" "$TMP/c_end.wav" "$TMP/complete.wav" pad 0 0.4 reverb 30 50 40 gain -n -3
encode "$TMP/complete.wav" SFX_COMPLETE_LEVEL

# ---------------------------------------------------------------- SFX_WIN
sequence "$TMP/w_arp.wav" 0.12 sawtooth -16 0.06 G4 C5 E5 G5 E5
chord "$TMP/w_hold.wav" 1.1 sawtooth -18 0.01 0.8 C5 E5 G5 C6
chord "$TMP/w_bell.wav" 1.1 sine -14 0.005 1.0 C7 G6
"${SOX[@]}" -m "$TMP/w_hold.wav" "$TMP/w_bell.wav" "$TMP/w_end.wav"
"${SOX[@]}" "$TMP/w_arp.wav" "$TMP/w_end.wav" "$TMP/win.wav" lowpass 4500 pad 0 0.5 reverb 40 50 60 gain -n -3
encode "$TMP/win.wav" SFX_WIN

# ---------------------------------------------------------------- AMB_DRAWING
# Eight pencil strokes in 2 s: band-limited noise with a quick attack and a
# soft release, varying length and pressure, each followed by a short lift.
STROKES=("0.20 -3 0.05" "0.16 -6 0.09" "0.24 -2 0.04" "0.14 -7 0.10"
         "0.21 -4 0.05" "0.18 -5 0.07" "0.22 -3 0.06" "0.15 -6 0.04")
parts=(); i=0
for s in "${STROKES[@]}"; do
  read -r len g gap <<<"$s"
  "${SOX[@]}" "${FMT[@]}" -n "$TMP/st_$i.wav" synth "$len" pinknoise gain "$g" \
    sinc 1800-7000 tremolo 38 25 fade t 0.02 "$len" 0.06
  rest "$TMP/gap_$i.wav" "$gap"
  parts+=("$TMP/st_$i.wav" "$TMP/gap_$i.wav"); i=$((i + 1))
done
"${SOX[@]}" "${parts[@]}" "$TMP/strokes.wav"
"${SOX[@]}" "$TMP/strokes.wav" "$TMP/amb.wav" pad 0 0.1 trim 0 $((2 * RATE))s gain -n -8
encode "$TMP/amb.wav" AMB_DRAWING

# ---------------------------------------------------------------- SFX_GUESS
# The guess bubble: a rounded pop rising a fifth.
"${SOX[@]}" "${FMT[@]}" -n "$TMP/guess.wav" synth 0.12 sine 520-1050 gain -8 fade q 0.003 0.12 0.08
"${SOX[@]}" "$TMP/guess.wav" "$TMP/guess2.wav" pad 0 0.05 reverb 20 50 30 gain -n -6
encode "$TMP/guess2.wav" SFX_GUESS

# ---------------------------------------------------------------- SFX_WRONG
# Not it yet: a soft, falling "hm-hm".
note "$TMP/n1.wav" 0.12 triangle E4 -6 fade q 0.01 0.12 0.06
note "$TMP/n2.wav" 0.2 triangle C4 -6 fade q 0.01 0.2 0.15
"${SOX[@]}" "$TMP/n1.wav" "$TMP/n2.wav" "$TMP/wrong.wav" lowpass 2000 gain -n -8
encode "$TMP/wrong.wav" SFX_WRONG

# ---------------------------------------------------------------- SFX_RIGHT
# That's it: two bright bell notes a fourth apart.
chord "$TMP/r1.wav" 0.12 sine -10 0.003 0.1 G5 G6
chord "$TMP/r2.wav" 0.6 sine -10 0.003 0.55 C6 C7 E6
"${SOX[@]}" "$TMP/r1.wav" "$TMP/r2.wav" "$TMP/right.wav" pad 0 0.2 reverb 30 50 40 gain -n -3
encode "$TMP/right.wav" SFX_RIGHT

# ---------------------------------------------------------------- SFX_COUNTDOWN
# One tick of the count: a short wooden knock.
note "$TMP/tick.wav" 0.08 pluck A5 -4 fade q 0.001 0.08 0.06
"${SOX[@]}" "$TMP/tick.wav" "$TMP/tick2.wav" highpass 500 gain -n -6
encode "$TMP/tick2.wav" SFX_COUNTDOWN

# ---------------------------------------------------------------- SFX_UNLOCK
# Something new: a quick sparkling arpeggio with a shimmer on top.
sequence "$TMP/u_arp.wav" 0.07 sine -10 0.05 C6 E6 G6 C7 E7
chord "$TMP/u_end.wav" 0.7 sine -14 0.005 0.65 G6 C7 E7
"${SOX[@]}" "$TMP/u_arp.wav" "$TMP/u_end.wav" "$TMP/unlock.wav" pad 0 0.3 reverb 45 50 60 gain -n -3
encode "$TMP/unlock.wav" SFX_UNLOCK

# ---------------------------------------------------------------- SFX_CINEMATIC
# A page of the story opens: a soft swell of air and a low chord.
"${SOX[@]}" "${FMT[@]}" -n "$TMP/air.wav" synth 1.0 pinknoise gain -20 sinc 300-3000 fade h 0.5 1.0 0.45
chord "$TMP/cin_pad.wav" 1.0 sine -18 0.4 0.5 C4 G4 E5
"${SOX[@]}" -m "$TMP/air.wav" "$TMP/cin_pad.wav" "$TMP/cin.wav" reverb 40 50 50 gain -n -8
encode "$TMP/cin.wav" SFX_CINEMATIC

# ---------------------------------------------------------------- SFX_POPUP_OPEN
# A panel slides up: a light, quick two-step blip.
"${SOX[@]}" "${FMT[@]}" -n "$TMP/p1.wav" synth 0.06 sine 700-900 gain -8 fade q 0.003 0.06 0.03
"${SOX[@]}" "${FMT[@]}" -n "$TMP/p2.wav" synth 0.08 sine 1000-1300 gain -8 fade q 0.003 0.08 0.06
"${SOX[@]}" "$TMP/p1.wav" "$TMP/p2.wav" "$TMP/popup.wav" gain -n -9
encode "$TMP/popup.wav" SFX_POPUP_OPEN

for f in BGM_01 SFX_COMPLETE_LEVEL SFX_ACCEPT SFX_BACK SFX_WIN AMB_DRAWING SFX_GUESS SFX_WRONG SFX_RIGHT \
  SFX_COUNTDOWN SFX_UNLOCK SFX_CINEMATIC SFX_POPUP_OPEN BGM_02 BGM_03 BGM_04 BGM_05; do
  # length and RMS level (dB), so the mix can be checked at a glance
  printf '%-20s %6.2f s %7.1f dB RMS\n' "$f" "$(soxi -D "$OUT/$f.ogg")" "$(rms_db "$OUT/$f.ogg")"
done
