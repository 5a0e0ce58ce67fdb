# test_install_read_only_home.sh -- with a read-only home folder the installed launcher still starts the
# game: the title says once that settings and scores cannot be kept, a game plays, and the game quits
# normally without a message box, having written nothing.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

NOTE="Settings and scores cannot be kept: the folders are read-only"

build=$(dirname "$GAME")
root="$E2E_WORK/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$E2E_WORK/install.log" 2>&1 || fail "install failed: $(tail "$E2E_WORK/install.log")"

# A home folder with only the sound device in it, mounted read-only; the per-user folders are the usual
# ones inside it.
home="$E2E_WORK/read-only-home"
mount_small "$home" 256
at_exit "umount '$home'"
cp "$HOME/.asoundrc" "$home/"
make_read_only "$home"
export HOME="$home"
export XDG_CONFIG_HOME="$home/.config"
unset XDG_DATA_HOME

GAME="$root/usr/bin/vexmoor"
start_game -jumpstart
accept_presets
wait_title_ready
wait_until 10 "the note that nothing can be kept" note_shown "$NOTE"
screenshot read-only-title >/dev/null
note_gone() { ! note_shown "$NOTE"; }
wait_until 30 "the note to go" note_gone

# A game plays as always; back on the title the note is not said again.
leave_title End
press_until 60 "play" End in_play
press_until 60 "the title after Escape" Escape title_ready
note_shown "$NOTE" && fail "the note came again"
press_until_exit 0 Escape
no_message "a read-only home"
[ -z "$(find "$home" -mindepth 1 ! -name .asoundrc -print -quit)" ] || fail "something was written: $(find "$home")"
pass
