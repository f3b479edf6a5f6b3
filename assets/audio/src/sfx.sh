# Recipes for the sound effects and battle cries, one block a sound. Sourced by
# scripts/render_audio, which provides RATE, SOUNDFONT, WORK, SFX_OUT, SFX_PEAK and a quiet `sox`.
#
# Every layer is a mono float WAV in $S; `mix` sums layers at given gains, `finish` levels the
# result and writes NAME.ogg. Times are seconds unless they end in "s" (samples).

S=$WORK/sfx
mkdir -p "$S"

# syn OUT SYNTH-ARGS... : one generated layer, e.g. syn a.wav synth 0.2 sine 440 fade l 0 0.2 0.19
syn() {
  local out=$1
  shift
  sox -n -r "$RATE" -c 1 -b 32 -e floating-point "$S/$out" "$@"
}

# partials OUT DUR "F1 F2..." TYPE [EFFECTS...] : several tones of one length, summed.
partials() {
  local out=$1 dur=$2 type=$4 f specs=()
  read -r -a freqs <<<"$3"
  shift 4
  for f in "${freqs[@]}"; do specs+=("$type" "$f"); done
  sox -r "$RATE" -c "${#freqs[@]}" -n -c 1 -b 32 -e floating-point "$S/$out" synth "$dur" "${specs[@]}" remix - "$@"
}

