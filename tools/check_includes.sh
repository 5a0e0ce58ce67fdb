#!/usr/bin/env bash
# check_includes.sh -- fails when game code includes another folder's local header. Each folder shows the
# others one public header; everything else in it is its own. shell/startup/ is the top of the program:
# it may include every public header, and nothing but it and the tests includes its headers. Tests,
# benchmarks, fuzz targets and tools may reach into any folder to build their fixtures.
# Usage: tools/check_includes.sh [repository root]
set -euo pipefail
cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" || exit 1

# Every quoted include of game code, as "file:line:header", judged in one pass.
git ls-files '*.cpp' '*.h' |
    grep -E '^(shell|present|game|effects|title|hiscore|data|replay)/' |
    xargs grep -nH '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
    sed 's/^\([^:]*\):\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2:\3/' |
    awk -F: '
        BEGIN {
            public["shell"] = "shell/shell.h"; public["present"] = "present/present.h"
            public["game"] = "game/game.h"; public["effects"] = "effects/effects.h"
            public["title"] = "title/title.h"; public["hiscore"] = "hiscore/hiscore.h"
            public["data"] = "data/demo_objects.h"; public["replay"] = "replay/replay.h"
        }
        # The folder a file or header belongs to: its first path part, or shell/startup.
        function owner(path) { return path ~ /^shell\/startup\// ? "shell/startup" : substr(path, 1, index(path, "/") - 1) }
        {
            from = owner($1); to = owner($3)
            if (to == from) next
            if (from == "shell/startup" && to == "shell") next  # the top is part of the shell
            if (!(to in public) && to != "shell/startup") next  # not a header of the game
            if ((to in public) && $3 == public[to]) next
            face = "none, it is the top of the program"
            if (to in public) face = public[to]
            printf "%s:%s: includes %s, which is local to %s/ (its public header: %s)\n", $1, $2, $3, to, face
            failures++
        }
        END {
            if (failures) { printf "%d include(s) of another folder'"'"'s local header\n", failures > "/dev/stderr"; exit 1 }
            print "Every folder includes only the public headers of the others"
        }'
