#!/usr/bin/env python3
"""Lists which folder of src/ includes which, and fails when two folders reach each other.

Usage: scripts/include_graph.py [src-dir]
Prints one "from -> to (count)" line per pair of folders, then any cycle found.
"""
import re
import sys
from collections import defaultdict
from pathlib import Path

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

if cycles:
    for c in cycles:
        print("cycle: " + " -> ".join(c))
    sys.exit(1)
print("no cycle between folders")