# mix OUT IN GAIN [IN GAIN...] : layers summed at the given linear gains (shorter ones padded).
mix() {
  local out=$1 args=()
  shift
  while [ $# -gt 0 ]; do
    args+=(-v "$2" "$S/$1")
    shift 2
  done
  if [ ${#args[@]} -eq 3 ]; then
    sox "${args[@]}" "$S/$out"
  else
    sox -m "${args[@]}" "$S/$out"
  fi
}

# voice OUT VOICE PITCH WORDS CENTS DELAY : one shouted take, tightened and roughened.
voice() {
  espeak-ng -v "en+$2" -p "$3" -s 135 -a 200 -w "$S/$1.speech.wav" "$4"
  sox "$S/$1.speech.wav" -r "$RATE" -b 32 -e floating-point "$S/$1" \
    silence 1 0.002 0.5% reverse silence 1 0.01 0.5% fade t 0.06 reverse fade t 0.003 \
    lowpass 9000 pitch "$5" overdrive 6 pad "$6"
}

# gm OUT ABC-TEXT : a few notes played on the General MIDI soundfont, tail trimmed, in mono.
gm() {
  local out=$1
  printf '%s\n' "$2" >"$S/$out.abc"
  abc2midi "$S/$out.abc" -o "$S/$out.mid" >/dev/null
  timeout 60 fluidsynth -ni -q -g 1.0 -r "$RATE" -O float -F "$S/$out.raw.wav" -T wav "$SOUNDFONT" "$S/$out.mid" >/dev/null
  sox "$S/$out.raw.wav" -b 32 -e floating-point "$S/$out" remix - reverse silence 1 0.005 -55d reverse
}

# finish NAME IN [PEAK_DB [EFFECTS...]] : final effects, the silent tail cut, a short fade so
# nothing ends on a step, peak level, Vorbis. A PEAK_DB of "loop" keeps the exact length and adds
# no fade (for looping sounds). Two passes: the fade needs a known length, which a trim loses.
finish() {
  local name=$1 in=$2 peak=${3:-$SFX_PEAK} tail=(reverse silence 1 0.005 -60d reverse) fade=(fade t 0 -0 0.01)
  shift 2
  if [ $# -gt 0 ]; then shift; fi
  if [ "$peak" = loop ]; then
    peak=$SFX_PEAK
    tail=()
    fade=()
  fi
  sox "$S/$in" "$S/$name.final.wav" "$@" remix - gain -n -1 "${tail[@]}"
  # The codec can overshoot a sharp transient by a decibel or more: if the decoded peak comes out
  # above the target, encode again that much lower.
  local try decoded
  for try in 1 2 3; do
    sox "$S/$name.final.wav" -C 4 "$SFX_OUT/$name.ogg" "${fade[@]}" gain -n "$peak"
    decoded=$(level_stat "$SFX_OUT/$name.ogg" "Pk lev dB")
    awk -v d="$decoded" -v p="$peak" 'BEGIN { exit !(d > p + 0.3) }' || break
    peak=$(awk -v d="$decoded" -v p="$peak" 'BEGIN { printf "%.2f", p - (d - p) }')
  done
  echo "sfx/$name.ogg: $(soxi -D "$SFX_OUT/$name.ogg" | awk '{ printf "%.2f s", $1 }')"
}

# --- combat -------------------------------------------------------------------------------------

if wanted attack; then # a blade whooshes through and rings on a hit
  syn at_w.wav synth 0.17 pinknoise sinc 700-6000 bend 0,800,0.15 fade q 0.11 0.17 0.05
  partials at_r.wav 0.45 "1870 2710 3960 5230" sine fade l 0.002 0.45 0.43 pad 0.1
  syn at_t.wav synth 0.012 whitenoise highpass 2000 fade t 0 0.012 0.01 pad 0.1
  syn at_b.wav synth 0.09 sine 220:90 fade l 0 0.09 0.085 pad 0.1
  mix attack.wav at_w.wav 0.8 at_r.wav 0.5 at_t.wav 0.8 at_b.wav 0.7
  finish attack attack.wav
fi

if wanted arrow; then # a bowstring twang and the shaft hissing away
  syn ar_p.wav synth 0.3 pluck 196 lowpass 3000 fade t 0 0.3 0.25
  syn ar_s.wav synth 0.28 whitenoise bandpass 4500 2.5k bend 0,-500,0.26 fade q 0.03 0.28 0.2 pad 0.02
  mix arrow.wav ar_p.wav 0.8 ar_s.wav 0.6
  finish arrow arrow.wav
fi

if wanted oakBarrel; then # a heavy barrel lands, bounces once
  syn ob_l.wav synth 0.35 sine 120:55 fade l 0 0.35 0.33
  syn ob_h.wav synth 0.25 sine 240:180 fade l 0 0.25 0.24
  syn ob_k.wav synth 0.04 brownnoise bandpass 500 300 fade t 0 0.04 0.035
  syn ob_n.wav synth 0.03 whitenoise bandpass 1800 1k fade t 0 0.03 0.028
  mix ob_hit.wav ob_l.wav 1 ob_h.wav 0.4 ob_k.wav 0.9 ob_n.wav 0.3
  sox "$S/ob_hit.wav" "$S/ob_bounce.wav" pad 0.13 vol 0.45
  mix oakBarrel.wav ob_hit.wav 1 ob_bounce.wav 1
  finish oakBarrel oakBarrel.wav "$SFX_PEAK" overdrive 4
fi

if wanted dragonBreath; then # a roaring gout of fire
  syn db_n.wav synth 1.4 brownnoise lowpass 2500 tremolo 23 40 fade q 0.25 1.4 0.7
  syn db_w.wav synth 1.4 pinknoise sinc 800-6000 bend 0,600,0.4 0.4,-900,0.9 fade q 0.15 1.4 0.9
  syn db_r.wav synth 1.3 sawtooth 72:52 overdrive 25 lowpass 900 tremolo 9 60 fade q 0.2 1.3 0.6
  syn db_r2.wav synth 1.3 sawtooth 109:79 overdrive 20 lowpass 1200 tremolo 11 50 fade q 0.25 1.3 0.6
  mix dragonBreath.wav db_n.wav 0.9 db_w.wav 0.4 db_r.wav 0.6 db_r2.wav 0.4
  finish dragonBreath dragonBreath.wav "$SFX_PEAK" pad 0 0.5 reverb 30
fi

if wanted enemyAttack; then # a club swung and landing with a crunch
  syn ea_w.wav synth 0.1 pinknoise sinc 300-2500 bend 0,400,0.1 fade q 0.08 0.1 0.02
  syn ea_b.wav synth 0.18 sine 150:50 fade l 0 0.18 0.17 pad 0.08
  syn ea_c.wav synth 0.07 brownnoise bandpass 900 600 overdrive 8 fade t 0 0.07 0.065 pad 0.08
  mix enemyAttack.wav ea_w.wav 0.5 ea_b.wav 1 ea_c.wav 0.8
  finish enemyAttack enemyAttack.wav
fi

if wanted enemyDie; then # a last grunt and a puff of dust
  voice ed_v.wav m1 10 "ugh" -600 0
  syn ed_p.wav synth 0.35 brownnoise lowpass 1200 fade q 0.01 0.35 0.3 pad 0.06
  syn ed_d.wav synth 0.25 sine 380:90 fade l 0 0.25 0.24 pad 0.04
  mix enemyDie.wav ed_v.wav 0.8 ed_p.wav 0.7 ed_d.wav 0.3
  finish enemyDie enemyDie.wav
fi

# --- board and shop -----------------------------------------------------------------------------

if wanted spawn1; then # a unit steps onto the board
  syn sp_l.wav synth 0.22 sine 150:70 fade l 0 0.22 0.21
  syn sp_k.wav synth 0.03 brownnoise bandpass 700 500 fade t 0 0.03 0.028
  syn sp_r.wav synth 0.12 pinknoise sinc 1000-6000 fade q 0.02 0.12 0.1
  mix sp_base.wav sp_l.wav 1 sp_k.wav 0.8 sp_r.wav 0.25
  finish spawn1 sp_base.wav
fi

if wanted spawn2; then # ... in mail, with a clink
  syn sp2_l.wav synth 0.22 sine 130:60 fade l 0 0.22 0.21
  syn sp2_k.wav synth 0.03 brownnoise bandpass 600 400 fade t 0 0.03 0.028
  partials sp2_c.wav 0.25 "2950 4120 5370" sine fade l 0.001 0.25 0.24 pad 0.03
  mix spawn2.wav sp2_l.wav 1 sp2_k.wav 0.8 sp2_c.wav 0.35
  finish spawn2 spawn2.wav
fi

if wanted spawn3; then # ... grandly, with a bright chime
  syn sp3_l.wav synth 0.28 sine 110:50 fade l 0 0.28 0.27
  syn sp3_k.wav synth 0.04 brownnoise bandpass 500 400 fade t 0 0.04 0.038
  partials sp3_c.wav 0.7 "880 1320 1760 2640" sine fade l 0.002 0.7 0.68 pad 0.02
  mix spawn3.wav sp3_l.wav 1 sp3_k.wav 0.8 sp3_c.wav 0.4
  finish spawn3 spawn3.wav
fi

if wanted evolution; then # merge and level up: a rising sparkle onto a ringing chord
  gm ev_g.wav "X:1
M:none
L:1/16
Q:1/4=220
K:C
V:1
%%MIDI program 8
CEGcegc'e' [g'c''e'']8
V:2
%%MIDI program 46
C,G,CEGceg [ceg]8"
  syn ev_s.wav synth 1.4 whitenoise highpass 6000 tremolo 30 80 fade q 0.4 1.4 0.9
  mix evolution.wav ev_g.wav 1 ev_s.wav 0.08
  finish evolution evolution.wav "$SFX_PEAK" fade t 0 2 0.8
fi

if wanted slotRoll; then # the reels rattle; loops seamlessly at 0.8 s
  # Each tick sits in its own 50 ms cell and dies inside it; the hum runs whole cycles.
  syn sr_an.wav synth 0.006 whitenoise bandpass 3200 1.5k fade t 0 0.006 0.005
  syn sr_at.wav synth 0.02 sine 1400 fade l 0 0.02 0.019
  syn sr_bn.wav synth 0.006 whitenoise bandpass 2600 1.5k fade t 0 0.006 0.005
  syn sr_bt.wav synth 0.02 sine 1150 fade l 0 0.02 0.019
  mix sr_a0.wav sr_an.wav 0.8 sr_at.wav 0.5
  mix sr_b0.wav sr_bn.wav 0.6 sr_bt.wav 0.4
  sox "$S/sr_a0.wav" "$S/sr_a.wav" pad 0 0.05 trim 0 2205s
  sox "$S/sr_b0.wav" "$S/sr_b.wav" pad 0 0.05 trim 0 2205s
  cells=()
  for _ in 1 2 3 4 5 6 7 8; do cells+=("$S/sr_a.wav" "$S/sr_b.wav"); done
  sox "${cells[@]}" "$S/sr_ticks.wav"
  syn sr_h.wav synth 35280s triangle 90 tremolo 20 60
  mix sr_cells.wav sr_ticks.wav 1 sr_h.wav 0.08
  # Start half a cell in, between two ticks, so that the loop point falls in a quiet spot.
  sox "$S/sr_cells.wav" "$S/sr_late.wav" trim 1102s
  sox "$S/sr_cells.wav" "$S/sr_early.wav" trim 0 1102s
  sox "$S/sr_late.wav" "$S/sr_early.wav" "$S/slotRoll.wav"
  finish slotRoll slotRoll.wav loop
fi

if wanted slotComplete; then # the reels stop: ding-ding-DING
  gm slotComplete.wav "X:1
M:none
L:1/16
Q:1/4=180
K:C
V:1
%%MIDI program 9
g'c''e''8
V:2
%%MIDI program 14
z2 c'8"
  finish slotComplete slotComplete.wav "$SFX_PEAK" fade t 0 1.2 0.5
fi

# --- lobby and interface ------------------------------------------------------------------------

if wanted click; then # a short tap
  syn cl_t.wav synth 0.03 sine 2200:1500 fade l 0 0.03 0.029
  syn cl_n.wav synth 0.004 whitenoise highpass 3000 fade t 0 0.004 0.003
  syn cl_b.wav synth 0.02 sine 700 fade l 0 0.02 0.019
  mix click.wav cl_t.wav 0.7 cl_n.wav 0.6 cl_b.wav 0.4
  finish click click.wav -3
fi

if wanted select; then # a wooden tick and a rising blip
  syn se_a.wav synth 0.07 sine 660:990 fade l 0.002 0.07 0.06
  syn se_b.wav synth 0.09 sine 1320:1980 fade l 0.002 0.09 0.08
  syn se_k.wav synth 0.015 whitenoise bandpass 1500 800 fade t 0 0.015 0.013
  mix select.wav se_a.wav 0.8 se_b.wav 0.25 se_k.wav 0.5
  finish select select.wav -3
fi

if wanted error; then # a soft, low double buzz
  partials er_a.wav 0.1 "140 147" square lowpass 700 fade t 0.005 0.1 0.03
  sox "$S/er_a.wav" "$S/er_b.wav" pad 0.14
  mix error.wav er_a.wav 1 er_b.wav 1
  finish error error.wav -6
fi

# coin_clinks OUT : two struck coins.
coin_clinks() {
  partials "$1.c1.wav" 0.28 "2200 6070 11880" sine fade l 0.001 0.28 0.27
  partials "$1.c2.wav" 0.3 "2610 7200 14090" sine fade l 0.001 0.3 0.29 pad 0.075
  syn "$1.ring.wav" synth 0.4 sine 1976 fade l 0.002 0.4 0.39 pad 0.075
  mix "$1" "$1.c1.wav" 0.7 "$1.c2.wav" 0.8 "$1.ring.wav" 0.35
}

if wanted coin; then
  coin_clinks coin.wav
  finish coin coin.wav
fi

# --- run end ------------------------------------------------------------------------------------

if wanted end; then # the keg is lost: a falling horn line over a tolling bass
  gm end.wav "X:1
M:none
L:1/8
Q:1/4=110
K:Dm
V:1
%%MIDI program 60
A2 F2 E2 D4
V:2
%%MIDI program 57
D,2 B,,2 A,,2 D,,4
V:3
%%MIDI program 47
D,,2 z2 A,,,2 D,,4"
  finish end end.wav "$SFX_PEAK" pad 0 0.5 reverb 40
fi

# --- battle cries -------------------------------------------------------------------------------

# cry NAME WORDS : three voices shouting together, a little apart, so it sounds like a warrior
# with the shield wall behind him rather than one synthetic voice.
cry() {
  voice "$1.a.wav" m3 30 "$2" -150 0
  voice "$1.b.wav" m1 20 "$2" -450 0.012
  voice "$1.c.wav" m7 40 "$2" 0 0.025
  mix "$1.wav" "$1.a.wav" 0.6 "$1.b.wav" 0.5 "$1.c.wav" 0.4
  finish "$1" "$1.wav" "$SFX_PEAK" highpass 90 equalizer 2500 1.2q 4 \
    compand 0.005,0.12 -60,-60,-30,-14,-10,-6 -3 lowpass 7000 pad 0 0.3 reverb 25 40 60 100 0 0
}

if wanted cry1; then cry cry1 "Hoh!"; fi
if wanted cry2; then cry cry2 "Hah!"; fi
if wanted cry3; then cry cry3 "Hyah!"; fi
if wanted cry4; then cry cry4 "Hu-ah!"; fi
