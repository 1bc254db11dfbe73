#!/usr/bin/env python3
"""The rooms of the source and the way their includes run.

Reads every #include "..." under src/ and fails, naming file and line, when:
  - a file includes a room that its own room may not (the table below);
  - a file of the model includes a Qt, SDL or other desktop header;
  - units include each other, directly or round a circle (a unit is a header
    and its .cpp: core/game.h and core/game.cpp are the unit core/game);
  - a folder under src/ is in no room of the table;
  - a room's library in CMakeLists.txt links a room it may not include.

usage: layers_test.py SOURCE_ROOT
"""
import re
import sys
from pathlib import Path

# Each room of the model, from the bottom up, and the rooms it may include.
MODEL = {
    "platform": [],
    "files": [],
    "settings": ["platform", "files"],
    "levels": ["platform"],
    "audio": ["platform"],
    "powerups": ["platform", "levels"],
    "core": ["platform", "settings", "levels", "audio", "powerups"],
    "recording": ["platform", "files", "settings", "levels", "audio", "powerups", "core"],
}
# The desktop layer over it: Qt, SDL and the window systems are allowed here.
DESKTOP = {
    "platform/qt": ["platform", "audio"],
    "ui": ["platform/qt", *MODEL],
    "app": ["ui", "platform/qt", *MODEL],
}
ROOMS = {**MODEL, **DESKTOP}

# Headers of the desktop's libraries, which the model never includes.
DESKTOP_HEADER = re.compile(
    r"^(Q[A-Za-z]+|Qt[A-Za-z]*/|SDL|xcb/|X11/|wayland-|fontconfig/|pulse/)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def room_of(relative):
    """The room of a path under src/: the longest room name its folder starts with."""
    folder = relative.parent.as_posix()
    best = None
    for room in ROOMS:
        if folder == room or folder.startswith(room + "/"):
            if best is None or len(room) > len(best):
                best = room
    return best


def unit_of(relative):
    return relative.with_suffix("").as_posix()


def circles(graph):
    """The groups of units that include each other, directly or round a circle
    (the strongly connected components of more than one unit, Tarjan's way)."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                group.append(top)
                if top == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def check_links(root, faults):
    """Each room's library links only rooms it may include."""
    cmake = root / "CMakeLists.txt"
    if not cmake.exists():
        return
    text = cmake.read_text()
    targets = {"vorlen_" + room: room for room in MODEL}
    for match in re.finditer(r"target_link_libraries\(\s*(vorlen_\w+)([^)]*)\)", text):
        room = targets.get(match.group(1))
        if room is None:
            continue
        for word in match.group(2).split():
            linked = targets.get(word)
            if linked is not None and linked != room and linked not in MODEL[room]:
                faults.append(f"CMakeLists.txt: {match.group(1)} links {word}, "
                              f"a room {room} may not include")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = Path(sys.argv[1]).resolve()
    src = root / "src"
    faults = []
    graph = {}
    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    for path in files:
        relative = path.relative_to(src)
        room = room_of(relative)
        if room is None:
            faults.append(f"src/{relative}: its folder is in no room of {Path(__file__).name}")
            continue
        unit = unit_of(relative)
        graph.setdefault(unit, set())
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            where = f"src/{relative}:{number}"
            bracket, name = m.groups()
            if room in MODEL and DESKTOP_HEADER.match(name):
                faults.append(f"{where}: the model includes the desktop's <{name}>")
            if bracket != '"' or not (src / name).exists():
                continue  # a system header, or one the build makes
            target = Path(name)
            other = room_of(target)
            if other != room and other not in ROOMS[room]:
                faults.append(f"{where}: {room} includes {name}, from {other}, "
                              f"which it may not (it may include: "
                              f"{', '.join(ROOMS[room]) or 'no other room'})")
            if unit_of(target) != unit:
                graph[unit].add(unit_of(target))
    for group in circles(graph):
        faults.append("units include each other: " + ", ".join(group))
    check_links(root, faults)
    if faults:
        print("\n".join(faults))
        print(f"{len(faults)} fault(s) in the way the includes run", file=sys.stderr)
        return 1
    print(f"{len(files)} files in {len(ROOMS)} rooms: every include runs the way the rooms allow")
    return 0


if __name__ == "__main__":
    sys.exit(main())
