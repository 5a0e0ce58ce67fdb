#!/usr/bin/env bash
# test_check_declarations.sh -- the declarations check on small trees of its own: a tree whose every
# declaration stands in the header of the file that defines it (or in its folder's public header) passes;
# a declaration in another file's header, in a header named after no source, in another folder's header,
# or repeated in a source fails, naming the file and line; what a file keeps to itself (static, an unnamed
# namespace), what the tree does not define, the same name in two namespaces and a skipped folder pass.
# Usage: tests/tools/test_check_declarations.sh [tools/check_declarations.py]
set -uo pipefail
CHECK=$(realpath "${1:-$(dirname "${BASH_SOURCE[0]}")/../../tools/check_declarations.py}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# put FILE LINE...: writes the lines into FILE of the tree.
put() {
    local file=$tree/$1
    shift
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$@" >"$file"
}

# A tree of two layers, bottom up: low/ <- top/ (which shows no header), whose every declaration keeps to
# the rule; made once and copied for each case.
tree=$WORK/base
put docs/layout.md '# Layout' '' '| Folder | What it holds | Public header | Uses |' '|---|---|---|---|' \
    '| `low/` | the bottom | `low/low.h` | |' '| `top/` | the top | none: only the tests include it | `low/` |' \
    '| `tests/` | the tests | | |' '' 'Text after the table.'
put low/low.h '#pragma once' 'namespace game {' 'int shown(int x);' 'extern int shown_count;' '}'
put low/shown.cpp '#include "low/low.h"' 'namespace game {' 'int shown_count = 0;' 'int shown(int x) { return x + helper(); }' '}'
put low/worker.h '#pragma once' 'namespace game {' '// What worker.cpp defines.' 'void work();' 'extern int work_done;' '}'
put low/worker.cpp '#include "low/worker.h"' '#include <unistd.h>' 'extern char** environ;' 'namespace game {' \
    'namespace {' 'void step();' 'void step() {}' '}' 'static void quiet() {}' 'constexpr int LIMIT = 3;' \
    'int work_done = 0;' 'void work() { step(); quiet(); }' '}'
put low/cells.h '#pragma once' 'namespace game {' 'constexpr int CELLS = 8;' 'struct Cell { int heat; };' \
    'inline bool cold(const Cell& c) { return c.heat == 0; }' '}'
put top/main.cpp '#include "low/low.h"' 'namespace game::server {' 'int shown(int x);' 'int shown(int x) { return x; }' '}' \
    'int main() { return game::shown(0); }'
put build/stale.cpp 'namespace game {' 'void work();' '}'  # a build folder is not code
put tests/test_worker.cpp '#include "low/worker.h"' 'namespace game {' 'int fixture_value();' '}' \
    'int game::fixture_value() { return 1; }'

fresh_tree() {
    tree=$WORK/$1
    cp -r "$WORK/base" "$tree"
}

failures=0
# expect NAME CODE TEXT [SWITCH...]: runs the check on the tree; it must exit with CODE and say TEXT.
expect() {
    local name=$1 code=$2 text=$3 said got=0
    shift 3
    said=$(python3 "$CHECK" "$@" "$tree" 2>&1) || got=$?
    if [ "$got" != "$code" ] || ! grep -qF -- "$text" <<<"$said"; then
        echo "FAIL: $name: expected exit $code and \"$text\"; got exit $got:"
        sed 's/^/    /' <<<"$said"
        failures=$((failures + 1))
    fi
}

# Each case: its name, what it changes in a fresh tree, the exit code and the text the check must give.
fresh_tree kept
expect "a tree that keeps to the rule" 0 "Every function and variable is declared in the header of its file (2 folders checked)"

fresh_tree other_header
put low/worker.h '#pragma once' 'namespace game {' 'void work();' 'extern int work_done;' 'int shown(int x);' '}'
expect "a declaration in another file's header" 1 \
    "low/worker.h:5: declares game::shown, which low/shown.cpp defines: declare it in low/low.h or low/shown.h"

fresh_tree no_source
put low/cells.h '#pragma once' 'namespace game {' 'constexpr int CELLS = 8;' 'void work();' '}'
expect "a header named after no source that declares a function" 1 \
    "low/cells.h:4: declares game::work, which low/worker.cpp defines: declare it in low/low.h or low/worker.h"

fresh_tree other_folder
put top/top_local.h '#pragma once' 'namespace game {' 'extern int work_done;' '}'
expect "a variable declared in another folder's header" 1 \
    "top/top_local.h:3: declares game::work_done, which low/worker.cpp defines"

fresh_tree in_a_source
put top/main.cpp '#include "low/low.h"' 'namespace game {' 'void work();' '}' 'int main() { game::work(); return game::shown(0); }'
expect "a declaration repeated in a source" 1 \
    "top/main.cpp:3: declares game::work, which low/worker.cpp defines: include its header instead"

fresh_tree in_a_test
put tests/test_worker.cpp 'namespace game {' 'extern int work_done;' '}' 'int main() { return game::work_done; }'
expect "a declaration repeated in a test" 1 \
    "tests/test_worker.cpp:2: declares game::work_done, which low/worker.cpp defines: include its header instead"

fresh_tree skipped
put top/top_local.h '#pragma once' 'namespace game::server {' 'int serve();' '}'
put top/serve.cpp '#include "top/top_local.h"' 'namespace game::server {' 'int serve() { return 0; }' '}'
expect "a skipped folder" 0 "(1 folders checked)" --skip top/
expect "the same folder when not skipped" 1 \
    "top/top_local.h:3: declares game::server::serve, which top/serve.cpp defines: declare it in top/serve.h"

fresh_tree every_failure_counted
put low/cells.h '#pragma once' 'namespace game {' 'void work();' 'int shown(int x);' 'extern int shown_count;' '}'
expect "every misplaced declaration is told" 1 "3 declaration(s) outside the header of the file that defines them"

fresh_tree no_table
put docs/layout.md '# Layout' '' 'No table.'
expect "a layout without the layer table" 2 "no layer table"

if [ "$failures" != 0 ]; then
    echo "$failures case(s) of the declarations check failed"
    exit 1
fi
echo "PASS [declarations check cases]"
