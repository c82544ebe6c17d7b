#!/usr/bin/env python3
"""Draws the small pictures of data/: the compile log's icons, a bullet, and
the program's own pictures in data/BMP (error, library, video, bookmark,
thumbnail frame, "no picture", and the two glyph lists whose order is written
to data/BMP/GLYPHES.txt).

Run from the repository's root; the pictures are committed, this script only
says how they were made.
"""
import struct
import zlib

RED = (210, 52, 30)
BLUE = (0, 155, 230)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)


def draw_title_icon():
    """16 x 16: a page with a thick title bar and three text lines."""
    pix = [[WHITE] * 16 for _ in range(16)]
    for y in range(16):
        for x in range(16):
            if x in (2, 13) or y in (1, 14):
                if 2 <= x <= 13 and 1 <= y <= 14:
                    pix[y][x] = GREY
    for y in (3, 4, 5):
        for x in range(4, 12):
            pix[y][x] = BLUE
    for y in (8, 10, 12):
        for x in range(4, 11 if y == 12 else 12):
            pix[y][x] = GREY
    return pix


def draw_error_icon():
    """16 x 16: a red disc with a white cross."""
    pix = [[WHITE] * 16 for _ in range(16)]
    for y in range(16):
        for x in range(16):
            if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 7.2 ** 2:
                pix[y][x] = RED
    for i in range(4, 12):
        pix[i][i] = WHITE
        pix[i][15 - i] = WHITE
    return pix


def draw_bullet():
    """12 x 12: a blue disc."""
    pix = [[WHITE] * 12 for _ in range(12)]
    for y in range(12):
        for x in range(12):
            if (x - 5.5) ** 2 + (y - 5.5) ** 2 <= 4.5 ** 2:
                pix[y][x] = BLUE
    return pix


def bmp(pix):
    h, w = len(pix), len(pix[0])
    row = (w * 3 + 3) & ~3
    body = b""
    for y in range(h - 1, -1, -1):
        line = b"".join(bytes((b, g, r)) for (r, g, b) in pix[y])
        body += line + b"\0" * (row - w * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + body


def png(pix):
    h, w = len(pix), len(pix[0])
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pix)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------- the program's pictures (data/BMP)
# Shapes are drawn with 4 x 4 samples per pixel onto a transparent or white
# ground, so that small pictures keep smooth edges.

TRANSPARENT = None


def render(w, h, layers, ground=WHITE, samples=4):
    """layers: (inside(x, y) -> bool, colour) drawn in order; x, y in pixels.
    ground None gives RGBA pixels with the coverage as alpha."""
    pix = []
    for py in range(h):
        row = []
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = px + (sx + 0.5) / samples
                    y = py + (sy + 0.5) / samples
                    colour = None
                    for inside, c in layers:
                        if inside(x, y):
                            colour = c
                    if colour is None:
                        if ground is not None:
                            acc[0] += ground[0]; acc[1] += ground[1]; acc[2] += ground[2]; acc[3] += 1
                    else:
                        acc[0] += colour[0]; acc[1] += colour[1]; acc[2] += colour[2]; acc[3] += 1
            n = samples * samples
            if ground is None:
                a = acc[3]
                rgb = tuple(int(round(v / a)) if a else 0 for v in acc[:3])
                row.append(rgb + (int(round(255 * a / n)),))
            else:
                row.append(tuple(int(round(v / n)) for v in acc[:3]))
        pix.append(row)
    return pix


def png_rgba(pix):
    h, w = len(pix), len(pix[0])
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pix)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, t):
    return lambda x, y: (r - t) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def polygon(points):
    def inside(x, y):
        c = False
        n = len(points)
        for i in range(n):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return c
    return inside


def segment(x1, y1, x2, y2, t):
    def inside(x, y):
        dx, dy = x2 - x1, y2 - y1
        k = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return (x - x1 - k * dx) ** 2 + (y - y1 - k * dy) ** 2 <= t * t / 4
    return inside


