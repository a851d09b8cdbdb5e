#!/usr/bin/python3
"""Draws the window's pictures into window/pictures/: background, icons, pointer, button faces, header strip.

Shapes are rendered with 4 x 4 supersampling in plain Python; the icon and pointer files are written here byte by
byte (their layouts are small and fixed), the GIFs go through ImageMagick's /usr/bin/convert.
Run it again after changing a drawing: /usr/bin/python3 tools/draw-pictures.py
"""

import math
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "window", "pictures")
CONVERT = "/usr/bin/convert"
SAMPLES = 4

# Icons and GIFs keep only on/off transparency; soft edges are blended over this button-face grey.
MATTE = (0xEF, 0xEF, 0xEF)
BACK = (0xD3, 0xD8, 0xDC)  # the window's back colour
BLUE = (0x43, 0x94, 0xC8)  # the blue panel's colour


# ---- shapes: functions of a point (x, y) in pixel units, true when the point is inside ----

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_in, r_out):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def round_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside


def segment(x1, y1, x2, y2, width):
    """A stroke with round caps."""
    vx, vy = x2 - x1, y2 - y1
    length2 = vx * vx + vy * vy

    def inside(x, y):
        t = 0 if length2 == 0 else max(0.0, min(1.0, ((x - x1) * vx + (y - y1) * vy) / length2))
        px, py = x1 + t * vx, y1 + t * vy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def octagon(cx, cy, r):
    # Flat sides up, down, left and right, as a road sign stands.
    return polygon([(cx + r * math.cos(math.radians(22.5 + 45 * k)), cy + r * math.sin(math.radians(22.5 + 45 * k)))
                    for k in range(8)])


def arc(cx, cy, r_in, r_out, start_deg, end_deg):
    """Ring part from start to end, angles clockwise on screen from the +x axis."""
    def inside(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if not r_in * r_in <= d2 <= r_out * r_out:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        s, e = start_deg % 360, end_deg % 360
        return s <= a <= e if s <= e else a >= s or a <= e
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


# ---- paint: a colour, or a function of the point giving a colour ----

def vertical(top, bottom, y0, y1):
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
    return lambda x, y: colour(x, y)


def radial(inner, outer, cx, cy, r):
    def colour(x, y):
        t = max(0.0, min(1.0, math.hypot(x - cx, y - cy) / r))
        return tuple(round(a + (b - a) * t) for a, b in zip(inner, outer))
    return colour


def render(width, height, layers, scale=1.0):
    """layers: (shape, paint) pairs, bottom first. Returns rows of (r, g, b, alpha 0..1)."""
    rows = []
    step = 1.0 / SAMPLES
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0]
            cover = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) * step) / scale
                    y = (py + (sy + 0.5) * step) / scale
                    hit = None
                    for shape, paint in reversed(layers):
                        if shape(x, y):
                            hit = paint(x, y) if callable(paint) else paint
                            break
                    if hit is not None:
                        cover += 1
                        for i in range(3):
                            acc[i] += hit[i]
            n = SAMPLES * SAMPLES
            if cover:
                row.append((round(acc[0] / cover), round(acc[1] / cover), round(acc[2] / cover), cover / n))
            else:
                row.append((0, 0, 0, 0.0))
        rows.append(row)
    return rows


def over(rows, matte):
    """Blends soft edges over the matte; returns rows of (r, g, b, opaque)."""
    out = []
    for row in rows:
        line = []
        for r, g, b, a in row:
            if a < 0.5:
                line.append((matte[0], matte[1], matte[2], False))
            else:
                line.append(tuple(round(c * a + m * (1 - a)) for c, m in zip((r, g, b), matte)) + (True,))
        out.append(line)
    return out


# ---- file writers ----

