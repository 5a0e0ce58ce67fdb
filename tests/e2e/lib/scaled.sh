# scaled.sh -- the picture shown scaled on a display larger than itself, measured from the display's
# pixels: where the picture lies, its scale, and the black around it. Sourced by harness.sh.

# expected_scale W H: the largest whole scale at which the picture fits a display of W x H.
expected_scale() { local a=$(($1 / GAME_W)) b=$(($2 / GAME_H)); echo $((a < b ? a : b)); }

# region_scale REGION: the scale of a game_picture_region ("...@S"; 1 without).
region_scale() { if [[ "$1" == *@* ]]; then echo "${1##*@}"; else echo 1; fi; }

# check_scaled_display WHAT SCALE [centred|within]: photographs the whole X screen and measures the picture
# in it from its pixels. The picture must be where a picture of that scale stands centred: its region as
# the harness finds it has that size; every lit pixel of the screen lies within it (the rest is black); the
# lit pixels spread over most of it (with "centred": they stand in the middle of the picture, as a dialog
# centred in it does; with "within": wherever they are, as an opening picture smaller than the screen); and the runs of one colour along its rows and columns all have lengths
# that the scale divides, and no larger number does. The screenshot is kept as <WHAT>.ppm.
check_scaled_display() {
    local what=$1 s=$2 how=${3:-spread} region rw rh shot px py pw ph ex ey ew eh sx sy
    region=$(game_picture_region) || fail "$what: no picture found"
    [ "$(region_scale "$region")" = "$s" ] || fail "$what: the picture is at $region, scale $s expected"
    IFS=x read -r rw rh <<<"$(root_size)"
    IFS='x+' read -r pw ph px py <<<"${region%@*}"
    [ "$pw" = $((GAME_W * s)) ] && [ "$ph" = $((GAME_H * s)) ] || fail "$what: the picture is ${pw}x$ph"
    shot=$(screenshot "$what")
    read -r ex ey ew eh <<<"$("$(tool e2e_screen_probe)" extent "$shot")" || fail "$what: the screen is black"
    echo "$what: picture ${pw}x$ph at +$px+$py on ${rw}x$rh; lit ${ew}x$eh at +$ex+$ey"
    [ "$ex" -ge "$px" ] && [ "$ey" -ge "$py" ] && [ $((ex + ew)) -le $((px + pw)) ] && [ $((ey + eh)) -le $((py + ph)) ] ||
        fail "$what: lit pixels outside the picture (${ew}x$eh+$ex+$ey, picture ${pw}x$ph+$px+$py): $shot"
    if [ "$how" = within ]; then
        :
    elif [ "$how" = centred ]; then
        local dx=$((2 * ex + ew - 2 * px - pw)) dy=$((2 * ey + eh - 2 * py - ph))
        [ "${dx#-}" -le $((2 * s)) ] && [ "${dy#-}" -le $((2 * s)) ] ||
            fail "$what: the lit pixels (${ew}x$eh+$ex+$ey) are not in the middle of the picture: $shot"
    else
        [ $((ew * 10)) -ge $((pw * 7)) ] || fail "$what: the lit pixels span ${ew} of the picture's $pw columns: $shot"
    fi
    # A look that catches the display while a frame is being brought over finds a block cut where the new
    # frame meets the old one, which divides the scale; a wrong scale never measures as the right one.
    local tries
    for tries in 1 2 3 4 5; do
        read -r sx sy <<<"$("$(tool e2e_screen_probe)" scale "${region%@*}")" || fail "$what: the scale could not be measured"
        [ "$sx" = "$s" ] && [ "$sy" = "$s" ] && break
        echo "$what: runs of one colour measure a scale of $sx x $sy (a frame half brought over?), again"
    done
    echo "$what: runs of one colour measure a scale of $sx across, $sy down"
    [ "$sx" = "$s" ] && [ "$sy" = "$s" ] || fail "$what: the picture measures a scale of $sx x $sy, $s expected: $shot"
}

