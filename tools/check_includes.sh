#!/usr/bin/env bash
# check_includes.sh -- fails when code includes a header it may not: another folder's local header (other
# than one its "Uses" cell names), or the public header of a folder that the layer table of docs/layout.md
# does not list among its "Uses". Each folder shows the others one public header, and uses only the
# folders below it: nothing includes upwards. The table is read, not repeated here: a row whose "Public
# header" cell is filled is a layer, and the rows run from the bottom layer up, so a "Uses" entry naming a
# folder further down the table is itself an error. A table that cannot be read fails the check. Tests, benchmarks, fuzz
# targets and tools (rows without a public header) are not checked: they may reach into any folder.
# Usage: tools/check_includes.sh [repository root]
set -euo pipefail
cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" || exit 1

LAYOUT=docs/layout.md
[ -r "$LAYOUT" ] || { echo "$LAYOUT cannot be read: it holds the layer table the includes are checked against" >&2; exit 1; }

# Every C++ file under the repository's folders, one a line; the awk program reads those of the table's
# layers and judges each quoted include.
find . -mindepth 2 \( -name '*.cpp' -o -name '*.h' \) -not -path './.*' -not -path './build*' -printf '%P\n' |
    LC_ALL=C sort |
    awk -v layout="$LAYOUT" '
        function trim(s) { gsub(/^[[:space:]]+|[[:space:]]+$/, "", s); return s }
        # The backticked words of a cell that match pattern, joined by spaces.
        function quoted(cell, pattern,    out, word) {
            out = ""
            while (match(cell, /`[^`]*`/)) {
                word = substr(cell, RSTART + 1, RLENGTH - 2)
                cell = substr(cell, RSTART + RLENGTH)
                if (word ~ pattern) out = out (out == "" ? "" : " ") word
            }
            return out
        }
        function table_error(message) { printf "%s: %s\n", layout, message > "/dev/stderr"; broken = 1 }
        function read_table(    line, n, cells, i, name, row, seen_table, folder, count, list) {
            while ((getline line < layout) > 0) {
                if (line !~ /^[[:space:]]*\|/) { if (seen_table) break; continue }
                n = split(line, cells, "|")
                if (!seen_table) {
                    for (i = 2; i < n; i++) {
                        name = trim(cells[i])
                        if (name == "Folder") col_folder = i
                        if (name == "Public header") col_public = i
                        if (name == "Uses") col_uses = i
                    }
                    if (col_folder && col_public && col_uses) seen_table = 1
                    continue
                }
                if (line ~ /^[[:space:]]*\|[-:| ]+\|[[:space:]]*$/) continue  # the separator row
                if (trim(cells[col_public]) == "") continue  # not a layer: tests, tools, documents
                folder = quoted(cells[col_folder], "^[a-z0-9_]+/$")
                if (folder == "" || folder ~ / /) {
                    table_error("a layer row must name one folder, as `name/`: " trim(cells[col_folder]))
                    continue
                }
                folder = substr(folder, 1, length(folder) - 1)
                row = ++layers
                order[folder] = row
                public[folder] = quoted(cells[col_public], "^[a-z0-9_]+/[a-z0-9_]+[.]h$")
                uses_text[folder] = quoted(cells[col_uses], "^[a-z0-9_]+/$")
                # A local header of a folder it uses that the row names, as `folder/.../name.h`.
                named[folder] = " " quoted(cells[col_uses], "^[a-z0-9_]+/[a-z0-9_/]+[.]h$") " "
            }
            close(layout)
            if (!seen_table) table_error("no layer table (a Markdown table with the columns Folder, Public header and Uses)")
            else if (!layers) table_error("the layer table names no layer (no row has its Public header cell filled)")
            # A folder uses only folders below it, which stand above it in the table.
            for (folder in order) {
                count = split(uses_text[folder], list, " ")
                for (i = 1; i <= count; i++) {
                    name = substr(list[i], 1, length(list[i]) - 1)
                    if (!(name in order))
                        table_error(folder "/ uses " name "/, which is not a layer of the table")
                    else if (order[name] >= order[folder])
                        table_error(folder "/ uses " name "/, which is not below it (the table lists the layers from the bottom up, and nothing includes upwards)")
                    uses[folder, name] = 1
                }
            }
            if (broken) exit 2
        }
        # One quoted include: file, line number, the header as written.
        function judge(file, line, header,    from, to, face) {
            from = substr(file, 1, index(file, "/") - 1)
            to = index(header, "/") ? substr(header, 1, index(header, "/") - 1) : ""
            if (to == "" || to == from) return
            if (!(to in order)) {
                if (system("test -d \"" to "\"") != 0) return  # not a header of the repository
                printf "%s:%s: includes %s from %s/, which the layer table of %s does not name\n", file, line, header, to, layout
                failures++
                return
            }
            if (header != public[to] && !(((from, to) in uses) && index(named[from], " " header " "))) {
                face = public[to] == "" ? "it shows no header to other folders" : "its public header: " public[to]
                printf "%s:%s: includes %s, which is local to %s/ (%s)\n", file, line, header, to, face
                failures++
                return
            }
            if ((from, to) in uses) return
            printf "%s:%s: includes %s, but %s/ does not use %s/ (%s: %s/ uses %s)\n", file, line, header, from, to,
                layout, from, uses_text[from] == "" ? "no other folder" : uses_text[from]
            failures++
        }
        BEGIN { read_table() }
        {
            file = $0
            if (!(substr(file, 1, index(file, "/") - 1) in order)) next
            number = 0
            while ((getline text < file) > 0) {
                number++
                if (text ~ /^[[:space:]]*#[[:space:]]*include[[:space:]]*"/) {
                    sub(/^[^"]*"/, "", text)
                    sub(/".*/, "", text)
                    judge(file, number, text)
                }
            }
            close(file)
        }
        END {
            if (broken) exit 1
            if (failures) { printf "%d include(s) against the layer table\n", failures > "/dev/stderr"; exit 1 }
            printf "Every folder includes only the public headers of the folders it uses (%d layers)\n", layers
        }'
