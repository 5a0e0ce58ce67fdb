# screenshots.sh -- the game's own screenshots (F12): the folder they land in, the files, their pictures next
# to the X screen's, and the note that says where they went. Sourced by harness.sh.

# fake_xdg_user_dir ANSWER: a stand-in xdg-user-dir first on PATH that answers ANSWER for any folder asked.
fake_xdg_user_dir() {
    printf '#!/bin/sh\nprintf "%%s\\n" "%s"\n' "$1" >"$E2E_WORK/bin/xdg-user-dir"
    chmod +x "$E2E_WORK/bin/xdg-user-dir"
}
remove_fake_xdg_user_dir() { rm -f "$E2E_WORK/bin/xdg-user-dir"; }

# game_screenshots FOLDER: the game's screenshots in FOLDER, oldest first, one path a line.
game_screenshots() { find "$1" -maxdepth 1 -type f -name '*.png' -printf '%T@ %p\n' 2>/dev/null | sort -n | cut -d' ' -f2-; }
screenshot_count() { game_screenshots "$1" | grep -c .; }
_screenshots_at_least() { [ "$(screenshot_count "$1")" -ge "$2" ]; }
# take_game_screenshot FOLDER WHERE: presses F12 until a new screenshot is in FOLDER, then checks it: the
# note that says where it went shows on the screen, and the picture has the game's size and no note in it.
# WHERE names the screen in the messages. The screenshot is then $SHOT_PNG, its picture as the harness's
# screenshots are kept $SHOT_PPM, and the note $SHOT_NOTE.
SHOT_PNG=
SHOT_PPM=
SHOT_NOTE=
take_game_screenshot() {
    local folder=$1 where=$2 before
    before=$(screenshot_count "$folder")
    press_until 30 "a screenshot $where" F12 _screenshots_at_least "$folder" $((before + 1))
    SHOT_PNG=$(game_screenshots "$folder" | tail -n 1)
    SHOT_NOTE=$(saved_note "$SHOT_PNG")
    wait_until 10 "the note \"$SHOT_NOTE\" $where" note_shown "$SHOT_NOTE"
    [ "$(png_size "$SHOT_PNG")" = "${GAME_W}x${GAME_H}" ] ||
        fail "the screenshot $where is $(png_size "$SHOT_PNG"), not ${GAME_W}x${GAME_H}"
    SHOT_PPM="$E2E_WORK/$(basename "$SHOT_PNG" .png).ppm"
    convert "$SHOT_PNG" -depth 8 "ppm:$SHOT_PPM" || fail "cannot read $SHOT_PNG"
    ppm_shows_note "$SHOT_PPM" "$SHOT_NOTE" && fail "the note is in the screenshot $where"
    return 0
}

# png_size FILE: "WxH" of a PNG file.
png_size() { identify -format '%wx%h' "$1"; }

# The note at the bottom of the picture: white text in the library's font on black, centred, 40 pixels above
# the picture's bottom.
note_x() { echo $((GAME_W / 2 - 4 * ${#1})); }
NOTE_Y_ABOVE=40
# note_shown TEXT: whether the game's picture now shows the note TEXT.
note_shown() { picture_shows "$1" "$(note_x "$1")" $((GAME_H - NOTE_Y_ABOVE)) left opaque; }
# ppm_shows_note PPM TEXT: whether a picture of the game's size has the note TEXT in it.
ppm_shows_note() { "$(tool e2e_hiscore_probe)" shows "$2" "$(note_x "$2")" $((GAME_H - NOTE_Y_ABOVE)) left opaque <"$1" >/dev/null; }
# saved_note FILE: the note that says where the screenshot FILE went, its home folder written "~".
saved_note() { echo "Screenshot saved: ~${1#"$HOME"}"; }
