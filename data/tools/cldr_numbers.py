#!/usr/bin/env python3
"""Writes the number data of the main locale bundles and the numbering systems, from CLDR.

Usage: cldr_numbers.py OUTDIR [--stamp FILE] [--cldr DIR] [--cache DIR]

OUTDIR is emptied first; FILE, when given, is written last. --cache keeps the flattened CLDR
files between runs (the reader's disk cache).

Bundles of the default package written into OUTDIR:
    LOCALE.res          one per locale of common/main (root included): the locale's %%Parent
                        (as the locale converter writes it) and, where the locale has data of
                        its own, the table NumberElements:
                          default                     the default numbering system ("latn")
                          SYSTEM/symbols/KEY          decimal, group, list, percentSign,
                                                      minusSign, plusSign, exponential,
                                                      perMille, infinity, nan, currencyDecimal,
                                                      currencyGroup
                          SYSTEM/patterns/KEY         decimalFormat, scientificFormat,
                                                      percentFormat, currencyFormat (standard)
                        Only the locale's own values are written: lookups fall back along the
                        bundle parents at run time, as CLDR inherits along its parent chain.
                        Root's aliases from one numbering system's symbols to "latn" are
                        served by the readers, which take a key missing for a system from
                        "latn".
    numberingSystems.res  numberingSystems/NAME: desc (the digits of a numeric system, or the
                        rule set of an algorithmic one), radix (10), algorithmic (0 or 1).

The locale converter (gen_locales.py) runs with --no-locale-bundles beside this stage: the
LOCALE.res items are written here, each started from its locale_bundle_tree(). A later domain of
the main bundles joins main_bundle_tree() below.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cldr as cldr_reader  # noqa: E402
import gen_locales  # noqa: E402

SYMBOL_KEYS = ("decimal", "group", "list", "percentSign", "minusSign", "plusSign", "exponential",
               "perMille", "infinity", "nan", "currencyDecimal", "currencyGroup")

# CLDR element path below numbers/ (after the numbering system) -> bundle key under patterns.
PATTERN_PATHS = {
    "decimalFormats": ("decimalFormatLength/decimalFormat/pattern", "decimalFormat"),
    "scientificFormats": ("scientificFormatLength/scientificFormat/pattern", "scientificFormat"),
    "percentFormats": ("percentFormatLength/percentFormat/pattern", "percentFormat"),
    "currencyFormats": ("currencyFormatLength/currencyFormat[type=standard]/pattern", "currencyFormat"),
}

MIN_DRAFT = cldr_reader.DRAFT_LEVELS["contributed"]


def _own_values(cldr, locale):
    """path -> text of the locale's own numbers section, accepted drafts only."""
    f = cldr.ldml(locale)
    if f is None:
        return {}
    out = {}
    for p in f.paths_under("numbers"):
        text, draft = f.get(p)
        if draft >= MIN_DRAFT and text != cldr_reader.NO_INHERITANCE:
            out[p] = text
    return out


def _system_of(segment, element):
    """The numbering system of a segment such as 'symbols[numberSystem=arab]' (latn when the
    element carries none, as root's alias makes it), or None for another element."""
    name, _, attrs = segment.partition("[")
    if name != element or "%" in segment:
        return None
    if not attrs:
        return "latn"
    for a in attrs.rstrip("]").split("]["):
        k, _, v = a.partition("=")
        if k == "numberSystem":
            return v
    return None


def number_elements(cldr, locale):
    """The locale's own NumberElements table (empty when it has no number data)."""
    values = _own_values(cldr, locale)
    table = {}
    default = values.get("numbers/defaultNumberingSystem")
    if default:
        table["default"] = default
    for path, text in values.items():
        segments = cldr_reader.split_path(path)
        if len(segments) < 3:
            continue
        head, rest = segments[1], "/".join(segments[2:])
        system = _system_of(head, "symbols")
        if system is not None:
            if rest in SYMBOL_KEYS:
                table.setdefault(system, {}).setdefault("symbols", {})[rest] = text
            continue
        name = head.partition("[")[0]
        if name in PATTERN_PATHS:
            system = _system_of(head, name)
            sub, key = PATTERN_PATHS[name]
            if system is not None and rest == sub:
                table.setdefault(system, {}).setdefault("patterns", {})[key] = text
    return table


def main_bundle_tree(cldr, locale):
    tree = gen_locales.locale_bundle_tree(cldr, locale)
    elements = number_elements(cldr, locale)
    if elements:
        tree["NumberElements"] = elements
    return tree


def numbering_systems_tree(cldr):
    systems = {}
    for e in cldr.supplemental("numberingSystems").iter("numberingSystem"):
        name, kind = e.get("id"), e.get("type")
        if not name or not name.isascii() or len(name) > 8:
            raise cldr_reader.CldrError(f"numbering system id {name!r} is not a short ASCII name")
        if kind == "numeric":
            digits = e.get("digits") or ""
            if len(digits) != 10:
                raise cldr_reader.CldrError(f"numbering system {name}: {len(digits)} digits")
            systems[name] = {"desc": digits, "radix": 10, "algorithmic": 0}
        elif kind == "algorithmic":
            rules = e.get("rules") or ""
            if not rules:
                raise cldr_reader.CldrError(f"numbering system {name}: no rules")
            # Already in the form the rule-based formats read: "[locale/]group/ruleset", or a
            # rule-set name of the root's numbering-system rules.
            desc = rules
            systems[name] = {"desc": desc, "radix": 10, "algorithmic": 1}
        else:
            raise cldr_reader.CldrError(f"numbering system {name}: type {kind!r}")
    return {"numberingSystems": systems}


def all_bundles(cldr):
    locales = cldr.locales("main")
    cldr.prefetch(locales, ["numbers"])
    items = {l + ".res": main_bundle_tree(cldr, l) for l in locales}
    items["numberingSystems.res"] = numbering_systems_tree(cldr)
    return items


def main(argv):
    if len(argv) < 2 or argv[1].startswith("-"):
        sys.exit("usage: cldr_numbers.py OUTDIR [--stamp FILE] [--cldr DIR] [--cache DIR]")
    out = argv[1]

    def option(name):
        return argv[argv.index(name) + 1] if name in argv[:-1] else None

    import bundle

    cldr = cldr_reader.Cldr(option("--cldr"), option("--cache"))
    items = all_bundles(cldr)
    summary = bundle.write_items(out, items, option("--stamp"))
    print(f"cldr_numbers: {summary}, from CLDR {cldr.version}")

if __name__ == "__main__":
    main(sys.argv)
