#!/usr/bin/env bash
# test_check_includes.sh -- the include check on small trees of its own: a tree laid out as its layer table
# says passes; an include upwards, past a layer the table does not list, of another folder's local header
# or of a folder the table does not name fails, naming the file and line; a local header that the Uses of
# the including folder names passes, for that folder only; a table that cannot be read, or that lists a use
# upwards, fails. The repository's own table is tried too: its bottom layer base/ includes nothing above
# it, and only the folders its Uses name include base/.
# Usage: tests/tools/test_check_includes.sh [tools/check_includes.sh]
set -uo pipefail
CHECK=$(realpath "${1:-$(dirname "${BASH_SOURCE[0]}")/../../tools/check_includes.sh}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The table of a four-layer tree, bottom up: util/ <- low/ <- mid/ <- top/ (which shows no header).
TABLE_HEAD='| Folder | What it holds | Public header | Uses |
|---|---|---|---|'
UTIL_ROW='| `util/` | the bottom | `util/util.h` | |'
LOW_ROW='| `low/` | the layer above it | `low/low.h` | `util/` |'
MID_ROW='| `mid/` | the next one | `mid/mid.h` | `low/` |'
TOP_ROW='| `top/` | the top | none: only the tests include it | `util/`, `low/`, `mid/` |'
TESTS_ROW='| `tests/` | tests, which may reach anywhere | | |'

# layout ROW...: docs/layout.md of the tree with the table of the given rows between two paragraphs.
layout() {
    mkdir -p "$tree/docs"
    { echo "# Layout"; echo; echo "The layers, bottom up:"; echo; echo "$TABLE_HEAD"; printf '%s\n' "$@"; echo
      echo "Text after the table."; } >"$tree/docs/layout.md"
}

# put FILE LINE...: writes the lines into FILE of the tree.
put() {
    local file=$tree/$1
    shift
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$@" >"$file"
}

# A tree whose every include keeps to its table, made once and copied for each case.
tree=$WORK/base
layout "$UTIL_ROW" "$LOW_ROW" "$MID_ROW" "$TOP_ROW" "$TESTS_ROW"
put util/util.h '#pragma once'
put low/low.h '#pragma once' '#include "util/util.h"'
put low/low_local.h '#pragma once'
put low/low.cpp '#include "low/low.h"' '#include "low/low_local.h"' '#include <vector>' '#include "helper.h"'
put mid/mid.h '#pragma once' '#include "low/low.h"'
put mid/mid.cpp '// One line of comment: #include "top/top.h" is not an include.' '#include "mid/mid.h"'
put top/top.h '#pragma once'
put top/main.cpp '#include "top/top.h"' '#  include "mid/mid.h"' '#include "low/low.h"' '#include "util/util.h"'
put tests/low_test.cpp '#include "low/low_local.h"' '#include "top/top.h"'
put build/stale.cpp '#include "top/top.h"'  # a build folder is not code

fresh_tree() {
    tree=$WORK/$1
    cp -r "$WORK/base" "$tree"
}

failures=0
# expect NAME CODE TEXT: runs the check on the tree; it must exit with CODE and say TEXT (on either stream).
expect() {
    local name=$1 code=$2 text=$3 said got=0
    said=$(bash "$CHECK" "$tree" 2>&1) || got=$?
    if [ "$got" != "$code" ] || ! grep -qF -- "$text" <<<"$said"; then
        echo "FAIL: $name: expected exit $code and \"$text\"; got exit $got:"
        sed 's/^/    /' <<<"$said"
        failures=$((failures + 1))
    fi
}

# Each case: its name, what it changes in a fresh tree, the exit code and the text the check must give.
fresh_tree laid_out
expect "a tree laid out as its table says" 0 "Every folder includes only the public headers of the folders it uses (4 layers)"

fresh_tree upward
put low/planted.cpp '#include "low/low.h"' '#include "mid/mid.h"'
expect "an include upwards" 1 "low/planted.cpp:2: includes mid/mid.h, but low/ does not use mid/"

fresh_tree upward_header
put util/util.h '#pragma once' '#include "top/top.h"'
expect "an include upwards of the top's header" 1 "util/util.h:2: includes top/top.h, which is local to top/ (it shows no header to other folders)"

fresh_tree past_a_layer
put mid/planted.cpp '#include "util/util.h"'
expect "an include of a layer below that Uses does not list" 1 "mid/planted.cpp:1: includes util/util.h, but mid/ does not use util/ (docs/layout.md: mid/ uses low/)"

fresh_tree named_upward
layout "$UTIL_ROW" '| `low/` | the layer above it (reads `mid/mid.h`) | `low/low.h` | `util/` |' "$MID_ROW" "$TOP_ROW"
put low/planted.cpp '#include "mid/mid.h"'
expect "an include upwards, whatever the table says of it" 1 "low/planted.cpp:1: includes mid/mid.h, but low/ does not use mid/"

fresh_tree named_local
layout "$UTIL_ROW" "$LOW_ROW" '| `mid/` | the next one | `mid/mid.h` | `low/` (and its `low/low_local.h`) |' "$TOP_ROW"
put mid/planted.cpp '#include "low/low_local.h"'
expect "a local header the Uses names" 0 "Every folder includes only"

fresh_tree named_local_other
layout "$UTIL_ROW" "$LOW_ROW" '| `mid/` | the next one | `mid/mid.h` | `low/` (and its `low/low_local.h`) |' "$TOP_ROW"
put top/planted.cpp '#include "low/low_local.h"'
expect "a local header named for another folder" 1 "top/planted.cpp:1: includes low/low_local.h, which is local to low/ (its public header: low/low.h)"

fresh_tree named_local_unused
layout "$UTIL_ROW" "$LOW_ROW" '| `mid/` | the next one | `mid/mid.h` | `low/`, `util/util_local.h` |' "$TOP_ROW"
put util/util_local.h '#pragma once'
put mid/planted.cpp '#include "util/util_local.h"'
expect "a named local header of a folder not used" 1 "mid/planted.cpp:1: includes util/util_local.h, which is local to util/"

fresh_tree local_header
put top/planted.cpp '#include "low/low_local.h"'
expect "another folder's local header" 1 "top/planted.cpp:1: includes low/low_local.h, which is local to low/ (its public header: low/low.h)"

fresh_tree unnamed_folder
put extra/extra.h '#pragma once'
put mid/planted.cpp '#include "extra/extra.h"'
expect "a folder the table does not name" 1 "mid/planted.cpp:1: includes extra/extra.h from extra/, which the layer table of docs/layout.md does not name"

fresh_tree every_failure_counted
put low/planted.cpp '#include "mid/mid.h"' '#include "top/top.h"'
put util/planted.cpp '#include "low/low.h"'
expect "every bad include is told" 1 "3 include(s) against the layer table"

fresh_tree no_layout
rm "$tree/docs/layout.md"
expect "no layout file" 1 "docs/layout.md cannot be read"

fresh_tree no_table
put docs/layout.md '# Layout' '' '| Folder | Public header |' '|---|---|' '| `util/` | `util/util.h` |'
expect "a table without the Uses column" 1 "docs/layout.md: no layer table"

fresh_tree no_layers
layout "$TESTS_ROW"
expect "a table with no layer" 1 "the layer table names no layer"

fresh_tree use_upwards
layout "$UTIL_ROW" '| `low/` | the layer above it | `low/low.h` | `util/`, `mid/` |' "$MID_ROW" "$TOP_ROW"
expect "a table whose Uses names a folder above" 1 "low/ uses mid/, which is not below it"

fresh_tree unknown_use
layout "$UTIL_ROW" '| `low/` | the layer above it | `low/low.h` | `util/`, `lib/` |' "$MID_ROW" "$TOP_ROW"
expect "a table whose Uses names no layer" 1 "low/ uses lib/, which is not a layer of the table"

fresh_tree two_folders
layout "$UTIL_ROW" '| `low/`, `mid/` | two at once | `low/low.h` | `util/` |' "$TOP_ROW"
expect "a layer row naming two folders" 1 "a layer row must name one folder"

# The repository's own table: its bottom layer, base/, includes nothing above it, and the game's layers
# reach it only by their Uses.
REAL_LAYOUT=$(dirname "$CHECK")/../docs/layout.md
fresh_tree real_table_base_upward
cp "$REAL_LAYOUT" "$tree/docs/layout.md"
put base/planted.cpp '#include "base/base.h"' '#include "shell/shell.h"'
expect "the real table: base/ including the shell's header" 1 "base/planted.cpp:2: includes shell/shell.h, but base/ does not use shell/ (docs/layout.md: base/ uses no other folder)"

fresh_tree real_table_base_used
cp "$REAL_LAYOUT" "$tree/docs/layout.md"
put shell/planted.cpp '#include "base/base.h"' '#include "data/demo_objects.h"'
put effects/planted.cpp '#include "base/base.h"' '#include "shell/shell.h"'
put video/planted.cpp '#include "base/base.h"'
expect "the real table: base/ used only where the Uses name it" 1 "video/planted.cpp:1: includes base/base.h, but video/ does not use base/"

fresh_tree real_table_base_local
cp "$REAL_LAYOUT" "$tree/docs/layout.md"
put shell/planted.cpp '#include "base/replace_file.h"'
expect "the real table: a local header of base/" 1 "shell/planted.cpp:1: includes base/replace_file.h, which is local to base/ (its public header: base/base.h)"

if [ "$failures" != 0 ]; then
    echo "$failures case(s) of the include check failed"
    exit 1
fi
echo "PASS [include check cases]"
