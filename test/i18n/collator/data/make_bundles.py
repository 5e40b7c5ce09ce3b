#!/usr/bin/env python3
"""Writes the collation test bundles: a made-up locale "xx" of the collation package whose types
carry prebuilt options-only images made from the root image's header and options.

Usage: make_bundles.py UCADATA USCRIPT_H OUTDIR STAMP

OUTDIR/orvdt48l-coll/xx.res, collations:
    default     "primary"
    primary     the root at primary strength, reordered Greek first (%%ReorderCodes)
    other       an image made for another root version: rebuilt from its (empty) rules
    broken      a 10-byte image
The tests read OUTDIR through ORV_DATA_DIR.
"""
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "..", "..", "data", "tools"))
import bundle  # noqa: E402
import cldr_collation  # noqa: E402

HEADER = 168
OPTIONS = 96
DATA_HEADER = 32
STRENGTH = 6  # index of strength in the options block's words


def options_image(root, strength=None, root_version=None):
    h = root[DATA_HEADER:DATA_HEADER + HEADER]
    options_offset = struct.unpack_from("<I", h, 4)[0]
    options = bytearray(root[DATA_HEADER + options_offset:DATA_HEADER + options_offset + OPTIONS])
    if strength is not None:
        struct.pack_into("<i", options, 4 * STRENGTH, strength)
    out = bytearray(HEADER)
    struct.pack_into("<iI", out, 0, HEADER + OPTIONS, HEADER)
    struct.pack_into("<I", out, 16, struct.unpack_from("<I", h, 16)[0])  # magic
    struct.pack_into("<I", out, 24, HEADER + OPTIONS)  # expansions: none
    out[64] = h[64]  # jamoSpecial
    out[68:84] = h[68:84]  # version, root version, Unicode version, format version
    if root_version is not None:
        out[72:76] = bytes(root_version)
    return bytes(out + options)


def main(argv):
    ucadata, uscript_h, out, stamp = argv[1:5]
    with open(ucadata, "rb") as f:
        root = f.read()
    greek = cldr_collation.script_codes(uscript_h)["grek"]
    tree = {"collations": {
        "default": "primary",
        "primary": {"Sequence": "[strength 1][reorder Grek]",
                    "%%CollationBin": bundle.Binary(options_image(root, strength=0)),
                    "%%ReorderCodes": bundle.IntVector([greek])},
        "other": {"Sequence": "", "%%CollationBin": bundle.Binary(options_image(root, root_version=(1, 2, 3, 4)))},
        "broken": {"Sequence": "", "%%CollationBin": bundle.Binary(b"\x01" * 10)},
    }}
    bundle.write_items(out, {"orvdt48l-coll/xx.res": tree}, stamp)


if __name__ == "__main__":
    main(sys.argv)
