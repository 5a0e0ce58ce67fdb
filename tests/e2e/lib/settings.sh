# settings.sh -- the settings screen (F2) and what it changes: whether it is up, its rows, the settings kept
# in the configuration file, and the loudness of the sound the game plays. Sourced by harness.sh.

settings_file() { echo "$XDG_CONFIG_HOME/vexmoor/vexmoor.cfg"; }

# settings_shown: the settings screen's grey box covers the middle of the picture (the start-up dialogs'
# grey, which the title and play never show over that much of it).
SETTINGS_GREY="#c6c6c6"
settings_shown() {
    local shot
    shot=$(screenshot .settings "$(picture_area 300 180 $((GAME_W / 2 - 150)) $((GAME_H / 2 - 90)))") || return 1
    [ "$(count_colour "$shot" "$SETTINGS_GREY" "" 4)" -ge 20000 ]
}
settings_gone() { ! settings_shown; }
# open_settings: F2 until the settings screen is up (the title takes keys only once its logo stands).
open_settings() { press_until 60 "the settings screen" F2 settings_shown; }
# close_settings [KEY]: Escape (or KEY) until the settings screen is gone.
close_settings() { press_until 60 "the settings screen to close" "${1:-Escape}" settings_gone; }

# setting_is NAME VALUE: the configuration file holds "NAME = VALUE".
setting_is() { grep -qx "$1 = $2" "$(settings_file)" 2>/dev/null; }
# wait_setting NAME VALUE: until the configuration file holds it (the game writes it as the settings close).
wait_setting() { wait_until "$E2E_TIMEOUT" "\"$1 = $2\" in the configuration file" setting_is "$1" "$2"; }

# capture_sound: the game's sound goes into $E2E_WORK/sound.raw from the next start on, instead of nowhere.
SOUND_CAPTURE=
capture_sound() {
    SOUND_CAPTURE="$E2E_WORK/sound.raw"
    cat >"$HOME/.asoundrc" <<ALSA
pcm.!default { type file; slave.pcm "null"; file "$SOUND_CAPTURE"; format "raw" }
ALSA
}
captured_bytes() { stat -c %s "$SOUND_CAPTURE" 2>/dev/null || echo 0; }
# sound_level_from OFFSET BYTES: how loud (root mean square from silence, 0 .. 32768) the BYTES of sound
# captured from OFFSET on are; waits until the game has played that much.
_captured_past() { [ "$(captured_bytes)" -ge "$1" ]; }
sound_level_from() {
    wait_until "$E2E_TIMEOUT" "$2 more bytes of sound" _captured_past $(($1 + $2))
    python3 "$E2E_LIB/sound_level.py" "$SOUND_CAPTURE" "$1" $(($1 + $2))
}
# sound_level_now [BYTES]: how loud the next BYTES (default one second) the game plays from now are.
SOUND_SECOND=$((44100 * 4))
sound_level_now() { sound_level_from "$(captured_bytes)" "${1:-$SOUND_SECOND}"; }
