#!/bin/sh
# render_tunes.sh -- records both tunes of the built data file through the software synth, and writes the
# samples and a contact sheet of every object, for listening to and looking at the data.
# Usage: tools/data/render_tunes.sh <build folder> <output folder>
set -eu
build=$1
out=$2
mkdir -p "$out"
cmake --build "$build" --target demo_data contact_sheet tune_recorder
xvfb-run -a "$build/tools/contact_sheet" "$build/demo.dat" "$out/contact_sheet.png" "$out"
xvfb-run -a "$build/tools/tune_recorder" "$build/demo.dat" "$build/patches.dat" 56 "$out/game_music.wav"
xvfb-run -a "$build/tools/tune_recorder" "$build/demo.dat" "$build/patches.dat" 78 "$out/title_music.wav"
