#!/usr/bin/env python3
"""Draws the small pictures of data/: the compile log's icons and a bullet.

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


if __name__ == "__main__":
    with open("data/SYSTEM.VRN/SCRIPT/autotitre.bmp", "wb") as f:
        f.write(bmp(draw_title_icon()))
    with open("data/SYSTEM.VRN/log-error-topic.png", "wb") as f:
        f.write(png(draw_error_icon()))
    with open("data/IMAGES.VRN/puce-bleue.png", "wb") as f:
        f.write(png(draw_bullet()))
