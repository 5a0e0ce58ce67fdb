# desktop_lib.sh -- what the desktop end-to-end tests share: getting from start-up into play and telling
# play and the pause banner apart on the game's picture. Source it after lib.sh and e2e_hiscore.sh, once
# e2e_setup and build_hiscore_probe have run.

BANNER="Welcome to Vexmoor II"
PAUSED="PAUSED - press P to play on"
in_play() { picture_shows "$BANNER" $((GAME_W / 2 - 4 * ${#BANNER})) 10 left; }
paused_shown() { picture_shows "$PAUSED" $((GAME_W / 2 - 4 * ${#PAUSED})) $((GAME_H / 2 - 4)) left; }

# start_playing [SWITCHES...]: start-up with the presets, then Space until play shows its banner (the
# first leaves the title, the next skips the opening).
start_playing() {
    start_game -jumpstart "$@"
    accept_presets
    local deadline=$((SECONDS + 120))
    until in_play; do
        [ $SECONDS -ge $deadline ] && fail "play never began"
        press space 2>/dev/null || true
        sleep 0.5
    done
}
