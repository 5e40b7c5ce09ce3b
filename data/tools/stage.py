#!/usr/bin/env python3
"""Runs one data-pipeline stage through a cache shared by every build on this machine.

Usage: stage.py --name NAME [--src DIR] [--build DIR] --out PATH... [--in PATH...]
                [--tool PATH...] -- COMMAND [ARG...]

The key of a stage is the SHA-256 of: the command line (with the source and build directories
replaced by placeholders, so that two clones share entries), the names and contents of every
input and tool (directories: every file below them, by relative name), the output names (also
relative) and the Python version. On a hit the outputs are copied from the cache; on a miss the
command runs and its outputs are stored. A fresh clone therefore regenerates nothing that
another build on the machine already made from the same sources.

Cache: $XDG_CACHE_HOME/orv-data (default ~/.cache/orv-data), one directory NAME-KEY per entry,
published by an atomic rename; the three most recently used entries of each stage are kept.
ORV_STAGE_CACHE=off runs every stage without the cache. A cache that cannot be read or written
never fails the build: the stage then just runs.
"""
import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import time

KEEP_PER_STAGE = 3
FORMAT = b"orv-stage 1\0"


def cache_root():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "orv-data")


def normalise(text, src, build):
    # Longest prefix first: the build directory usually lies inside the source tree.
    for prefix, mark in sorted(((build, "@BUILD@"), (src, "@SRC@")), key=lambda p: -len(p[0] or "")):
        if prefix:
            text = text.replace(prefix, mark)
    return text


def hash_path(h, path, label):
    h.update(label.encode() + b"\0")
    if os.path.isdir(path):
        for dirpath, dirnames, files in os.walk(path):
            dirnames.sort()
            for f in sorted(files):
                full = os.path.join(dirpath, f)
                h.update(os.path.relpath(full, path).encode() + b"\0")
                hash_file(h, full)
    elif os.path.exists(path):
        hash_file(h, path)
    else:
        sys.exit(f"stage: input {path} does not exist")


def hash_file(h, path):
    fh = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            fh.update(chunk)
    h.update(fh.digest())


def stage_key(args):
    h = hashlib.sha256(FORMAT)
    h.update(sys.version.encode() + b"\0")
    for arg in args.command:
        h.update(normalise(arg, args.src, args.build).encode() + b"\0")
    for kind, paths in (("in", args.inputs), ("tool", args.tools)):
        for p in paths:
            hash_path(h, p, kind + ":" + normalise(os.path.abspath(p), args.src, args.build))
    for p in args.outputs:
        h.update(b"out:" + normalise(os.path.abspath(p), args.src, args.build).encode() + b"\0")
    return h.hexdigest()


def remove(path):
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.remove(path)


def copy(src, dst):
    """Copies a file or tree; fresh timestamps, so the build tool sees new outputs."""
    remove(dst)
    parent = os.path.dirname(dst)
    if parent:
        os.makedirs(parent, exist_ok=True)
    if os.path.isdir(src):
        shutil.copytree(src, dst, copy_function=shutil.copyfile)
    else:
        shutil.copyfile(src, dst)


def restore(entry, outputs):
    for i, out in enumerate(outputs):
        stored = os.path.join(entry, f"out{i}")
        if not os.path.lexists(stored):
            return False
        copy(stored, out)
    os.utime(entry)  # most recently used
    return True


def store(root, name, key, outputs):
    final = os.path.join(root, f"{name}-{key}")
    tmp = f"{final}.tmp{os.getpid()}"
    try:
        os.makedirs(root, exist_ok=True)
        remove(tmp)
        os.makedirs(tmp)
        for i, out in enumerate(outputs):
            copy(out, os.path.join(tmp, f"out{i}"))
        try:
            os.rename(tmp, final)
        except OSError:
            remove(tmp)  # another build stored the same entry first
        prune(root, name)
    except OSError as e:
        print(f"stage {name}: not cached ({e})", file=sys.stderr)
        try:
            remove(tmp)
        except OSError:
            pass


def prune(root, name):
    pattern = re.compile(re.escape(name) + r"-[0-9a-f]{64}$")
    entries = [os.path.join(root, d) for d in os.listdir(root) if pattern.match(d)]
    entries.sort(key=lambda p: os.stat(p).st_mtime, reverse=True)
    for old in entries[KEEP_PER_STAGE:]:
        shutil.rmtree(old, ignore_errors=True)


def main(argv):
    if "--" not in argv:
        sys.exit("usage: stage.py --name NAME --out PATH... [--in PATH...] [--tool PATH...] -- COMMAND...")
    split = argv.index("--")
    parser = argparse.ArgumentParser(prog="stage.py")
    parser.add_argument("--name", required=True)
    parser.add_argument("--src", default="")
    parser.add_argument("--build", default="")
    parser.add_argument("--out", dest="outputs", nargs="+", required=True)
    parser.add_argument("--in", dest="inputs", nargs="*", default=[])
    parser.add_argument("--tool", dest="tools", nargs="*", default=[])
    args = parser.parse_args(argv[:split])
    args.command = argv[split + 1:]
    if not args.command:
        sys.exit("stage.py: no command")
    if not re.fullmatch(r"[A-Za-z0-9_.-]+", args.name):
        sys.exit(f"stage.py: bad stage name '{args.name}'")
    args.src = os.path.abspath(args.src) if args.src else ""
    args.build = os.path.abspath(args.build) if args.build else ""

    use_cache = os.environ.get("ORV_STAGE_CACHE", "on").lower() not in ("off", "0", "no")
    root = cache_root()
    key = stage_key(args) if use_cache else None
    if use_cache:
        entry = os.path.join(root, f"{args.name}-{key}")
        try:
            if os.path.isdir(entry) and restore(entry, args.outputs):
                print(f"stage {args.name}: restored from the cache")
                return 0
        except OSError as e:
            print(f"stage {args.name}: cache entry unusable ({e}); running", file=sys.stderr)
    started = time.monotonic()
    rc = subprocess.run(args.command).returncode
    if rc != 0:
        for out in args.outputs:  # never leave a half-written output that looks up to date
            try:
                remove(out)
            except OSError:
                pass
        return rc
    missing = [o for o in args.outputs if not os.path.lexists(o)]
    if missing:
        sys.exit(f"stage {args.name}: the command did not write {', '.join(missing)}")
    if use_cache:
        store(root, args.name, key, args.outputs)
    print(f"stage {args.name}: ran in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
