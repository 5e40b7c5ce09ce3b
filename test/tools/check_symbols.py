#!/usr/bin/env python3
"""Fails when a library exports a symbol that carries neither the build suffix nor the namespace.

Usage: check_symbols.py SUFFIX LIBRARY...
"""
import subprocess
import sys


def exported(lib):
    out = subprocess.run(["nm", "-D", "--defined-only", lib], capture_output=True, text=True, check=True)
    names = []
    for line in out.stdout.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[1] not in ("U", "w", "v"):
            names.append(parts[2])
    demangled = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True,
                               check=True).stdout.splitlines()
    return list(zip(names, demangled))


def main():
    suffix, libs = sys.argv[1], sys.argv[2:]
    namespace = "orv" + suffix
    bad, total = [], 0
    for lib in libs:
        for mangled, plain in exported(lib):
            total += 1
            base = mangled.split("@")[0]
            if base.endswith(suffix) or namespace in plain:
                continue
            bad.append(f"{lib}: {plain}")
    for b in bad:
        print("bare export:", b)
    print(f"{total} exported symbols checked, {len(bad)} without '{suffix}' or namespace '{namespace}'")
    return 1 if bad or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
