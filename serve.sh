#!/usr/bin/env bash
# serve.sh -- installs what is missing, builds the game and its score server vexmoor-scores and starts the
# server, on the SQLite file scores.sqlite in the folder you start it from (unless the arguments give a
# --db). Arguments go to the server, e.g. ./serve.sh --port 8081 --host 0.0.0.0; --help lists them. The
# server plays recordings again with the game built beside it (or the installed one).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"

install_packages "${BUILD_PACKAGES[@]}"
if [ -f "$VEXMOOR_ROOT/build/CMakeCache.txt" ]; then
    configure_and_build_targets "$VEXMOOR_ROOT/build" "vexmoor vexmoor-scores" -DVEXMOOR_SCORES=ON
else
    configure_and_build_targets "$VEXMOOR_ROOT/build" "vexmoor vexmoor-scores" -DVEXMOOR_TESTS=OFF -DVEXMOOR_BENCH=OFF \
        -DVEXMOOR_SCORES=ON
fi

database=(--db scores.sqlite)
for argument in "$@"; do
    [ "$argument" = --db ] && database=()
done
exec "$VEXMOOR_ROOT/build/server/vexmoor-scores" "${database[@]}" "$@"
