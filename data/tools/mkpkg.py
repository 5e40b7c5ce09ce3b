#!/usr/bin/env python3
"""Packs data items into one package file.

Usage: mkpkg.py OUTPUT NAME=FILE...

Layout (all integers little-endian, 32-bit unless stated):
    0   magic "ORVPKG\\0\\0" (8 bytes)
    8   format version (1)
    12  item count N
    16  N entries {name offset, data offset, data length}, sorted by the names' bytes
        item names, NUL-terminated ASCII
        item data, each starting on a 16-byte boundary
Offsets count from the start of the package. Item names are paths such as "versions" or
"orvdt48l-coll/ucadata.orv"; readers look them up by binary search.
"""
import struct
import sys

MAGIC = b"ORVPKG\0\0"
ALIGN = 16


def build(items):
    items = sorted(items, key=lambda kv: kv[0].encode("ascii"))
    names = [n.encode("ascii") + b"\0" for n, _ in items]
    header_len = 16 + 12 * len(items)
    name_offsets, pos = [], header_len
    for n in names:
        name_offsets.append(pos)
        pos += len(n)
    body, data_offsets = bytearray(), []
    for _, data in items:
        pos = (pos + ALIGN - 1) // ALIGN * ALIGN
        data_offsets.append(pos)
        pos += len(data)
    out = bytearray(MAGIC + struct.pack("<II", 1, len(items)))
    for i, (_, data) in enumerate(items):
        out += struct.pack("<III", name_offsets[i], data_offsets[i], len(data))
    for n in names:
        out += n
    for i, (_, data) in enumerate(items):
        out += b"\0" * (data_offsets[i] - len(out))
        out += data
    return bytes(out)


def main():
    out, specs = sys.argv[1], sys.argv[2:]
    items, seen = [], set()
    for spec in specs:
        name, sep, path = spec.partition("=")
        if not sep or not name or name in seen:
            sys.exit(f"mkpkg: bad or repeated item spec '{spec}'")
        seen.add(name)
        with open(path, "rb") as f:
            items.append((name, f.read()))
    data = build(items)
    with open(out, "wb") as f:
        f.write(data)
    print(f"mkpkg: {out}: {len(items)} items, {len(data)} bytes")


if __name__ == "__main__":
    main()
