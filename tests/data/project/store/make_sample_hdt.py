#!/usr/bin/python3
"""Writes sample.HDT, a small topic store built from the record layout alone
(no code of the system), for the reader tests. Run it here to rebuild the file."""
import struct
import zlib

SIZE = 8853
AREA = 8193


def short(text, room):
    raw = text.encode("cp1252")[:room]
    return bytes([len(raw)]) + raw + bytes(room - len(raw))


def record(name, text=b"", packed=True, style=1, window=0, macros="", created="", modified="",
           next_chunk="", version="", contents=255, compile_=255, next_deleted=-1, margin=0,
           screen=0, protected=0, flags=None, reserved=0, area=None):
    if area is None:
        if packed and text:
            stream = zlib.compress(text, 9)
            assert len(stream) <= AREA
            area, length = stream, len(stream) - 1
        else:
            area, length = text + b"\0", 0
    else:
        length = 0
    if flags is None:
        flags = 2 if packed else 0
    out = short(name, 40) + bytes([style, window]) + short(macros, 255)
    out += area + bytes(AREA - len(area))
    out += bytes(2)
    out += short(created, 30) + short(modified, 30) + short(next_chunk, 30) + short(version, 30)
    out += bytes(217)
    out += bytes([contents, compile_]) + struct.pack("<i", next_deleted)
    out += struct.pack("<HHHHHh", margin, screen, protected, flags, reserved, length)
    assert len(out) == SIZE, len(out)
    return out


intro = "Bonjour\r\n<<FNT(Arial,10)>>texte accentué € fin\r\n".encode("cp1252")
long_text = bytes((ord("a") + (i * 7) % 26) if i % 61 else 10 for i in range(40000))
records = [
    record("intro", intro, created="C:01/02/2020 10:11:12", modified="M:03/04/2021 13:14:15",
           version="1.2", macros="macro1;macro2", margin=0x0105, screen=0x0203, reserved=0xBEEF),
    record("long", long_text[:18000], flags=2 | 4, next_chunk="2"),
    record("VR@FIRST:1", long_text[18000:36000], flags=2 | 4, next_chunk="3"),
    record("VR@FIRST:1", long_text[36000:]),
    record("plain", "xÚ plain text".encode("cp1252"), packed=False),
    record("vide", flags=2, area=zlib.compress(b"old text of the topic", 9)),
    record("heading", b"Chapter", style=3, window=12, protected=1, contents=0, compile_=0),
    record("gone", b"deleted text", next_deleted=-1),
]
with open("sample.HDT", "wb") as f:
    f.write(b"".join(records))
    f.write(b"\x55" * 100)  # a cut last record, which is no record