# click_picture X Y: a click of the first mouse button on the point (X, Y) of the picture, wherever and at
# whatever scale the display shows it; the button is held as a finger holds it (a press and release in
# one moment can fall between two looks of the dialog at the button). The pointer goes back where it was:
# the keys follow it where nothing holds the focus.
click_picture() {
    local region s x y X Y
    region=$(game_picture_region) || fail "no picture to click on"
    s=$(region_scale "$region")
    IFS='x+' read -r _ _ x y <<<"${region%@*}"
    eval "$(xdotool getmouselocation --shell)"
    focus_game
    xdotool mousemove --sync $((x + $1 * s + s / 2)) $((y + $2 * s + s / 2)) mousedown 1
    sleep 0.15
    xdotool mouseup 1 mousemove --sync "$X" "$Y"
}
# point_picture X Y: puts the pointer on the point (X, Y) of the picture, where it stays (the keys follow it
# there): a dialog's pointer is drawn where it points, so a test that reads a dialog's text points away
# from that text, as a player moves the mouse aside, yet over the dialog's object that takes the keys (the
# GUI gives the keys to the object under the pointer).
point_picture() {
    local region s x y
    region=$(game_picture_region) || fail "no picture to point at"
    s=$(region_scale "$region")
    IFS='x+' read -r _ _ x y <<<"${region%@*}"
    xdotool mousemove --sync $((x + $1 * s + s / 2)) $((y + $2 * s + s / 2))
}
# The settings screen's "Done" button, in the picture: the box (316 x 212) is centred, the button is 80 x 16
# at (168, 188) in it.
DONE_X=$((GAME_W / 2 - 158 + 168 + 40))
DONE_Y=$((GAME_H / 2 - 106 + 188 + 8))

# _opening_shown: the opening shows a picture: thousands of the picture's pixels are lit.
_opening_shown() {
    local shot
    shot=$(screenshot .opening "$(game_picture_region)") && [ "$(non_black_pixels "$shot")" -ge 5000 ]
}

# scaled_run STRATEGY_KEYS NAME: one start at the presets (fullscreen) with the strategy that the keys pick
# (see choose_strategy), through the screens of the game, each measured on the display: the title, the
# settings screen (closed by a click on its "Done" button, where the picture shows it), the opening's first
# picture, play, the pause,
# F12's screenshot at the game's own size; then a window (F11) at the default window scale for this
# desktop, and play there.
scaled_run() {
    local keys=$1 name=$2 root rw rh s ws
    root=$(root_size)
    IFS=x read -r rw rh <<<"$root"
    s=$(expected_scale "$rw" "$rh")
    start_game -jumpstart -cheat
    pass_mode_selector
    # shellcheck disable=SC2086
    choose_strategy $keys
    wait_until 60 "the fullscreen picture ($name)" kind_is fullscreen
    wait_title_ready
    check_scaled_display "$name-title" "$s"
    open_settings
    check_scaled_display "$name-settings" "$s" centred
    click_picture "$DONE_X" "$DONE_Y"
    wait_until 30 "the settings to close at a click on Done ($name)" settings_gone
    wait_title_ready
    leave_title End
    wait_until 30 "the opening's first picture ($name)" _opening_shown
    check_scaled_display "$name-opening" "$s" within
    enter_play
    wait_until 30 "the status line ($name)" status_line_shown
    check_scaled_display "$name-play" "$s"
    take_game_screenshot "$HOME/Pictures/Vexmoor II" "in play ($name)"
    press_until 30 "the paused banner ($name)" p paused_shown
    check_scaled_display "$name-pause" "$s"
    press_until 30 "play to go on ($name)" p not_paused

    # A window of the default scale: the largest whole one whose window fits in 80 % of the desktop.
    ws=$(expected_scale $((rw * 4 / 5)) $((rh * 4 / 5)))
    [ "$ws" -ge 1 ] || ws=1
    [ "$(switch_kind F11)" = window ] || fail "$name: F11 did not switch to a window"
    wait_until 30 "play in a window ($name)" status_line_shown
    [ "$(region_scale "$(game_picture_region)")" = "$ws" ] ||
        fail "$name: the window is $(game_window_size), scale $ws expected"
    [ "$(game_window_size)" = "$((GAME_W * ws))x$((GAME_H * ws))" ] || fail "$name: the window is $(game_window_size)"
    echo "$name: a window of $(game_window_size), scale $ws"
    if [ "$ws" -gt 1 ]; then
        local tries
        for tries in 1 2 3 4 5; do
            read -r sx sy <<<"$("$(tool e2e_screen_probe)" scale "$(game_picture_region | sed 's/@.*//')")"
            [ "$sx" = "$ws" ] && [ "$sy" = "$ws" ] && break
        done
        [ "$sx" = "$ws" ] && [ "$sy" = "$ws" ] || fail "$name: the window's picture measures a scale of $sx x $sy"
        echo "$name: the window's picture measures a scale of $sx across, $sy down"
    fi
    screenshot "$name-window" >/dev/null
    hold Escape 80
    press_until_exit 0 Escape
}