def union(*parts):
    return lambda x, y: any(p(x, y) for p in parts)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


DARK_RED = (160, 20, 20)
GREEN = (40, 150, 60)
DARK = (40, 40, 40)
YELLOW = (250, 205, 40)
BROWN = (140, 90, 40)
LIGHT = (235, 235, 235)


def draw_error_picture():
    """32 x 32: a red disc with a white cross, dark rim."""
    return render(32, 32, [(disc(16, 16, 15), DARK_RED), (disc(16, 16, 13), RED),
                           (union(segment(10, 10, 22, 22, 3.5), segment(22, 10, 10, 22, 3.5)), WHITE)])


def draw_library_picture():
    """32 x 32: three book spines on a shelf."""
    return render(32, 32, [(rect(4, 6, 11, 26), BLUE), (rect(11, 9, 18, 26), GREEN), (rect(18, 4, 25, 26), RED),
                           (rect(5, 9, 10, 10), WHITE), (rect(12, 12, 17, 13), WHITE), (rect(19, 7, 24, 8), WHITE),
                           (rect(2, 26, 30, 29), BROWN)])


def draw_video_picture():
    """64 x 48: a film frame with perforations and a play triangle."""
    holes = [rect(4 + 8 * i, 3, 8 + 8 * i, 7) for i in range(7)] + [rect(4 + 8 * i, 41, 8 + 8 * i, 45) for i in range(7)]
    return render(64, 48, [(rect(0, 0, 64, 48), DARK), (union(*holes), LIGHT), (rect(4, 10, 60, 38), (70, 90, 120)),
                           (polygon([(26, 15), (26, 33), (41, 24)]), WHITE)])


def draw_bookmark_picture():
    """12 x 16: a green flag on a pole."""
    return render(12, 16, [(rect(1, 0, 3, 16), DARK), (polygon([(3, 1), (11, 4), (3, 8)]), GREEN)], ground=None)


def draw_frame_picture():
    """136 x 124: the frame of a picture thumbnail: a light card with a shadow."""
    return render(136, 124, [(rect(4, 4, 136, 124), GREY), (rect(0, 0, 132, 120), LIGHT),
                             (minus(rect(0, 0, 132, 120), rect(1, 1, 131, 119)), (180, 180, 180)),
                             (rect(6, 6, 126, 114), WHITE)], samples=1)


def draw_no_bitmap():
    """32 x 32: an empty picture: a grey frame with a mountain and a sun, crossed out."""
    return render(32, 32, [(minus(rect(2, 4, 30, 28), rect(4, 6, 28, 26)), GREY), (disc(21, 11, 3), YELLOW),
                           (polygon([(5, 25), (13, 13), (20, 25)]), GREEN),
                           (segment(3, 29, 29, 3, 2.5), RED)], samples=2)


# The glyph lists: 16 x 16 glyphs, left to right in one strip per list. List 1
# holds 99 glyphs: shape s (0 to 10) in colour c (0 to 8) is glyph s * 9 + c.
# List 2 holds 45 glyphs: shape s (0 to 4) in colour c is glyph s * 9 + c.
GLYPH_COLOURS = [("rouge", RED), ("vert", GREEN), ("bleu", BLUE), ("jaune", YELLOW), ("orange", (240, 130, 20)),
                 ("violet", (130, 60, 170)), ("cyan", (20, 180, 200)), ("gris", GREY), ("noir", DARK)]
