# test_screen_note_small.sh -- on the smallest screen, 320 x 200, the longest notes fit: the note that the
# settings cannot be kept (a read-only configuration folder) and the note of where an F12 screenshot went
# are broken into lines at spaces, each line whole inside the picture, and what the game draws is the
# note's text line by line.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

GAME_W=320
GAME_H=200
CHARS=$(((GAME_W - 8) / 8))  # a line of the library's 8-pixel font inside the note's black box

# note_lines TEXT: TEXT broken as the game breaks it, a line of at most CHARS characters each: at the last
# space that fits, inside a word where none does.
note_lines() {
    local rest=$1 line cut
    while [ -n "$rest" ]; do
        rest=${rest#"${rest%%[! ]*}"}
        if [ ${#rest} -le "$CHARS" ]; then
            echo "$rest"
            return
        fi
        line=${rest:0:$CHARS}
        if [ "${rest:$CHARS:1}" = " " ]; then cut=$CHARS
        else
            cut=${line% *}
            cut=${#cut}
            [ "$cut" = "$CHARS" ] && cut=$CHARS
        fi
        [ "$cut" -le 0 ] && cut=$CHARS
        echo "${rest:0:$cut}"
        rest=${rest:$cut}
    done
}
# lines_shown TEXT: every line of the note TEXT is shown where the game centres it, the last one 40 pixels
# above the picture's bottom and each line 10 pixels above the next.
lines_shown() {
    local lines=() line k y
    mapfile -t lines < <(note_lines "$1")
    [ ${#lines[@]} -ge 2 ] || fail "\"$1\" should need more than one line at $GAME_W pixels"
    for k in "${!lines[@]}"; do
        line=${lines[$k]}
        y=$((GAME_H - NOTE_Y_ABOVE - (${#lines[@]} - 1 - k) * 10))
        picture_shows "$line" $((GAME_W / 2 - 8 * ${#line} / 2)) "$y" left opaque || return 1
    done
}

# The configuration folder, with the choice of 320 x 200, mounted read-only.
config="$E2E_WORK/read-only-config"
mount_small "$config" 64
at_exit "umount '$config'"
mkdir -p "$config/vexmoor"
printf 'driver = autodetect\nwidth = 320\nheight = 200\ndepth = 16\nstrategy = Dirty rectangles\n' \
    >"$config/vexmoor/vexmoor.cfg"
make_read_only "$config"
export XDG_CONFIG_HOME="$config"
E2E_KEEP_CHOICES=1

NOTE="Settings cannot be kept: their folder is read-only"
start_game -jumpstart
pass_mode_selector
choose_strategy
wait_mode_set
wait_until 30 "the note \"$NOTE\" in lines" lines_shown "$NOTE"
screenshot note-320x200 >/dev/null

# F12: the note says where the screenshot went, in lines again.
pictures="$HOME/Pictures"
mkdir -p "$pictures"
fake_xdg_user_dir "$pictures"
press_until 30 "a screenshot" F12 _screenshots_at_least "$pictures/Vexmoor II" 1
shot=$(game_screenshots "$pictures/Vexmoor II" | tail -n 1)
wait_until 10 "the screenshot's note in lines" lines_shown "$(saved_note "$shot")"
screenshot screenshot-note-320x200 >/dev/null
press_until_exit 0 Escape
no_message "the notes at 320 x 200"
pass
