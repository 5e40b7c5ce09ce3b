"""Helpers shared by the generators that write C++ tables into the build tree.

    build_trie(words, block)   the two-stage trie both the case and the normalisation tables use
    hex_rows(values, width, n) array rows of hex literals, n per line
    write_text(path, text)     replaces the file atomically, so a failed run leaves no half file
    run(name, write, errors)   the command line "NAME UCD_DIR OUTPUT.cpp" around write(out, dir)
"""
import os
import sys

import ucd


class TableError(Exception):
    """The data does not fit the table layout."""


def build_trie(words, block):
    """Two-stage trie of 32-bit words (a dict from code point to word; absent = 0).

    Blocks of `block` words are shared when equal and may start inside the tail of the previous
    ones. Returns (index, supplementary, data): the BMP index (one block offset per block), the
    supplementary index (per 1024 code points, the position of its run of block offsets inside
    `index`), and the data. Offset 0 is the all-zero block.
    """
    data, block_at = [], {}
    used_blocks = {c // block for c in words}

    def add_block(b):
        if b not in used_blocks:
            key = (0,) * block
        else:
            key = tuple(words.get(b * block + i, 0) for i in range(block))
        if key not in block_at:
            overlap = 0
            for k in range(min(block, len(data)), 0, -1):
                if tuple(data[-k:]) == key[:k]:
                    overlap = k
                    break
            block_at[key] = len(data) - overlap
            data.extend(key[overlap:])
        return block_at[key]

    add_block(-1)
    index = [add_block(b) for b in range(0x10000 // block)]
    per_chunk = 1024 // block
    supplementary, index_block_at = [], {}
    for chunk in range(0x10000 >> 10, 0x110000 >> 10):
        blocks = tuple(add_block(chunk * per_chunk + i) for i in range(per_chunk))
        if blocks not in index_block_at:
            index_block_at[blocks] = len(index)
            index.extend(blocks)
        supplementary.append(index_block_at[blocks])
    if len(data) > 0xFFFF or len(index) > 0xFFFF:
        raise TableError("trie too large for 16-bit offsets")
    return index, supplementary, data


def hex_rows(values, width, per_line):
    rows = []
    for i in range(0, len(values), per_line):
        rows.append("    " + ", ".join(f"0x{v:0{width}X}" for v in values[i:i + per_line]) + ",")
    return "\n".join(rows)


def write_text(out_path, text):
    tmp = out_path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, out_path)


def run(name, write, errors=()):
    if len(sys.argv) != 3:
        print(f"usage: {name} UCD_DIR OUTPUT.cpp", file=sys.stderr)
        return 2
    try:
        write(sys.argv[2], sys.argv[1])
    except (TableError, ucd.UCDError) + tuple(errors) as e:
        print(f"{name}: {e}", file=sys.stderr)
        return 1
    return 0
