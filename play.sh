#!/usr/bin/env bash
# play.sh -- installs what is missing, builds Vexmoor II and starts it. Arguments go to the game
# (-cheat, -turbo, -jumpstart). The high-score file is kept in the folder you start it from. Only what the
# game needs is installed and built; serve.sh does the same for the score server.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"

install_packages "${GAME_PACKAGES[@]}"
if [ -f "$VEXMOOR_ROOT/build/CMakeCache.txt" ]; then
    configure_and_build_targets "$VEXMOOR_ROOT/build" vexmoor
else
    configure_and_build_targets "$VEXMOOR_ROOT/build" vexmoor -DVEXMOOR_TESTS=OFF -DVEXMOOR_BENCH=OFF -DVEXMOOR_SCORES=OFF
fi

if [ -z "${DISPLAY:-}" ]; then
    echo "Vexmoor II needs a graphical desktop (an X display); DISPLAY is not set." >&2
    exit 1
fi
exec "$VEXMOOR_ROOT/build/vexmoor" "$@"
