#!/usr/bin/env python3
"""check_declarations.py -- fails when a function or variable is declared anywhere but in the header of the
file that defines it. The naming rule of docs/layout.md: a folder's public header is the one its layer
table names; every other header x.h of a folder is local to it and declares what x.cpp beside it defines
(a header with no source of its name declares nothing a source defines: types, constants and inline
functions only). So every function or variable with external linkage that x.cpp defines is declared in
x.h or in its folder's public header and nowhere else, and no source declares what another file defines.

The folders checked are the layers of the table (the rows with a "Public header" cell), less those given
with --skip; every source of the repository is read for declarations of what they define. The definitions
and declarations are read with Universal Ctags. A declaration is judged only against a definition found
for the same name in the same namespace, so what the repository does not define (the system's environ, a
library's functions) is never judged.

Usage: tools/check_declarations.py [--skip FOLDER]... [repository root]
"""
import argparse
import collections
import json
import os
import re
import subprocess
import sys

LAYOUT = "docs/layout.md"


def fail_setup(message):
    print(message, file=sys.stderr)
    sys.exit(2)


def layers(root):
    """The layer table's folders and their public headers (None where a layer shows none)."""
    path = os.path.join(root, LAYOUT)
    try:
        lines = open(path, encoding="utf-8").read().split("\n")
    except OSError as error:
        fail_setup(f"{LAYOUT} cannot be read ({error.strerror}): it holds the layer table")
    columns, found = None, {}
    for line in lines:
        if not line.lstrip().startswith("|"):
            if columns:
                break
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if columns is None:
            if {"Folder", "Public header", "Uses"} <= set(cells):
                columns = {name: cells.index(name) for name in ("Folder", "Public header")}
            continue
        if re.fullmatch(r"[-:| ]+", line.strip()):
            continue
        public_cell = cells[columns["Public header"]]
        if not public_cell:
            continue  # not a layer: tests, tools, documents
        folders = re.findall(r"`([a-z0-9_]+)/`", cells[columns["Folder"]])
        if len(folders) != 1:
            fail_setup(f"{LAYOUT}: a layer row must name one folder: {cells[columns['Folder']]}")
        headers = re.findall(r"`([a-z0-9_]+/[a-z0-9_]+\.h)`", public_cell)
        found[folders[0]] = headers[0] if headers else None
    if not found:
        fail_setup(f"{LAYOUT}: no layer table with the columns Folder, Public header and Uses")
    return found


def sources(root):
    """Every C++ file under the repository's folders, as the include check reads them: none of the root
    itself, of a hidden folder or of a build folder."""
    found = []
    for folder, subfolders, names in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative == ".":
            subfolders[:] = [d for d in subfolders if not d.startswith(".") and not d.startswith("build")]
            continue
        found += [os.path.join(relative, n) for n in names if n.endswith((".cpp", ".h"))]
    return sorted(found)


def tags(root, paths):
    try:
        run = subprocess.run(["ctags", "--output-format=json", "--language-force=C++", "--c++-kinds=+px",
                              "--fields=+nKsSZ", "--extras=-q", "-f", "-"] + paths,
                             cwd=root, capture_output=True, text=True)
    except FileNotFoundError:
        fail_setup("ctags is missing (Debian: universal-ctags)")
    if run.returncode != 0 or "Universal Ctags" not in subprocess.run(
            ["ctags", "--version"], capture_output=True, text=True).stdout:
        fail_setup("Universal Ctags did not read the sources: " + run.stderr.strip())
    for line in run.stdout.splitlines():
        tag = json.loads(line)
        if tag.get("_type") == "tag":
            yield tag


def at_namespace_scope(tag):
    """Named at namespace scope (no class member, nothing of an unnamed namespace)."""
    return "__anon" not in tag.get("scope", "") and tag.get("scopeKind", "namespace") == "namespace"


def external_definition(tag):
    """A function or variable that a source defines with external linkage."""
    if tag["kind"] not in ("function", "variable") or not tag["path"].endswith(".cpp"):
        return False
    text = tag.get("pattern", "")[2:].lstrip()  # the line, after ctags' "/^"
    if re.match(r"(static|inline|template)\b", text) or tag["name"] == "main":
        return False
    # A constexpr variable at namespace scope has internal linkage; a const one too, unless a declaration
    # says extern, which is what the declarations are judged against.
    return not (tag["kind"] == "variable" and re.search(r"\bconstexpr\b", text))


def check(root, skipped):
    table = layers(root)
    checked = {folder: public for folder, public in table.items() if folder not in skipped}
    files = sources(root)
    definitions = collections.defaultdict(set)  # (namespace, name) -> the sources that define it
    declarations = []
    for tag in tags(root, files):
        if not at_namespace_scope(tag):
            continue
        key = (tag.get("scope", ""), tag["name"])
        if external_definition(tag):
            definitions[key].add(tag["path"])
        elif tag["kind"] in ("prototype", "externvar") and "= delete" not in tag.get("pattern", ""):
            declarations.append((key, tag["path"], tag["line"]))

    def folder_of(path):
        top = path.split("/", 1)[0]
        return top if top in checked and "/" in path else None

    def proper_headers(source):
        headers = {os.path.splitext(source)[0] + ".h"}
        public = checked.get(folder_of(source))
        if public:
            headers.add(public)
        return headers

    failures = []
    for key, path, line in declarations:
        defined = definitions.get(key)
        if not defined:
            continue  # not the repository's: a library's, the system's
        name = "::".join(part for part in key if part)
        for source in sorted(defined):
            if folder_of(source) is None and folder_of(path) is None:
                continue  # tests, tools and benchmarks among themselves
            if path.endswith(".cpp") and path != source:
                failures.append(f"{path}:{line}: declares {name}, which {source} defines: include its header instead")
            elif path.endswith(".h") and folder_of(source) and path not in proper_headers(source):
                wanted = " or ".join(sorted(proper_headers(source)))
                failures.append(f"{path}:{line}: declares {name}, which {source} defines: declare it in {wanted}")
    for failure in sorted(set(failures)):
        print(failure)
    if failures:
        print(f"{len(set(failures))} declaration(s) outside the header of the file that defines them", file=sys.stderr)
        return 1
    print(f"Every function and variable is declared in the header of its file ({len(checked)} folders checked)")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--skip", action="append", default=[], metavar="FOLDER",
                        help="a layer of the table not to check (its sources are still read)")
    parser.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    arguments = parser.parse_args()
    sys.exit(check(arguments.root, {folder.rstrip("/") for folder in arguments.skip}))


if __name__ == "__main__":
    main()
