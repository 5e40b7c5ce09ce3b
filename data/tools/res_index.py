#!/usr/bin/env python3
"""Writes a res_index bundle for every package of the data that has none of its own.

Usage: res_index.py OUTDIR STAMP (NAME=FILE | @DIR)...

The item arguments are those given to mkpkg.py (OUTDIR itself is skipped when it appears among
them). A package is the default one ("LOCALE.res" items) or "PACKAGE/" for items
"PACKAGE/LOCALE.res". For each package whose items include no "res_index.res", this writes
OUTDIR/[PACKAGE/]res_index.res with the table InstalledLocales (locale -> "") listing the
package's locale bundles: names shaped like locale IDs (language, optional script, region and
variants), not the root and not shared bundles such as supplementalData. Converters that know
the real list (CLDR) write their own res_index, which then wins.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bundle  # noqa: E402

LOCALE = re.compile(r"[a-z]{2,3}(_[A-Z][a-z]{3})?(_([A-Z]{2}|[0-9]{3}))?(_[A-Z0-9]{4,})*")


def item_names(args, own_dir):
    for arg in args:
        if arg.startswith("@"):
            root = arg[1:]
            if os.path.abspath(root) == os.path.abspath(own_dir) or not os.path.isdir(root):
                continue
            for dirpath, _, files in os.walk(root):
                for f in files:
                    yield os.path.relpath(os.path.join(dirpath, f), root).replace(os.sep, "/")
        else:
            name, sep, _ = arg.partition("=")
            if sep:
                yield name


def main():
    out_dir, stamp, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    packages = {}
    for name in item_names(args, out_dir):
        if not name.endswith(".res"):
            continue
        package, _, locale = name[:-4].rpartition("/")
        if "/" in package:
            continue
        packages.setdefault(package, set()).add(locale)
    wanted = set()
    for package, locales in sorted(packages.items()):
        if "res_index" in locales:
            continue
        installed = {loc: "" for loc in sorted(locales) if LOCALE.fullmatch(loc)}
        path = os.path.join(out_dir, package, "res_index.res") if package else os.path.join(out_dir, "res_index.res")
        bundle.write_bundle(path, {"InstalledLocales": installed}, locale="res_index")
        wanted.add(os.path.abspath(path))
    if "" not in packages:
        # The default package always has an index, even before any locale data exists.
        path = os.path.join(out_dir, "res_index.res")
        bundle.write_bundle(path, {"InstalledLocales": {}}, locale="res_index")
        wanted.add(os.path.abspath(path))
    # Drop indexes of packages that now bring their own.
    for dirpath, _, files in os.walk(out_dir):
        for f in files:
            full = os.path.abspath(os.path.join(dirpath, f))
            if full not in wanted:
                os.remove(full)
    with open(stamp, "w") as f:
        f.write("".join(sorted(os.path.relpath(w, os.path.abspath(out_dir)) + "\n" for w in wanted)))


if __name__ == "__main__":
    main()