GLYPH_SHAPES_1 = [
    ("disque", disc(8, 8, 6.5)),
    ("carré", rect(2, 2, 14, 14)),
    ("triangle vers le haut", polygon([(8, 1.5), (14.5, 14), (1.5, 14)])),
    ("triangle vers le bas", polygon([(1.5, 2), (14.5, 2), (8, 14.5)])),
    ("flèche vers la droite", polygon([(1.5, 6), (8, 6), (8, 2), (14.5, 8), (8, 14), (8, 10), (1.5, 10)])),
    ("flèche vers la gauche", polygon([(14.5, 6), (8, 6), (8, 2), (1.5, 8), (8, 14), (8, 10), (14.5, 10)])),
    ("étoile", polygon([(8, 1), (9.8, 6), (15, 6), (10.8, 9.2), (12.4, 14.5), (8, 11.3), (3.6, 14.5), (5.2, 9.2),
                        (1, 6), (6.2, 6)])),
    ("losange", polygon([(8, 1), (15, 8), (8, 15), (1, 8)])),
    ("coche", union(segment(2.5, 8.5, 6.5, 12.5, 2.6), segment(6.5, 12.5, 13.5, 3.5, 2.6))),
    ("croix", union(segment(3, 3, 13, 13, 2.8), segment(13, 3, 3, 13, 2.8))),
    ("plus", union(rect(6.5, 2, 9.5, 14), rect(2, 6.5, 14, 9.5))),
]
GLYPH_SHAPES_2 = [
    ("anneau", ring(8, 8, 6.5, 2.2)),
    ("carré creux", minus(rect(2, 2, 14, 14), rect(4.5, 4.5, 11.5, 11.5))),
    ("losange creux", minus(polygon([(8, 1), (15, 8), (8, 15), (1, 8)]), polygon([(8, 4.5), (11.5, 8), (8, 11.5), (4.5, 8)]))),
    ("barre", rect(1.5, 6, 14.5, 10)),
    ("triangle creux", minus(polygon([(8, 1.5), (14.5, 14), (1.5, 14)]), polygon([(8, 6), (11.2, 12), (4.8, 12)]))),
]


INDEX_ICON_COLOURS = [(30, 80, 160), (200, 40, 30), (30, 140, 60), (220, 160, 20), (130, 60, 170), (20, 160, 190),
                      (110, 110, 110)]


def draw_index_icon(shape, colour, marked):
    """16 x 16, one of the HTML Help index icons: a closed book, an open book or
    a page, in one colour; a marked icon carries a small yellow star."""
    if shape == 0:
        layers = [(rect(3, 1, 13, 15), colour), (rect(3, 1, 5, 15), DARK), (rect(6, 4, 11, 5), WHITE)]
    elif shape == 1:
        layers = [(polygon([(1, 3), (8, 5), (8, 15), (1, 13)]), colour), (polygon([(15, 3), (8, 5), (8, 15), (15, 13)]), colour),
                  (polygon([(2, 3), (7.5, 4.5), (7.5, 13.5), (2, 12)]), WHITE),
                  (polygon([(14, 3), (8.5, 4.5), (8.5, 13.5), (14, 12)]), WHITE)]
    else:
        layers = [(polygon([(3, 1), (10, 1), (13, 4), (13, 15), (3, 15)]), colour),
                  (polygon([(4, 2), (9.5, 2), (12, 4.5), (12, 14), (4, 14)]), WHITE),
                  (union(rect(5, 6, 11, 7), rect(5, 9, 11, 10), rect(5, 12, 9, 13)), colour)]
    if marked:
        layers.append((polygon([(12, 0), (13, 2.5), (15.5, 2.5), (13.5, 4), (14.5, 6.5), (12, 5), (9.5, 6.5),
                                (10.5, 4), (8.5, 2.5), (11, 2.5)]), YELLOW))
    return render(16, 16, layers, ground=None)


def draw_index_icon_strip():
    """The 42 HTML Help index icons, 16 x 16 each, left to right: for each
    colour a closed book, an open book and a page, unmarked then marked."""
    strip = [[] for _ in range(16)]
    for marked in (False, True):
        for colour in INDEX_ICON_COLOURS:
            for shape in range(3):
                icon = draw_index_icon(shape, colour, marked)
                for y in range(16):
                    strip[y].extend(icon[y])
    return strip


