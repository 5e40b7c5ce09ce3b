#!/usr/bin/env python3
"""Packs data items into one package file.

Usage: mkpkg.py OUTPUT (NAME=FILE | @DIR)...

NAME=FILE adds one item; @DIR adds every file under DIR, named by its path relative to DIR
(with "/" separators), so a stage can write a whole tree of items.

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
import os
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
    out, args = sys.argv[1], sys.argv[2:]
    items, seen = [], set()
    pairs = []
    for arg in args:
        if arg.startswith("@"):
            root = arg[1:]
            for dirpath, dirnames, files in os.walk(root):
                dirnames.sort()
                for f in sorted(files):
                    path = os.path.join(dirpath, f)
                    pairs.append((os.path.relpath(path, root).replace(os.sep, "/"), path))
            continue
        name, sep, path = arg.partition("=")
        if not sep or not name:
            sys.exit(f"mkpkg: bad item argument '{arg}'")
        pairs.append((name, path))
    for name, path in pairs:
        if name in seen:
            sys.exit(f"mkpkg: item '{name}' given twice")
        if not name.isascii():
            sys.exit(f"mkpkg: item name '{name}' is not ASCII")
        seen.add(name)
        with open(path, "rb") as f:
            items.append((name, f.read()))
    data = build(items)
    with open(out, "wb") as f:
        f.write(data)
    print(f"mkpkg: {out}: {len(items)} items, {len(data)} bytes")


if __name__ == "__main__":
    main()
