#!/usr/bin/env bash
# Synthesises the game's sounds with sox into content/sounds/*.ogg (mono, 22050 Hz).
#   BGM_01              12 s looping tune (120 bpm, C G Am F Dm G), seamless
#   SFX_COMPLETE_LEVEL  rising chime arpeggio
#   SFX_ACCEPT          short bright up-blip
#   SFX_BACK            short soft down-blip
#   SFX_WIN             little fanfare with a held major chord
#   AMB_DRAWING         2 s looping pencil-on-paper scratch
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

# ---------------------------------------------------------------- BGM_01
# Lengths in samples so that every track of the loop ends on the same sample:
# an eighth note is 11025 samples (0.25 s), a bar 8 eighths, the loop 6 bars.
E=11025
BAR=$((8 * E)); LOOP_OUT=$((6 * BAR / 2))  # loop length at the output rate
MELODY=(G4 C5 E5 G5 E5 C5 D5 E5
        D5 B4 G4 B4 D5 G5 F5 D5
        C5 E5 A5 E5 C5 E5 G5 E5
        F5 A5 C6 A5 G5 F5 E5 C5
        D5 F5 A5 F5 E5 D5 C5 D5
        B4 D5 G5 F5 D5 B4 C5 D5)
BASS=(C3 G2 G2 D3 A2 E3 F2 C3 D3 A2 G2 D3)
CHORDS=("C4 E4 G4" "B3 D4 G4" "C4 E4 A4" "C4 F4 A4" "D4 F4 A4" "B3 D4 G4")

sequence "$TMP/melody.wav" "${E}s" pluck -16 0.2 "${MELODY[@]}"
sequence "$TMP/bass.wav" "$((4 * E))s" triangle -20 0.5 "${BASS[@]}"
pads=()
for i in "${!CHORDS[@]}"; do
  # shellcheck disable=SC2086
  chord "$TMP/pad_$i.wav" "${BAR}s" sine -26 0.4 0.6 ${CHORDS[$i]}
  pads+=("$TMP/pad_$i.wav")
done
"${SOX[@]}" "${pads[@]}" "$TMP/pad.wav"
# Soft shaker on the off-beats.
shaker=()
for i in $(seq 0 23); do
  rest "$TMP/sh_r_$i.wav" "${E}s"
  "${SOX[@]}" "${FMT[@]}" -n "$TMP/sh_h_$i.wav" synth "${E}s" whitenoise gain -34 highpass 6000 fade q 0.003 "${E}s" 0.22
  shaker+=("$TMP/sh_r_$i.wav" "$TMP/sh_h_$i.wav")
done
"${SOX[@]}" "${shaker[@]}" "$TMP/shaker.wav"
"${SOX[@]}" -m "$TMP/melody.wav" "$TMP/bass.wav" "$TMP/pad.wav" "$TMP/shaker.wav" "$TMP/loop.wav"
# Seamless loop: play the loop twice through the reverb and keep the second
# pass, which already carries the first pass's tail (resampled before the cut,
# so the resampler's edges fall outside the kept part).
"${SOX[@]}" "$TMP/loop.wav" "$TMP/loop.wav" "$TMP/loop2.wav"
# (-V1: sox cannot predict the length after rate + pad and warns needlessly)
"${SOX[@]}" -V1 "$TMP/loop2.wav" -r "$OUT_RATE" "$TMP/bgm.wav" reverb 35 50 60 rate "$OUT_RATE" pad 0 0.05 \
  trim "${LOOP_OUT}s" "${LOOP_OUT}s" gain -n -3
encode "$TMP/bgm.wav" BGM_01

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

for f in BGM_01 SFX_COMPLETE_LEVEL SFX_ACCEPT SFX_BACK SFX_WIN AMB_DRAWING; do
  printf '%-20s %6.2f s\n' "$f" "$(soxi -D "$OUT/$f.ogg")"
done