def draw_glyph_strip(shapes):
    strip = [[] for _ in range(16)]
    for _, shape in shapes:
        for _, colour in GLYPH_COLOURS:
            glyph = render(16, 16, [(shape, colour)], ground=None)
            for y in range(16):
                strip[y].extend(glyph[y])
    return strip


def glyph_order_text():
    lines = ["Glyph lists of the program (16 x 16 pixels each, left to right in the strip).",
             "Glyph n from 1 to 99 is image n - 1 of GLYPHES1.PNG; glyph n from 100 on is",
             "image n - 100 of GLYPHES2.PNG. The textures 3000 to 3023 (32 x 32 each) are",
             "image n - 3000 of TEXTURES.PNG. Made by scripts/make_data_pictures.py.", ""]
    for name, shapes, first in (("GLYPHES1.PNG", GLYPH_SHAPES_1, 1), ("GLYPHES2.PNG", GLYPH_SHAPES_2, 100)):
        lines.append(name + ":")
        for s, (shape_name, _) in enumerate(shapes):
            for c, (colour_name, _) in enumerate(GLYPH_COLOURS):
                image = s * len(GLYPH_COLOURS) + c
                lines.append("  image %3d = glyph %3d: %s %s" % (image, first + image, shape_name, colour_name))
        lines.append("")
    lines.append("TEXTURES.PNG:")
    for p, pattern_name in enumerate(TEXTURE_PATTERNS):
        for c in range(len(TEXTURE_PAIRS)):
            lines.append("  image %3d = glyph %4d: %s, teinte %d" % (p * 4 + c, 3000 + p * 4 + c, pattern_name, c + 1))
    lines.append("")
    return "\r\n".join(lines)


# The textures a custom button may tile behind its caption: glyphs 3000 to
# 3023, 32 x 32 pixels each, left to right in TEXTURES.PNG. Pattern p (0 to 5)
# in colour pair c (0 to 3) is texture p * 4 + c.
TEXTURE_SIDE = 32
TEXTURE_PAIRS = [((200, 215, 235), (120, 150, 200)), ((225, 235, 200), (140, 175, 90)),
                 ((240, 225, 200), (190, 140, 90)), ((225, 225, 225), (150, 150, 150))]
TEXTURE_PATTERNS = ["rayures horizontales", "rayures verticales", "damier", "diagonales", "pois", "briques"]


