# test_hostile_devices.sh -- a machine without a sound device and without a joystick. Left to find a
# sound driver itself the library settles for silence, so the game starts as usual; when the player's
# configuration asks for the ALSA driver, the game says "Error initialising sound" in an alert that Enter
# dismisses, then runs silent to the title screen and quits normally. A missing joystick is no error.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

[ -e /dev/input/js0 ] && echo "note: this machine has a joystick; the no-joystick case only shows it causes no alert"

# With a sound device (the harness's one that mixes into nothing) the first picture is the mode selector.
begin_case "sound device, no joystick"
start_game -jumpstart
pass_mode_selector
cp "$SELECTOR_SHOT" "$E2E_WORK/selector.ppm"
choose_strategy
press_until_exit 0 Escape 120
no_message "$CASE_NAME"
case_outcome "no alert, mode selector first, exit 0"

# Without one, left to autodetection: no alert, the mode selector first, a silent game.
begin_case "no sound device, autodetected"
rm -f "$HOME/.asoundrc"
start_game -jumpstart
wait_first_picture
first=$(screenshot first-autodetected)
changed=$(pixels_differing "$first" "$E2E_WORK/selector.ppm")
[ "$changed" -lt 500 ] || fail "something other than the mode selector came first ($changed pixels differ)"
quit_from_title
case_outcome "no alert (the library fell back to no sound), exit 0"

# Without one, the ALSA driver asked for: the alert comes first and differs from the mode selector.
begin_case "no sound device, ALSA configured"
rm -f "$HOME/.asoundrc"
printf '[sound]\ndigi_card = ALSA\nmidi_card = ALSA\n' | tee "$HOME/allegro.cfg" >"$HOME/.allegrorc"
start_game -jumpstart
wait_first_picture
alert=$(screenshot first-without-sound)
changed=$(pixels_differing "$alert" "$E2E_WORK/selector.ppm")
[ "$changed" -gt 500 ] || fail "the first picture without sound is the mode selector: no alert was shown"
press Return
wait_screen_change "$alert" "$E2E_TIMEOUT" 500
quit_from_title
rm -f "$HOME/allegro.cfg" "$HOME/.allegrorc"
case_outcome "alert ($changed pixels unlike the mode selector), Enter dismissed it, exit 0"

pass
