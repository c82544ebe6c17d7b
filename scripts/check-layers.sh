#!/usr/bin/env bash
# The include check between layers. Lists every include of a header that lies
# in a higher layer than the including file, and fails when there is one.
#
# Layers, lowest first: base < engine < ui < app (the composition root). Inside
# the engine, folders are ordered styles < script < topic < project < publish.
# A folder's layer is the varnel_layer(...) line of its own CMakeLists.txt or,
# failing that, of the nearest folder above it that has one; a source file
# whose folder has no layer is reported too. The answer comes from the include
# lines and those declarations only.
#
# The main window is reached through its door only: outside mainwindow/ and
# app/ (the composition root), a file that includes mainwindow/main_form.h or
# the form's control table (mainwindow/main_form_services.h), or calls
# MainForm(), is reported; such code asks MainWindowCommands() instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec python3 - "$root" <<'PY'
import os, re, sys

root = sys.argv[1]
ORDER = ["base", "engine styles", "engine script", "engine topic", "engine project",
         "engine publish", "ui", "app"]
SKIP = {".git", "tests", "bench", "fuzz", "cmake", "data", "scripts", "build", ".ci"}
decl_re = re.compile(r"^\s*varnel_layer\(\s*([a-z]+)(?:\s+([a-z]+))?\s*\)", re.M)
inc_re = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

declared = {"app": "app"}  # the program's main block wires every layer
sources = []
for top in sorted(os.listdir(root)):
    if top in SKIP or top.startswith(("build", "fuzz-build")) or not os.path.isdir(os.path.join(root, top)):
        continue
    for dp, dn, fn in os.walk(os.path.join(root, top)):
        dn.sort()
        rel_dir = os.path.relpath(dp, root)
        if "CMakeLists.txt" in fn:
            with open(os.path.join(dp, "CMakeLists.txt"), encoding="utf-8") as f:
                m = decl_re.search(f.read())
            if m:
                declared[rel_dir] = " ".join(g for g in m.groups() if g)
        sources += [os.path.join(rel_dir, f) for f in sorted(fn) if f.endswith((".h", ".cpp"))]

def layer_of(path):
    parts = path.split("/")[:-1]
    while parts:
        key = "/".join(parts)
        if key in declared:
            return declared[key]
        parts.pop()
    return None

# Only the main window's own folder and the composition root reach the form itself.
FORM_HEADERS = ("mainwindow/main_form.h", "mainwindow/main_form_services.h")
FORM_OWNERS = ("mainwindow/", "app/")
form_call_re = re.compile(r"(?<![\w:.>])MainForm\s*\(\s*\)")

problems = []
for rel in sources:
    mine = layer_of(rel)
    if mine is None:
        problems.append(f"{rel}: its folder declares no layer (varnel_layer in CMakeLists.txt)")
        continue
    if mine not in ORDER:
        problems.append(f"{rel}: unknown layer '{mine}'")
        continue
    outside_form = not rel.startswith(FORM_OWNERS)
    with open(os.path.join(root, rel), encoding="latin-1") as src:
        for no, line in enumerate(src, 1):
            m = inc_re.match(line)
            if outside_form:
                if m and m.group(1) in FORM_HEADERS:
                    problems.append(f"{rel}:{no}: includes {m.group(1)}; ask MainWindowCommands() instead")
                elif form_call_re.search(line.split("//", 1)[0]):
                    problems.append(f"{rel}:{no}: calls MainForm(); ask MainWindowCommands() instead")
            if not m or not os.path.exists(os.path.join(root, m.group(1))):
                continue
            theirs = layer_of(m.group(1))
            if theirs in ORDER and ORDER.index(theirs) > ORDER.index(mine):
                problems.append(f"{rel}:{no}: {mine} includes {m.group(1)} ({theirs})")
for p in problems:
    print(p)
if problems:
    print(f"check-layers: {len(problems)} problem(s)", file=sys.stderr)
    sys.exit(1)
print(f"check-layers: {len(sources)} files, every include points to the same or a lower layer")
PY
