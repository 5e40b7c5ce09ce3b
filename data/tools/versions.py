#!/usr/bin/env python3
"""Writes the "versions" item: the versions of the upstream data the package was built from.

Usage: versions.py OUTPUT unicode=15.0 cldr=41 tz=2025b
"""
import sys

out, pairs = sys.argv[1], sys.argv[2:]
text = "".join(p + "\n" for p in pairs)
try:
    if open(out, encoding="ascii").read() == text:
        sys.exit(0)
except OSError:
    pass
with open(out, "w", encoding="ascii") as f:
    f.write(text)