def texture_ink(pattern, x, y):
    if pattern == 0:
        return (y // 4) % 2 == 1
    if pattern == 1:
        return (x // 4) % 2 == 1
    if pattern == 2:
        return ((x // 8) + (y // 8)) % 2 == 1
    if pattern == 3:
        return ((x + y) // 4) % 2 == 1
    if pattern == 4:
        return (x % 8 - 3.5) ** 2 + (y % 8 - 3.5) ** 2 <= 5
    row = y // 8
    return y % 8 == 7 or (x + (4 if row % 2 else 0)) % 16 == 15


def draw_texture_strip():
    strip = [[] for _ in range(TEXTURE_SIDE)]
    for pattern in range(len(TEXTURE_PATTERNS)):
        for ground, ink in TEXTURE_PAIRS:
            for y in range(TEXTURE_SIDE):
                strip[y].extend(ink if texture_ink(pattern, x, y) else ground for x in range(TEXTURE_SIDE))
    return strip


def write_program_pictures():
    import os
    os.makedirs("data/BMP", exist_ok=True)
    for name, pix in (("ERREUR.PNG", draw_error_picture()), ("BIBLIO.PNG", draw_library_picture()),
                      ("VIDEO.PNG", draw_video_picture()), ("CADRE.PNG", draw_frame_picture())):
        with open("data/BMP/" + name, "wb") as f:
            f.write(png(pix))
    with open("data/BMP/SIGNET.PNG", "wb") as f:
        f.write(png_rgba(draw_bookmark_picture()))
    with open("data/BMP/NOBITMAP.BMP", "wb") as f:
        f.write(bmp(draw_no_bitmap()))
    with open("data/BMP/GLYPHES1.PNG", "wb") as f:
        f.write(png_rgba(draw_glyph_strip(GLYPH_SHAPES_1)))
    with open("data/BMP/GLYPHES2.PNG", "wb") as f:
        f.write(png_rgba(draw_glyph_strip(GLYPH_SHAPES_2)))
    with open("data/BMP/TEXTURES.PNG", "wb") as f:
        f.write(png(draw_texture_strip()))
    with open("data/BMP/GLYPHES.txt", "w", encoding="utf-8", newline="") as f:
        f.write(glyph_order_text())
    with open("data/BMP/INDEXICONS.PNG", "wb") as f:
        f.write(png_rgba(draw_index_icon_strip()))


# ---------------------------------------------------------------- pictures the pages and the editor name

def gif(pix, transparent=None):
    """A GIF 89a of up to 256 colours; `transparent` is the colour drawn see-through."""
    h, w = len(pix), len(pix[0])
    colours = []
    for row in pix:
        for p in row:
            if p not in colours:
                colours.append(p)
    if transparent is not None and transparent not in colours:
        colours.append(transparent)
    bits = max(2, (len(colours) - 1).bit_length())
    table = colours + [(0, 0, 0)] * ((1 << bits) - len(colours))
    indices = [colours.index(p) for row in pix for p in row]
    # LZW with codes of growing width, as every GIF reader expects.
    clear, end = 1 << bits, (1 << bits) + 1
    width, next_code = bits + 1, end + 1
    dictionary = {(i,): i for i in range(clear)}
    out, acc, nacc = bytearray(), 0, 0

    def emit(code):
        nonlocal acc, nacc
        acc |= code << nacc
        nacc += width
        while nacc >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nacc -= 8

    emit(clear)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in dictionary:
            current = candidate
            continue
        emit(dictionary[current])
        if next_code < 4096:
            dictionary[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear)
            dictionary = {(i,): i for i in range(clear)}
            width, next_code = bits + 1, end + 1
        current = (index,)
    if current:
        emit(dictionary[current])
    emit(end)
    if nacc:
        out.append(acc & 0xFF)
    blocks = b"".join(bytes((len(out[i:i + 255]),)) + bytes(out[i:i + 255]) for i in range(0, len(out), 255)) + b"\0"
    header = b"GIF89a" + struct.pack("<HHBBB", w, h, 0x80 | (bits - 1), 0, 0)
    palette = b"".join(bytes(c) for c in table)
    control = b""
    if transparent is not None:
        control = b"\x21\xf9\x04\x01\x00\x00" + bytes((colours.index(transparent),)) + b"\x00"
    image = b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0) + bytes((bits,))
    return header + palette + control + image + blocks + b"\x3b"


MAGENTA = (255, 0, 255)  # the see-through colour of the GIF pictures


def draw_arrow_right():
    """9 x 9: a small dark triangle pointing right, for menu entries that open a sub-menu."""
    return render(9, 9, [(polygon([(2.5, 1), (7, 4.5), (2.5, 8)]), DARK)], ground=MAGENTA, samples=1)


def draw_arrow_down():
    """9 x 9: a small dark triangle pointing down."""
    return render(9, 9, [(polygon([(1, 2.5), (8, 2.5), (4.5, 7)]), DARK)], ground=MAGENTA, samples=1)


def draw_blank():
    """1 x 1: see-through."""
    return [[MAGENTA]]


def draw_sign(plus):
    """9 x 9: a boxed minus or plus sign, for collapsible sections."""
    layers = [(rect(0, 0, 9, 9), GREY), (rect(1, 1, 8, 8), WHITE), (rect(2, 4, 7, 5), DARK)]
    if plus:
        layers.append((rect(4, 2, 5, 7), DARK))
    return render(9, 9, layers, samples=1)


def draw_book(open_book):
    """16 x 16: a closed book (blue cover) or an open one (two pages)."""
    if not open_book:
        return render(16, 16, [(rect(3, 1, 13, 15), (30, 80, 160)), (rect(3, 1, 5, 15), (20, 50, 110)),
                               (rect(6, 4, 11, 5), WHITE), (rect(6, 6, 10, 7), WHITE)], ground=None)
    return render(16, 16, [(polygon([(1, 3), (8, 5), (8, 15), (1, 13)]), (30, 80, 160)),
                           (polygon([(15, 3), (8, 5), (8, 15), (15, 13)]), (30, 80, 160)),
                           (polygon([(2, 3), (7.5, 4.5), (7.5, 13.5), (2, 12)]), WHITE),
                           (polygon([(14, 3), (8.5, 4.5), (8.5, 13.5), (14, 12)]), WHITE),
                           (union(segment(3, 6, 6.5, 7, 0.8), segment(9.5, 7, 13, 6, 0.8),
                                  segment(3, 8.5, 6.5, 9.5, 0.8), segment(9.5, 9.5, 13, 8.5, 0.8)), GREY)],
                  ground=None)


def draw_page():
    """16 x 16: a help page with a folded corner and a question mark."""
    return render(16, 16, [(polygon([(3, 1), (10, 1), (13, 4), (13, 15), (3, 15)]), GREY),
                           (polygon([(4, 2), (9.5, 2), (12, 4.5), (12, 14), (4, 14)]), WHITE),
                           (polygon([(9.5, 1.5), (12.5, 4.5), (9.5, 4.5)]), LIGHT),
                           (union(ring(8, 7, 2.3, 1.2), rect(7.4, 8.5, 8.6, 10.5), rect(7.4, 11.5, 8.6, 12.7)), BLUE)],
                  ground=None)


def draw_file_component():
    """16 x 16: the mark of a component in the visual editor: a page with a gear-like disc."""
    return render(16, 16, [(polygon([(2, 1), (10, 1), (13, 4), (13, 15), (2, 15)]), GREY),
                           (polygon([(3, 2), (9.5, 2), (12, 4.5), (12, 14), (3, 14)]), WHITE),
                           (ring(7.5, 9, 3.5, 1.6), (200, 120, 20)), (disc(7.5, 9, 1), (200, 120, 20))],
                  ground=None)


# One icon per shipped component script: a page with the script's own mark.
SCRIPT_MARKS = {
    "fig": (rect(5, 4, 11, 9), GREEN),
    "thumbnailimage": (union(rect(4, 4, 8, 8), rect(9, 8, 12, 11)), GREEN),
    "expand": (union(rect(5, 5, 11, 6.5), rect(7.25, 3, 8.75, 8.5)), BLUE),
    "rollover": (disc(8, 7, 3), (240, 130, 20)),
    "xpbutton": (rect(4, 5, 12, 9), (190, 170, 110)),
    "highlight-info": (union(rect(7.25, 6, 8.75, 11), rect(7.25, 3.5, 8.75, 5)), BLUE),
    "title": (rect(4, 3, 12, 6), BLUE),
    "listoftopic": (union(rect(4, 4, 12, 5), rect(6, 7, 12, 8), rect(6, 10, 12, 11)), BLUE),
    "setnote": (union(rect(9, 3, 11, 7), rect(4, 8, 12, 9)), (130, 60, 170)),
    "notes": (union(rect(4, 9, 12, 10), rect(4, 11, 12, 12)), (130, 60, 170)),
    "webhelp-search": (union(ring(7, 7, 3, 1.2), segment(9, 9, 12, 12, 1.5)), DARK),
    "search_result": (union(ring(7, 6, 2.5, 1), rect(4, 10, 12, 11), rect(4, 12, 10, 13)), DARK),
    "definition": (union(rect(4, 4, 6, 12), rect(6, 4, 10, 5), rect(6, 11, 10, 12)), (20, 180, 200)),
    "glossaryterme": (union(rect(4, 4, 12, 5), rect(4, 7, 9, 8), rect(4, 10, 11, 11)), (20, 180, 200)),
    "smartlink": (union(polygon([(4, 8), (8, 4), (8, 12)]), rect(8, 7, 12, 9)), BLUE),
    "tocsignet": (union(rect(4, 4, 5.5, 12), polygon([(5.5, 4), (11, 5.5), (5.5, 7)]), rect(7, 9, 12, 10)), GREEN),
    "linktopchapter": (union(polygon([(8, 3), (12, 7), (4, 7)]), rect(7, 7, 9, 12)), BLUE),
    "historyline": (union(rect(3, 7, 6, 9), rect(7, 7, 10, 9), rect(11, 7, 13, 9)), (240, 130, 20)),
    "connexion-js": (union(rect(4, 4, 7, 12), rect(9, 4, 12, 12), rect(7, 7.5, 9, 8.5)), (240, 130, 20)),
    "archives": (union(rect(4, 4, 12, 6), rect(4, 7, 6, 9), rect(7, 7, 9, 9), rect(10, 7, 12, 9),
                       rect(4, 10, 6, 12), rect(7, 10, 9, 12)), (240, 130, 20)),
    "tag-cloud": (union(rect(3, 4, 7, 6), rect(8, 4, 13, 7), rect(4, 9, 11, 12), rect(12, 10, 13, 11)), BLUE),
    "key-index": (union(ring(6, 7, 2.2, 1), rect(8, 6.5, 13, 7.5), rect(11, 7.5, 12, 9), rect(4, 11, 12, 12)),
                  (20, 180, 200)),
    "linkedtopic": (union(ring(6, 8, 2.5, 1), ring(10, 8, 2.5, 1)), BLUE),
    "table_fig": (union(rect(4, 4, 7, 7), rect(8, 5, 12, 6), rect(4, 9, 7, 12), rect(8, 10, 12, 11)), GREEN),
    "faq": (union(ring(8, 6, 2.5, 1.2), rect(7.5, 8, 8.7, 10), rect(7.5, 11, 8.7, 12.5)), (130, 60, 170)),
    "dbtable": (minus(rect(3, 4, 13, 12), union(rect(4, 6, 7.5, 8), rect(8.5, 6, 12, 8), rect(4, 9, 7.5, 11),
                                                  rect(8.5, 9, 12, 11))), DARK),
    "video": (union(rect(3, 5, 10, 11), polygon([(10, 8), (13, 5), (13, 11)])), DARK),
    "animflash": (polygon([(9, 3), (5, 9), (8, 9), (6, 13), (11, 7), (8, 7)]), (220, 40, 40)),
    "tabtotable": (minus(rect(3, 4, 13, 12), union(rect(4, 5, 7.5, 7.5), rect(8.5, 5, 12, 7.5),
                                                     rect(4, 8.5, 7.5, 11), rect(8.5, 8.5, 12, 11))), BLUE),
    "new": (polygon([(8, 2.5), (9.5, 6.5), (13.5, 6.5), (10.3, 9), (11.5, 13), (8, 10.5), (4.5, 13), (5.7, 9),
                     (2.5, 6.5), (6.5, 6.5)]), (230, 180, 0)),
    "pdfSommaire": (union(rect(4, 4, 9, 5), rect(11, 4, 12, 5), rect(5, 7, 9, 8), rect(11, 7, 12, 8), rect(5, 10, 9, 11),
                          rect(11, 10, 12, 11)), (200, 30, 30)),
    "pdfIndex": (union(rect(4, 3, 6, 6), rect(7, 4, 12, 5), rect(4, 8, 6, 11), rect(7, 9, 12, 10), rect(7, 12, 12, 13)),
                 (200, 30, 30)),
    "pdfClassicFond": (union(rect(3, 2, 13, 5), rect(4, 12, 12, 12.8)), (31, 78, 140)),
    # The page headers and footers of new projects: where their bands stand.
    "ClassicTopFooter": (rect(3, 2, 13, 6), (240, 160, 80)),
    "topfixedfooter": (union(rect(3, 2, 13, 5), rect(5, 7, 11, 8), rect(5, 10, 11, 11)), (240, 160, 80)),
    "bottomfixedfooter": (union(rect(3, 11, 13, 14), rect(5, 4, 11, 5), rect(5, 7, 11, 8)), (240, 160, 80)),
    "html-layout": (union(rect(3, 2, 13, 4), rect(3, 5, 5, 14), rect(11, 5, 13, 14)), BLUE),
    "html-layout-end": (union(rect(3, 12, 13, 14), rect(6, 4, 10, 10)), BLUE),
}


def draw_script_icon(mark):
    shape, colour = mark
    return render(16, 16, [(rect(2, 1, 14, 15), GREY), (rect(3, 2, 13, 14), WHITE), (shape, colour)], samples=2)


def write_page_pictures():
    import os
    os.makedirs("data/SYSTEM.VRN/VISUAL-DESIGN", exist_ok=True)
    with open("data/SYSTEM.VRN/VISUAL-DESIGN/file.png", "wb") as f:
        f.write(png_rgba(draw_file_component()))
    for name, pix in (("jscookmenu_arrow.gif", draw_arrow_right()), ("jscookmenu_arrowdown.gif", draw_arrow_down()),
                      ("jscookmenu_blank.gif", draw_blank())):
        with open("data/IMAGES.VRN/" + name, "wb") as f:
            f.write(gif(pix, transparent=MAGENTA))
    for name, plus in (("minus.gif", False), ("plus.gif", True)):
        with open("data/IMAGES.VRN/" + name, "wb") as f:
            f.write(gif(draw_sign(plus)))
    for name, pix in (("book.png", draw_book(False)), ("openbook.png", draw_book(True)), ("page.png", draw_page())):
        with open("data/IMAGES.VRN/" + name, "wb") as f:
            f.write(png_rgba(pix))
    # The band under the headings of the "bleu" style-sheet theme: a soft
    # vertical gradient, repeated across.
    band = [[(int(31 + (247 - 31) * y / 7), int(78 + (250 - 78) * y / 7), int(140 + (253 - 140) * y / 7))] * 4
            for y in range(8)]
    os.makedirs("data/SYSTEM.VRN/CSS/bleu", exist_ok=True)
    with open("data/SYSTEM.VRN/CSS/bleu/bleu-bandeau.png", "wb") as f:
        f.write(png(band))
    # Thumbnails of the PDF page backgrounds offered by the publish dialog:
    # the blank page first, then a page with a title band and a footer rule.
    page_edge = minus(rect(0, 0, 60, 85), rect(1, 1, 59, 84))
    with open("data/SYSTEM.VRN/SCRIPT/visu-pdfvierge.bmp", "wb") as f:
        f.write(bmp(render(60, 85, [(page_edge, GREY)], samples=1)))
    with open("data/SYSTEM.VRN/SCRIPT/visu-pdfClassicFond.bmp", "wb") as f:
        f.write(bmp(render(60, 85, [(page_edge, GREY), (rect(1, 1, 59, 12), (31, 78, 140)),
                                    (rect(5, 76, 55, 77), (31, 78, 140))], samples=1)))
    for name, mark in SCRIPT_MARKS.items():
        with open("data/SYSTEM.VRN/SCRIPT/" + name + ".bmp", "wb") as f:
            f.write(bmp(draw_script_icon(mark)))


if __name__ == "__main__":
    with open("data/SYSTEM.VRN/SCRIPT/autotitre.bmp", "wb") as f:
        f.write(bmp(draw_title_icon()))
    with open("data/SYSTEM.VRN/log-error-topic.png", "wb") as f:
        f.write(png(draw_error_icon()))
    with open("data/IMAGES.VRN/puce-bleue.png", "wb") as f:
        f.write(png(draw_bullet()))
    write_program_pictures()
    write_page_pictures()
