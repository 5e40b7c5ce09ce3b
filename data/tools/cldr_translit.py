#!/usr/bin/env python3
"""Writes the transliteration package ("orvdt48l-translit") from CLDR's common/transforms.

Usage: cldr_translit.py OUTDIR [--stamp FILE] [--cldr DIR] [--cache DIR]

OUTDIR (emptied first) receives orvdt48l-translit/root.res:
    RuleBasedTransliteratorIDs/ID/file/resource      the rule text of a visible ID
    RuleBasedTransliteratorIDs/ID/file/direction     "FORWARD" or "REVERSE": how to read it
    RuleBasedTransliteratorIDs/ID/internal/...       the same for an ID only other rules use
    RuleBasedTransliteratorIDs/ID/alias              another ID that this one names
    BCP47IDs/TAG                                     the ID of a BCP 47 transform tag
                                                     ("und-Latn-t-und-grek" -> "Grek-Latn")
and orvdt48l-translit/LOCALE.res for every locale of common/main, with the display names:
    %Translit%CODE                                   the locale's name of the script CODE
    %Translit%NAME                                   the same under the script's English name
                                                     (when it is one identifier: "Latin")
    TransliteratorNamePattern                        (root) how a source-target name is built
                                                     from the two names: "{1}-{2}"
    %%Parent                                         the explicit parent locale, where CLDR
                                                     gives one
Each <transform source= target= variant=> gives the ID source-target/variant read forwards
and, for direction="both", target-source/variant read in reverse over the same rules (stored
once). The alias and backwardAlias lists become alias entries, except BCP 47 tags (they hold
"-t-"), which go to BCP47IDs instead: they name transforms but are no IDs of this grammar.
"""
import argparse
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bundle  # noqa: E402
import cldr as cldr_reader  # noqa: E402

# CLDR has no pattern for transform names; this one joins the source and target names.
NAME_PATTERN = "{0,choice,0#|1#{1}|2#{1}-{2}}"
SCRIPT_PATH = re.compile(r"localeDisplayNames/scripts/script\[type=([A-Za-z]+)\]")
IDENTIFIER = re.compile(r"[A-Za-z][A-Za-z_]*")

PACKAGE = "orvdt48l-translit"


def make_id(source, target, variant):
    return f"{source}-{target}" + (f"/{variant}" if variant else "")


def read_transforms(cldr_dir):
    """[(attributes, rules)] of every transform, in file-name order."""
    out = []
    for path in sorted(glob.glob(os.path.join(cldr_dir, "common", "transforms", "*.xml"))):
        root = ET.parse(path).getroot()
        for t in root.iter("transform"):
            rules = "\n".join((r.text or "") for r in t.iter("tRule"))
            out.append((dict(t.attrib), rules, os.path.basename(path)))
    if not out:
        raise SystemExit(f"cldr_translit: no transforms under {cldr_dir}/common/transforms")
    return out


def build(cldr_dir):
    ids = {}
    bcp47 = {}

    def add(key, value, where):
        if not key.isascii() or "\0" in key:
            raise SystemExit(f"cldr_translit: {where}: ID {key!r} is not ASCII")
        if key in ids and ids[key] != value:
            # A later file naming an existing ID as an alias does not replace its rules.
            if "alias" in value:
                return
            if "alias" not in ids[key]:
                raise SystemExit(f"cldr_translit: {where}: {key} defined twice")
        ids[key] = value

    for attrs, rules, where in read_transforms(cldr_dir):
        source, target = attrs.get("source"), attrs.get("target")
        if not source or not target:
            raise SystemExit(f"cldr_translit: {where}: a transform without source or target")
        variant = attrs.get("variant", "")
        direction = attrs.get("direction", "forward")
        kind = "internal" if attrs.get("visibility") == "internal" else "file"
        forward_id = make_id(source, target, variant)
        backward_id = make_id(target, source, variant)
        if direction in ("forward", "both"):
            add(forward_id, {kind: {"resource": rules, "direction": "FORWARD"}}, where)
        if direction in ("backward", "both"):
            add(backward_id, {kind: {"resource": rules, "direction": "REVERSE"}}, where)
        for list_name, real in (("alias", forward_id), ("backwardAlias", backward_id)):
            for alias in attrs.get(list_name, "").split():
                if "-t-" in alias:
                    bcp47[alias] = real
                elif alias != real:
                    add(alias, {"alias": real}, where)
    return {"RuleBasedTransliteratorIDs": ids, "BCP47IDs": bcp47}


def script_names(ldml):
    """script code -> the locale's name of it."""
    out = {}
    for path, value in ldml.values_under("localeDisplayNames/scripts").items():
        m = SCRIPT_PATH.fullmatch(path)
        if m and value is not None and value[0]:
            out[m.group(1)] = value[0]
    return out


def display_names(cldr):
    """{locale: tree} of the display-name bundles."""
    locales = cldr.locales()
    cldr.prefetch(locales, ["localeDisplayNames"])
    english = script_names(cldr.ldml("en"))
    out = {}
    for locale in locales:
        tree = {}
        for code, name in script_names(cldr.ldml(locale)).items():
            tree["%Translit%" + code] = name
            if IDENTIFIER.fullmatch(english.get(code, "")):
                tree["%Translit%" + english[code]] = name
        parent = cldr.explicit_parent(locale)
        if parent and parent != "root" and parent in locales:
            tree["%%Parent"] = parent
        out[locale] = tree
    out.setdefault("root", {})["TransliteratorNamePattern"] = NAME_PATTERN
    return out


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("outdir")
    ap.add_argument("--stamp")
    ap.add_argument("--cldr", default="/usr/share/unicode/cldr")
    ap.add_argument("--cache")
    args = ap.parse_args(argv)
    tree = build(args.cldr)
    items = {f"{PACKAGE}/{locale}.res": names for locale, names in display_names(cldr_reader.Cldr(args.cldr, args.cache)).items()}
    items[f"{PACKAGE}/root.res"].update(tree)
    summary = bundle.write_items(args.outdir, items, stamp=args.stamp)
    print(f"cldr_translit: {len(tree['RuleBasedTransliteratorIDs'])} IDs, {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
