#!/usr/bin/python3
"""Writes the help's files for the OS a build is for: a block of lines between "<!-- linux -->" and
"<!-- /linux -->" (or "windows") stays only in that OS's files, and the marker lines themselves go. So each OS's
help speaks of its own folders, commands and programs, and a Windows user reads no Linux path.

    for-os.py OS OUT_DIR FILE...
"""

import os
import re
import sys

MARKER = re.compile(r"^\s*<!-- (/?)(linux|windows) -->\s*$")


def for_os(lines, wanted, name):
    kept, inside = [], None
    for number, line in enumerate(lines, 1):
        marker = MARKER.match(line)
        if not marker:
            if inside in (None, wanted):
                kept.append(line)
            continue
        closing, system = marker.group(1) == "/", marker.group(2)
        if closing != (inside == system) or (not closing and inside):
            sys.exit(f"{name}:{number}: unbalanced marker {line.strip()}")
        inside = None if closing else system
    if inside:
        sys.exit(f"{name}: the block for {inside} is never closed")
    return kept


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("linux", "windows"):
        sys.exit(__doc__)
    wanted, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for source in sys.argv[3:]:
        # The pages are ISO-8859-1, as the CHM compiler and viewers read them; latin-1 keeps every byte as it is.
        with open(source, encoding="latin-1", newline="") as f:
            lines = f.read().splitlines(keepends=True)
        with open(os.path.join(out, os.path.basename(source)), "w", encoding="latin-1", newline="") as f:
            f.writelines(for_os(lines, wanted, source))


if __name__ == "__main__":
    main()
