#!/usr/bin/env python3
"""Writes the plural rule data ("plurals.res", default package) from CLDR.

Usage: cldr_plurals.py OUTDIR [--stamp FILE] [--cldr DIR]

OUTDIR (emptied first) receives one bundle, plurals.res:
    locales/LOCALE              the name of the locale's cardinal rule set
    locales_ordinals/LOCALE     the name of its ordinal rule set
    rules/SET/KEYWORD           the condition of KEYWORD in rule set SET, as CLDR writes it,
                                sample lists included ("i = 1 and v = 0 @integer 1"); runs of
                                white space become one space. The rule for "other" is kept even
                                though its condition is empty, for the sake of its samples.
Rule sets come from supplemental/plurals.xml (type "cardinal") and ordinals.xml (type
"ordinal"), numbered in document order (set0, set1, ...; cardinals first). Locale IDs are the
ones CLDR lists ("root", "pt_PT", the legacy "iw", "in", "jw", "ji" among them).
"""
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cldr as cldr_reader  # noqa: E402

# Keep in sync with the categories the run-time reader orders by (plurrule.cpp).
CATEGORIES = ("zero", "one", "two", "few", "many", "other")
KEYWORD = re.compile(r"[a-z][a-z0-9]*")


def rule_sets(cldr, name, kind, first_index, locales):
    """Reads the <plurals type=kind> of NAME.xml into {set name: {keyword: condition}} and fills
    locales (locale -> set name)."""
    sets = {}
    root = cldr.supplemental(name)
    groups = [p for p in root.iter("plurals") if p.get("type", "cardinal") == kind]
    if not groups:
        raise cldr_reader.CldrError(f"{name}.xml: no <plurals type=\"{kind}\">")
    index = first_index
    for group in groups:
        for rules in group.iter("pluralRules"):
            set_name = f"set{index}"
            index += 1
            table = {}
            for rule in rules.iter("pluralRule"):
                keyword = rule.get("count", "")
                if not KEYWORD.fullmatch(keyword):
                    raise cldr_reader.CldrError(f"{name}.xml: bad plural keyword {keyword!r}")
                if keyword in table:
                    raise cldr_reader.CldrError(f"{name}.xml: {set_name}: {keyword} given twice")
                table[keyword] = " ".join((rule.text or "").split())
            if "other" not in table:
                raise cldr_reader.CldrError(f"{name}.xml: {set_name} has no rule for other")
            sets[set_name] = table
            for locale in (rules.get("locales") or "").split():
                if locale in locales:
                    raise cldr_reader.CldrError(f"{name}.xml: {locale} has two {kind} rule sets")
                locales[locale] = set_name
    return sets, index


def plurals_tree(cldr):
    cardinal, ordinal = {}, {}
    rules, next_index = rule_sets(cldr, "plurals", "cardinal", 0, cardinal)
    ordinal_rules, _ = rule_sets(cldr, "ordinals", "ordinal", next_index, ordinal)
    rules.update(ordinal_rules)
    return {"locales": cardinal, "locales_ordinals": ordinal, "rules": rules}


def main(argv):
    if len(argv) < 2 or argv[1].startswith("-"):
        sys.exit("usage: cldr_plurals.py OUTDIR [--stamp FILE] [--cldr DIR]")
    out = argv[1]

    def option(name):
        return argv[argv.index(name) + 1] if name in argv[:-1] else None

    import bundle

    cldr = cldr_reader.Cldr(option("--cldr"))
    try:
        tree = plurals_tree(cldr)
    except cldr_reader.CldrError as e:
        sys.exit(f"cldr_plurals: {e}")
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    path = os.path.join(out, "plurals.res")
    bundle.write_bundle(path, tree, locale="plurals")
    size = os.path.getsize(path)
    summary = (f"{len(tree['rules'])} rule sets, {len(tree['locales'])} cardinal and "
               f"{len(tree['locales_ordinals'])} ordinal locales, {size} bytes, CLDR {cldr.version}")
    stamp = option("--stamp")
    if stamp:
        with open(stamp, "w", encoding="utf-8") as f:
            f.write(summary + "\n")
    print("cldr_plurals: " + summary)


if __name__ == "__main__":
    main(sys.argv)
