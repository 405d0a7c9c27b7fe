#!/usr/bin/env python3
"""The folder-level include graph of the desktop program (app/).

Each folder of app/ that holds sources is a node; an include of
"app/<folder>/<file>" from a file of another folder is an edge. Prints every
cycle between folders (a strongly connected part of more than one folder)
and exits 1 when there is one; with --edges, prints the edges as well.
Tests, fuzz targets and test helpers count as folders of their own: only
what a library includes can tie two libraries together.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(app/[^"]+)"')


def graph(root):
    edges = {}
    for folder, _, files in os.walk(os.path.join(root, "app")):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            here = os.path.relpath(folder, root)
            with open(path, encoding="utf-8", errors="replace") as source:
                for line in source:
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    there = os.path.dirname(match.group(1))
                    if there != here:
                        edges.setdefault(here, {}).setdefault(there, []).append(
                            (os.path.relpath(path, root), match.group(1)))
    return edges


def cycles(edges):
    # Tarjan's strongly connected components.
    index, low, stack, on_stack, parts = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for next_node in edges.get(node, {}):
            if next_node not in index:
                visit(next_node)
                low[node] = min(low[node], low[next_node])
            elif next_node in on_stack:
                low[node] = min(low[node], index[next_node])
        if low[node] == index[node]:
            part = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                part.append(top)
                if top == node:
                    break
            if len(part) > 1:
                parts.append(sorted(part))

    sys.setrecursionlimit(10000)
    nodes = set(edges) | {t for targets in edges.values() for t in targets}
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return parts


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    edges = graph(root)
    if "--edges" in sys.argv:
        for here in sorted(edges):
            for there in sorted(edges[here]):
                print(f"{here} -> {there} ({len(edges[here][there])})")
    parts = cycles(edges)
    for part in parts:
        print("cycle:", " ".join(part))
        for here in part:
            for there in sorted(edges.get(here, {})):
                if there in part:
                    source, header = edges[here][there][0]
                    print(f"  {here} -> {there}: {source} includes {header}")
    if not parts:
        print("no cycle between the folders of app/")
    return 1 if parts else 0


if __name__ == "__main__":
    sys.exit(main())
