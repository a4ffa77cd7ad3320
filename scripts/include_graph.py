#!/usr/bin/env python3
"""Lists which folder of src/ includes which, and fails on an include that goes against the layers.

Usage: scripts/include_graph.py [src-dir]
       scripts/include_graph.py --self-test   (the rule refuses what it must, on small trees)
Prints one "from -> to (count)" line per pair of folders, then every include that points to a
folder of the same or a higher layer, and any cycle found. A folder may include only folders of a
lower layer: the document knows nothing of the engine, the engine nothing of drawing, and so on
up to the window and the command line, which know nothing of each other.
"""
import os
import re
import sys
from collections import defaultdict
from pathlib import Path

if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
    import subprocess
    import tempfile

    # Trees of (file, include line), each with the verdict the rule must give. The header an
    # include names (a ".h" one: the others are the system's) is made where the compiler would
    # find it.
    cases = [
        ([("cli/a.cpp", '"app/x.h"')], 1),  # sideways: the command line and the window
        ([("app/a.cpp", '"cli/x.h"')], 1),  # and back
        ([("export/a.cpp", '"platform/x.h"')], 1),  # sideways within one layer
        ([("simulation/a.cpp", '"drawing/x.h"')], 1),  # the engine drawing
        ([("document/a.cpp", '"session/x.h"')], 1),  # upwards
        ([("tools/a.cpp", '"document/x.h"')], 1),  # a folder without a layer
        ([("document/a.cpp", "<session/x.h>")], 1),  # angle brackets name project headers too
        ([("simulation/a.cpp", '"document/../drawing/x.h"')], 1),  # a way round through ..
        ([("simulation/a.cpp", "<document/./../drawing/x.h>")], 1),
        ([("simulation/a.cpp", '"../drawing/x.h"')], 1),  # beside the including file
        ([("simulation/a.cpp", '"document/../../src/drawing/x.h"')], 1),  # out of src/ and back
        ([("simulation/a.cpp", '"../../elsewhere/x.h"')], 1),  # out of src/
        ([("drawing/a.cpp", '"../simulation/x.h"'), ("drawing/b.cpp", "<drawing/../document/y.h>")], 0),
        ([("document/a.cpp", "<QtGui/QImage>"), ("document/b.cpp", "<vector>")], 0),  # not ours
        ([("app/a.cpp", '"editing/x.h"'), ("drawing/b.cpp", "<simulation/y.h>")], 0),
    ]
    failed = 0
    for files, expected in cases:
        with tempfile.TemporaryDirectory() as tree:
            root = Path(tree) / "src"
            for source, line in files:
                path = root / source
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(f"#include {line}\n", encoding="utf-8")
                name = line.strip('"<>')
                header = (path.parent / name) if name.startswith("..") else (root / name)
                header = Path(os.path.normpath(header))
                if name.endswith(".h") and header.is_relative_to(root) and not header.exists():
                    header.parent.mkdir(parents=True, exist_ok=True)
                    header.write_text("", encoding="utf-8")
            got = subprocess.run([sys.executable, __file__, root], capture_output=True).returncode
        if (got != 0) != bool(expected):
            print(f"wrong verdict for {files}: exit {got}")
            failed += 1
    print(f"{len(cases) - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)

root = Path(os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src"))
include = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)
folders = {entry.name for entry in root.iterdir() if entry.is_dir()}


def included_folder(path, quoted, name):
    """The folder of src/ that an include names, or None for a header of another project.

    Paths are normalised first, so that "document/../drawing/x.h" counts as drawing (the compiler
    goes there too: a layer's view holds links to the folders of src/). A quoted include is looked
    for beside the including file first, as the compiler does; else, quoted or not, it names a
    folder of src/ by its first part. One that goes out of src/ through ".." is refused: it could
    reach any folder by a way round."""
    if quoted:
        beside = Path(os.path.normpath(path.parent / name))
        if beside.is_relative_to(root) and beside.is_file():
            return beside.relative_to(root).parts[0]
    resolved = Path(os.path.normpath(root / name))
    if not resolved.is_relative_to(root):
        return "(outside src/)" if ".." in Path(name).parts else None
    parts = resolved.relative_to(root).parts
    if len(parts) > 1 and parts[0] in folders:
        return parts[0]
    return None


edges = defaultdict(int)
for path in sorted(root.rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    source = path.relative_to(root).parts[0]
    for quoted, angled in include.findall(path.read_text(encoding="utf-8", errors="replace")):
        target = included_folder(path, bool(quoted), quoted or angled)
        if target is not None and target != source:
            edges[(source, target)] += 1

for (a, b), n in sorted(edges.items()):
    print(f"{a} -> {b} ({n})")

# The layers, lowest first; folders of one layer may not include each other.
LAYERS = [
    ["document"],
    ["simulation"],
    ["drawing"],
    ["export", "platform"],
    ["session"],
    ["editing"],
    ["app", "cli"],
]
rank = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
wrong = []
for (a, b), n in sorted(edges.items()):
    if a not in rank or b not in rank:
        wrong.append(f"{a} -> {b}: folder without a layer")
    elif rank[b] >= rank[a]:
        wrong.append(f"{a} -> {b}: {'same' if rank[b] == rank[a] else 'higher'} layer ({n})")
for line in wrong:
    print("against the layers: " + line)

graph = defaultdict(set)
for a, b in edges:
    graph[a].add(b)

# Depth-first search; a grey node met again closes a cycle.
state, stack, cycles = {}, [], []


def visit(node):
    state[node] = "grey"
    stack.append(node)
    for nxt in sorted(graph[node]):
        if state.get(nxt) == "grey":
            cycles.append(stack[stack.index(nxt):] + [nxt])
        elif nxt not in state:
            visit(nxt)
    stack.pop()
    state[node] = "black"


for node in sorted(graph):
    if node not in state:
        visit(node)

for c in cycles:
    print("cycle: " + " -> ".join(c))
if cycles or wrong:
    sys.exit(1)
print("every include points down the layers: " + " < ".join("/".join(f) for f in LAYERS))
