#!/usr/bin/env python3
"""Writes the locale bundles of the collation package from CLDR's common/collation/*.xml.

Usage: cldr_collation.py OUTDIR --package NAME [--stamp FILE] [--cldr DIR] [--uscript FILE]

OUTDIR is emptied first; FILE, when given, is written last. NAME is the collation package
("orvdt48l-coll"); the bundles go to OUTDIR/NAME/:
    LOCALE.res      one per file of common/collation, with the table collations:
                      default             the locale's default collation type, where it names
                                          one (<defaultCollation>); lookups fall back to the
                                          parent's, and root's is "standard"
                      TYPE/Sequence       the rule text of collation TYPE, as CLDR writes it
                                          less comments and indentation ([import] options are
                                          kept: the rule reader resolves them at run time)
                      TYPE/%%ReorderCodes the script reorder codes of TYPE's rules (after
                                          imports), as an int vector, when they reorder
                    root.res also holds UCARules, the root order as rule text (common/uca/
                    UCA_Rules_SHORT.txt, compacted the same way).
                    %%Parent is written where CLDR's parentLocales give a parent other than the
                    root that truncation would not find (nb, nn -> no). The parents that
                    parentLocales set to root for the main data are not taken: they exist so
                    that script variants do not inherit the main data of another script, but a
                    variant's collation types live in its language's file (zh_Hant's "stroke"
                    is in zh.xml).
    res_index.res   InstalledLocales: every locale with a file, root excepted.
Alternative forms (alt="proposed" and the like) are skipped. Script names in [reorder] are
read from uscript.h (the 4-letter codes of its comments, and its constant names), the special
groups map to 0x1000-0x1004, "others" to 103.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cldr as cldr_reader  # noqa: E402

GROUPS = {"space": 0x1000, "punct": 0x1001, "symbol": 0x1002, "currency": 0x1003, "digit": 0x1004}
OTHERS = 103
IMPORT = re.compile(r"\[\s*import\s+([^\]\s]+)\s*\]", re.IGNORECASE)
REORDER = re.compile(r"\[\s*reorder\b([^\]]*)\]", re.IGNORECASE)


def script_codes(uscript_h):
    """name (lower case) -> code, from the USCRIPT_ constants and their 4-letter comments."""
    codes = {}
    pattern = re.compile(r"USCRIPT_([A-Z0-9_]+)\s*=\s*(\d+)\s*,?\s*(?:/\*\s*([A-Za-z]{4})\s*\*/)?")
    with open(uscript_h, encoding="utf-8") as f:
        for m in pattern.finditer(f.read()):
            code = int(m.group(2))
            codes.setdefault(m.group(1).lower(), code)
            if m.group(3):
                codes.setdefault(m.group(3).lower(), code)
    if "latn" not in codes or "grek" not in codes:
        raise cldr_reader.CldrError(f"{uscript_h}: no script codes found")
    return codes


def strip_comment(line):
    """The line without a trailing "#" comment; a "#" inside quotes or escaped is text."""
    quoted = False
    i = 0
    while i < len(line):
        c = line[i]
        if c == "\\" and not quoted:
            i += 2
            continue
        if c == "'":
            quoted = not quoted
        elif c == "#" and not quoted:
            return line[:i]
        i += 1
    return line


def compact(text):
    """Rule text without comments, indentation and blank lines (lines joined by LF)."""
    lines = []
    for line in text.splitlines():
        line = strip_comment(line.strip().lstrip("\ufeff")).strip()
        if line:
            lines.append(line)
    return "\n".join(lines)


def read_locale(path):
    """(default type or None, {type: rule text}) of one collation file."""
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        raise cldr_reader.CldrError(f"{path}: {e}") from e
    default, types = None, {}
    for collations in root.iter("collations"):
        for d in collations.iter("defaultCollation"):
            default = (d.text or "").strip() or None
        for c in collations.iter("collation"):
            if c.get("alt"):
                continue
            kind = c.get("type")
            if not kind or not re.fullmatch(r"[a-z0-9-]+", kind):
                raise cldr_reader.CldrError(f"{path}: collation type {kind!r}")
            cr = c.find("cr")
            types[kind] = compact(cr.text or "") if cr is not None else ""
    return default, types


class Collations:
    def __init__(self, cldr, uscript_h):
        self.cldr = cldr
        self.dir = os.path.join(cldr.common, "collation")
        self.locales = sorted(f[:-4] for f in os.listdir(self.dir) if f.endswith(".xml"))
        self.data = {l: read_locale(os.path.join(self.dir, l + ".xml")) for l in self.locales}
        self.scripts = script_codes(uscript_h)
        # BCP 47 collation types ("phonebk") -> CLDR's ("phonebook"), for [import] tags.
        self.legacy = {}
        for key in cldr.bcp47("collation").iter("key"):
            if key.get("name") == "co":
                for t in key.iter("type"):
                    if t.get("alias"):
                        self.legacy[t.get("name")] = t.get("alias").split()[0]
        self.parents = {}
        for child, parent in cldr.parent_locales().items():
            truncated = child.rpartition("_")[0] or "root"
            if child in self.data and parent != "root" and parent != truncated:
                self.parents[child] = parent

    def parent(self, locale):
        if locale == "root":
            return None
        return self.parents.get(locale) or locale.rpartition("_")[0] or "root"

    def lookup(self, locale, kind):
        """The rule text of `kind` for `locale`, along its parents, or None."""
        while locale is not None:
            if locale in self.data and kind in self.data[locale][1]:
                return self.data[locale][1][kind]
            locale = self.parent(locale)
        return None

    def resolved(self, text, depth=0):
        """The rules with every [import] replaced by the rules it names."""
        if depth > 10:
            raise cldr_reader.CldrError("imports nest too deep")

        def replace(m):
            tag = m.group(1).replace("-", "_")
            kind = "standard"
            base = tag
            if "_u_co_" in tag.lower():
                i = tag.lower().index("_u_co_")
                base, kind = tag[:i], tag[i + 6:].replace("_", "-").lower()
                kind = self.legacy.get(kind, kind)
            if base.lower() == "und":
                base = "root"
            rules = self.lookup(base, kind)
            if rules is None:
                raise cldr_reader.CldrError(f"[import {m.group(1)}]: no such collation")
            return self.resolved(rules, depth + 1)

        return IMPORT.sub(replace, text)

    def reorder_codes(self, text, where):
        matches = REORDER.findall(self.resolved(text))
        if not matches:
            return None
        codes = []
        for name in matches[-1].split():
            n = name.lower()
            if n in GROUPS:
                codes.append(GROUPS[n])
            elif n == "others" or n == "zzzz":
                codes.append(OTHERS)
            elif n in self.scripts:
                codes.append(self.scripts[n])
            else:
                raise cldr_reader.CldrError(f"{where}: unknown reorder name {name!r}")
        if not codes or codes == [OTHERS]:
            return None
        return codes

    def bundle(self, locale):
        import bundle
        default, types = self.data[locale]
        table = {}
        if default:
            table["default"] = default
        for kind, text in types.items():
            element = {"Sequence": text}
            codes = self.reorder_codes(text, f"{locale}/{kind}")
            if codes:
                element["%%ReorderCodes"] = bundle.IntVector(codes)
            table[kind] = element
        tree = {}
        if table:
            tree["collations"] = table
        if locale in self.parents:
            tree["%%Parent"] = self.parents[locale]
        return tree


def all_bundles(cldr, package, uscript_h):
    c = Collations(cldr, uscript_h)
    if "root" not in c.data or "standard" not in c.data["root"][1]:
        raise cldr_reader.CldrError("collation/root.xml has no standard collation")
    items = {}
    for locale in c.locales:
        items[f"{package}/{locale}.res"] = c.bundle(locale)
    root = items[f"{package}/root.res"]
    root["collations"].setdefault("default", "standard")
    with open(os.path.join(cldr.common, "uca", "UCA_Rules_SHORT.txt"), encoding="utf-8") as f:
        root["UCARules"] = compact(f.read())
    items[f"{package}/res_index.res"] = {"InstalledLocales": {l: "" for l in c.locales if l != "root"}}
    return items


def main(argv):
    if len(argv) < 2 or argv[1].startswith("-"):
        sys.exit("usage: cldr_collation.py OUTDIR --package NAME [--stamp FILE] [--cldr DIR] [--uscript FILE]")
    out = argv[1]

    def option(name, default=None):
        return argv[argv.index(name) + 1] if name in argv[:-1] else default

    import bundle

    here = os.path.dirname(os.path.abspath(__file__))
    uscript_h = option("--uscript", os.path.join(here, "..", "..", "common", "props", "uscript.h"))
    try:
        cldr = cldr_reader.Cldr(option("--cldr"))
        items = all_bundles(cldr, option("--package", "orvdt48l-coll"), uscript_h)
    except cldr_reader.CldrError as e:
        sys.exit(f"cldr_collation: {e}")
    summary = bundle.write_items(out, items, option("--stamp"))
    print(f"cldr_collation: {summary}, from CLDR {cldr.version}")


if __name__ == "__main__":
    main(sys.argv)
