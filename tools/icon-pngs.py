#!/usr/bin/python3
"""Renders the window icon's drawing (tools/draw-pictures.py) as PNG files for the desktop's icon theme.

    /usr/bin/python3 tools/icon-pngs.py OUTPUT_FOLDER 16 32 48 128

writes OUTPUT_FOLDER/<n>x<n>/vindra.png for every size, with soft edges kept in the alpha channel.
"""

import importlib.util
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def load_drawings():
    found = importlib.util.spec_from_file_location("draw_pictures", os.path.join(HERE, "draw-pictures.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def png(rows):
    """An 8-bit RGBA PNG of rows of (r, g, b, alpha 0..1)."""
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, round(a * 255)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    drawings = load_drawings()
    out = argv[1]
    for size in (int(s) for s in argv[2:]):
        folder = os.path.join(out, f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        # The drawing is made on a 32-pixel grid.
        rows = drawings.render(size, size, drawings.window_icon(), scale=size / 32)
        with open(os.path.join(folder, "vindra.png"), "wb") as file:
            file.write(png(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
