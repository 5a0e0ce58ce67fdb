# test_settings_sound.sh -- the music and effects volumes and the mute, heard in the sound the game plays
# (captured through ALSA into a file): the music plays on while its volume changes, quieter at 30 % than at
# 100 % and silent at 0; shots are heard at the full effects volume and not at 0, with the music off; M
# silences everything at once and brings it back.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

LOUD=300     # well above silence: the title's music measures thousands
HELD_NOTES=$((8 * SOUND_SECOND))   # notes that sound as the volume changes end at their own volume

# level_after_held_notes: how loud a second of sound is once the notes held at a change have ended.
level_after_held_notes() { sound_level_from $(($(captured_bytes) + HELD_NOTES)) "$SOUND_SECOND"; }

capture_sound
start_game -jumpstart -cheat  # the ship cannot be wrecked: play lasts as long as the measurements take
accept_presets
wait_title_ready

full=$(level_after_held_notes)
[ "$full" -ge "$LOUD" ] || fail "the title's music measured $full at full volume"

# The music volume down to 30 %: quieter; then to 0: silent. The screen's first row is the music volume.
open_settings
press Left Left Left Left Left Left Left
quieter=$(level_after_held_notes)
[ "$quieter" -gt 0 ] || fail "the music stopped at 30 %"
[ $((quieter * 10)) -lt $((full * 7)) ] || fail "the music at 30 % measured $quieter, at 100 % $full"
press Left Left Left
silent=$(level_after_held_notes)
[ "$silent" = 0 ] || fail "the music at 0 % measured $silent"
close_settings
wait_setting music_volume 0

# In play, with the music off: shots are heard at the full effects volume, and not at all at 0.
press_until 60 "play" End in_play
key_down space
shots=$(sound_level_now $((2 * SOUND_SECOND)))
key_up space
[ "$shots" -ge "$LOUD" ] || fail "shots at the full effects volume measured $shots"
press_until 30 "the pause" p paused_shown
open_settings
press Down Left Left Left Left Left Left Left Left Left Left
close_settings
wait_setting effects_volume 0
press_until 30 "play again" p not_paused
key_down space
quiet_shots=$(sound_level_now $((2 * SOUND_SECOND)))
key_up space
[ "$quiet_shots" = 0 ] || fail "shots at effects volume 0 measured $quiet_shots"
press Escape
press_until_exit 0 Escape 120

# M: silence at once, whatever the volumes, and the sound back on the next press.
E2E_KEEP_CHOICES=1
rm -f "$(settings_file)"
start_game -jumpstart
accept_presets
wait_title_ready
press_until 30 "M to mute the sound" m setting_is muted yes
muted=$(sound_level_now)
[ "$muted" = 0 ] || fail "muted, the title measured $muted"
press_until 30 "M to bring the sound back" m setting_is muted no
back=$(level_after_held_notes)
[ "$back" -ge "$LOUD" ] || fail "unmuted, the title measured $back"
press_until_exit 0 Escape
no_message "the volumes"
pass
