#!/usr/bin/env bash
# Synthesises the game's sound effects and music loops with sox. The OGG files are committed;
# run this only to change them (needs sox with OGG support: apt-get install sox libsox-fmt-all).
set -euo pipefail
out=${1:-"$(dirname "$0")/../assets/audio"}
sfx="$out/sfx"; music="$out/music"
mkdir -p "$sfx" "$music"
s() { local name=$1; shift; sox -n -r 44100 -c 1 "$sfx/$name.ogg" "$@"; }

s button_click      synth 0.06 sine 1200 fade 0 0.06 0.04 vol 0.6
s chest_idle        synth 0.5 sine 330:360 tremolo 6 60 fade 0.05 0.5 0.2 vol 0.4
s chest_open        synth 0.45 square 220:880 fade 0 0.45 0.3 vol 0.35 reverb 30
s collect_items     synth 0.35 sine 880:1760 fade 0 0.35 0.2 vol 0.5 tremolo 20 40
s eat_leaf          synth 0.09 sine 500:900 fade 0 0.09 0.05 vol 0.7
s skeleton_part_1   synth 0.12 brownnoise fade 0 0.12 0.1 lowpass 1500 vol 0.8
s skeleton_part_2   synth 0.15 brownnoise fade 0 0.15 0.12 lowpass 1000 vol 0.8
s slime             synth 1.0 brownnoise lowpass 300 tremolo 3 80 fade 0.1 1.0 0.1 vol 0.6
s spade             synth 0.25 whitenoise highpass 2000 fade 0 0.25 0.2 vol 0.4
s tail_cropped      synth 0.2 sawtooth 300:80 fade 0 0.2 0.1 vol 0.5
s tail_run          synth 0.6 pinknoise lowpass 800 tremolo 12 70 fade 0 0.6 0.3 vol 0.5
s water             synth 1.5 pinknoise lowpass 500 tremolo 1.5 50 fade 0.2 1.5 0.2 vol 0.6
s win               synth 0.6 sine 523 sine 659 fade 0 0.6 0.3 vol 0.4 : synth 0.4 sine 784 fade 0 0.4 0.3 vol 0.4
s worm_dead_obstacle synth 0.35 sawtooth 200:60 fade 0 0.35 0.2 vol 0.5 overdrive 10
s best_run          synth 0.2 sine 659 : synth 0.2 sine 784 : synth 0.4 sine 1047 fade 0 0.4 0.3
s game_over         synth 0.3 sine 440 : synth 0.3 sine 370 : synth 0.6 sine 294 fade 0 0.6 0.4
s worm_movement     synth 1.0 brownnoise lowpass 400 tremolo 5 40 fade 0.1 1.0 0.1 vol 0.5
s run               synth 0.15 square 440 vol 0.3 : synth 0.25 square 660 fade 0 0.25 0.2 vol 0.3
s crystal           synth 0.18 sine 1800:2400 fade 0 0.18 0.15 vol 0.5
s boer              synth 1.0 sawtooth 90 tremolo 30 60 lowpass 1200 vol 0.3
s scythe            synth 0.3 whitenoise bandpass 3000 800 fade 0.05 0.3 0.2 vol 0.4
s shuriken          synth 0.4 whitenoise bandpass 5000 500 tremolo 18 80 vol 0.3
s worm_in_scale     synth 0.3 sine 300:600 fade 0 0.3 0.2 vol 0.4
s revive            synth 0.5 sine 300:1200 fade 0 0.5 0.3 vol 0.5 reverb 40
s egg_appear        synth 0.25 sine 700:1000 fade 0 0.25 0.2 vol 0.4
s egg_open          synth 0.3 whitenoise lowpass 2500 fade 0 0.3 0.25 vol 0.5
s skin_back         synth 0.25 sine 900:500 fade 0 0.25 0.2 vol 0.4
s skin_change       synth 0.2 sine 600:1200 fade 0 0.2 0.15 vol 0.5
s skin_flow         synth 0.4 sine 400:800 tremolo 10 50 fade 0 0.4 0.3 vol 0.4
s wardrobe_scroll   synth 0.12 pinknoise bandpass 1500 600 fade 0 0.12 0.1 vol 0.5
s immortality       synth 0.7 sine 440:880 tremolo 15 60 fade 0 0.7 0.4 vol 0.4 reverb 40
s egg_on_level      synth 0.3 sine 880 : synth 0.3 sine 1175 fade 0 0.3 0.25 vol 0.4
s quest_progress    synth 0.12 sine 1000 fade 0 0.12 0.1 vol 0.4
s star_fly          synth 0.5 sine 1500:3000 fade 0 0.5 0.4 vol 0.3 reverb 30
s skill_progress    synth 0.5 sine 600:700 tremolo 20 30 vol 0.3
s ice               synth 0.6 whitenoise highpass 4000 fade 0.05 0.6 0.3 vol 0.3
s wind              synth 2.0 pinknoise bandpass 600 400 tremolo 0.7 60 fade 0.3 2.0 0.3 vol 0.6
s skill_filled      synth 0.15 sine 784 : synth 0.15 sine 988 : synth 0.35 sine 1319 fade 0 0.35 0.3

# Two music loops built from short arpeggios (8 bars each, seamless ends).
arp() {  # file tempo-seconds-per-note notes...
  local file=$1 len=$2; shift 2
  local parts=()
  for n in "$@"; do parts+=("|sox -n -r 44100 -c 1 -p synth $len pluck $n fade 0 $len 0.05 vol 0.35"); done
  sox "${parts[@]}" -c 1 "$file.tmp.wav"
}
arp "$music/main_menu" 0.25 C4 E4 G4 E4 A3 C4 E4 C4 F3 A3 C4 A3 G3 B3 D4 B3 \
                            C4 E4 G4 E4 A3 C4 E4 C4 F3 A3 C4 A3 G3 B3 D4 G3
sox "$music/main_menu.tmp.wav" "$music/main_menu.ogg" repeat 1 reverb 20 gain -n -6
arp "$music/in_game" 0.18 A3 C4 E4 A4 E4 C4 G3 B3 D4 G4 D4 B3 F3 A3 C4 F4 C4 A3 E3 G3 B3 E4 B3 G3 \
                          A3 C4 E4 A4 E4 C4 G3 B3 D4 G4 D4 B3 F3 A3 C4 F4 C4 A3 E3 G3 B3 E4 G3 E3
sox "$music/in_game.tmp.wav" "$music/in_game.ogg" repeat 1 gain -n -6
rm -f "$music"/*.tmp.wav
echo "sounds written to $out"