def and_mask(pixels, width):
    """1 bit per pixel, set where transparent; rows bottom-up, each padded to 4 bytes."""
    stride = ((width + 31) // 32) * 4
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray(stride)
        for x, p in enumerate(row):
            if not p[3]:
                line[x // 8] |= 0x80 >> (x % 8)
        data += line
    return bytes(data)


def dib_header(width, height, bits, colours):
    # The height counts the colour image and the mask, as icon entries store it.
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0, colours, 0)


def quantise(images, limit=256):
    """One palette of at most limit colours for all images: the most used colours after a coarse cut."""
    buckets = {}
    for pixels in images:
        for row in pixels:
            for r, g, b, opaque in row:
                key = (r >> 3, g >> 3, b >> 3)
                s = buckets.setdefault(key, [0, 0, 0, 0])
                s[0] += r
                s[1] += g
                s[2] += b
                s[3] += 1
    ranked = sorted(buckets.values(), key=lambda s: -s[3])[:limit]
    palette = [(round(s[0] / s[3]), round(s[1] / s[3]), round(s[2] / s[3])) for s in ranked]
    while len(palette) < limit:
        palette.append((0, 0, 0))
    return palette


def nearest(palette, colour, cache):
    if colour not in cache:
        cache[colour] = min(range(len(palette)),
                            key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], colour)))
    return cache[colour]