# scaled_game_over STRATEGY_KEYS NAME [window]: a game with the strategy the keys pick (see
# choose_strategy; "" for the preset), fullscreen or (with "window") switched to a window by F11 as play
# begins, that ends as aliens ram the ship: the GAME OVER box turning over the frozen last frame, then the
# name entry, each measured on the display at the scale of its kind (a window of the default window scale);
# the name typed (the first four letters of NAME) is kept.
scaled_game_over() {
    local keys=$1 name=$2 kind=${3:-fullscreen} root rw rh s
    root=$(root_size)
    IFS=x read -r rw rh <<<"$root"
    s=$(expected_scale "$rw" "$rh")
    start_playing_with "$keys"
    if [ "$kind" = window ]; then
        s=$(expected_scale $((rw * 4 / 5)) $((rh * 4 / 5)))
        [ "$s" -ge 1 ] || s=1
        [ "$(switch_kind F11)" = window ] || fail "$name: F11 did not switch to a window"
    fi
    wait_game_over_box
    check_scaled_display "$name-game-over" "$s"
    play_to_name_prompt
    check_scaled_display "$name-name-entry" "$s"
    type_text "${name:0:4}"
    press Return
    wait_until 60 "the name to be saved ($name)" row_saved "${name:0:4}"
    wait_title_ready
    press_until_exit 0 Escape
}

# The strategy dialog's "OK" button, in the picture: the dialog (281 x 151) is centred, the button is 80 x 16
# at (184, 28) in it.
METHOD_OK_X=$(((GAME_W - 281) / 2 + 184 + 40))
METHOD_OK_Y=$(((GAME_H - 151) / 2 + 28 + 8))

# scaled_dialogs NAME SCALE: the start-up dialogs of the game just started, shown as its picture will be:
# the mode selector and the strategy dialog each measured on the display (centred in the picture, at the
# picture's scale, nothing lit outside it); the selector is passed with Enter, the strategy dialog with a
# click on its "OK" where the picture shows it, until the game's picture is up.
scaled_dialogs() {
    local name=$1 s=$2
    wait_first_picture
    check_scaled_display "$name-mode-selector" "$s" centred
    pass_mode_selector
    check_scaled_display "$name-strategy-dialog" "$s" centred
    click_picture "$METHOD_OK_X" "$METHOD_OK_Y"
    wait_until 60 "the game's picture after a click on the strategy dialog's OK ($name)" picture_shown
}

# dialogs_fullscreen: a first start (the presets: fullscreen): the dialogs are shown at the scale of the
# game's fullscreen picture; then the title.
dialogs_fullscreen() {
    local rw rh
    IFS=x read -r rw rh <<<"$(root_size)"
    start_game -jumpstart
    scaled_dialogs dialogs-fullscreen "$(expected_scale "$rw" "$rh")"
    wait_title_ready
    check_scaled_display dialogs-fullscreen-title "$(expected_scale "$rw" "$rh")"
    press_until_exit 0 Escape
}

# dialogs_in_a_window: after a game left in a window, the next start's dialogs open in a window of their
# own too, and no fullscreen window of the X screen's size is shown: where the game's window is larger than
# its picture (the default window scale on this desktop), the dialogs' window has the game's window's size
# and shows them at its scale (measured on the display), and the game starts in a window of that size;
# otherwise the mode selector stands in a window of 320 x 240, as ever. Escape there ends the start.
dialogs_in_a_window() {
    local rw rh ws window
    IFS=x read -r rw rh <<<"$(root_size)"
    ws=$(expected_scale $((rw * 4 / 5)) $((rh * 4 / 5)))
    [ "$ws" -ge 1 ] || ws=1
    window=320x240
    [ "$ws" -gt 1 ] && window=$((GAME_W * ws))x$((GAME_H * ws))
    E2E_KEEP_CHOICES=1 start_game -jumpstart
    wait_first_picture
    [ "$(game_window_size)" = "$window" ] || fail "the start-up dialogs' window is $(game_window_size), $window expected"
    local top size shown override
    for top in $(xwininfo -root -children 2>/dev/null | awk '/^     0x/ { print $1 }'); do
        read -r size shown override <<<"$(_window_facts "$top")"
        [ "$size" = "$(root_size)" ] && [ "$shown" = yes ] && fail "the start-up dialogs took the whole screen"
    done
    echo "the start-up dialogs opened in a window of $(game_window_size)"
    if [ "$ws" -gt 1 ]; then
        scaled_dialogs dialogs-window "$ws"
        wait_title_ready
        [ "$(game_window_size)" = "$window" ] || fail "the game's window is $(game_window_size) after the dialogs' $window"
        press_until_exit 0 Escape
        return 0
    fi
    # Nothing holds the focus: the keys follow the pointer, which the X server put in the middle of its
    # screen, outside the small window.
    xdotool mousemove --window "$(game_window)" --sync 160 120
    press_until_exit 1 Escape
}

