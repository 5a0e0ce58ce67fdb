# test_settings_modifiers.sh -- Ctrl, Shift and Alt can be bound on the settings screen: a key the game
# keeps (F12) or the desktop's (Super) is refused with its reason while the row goes on waiting for a key,
# Left Ctrl then becomes Fire, shown by its keycap's name and kept for the next start, where it fires.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

KEY_LCONTROL=117  # the library's scancode, as the file keeps it

# Where the 316 x 212 settings dialog puts its text when centred in the picture (give or take the rounding
# of the centring, found once from the line under the rows): a row's value, and that line.
DIALOG_X=$(((GAME_W - 316) / 2))
DIALOG_Y=$(((GAME_H - 212) / 2))
DX=0
DY=0
# dialog_shows TEXT X Y dark|light: TEXT in the library's font at (X, Y), dark on the dialog's grey or light
# on the picked row's black.
dialog_shows() {
    local region shot negate=
    region=$(game_picture_region) || return 2
    shot=$(screenshot .dialog "$region") || return 2
    [ "$4" = dark ] && negate=-negate
    convert "$shot" $negate -threshold 50% ppm:- |
        "$(tool e2e_hiscore_probe)" shows "$1" $(($2 + DX)) $(($3 + DY)) left >/dev/null
}
fire_shows() { dialog_shows "$1" $((DIALOG_X + 8 + 124)) $((DIALOG_Y + 20 + 8 * 10 + 1)) light; }
line_says() { dialog_shows "$1" $((DIALOG_X + 8 + 150 - 4 * ${#1})) $((DIALOG_Y + 20 + 15 * 10 + 4)) dark; }
refused_and_waiting() { line_says "$1" && fire_shows "Press a key..."; }
# find_line TEXT: the rounding of the centring, from where TEXT stands under the rows.
find_line() {
    for DY in 0 1 -1 2 -2; do
        for DX in 0 1 -1 2 -2; do
            line_says "$1" && return 0
        done
    done
    DX=0 DY=0
    return 1
}

start_game -jumpstart
accept_presets
wait_title_ready
open_settings
# The pointer over the first row's name, away from the Fire row and the line under the rows that are read.
point_picture $((DIALOG_X + 12)) $((DIALOG_Y + 22))
press Down Down Down Down Down Down Down Down
wait_until 10 "the Fire row picked" find_line "Enter, then the new key"
press Return
wait_until 10 "the Fire row waiting for a key" fire_shows "Press a key..."
press F12
wait_until 10 "F12 refused, the row still waiting" refused_and_waiting "F12 takes screenshots"
press Super_L
wait_until 10 "Super refused, the row still waiting" refused_and_waiting "Left Super belongs to the desktop"
screenshot settings-refused >/dev/null
press Control_L
wait_until 10 "Left Ctrl as Fire" fire_shows "Left Ctrl"
screenshot settings-ctrl >/dev/null
close_settings
wait_setting key_fire $KEY_LCONTROL
press_until_exit 0 Escape

# The next start fires with Left Ctrl: every shot costs 100 points, so the score falls below what the
# seconds of play have earned once a shot misses.
score_now() { status_text | sed -n 's/^Score: \(-\{0,1\}[0-9][0-9]*\),.*/\1/p' | grep .; }
score_below() { local s; s=$(score_now) && [ "$s" -lt "$1" ]; }
fire_ctrl_until_below() { hold Control_L 500; score_below "$1"; }
E2E_KEEP_CHOICES=1
start_playing -cheat
wait_until 30 "the score in the status line" score_now
wait_until 60 "a shot fired with Left Ctrl" fire_ctrl_until_below 0
press Escape
press_until_exit 0 Escape 120
no_message "the modifiers"
pass
