#!/usr/bin/env python3
"""Lists which folder of src/ includes which, and fails on an include that goes against the layers.

Usage: scripts/include_graph.py [src-dir]
       scripts/include_graph.py --self-test   (the rule refuses what it must, on small trees)
Prints one "from -> to (count)" line per pair of folders, then every include that points to a
folder of the same or a higher layer, and any cycle found. A folder may include only folders of a
lower layer: the document knows nothing of the engine, the engine nothing of drawing, and so on
up to the window and the command line, which know nothing of each other.
"""
import re
import sys
from collections import defaultdict
from pathlib import Path

if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
    import subprocess
    import tempfile

    # (file, include) trees, each with the verdict the rule must give.
    cases = [
        ([("cli/a.cpp", "app/x.h")], 1),  # sideways: the command line and the window
        ([("export/a.cpp", "platform/x.h")], 1),  # sideways within one layer
        ([("simulation/a.cpp", "drawing/x.h")], 1),  # the engine drawing
        ([("document/a.cpp", "session/x.h")], 1),  # upwards
        ([("tools/a.cpp", "document/x.h")], 1),  # a folder without a layer
        ([("app/a.cpp", "editing/x.h"), ("drawing/b.cpp", "simulation/y.h")], 0),
    ]
    failed = 0
    for files, expected in cases:
        with tempfile.TemporaryDirectory() as tree:
            for source, target in files:
                for name, text in ((source, f'#include "{target}"\n'), (target, "")):
                    path = Path(tree) / name
                    path.parent.mkdir(parents=True, exist_ok=True)
                    if not path.exists() or text:
                        path.write_text(text, encoding="utf-8")
            got = subprocess.run([sys.executable, __file__, tree], capture_output=True).returncode
        if (got != 0) != bool(expected):
            print(f"wrong verdict for {files}: exit {got}")
            failed += 1
    print(f"{len(cases) - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)

root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src")
include = re.compile(r'^\s*#\s*include\s+"([^/"]+)/[^"]+"', re.M)

edges = defaultdict(int)
for path in sorted(root.rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    source = path.relative_to(root).parts[0]
    for target in include.findall(path.read_text(encoding="utf-8", errors="replace")):
        if target != source:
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