# _lit_within SHOT X Y W H: every lit pixel of SHOT lies within the rectangle, and they spread over at least
# 85 % of its width and of its height.
_lit_within() {
    local ex ey ew eh
    read -r ex ey ew eh <<<"$("$(tool e2e_screen_probe)" extent "$1")" || return 1
    [ "$ex" -ge "$2" ] && [ "$ey" -ge "$3" ] && [ $((ex + ew)) -le $(($2 + $4)) ] && [ $((ey + eh)) -le $(($3 + $5)) ] &&
        [ $((ew * 100)) -ge $(($4 * 85)) ] && [ $((eh * 100)) -ge $(($5 * 85)) ]
}
_title_fills() { local shot; shot=$(screenshot "$1") && _lit_within "$shot" "${@:2}"; }

# picture_fit_run WORD W H: a start with "picture = WORD" in the settings file: the title's picture must
# stand in the centred rectangle of W x H on the X screen (the stars of the title spread over it), nothing
# lit outside it.
picture_fit_run() {
    local word=$1 w=$2 h=$3 rw rh
    IFS=x read -r rw rh <<<"$(root_size)"
    mkdir -p "$(dirname "$(settings_file)")"
    printf 'picture = %s\n' "$word" >"$(settings_file)"
    E2E_KEEP_CHOICES=1 start_game -jumpstart
    accept_presets
    wait_until 60 "the title's picture in ${w}x$h at the middle of the screen (picture = $word)" \
        _title_fills "picture-$word" $(((rw - w) / 2)) $(((rh - h) / 2)) "$w" "$h"
    echo "picture = $word: the title stands in ${w}x$h at +$(((rw - w) / 2))+$(((rh - h) / 2))"
    press_until_exit 0 Escape
}

# _lit_width_at_least SHOT W: the lit pixels of the screen span at least W columns.
_lit_width_at_least() {
    local shot ex ey ew eh
    shot=$(screenshot "$1") || return 1
    read -r ex ey ew eh <<<"$("$(tool e2e_screen_probe)" extent "$shot")" || return 1
    [ "$ew" -ge "$2" ]
}

# picture_row_run: "Picture" on the settings screen, moved from whole scale to fill, shows the picture
# larger at once (the settings' box, 316 pixels of the picture wide, spans 316 x 2.25 on 1920 x 1080 instead
# of 316 x 2), and the choice is kept in the settings file.
picture_row_run() {
    local rw rh fill
    IFS=x read -r rw rh <<<"$(root_size)"
    start_game -jumpstart
    accept_presets
    wait_title_ready
    open_settings
    check_scaled_display picture-row-before "$(expected_scale "$rw" "$rh")" centred
    # Picture is the row after the joystick's: 13 rows down from the music volume.
    press Down Down Down Down Down Down Down Down Down Down Down Down Down Right
    fill=$((316 * rh / GAME_H - 8))  # the box's shadow and edges aside
    wait_until 30 "the settings' box at the fill scale ($fill columns at least)" _lit_width_at_least picture-row-fill "$fill"
    press Escape
    wait_setting picture fill
    press_until_exit 0 Escape
}

# every_scaled_screen: the tour both display sizes take: the start-up dialogs fullscreen, each strategy
# through its screens fullscreen and in a window, the dialogs after a game left in a window, and three last
# games through the GAME OVER box and the name entry.
every_scaled_screen() {
    dialogs_fullscreen
    scaled_run "Up Up Up Up" double-buffered
    scaled_run "Up Up Up" page-flipping
    scaled_run "" dirty-rectangles
    dialogs_in_a_window
    scaled_game_over "" dirty-rectangles
    scaled_game_over "Up Up Up" page-flipping
    scaled_game_over "Up Up Up Up" double-buffered window
}