def icon_entry_8bit(pixels, palette):
    width = height = len(pixels)
    cache = {}
    stride = ((width + 3) // 4) * 4
    body = dib_header(width, height, 8, 256)
    body += b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    for row in reversed(pixels):
        line = bytearray(stride)
        for x, (r, g, b, _) in enumerate(row):
            line[x] = nearest(palette, (r, g, b), cache)
        body += line
    return body + and_mask(pixels, width)


def icon_entry_32bit(rows):
    """Colour with its own alpha (soft edges on any background), and the mask for readers that want one."""
    width = height = len(rows)
    body = dib_header(width, height, 32, 0)
    for row in reversed(rows):
        for r, g, b, a in row:
            body += bytes((b, g, r, round(255 * a)))
    return body + and_mask([[(r, g, b, a >= 0.5) for r, g, b, a in row] for row in rows], width)


def write_icon_file(path, entries, kind=1, hot_spots=None):
    """entries: (size, colour count byte, bits, image bytes). kind 1 is an icon, 2 a pointer with hot spots."""
    data = struct.pack("<HHH", 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    for i, (size, colours, bits, body) in enumerate(entries):
        planes, bitcount = (1, bits) if kind == 1 else hot_spots[i]
        data += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, planes, bitcount, len(body), offset)
        offset += len(body)
    for _, _, _, body in entries:
        data += body
    with open(path, "wb") as f:
        f.write(data)


def write_bmp24(path, rows):
    width, height = len(rows[0]), len(rows)
    stride = ((width * 3 + 3) // 4) * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, (r, g, b, _) in enumerate(row):
            line[3 * x:3 * x + 3] = bytes((b, g, r))
        pixels += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def write_gif(path, pixels):
    """Through a PAM file: ImageMagick turns it into a palette GIF, transparent where the pixel is off."""
    width, height = len(pixels[0]), len(pixels)
    with tempfile.NamedTemporaryFile(suffix=".pam", delete=False) as tmp:
        tmp.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (width, height))
        for row in pixels:
            for r, g, b, opaque in row:
                tmp.write(bytes((r, g, b, 255 if opaque else 0)))
        name = tmp.name
    try:
        subprocess.run([CONVERT, name, "-strip", path], check=True)
    finally:
        os.unlink(name)


# ---- the drawings ----

def magnifier(scale=1.0):
    return [
        (segment(20.5, 20.5, 28, 28, 6.2), (0x30, 0x22, 0x18)),
        (segment(20.5, 20.5, 27.5, 27.5, 3.6), vertical((0x9A, 0x6A, 0x3E), (0x5A, 0x3A, 0x20), 20, 28)),
        (circle(13, 13, 10.5), (0x2B, 0x3A, 0x48)),
        (circle(13, 13, 8.6), vertical((0xC8, 0xD6, 0xE0), (0x8C, 0xA0, 0xB0), 3, 23)),
        (circle(13, 13, 7.4), radial((0xF4, 0xFB, 0xFF), (0x7F, 0xC0, 0xEA), 10, 10, 10)),
        (arc(13, 13, 4.4, 5.8, 190, 260), (0xFF, 0xFF, 0xFF)),
    ]


def stop_sign():
    return [
        (octagon(16, 16, 15.6), (0x5C, 0x0A, 0x0A)),
        (octagon(16, 16, 14.6), (0xFF, 0xFF, 0xFF)),
        (octagon(16, 16, 13.0), vertical((0xF0, 0x3C, 0x32), (0xB4, 0x12, 0x12), 3, 29)),
        (round_rect(10.5, 10.5, 21.5, 21.5, 1.5), (0xFF, 0xFF, 0xFF)),
    ]


def question_mark():
    return [
        (circle(16, 16, 15.5), (0x1E, 0x4E, 0x7C)),
        (circle(16, 16, 14.4), radial((0x8C, 0xC8, 0xF0), (0x2C, 0x74, 0xB8), 11, 9, 18)),
        (arc(16, 12.2, 3.0, 7.2, 170, 50), (0xFF, 0xFF, 0xFF)),
        (segment(19.6, 16.2, 16.4, 19.2, 4.2), (0xFF, 0xFF, 0xFF)),
        (segment(16.4, 19.2, 16.4, 20.8, 4.2), (0xFF, 0xFF, 0xFF)),
        (circle(16.4, 25.8, 2.4), (0xFF, 0xFF, 0xFF)),
    ]


def document():
    page = [(5, 1.5), (21, 1.5), (27, 7.5), (27, 30.5), (5, 30.5)]
    inner = [(6, 2.5), (20.5, 2.5), (26, 8), (26, 29.5), (6, 29.5)]
    layers = [
        (polygon(page), (0x40, 0x48, 0x50)),
        (polygon(inner), vertical((0xFF, 0xFF, 0xFF), (0xE4, 0xEA, 0xF0), 2, 30)),
        (polygon([(20.5, 2), (20.5, 8), (26.5, 8)]), (0xB8, 0xC4, 0xCE)),
    ]
    for i, y in enumerate((11, 14, 17, 20, 23, 26)):
        right = 23 if i % 3 != 2 else 18
        layers.append((rect(9, y, right, y + 1.2), (0x43, 0x74, 0xA8)))
    return layers


def window_icon():
    return [
        (round_rect(0.5, 0.5, 31.5, 31.5, 6), (0x1F, 0x4C, 0x74)),
        (round_rect(1.5, 1.5, 30.5, 30.5, 5), vertical((0x6C, 0xB4, 0xE4), (0x2E, 0x72, 0xAE), 1, 31)),
        # a screen with its stand
        (round_rect(4, 5, 21, 17, 1.5), (0xFF, 0xFF, 0xFF)),
        (rect(6, 7, 19, 15), vertical((0x2E, 0x72, 0xAE), (0x1F, 0x4C, 0x74), 7, 15)),
        (rect(11, 17, 14, 20), (0xFF, 0xFF, 0xFF)),
        (rect(7, 20, 18, 22), (0xFF, 0xFF, 0xFF)),
        # a magnifier over its corner
        (segment(24, 24, 29, 29, 4.2), (0x30, 0x22, 0x18)),
        (circle(20.5, 20.5, 6.6), (0x20, 0x2C, 0x38)),
        (circle(20.5, 20.5, 4.8), radial((0xFF, 0xFF, 0xFF), (0xF6, 0xD8, 0x5A), 19, 19, 6)),
    ]


def header_strip():
    return [
        (rect(0, 0, 123, 17), vertical((0xFA, 0xFB, 0xFC), (0xC4, 0xCD, 0xD5), 1, 16)),
        (rect(0, 0, 123, 1), (0xFF, 0xFF, 0xFF)),
        (rect(0, 16, 123, 17), (0x7A, 0x88, 0x94)),
    ]


def background():
    """The top-left corner above the blue panel: three screens on one cable, fading into the window's colour."""
    layers = [(rect(0, 0, 153, 66), BACK)]
    cable = (0x3A, 0x4A, 0x58)
    layers.append((rect(10, 47, 118, 49), cable))
    for x in (10, 50, 90):
        layers += [
            (rect(x + 13, 36, x + 15, 48), cable),
            (round_rect(x, 10, x + 28, 32, 2.5), (0x4A, 0x56, 0x62)),
            (rect(x + 2.5, 12.5, x + 25.5, 29.5), vertical((0x8E, 0xCB, 0xF0), BLUE, 12, 30)),
            (polygon([(x + 2.5, 12.5), (x + 12, 12.5), (x + 2.5, 22)]), (0xB4, 0xDE, 0xF6)),
            (rect(x + 11, 32, x + 17, 35), (0x6A, 0x76, 0x82)),
            (round_rect(x + 6, 35, x + 22, 37.5, 1), (0x4A, 0x56, 0x62)),
        ]
    layers.append((circle(118, 48, 3.2), (0xE8, 0x9A, 0x1E)))
    rows = render(153, 66, layers)
    # Fade to the plain back colour on the right, where the address label may be shown.
    out = []
    for row in rows:
        line = []
        for x, (r, g, b, a) in enumerate(row):
            t = max(0.0, min(1.0, (x - 122) / 30))
            line.append(tuple(round(c + (k - c) * t) for c, k in zip((r, g, b), BACK)) + (1.0,))
        out.append(line)
    return out


# The pointer: a pointing hand, the finger tip at (7, 1). B black, W white, . transparent.
POINTER = [
    "......BB",
    ".....BWWB",
    ".....BWWB",
    ".....BWWB",
    ".....BWWB",
    ".....BWWBBB",
    ".....BWWBWWBBB",
    ".....BWWBWWBWWBB",
    ".....BWWBWWBWWBWB",
    "..BB.BWWBWWBWWBWWB",
    ".BWWBBWWWWWWWWBWWB",
    ".BWWWBWWWWWWWWWWWB",
    "..BWWWWWWWWWWWWWWB",
    "...BWWWWWWWWWWWWWB",
    "...BWWWWWWWWWWWWWB",
    "....BWWWWWWWWWWWWB",
    "....BWWWWWWWWWWWB",
    ".....BWWWWWWWWWWB",
    ".....BWWWWWWWWWWB",
    "......BWWWWWWWWB",
    "......BWWWWWWWWB",
    "......BBBBBBBBBB",
]
POINTER_HOT_SPOT = (7, 1)


def write_pointer(path):
    size = 32
    grid = [row.ljust(size, ".") for row in POINTER] + ["." * size] * (size - len(POINTER))
    # Colour bits index the palette (0 black, 1 white); mask bits are set where the screen shows through.
    colour_bits = bytearray()
    mask_bits = bytearray()
    for row in reversed(grid):
        c = bytearray(4)
        m = bytearray(4)
        for x, ch in enumerate(row):
            if ch == "W":
                c[x // 8] |= 0x80 >> (x % 8)
            elif ch == ".":
                m[x // 8] |= 0x80 >> (x % 8)
        colour_bits += c
        mask_bits += m
    body = dib_header(size, size, 1, 2) + struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    body += bytes(colour_bits) + bytes(mask_bits)
    write_icon_file(path, [(size, 2, 1, body)], kind=2, hot_spots=[POINTER_HOT_SPOT])


def main():
    os.makedirs(OUT, exist_ok=True)
    out = lambda name: os.path.join(OUT, name)

    write_bmp24(out("fondo.bmp"), background())

    icon32 = over(render(32, 32, window_icon()), MATTE)
    icon16 = over(render(16, 16, window_icon(), scale=0.5), MATTE)
    palette = quantise([icon32, icon16])
    write_icon_file(out("vindra.ico"), [(16, 0, 8, icon_entry_8bit(icon16, palette)),
                                        (32, 0, 8, icon_entry_8bit(icon32, palette))])

    # Qt's icon reader drops the mask of a 24-bit image, so the search face keeps its transparency in an alpha channel.
    write_icon_file(out("busca.ico"), [(32, 0, 32, icon_entry_32bit(render(32, 32, magnifier())))])

    para = over(render(32, 32, stop_sign()), MATTE)
    write_icon_file(out("para.ico"), [(32, 0, 8, icon_entry_8bit(para, quantise([para])))])

    ayuda = over(render(32, 32, question_mark()), MATTE)
    write_icon_file(out("ayuda.ico"), [(32, 0, 8, icon_entry_8bit(ayuda, quantise([ayuda])))])

    write_gif(out("informe.gif"), over(render(32, 32, document()), MATTE))
    write_gif(out("cabecera.gif"), over(render(123, 17, header_strip()), MATTE))

    write_pointer(out("puntero.cur"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
