#!/usr/bin/env python3
"""Writes the locale bundles of the collation package from CLDR's common/collation/*.xml.

Usage: cldr_collation.py OUTDIR --package NAME [--stamp FILE] [--cldr DIR] [--uscript FILE]
                          [--builder TOOL --root-data DIR]

OUTDIR is emptied first; FILE, when given, is written last. NAME is the collation package
("orvdt48l-coll"); the bundles go to OUTDIR/NAME/:
    LOCALE.res      one per file of common/collation, with the table collations:
                      default             the locale's default collation type, where it names
                                          one (<defaultCollation>); lookups fall back to the
                                          parent's, and root's is "standard"
                      TYPE/Sequence       the rule text of collation TYPE, as CLDR writes it
                                          less comments and indentation ([import] options are
                                          kept: the rule reader resolves them at run time),
                                          with CLDR's newer forms in the rule reader's syntax
                                          (see reader_syntax)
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
                    With --builder, each TYPE with rules also holds %%CollationBin, its table
                    image (options only when the rules only set options): TOOL (gen_colltail)
                    builds it from the rules, imports resolved, over the root items under DIR
                    (the ORV_DATA_DIR of the tool).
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


ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")
QUATERNARY = re.compile(r"(?<!<)<<<<(?!<)")


def reader_syntax(text):
    """CLDR's rule text in the forms the rule reader knows, where they mean exactly the same:
    \\uXXXX and \\UXXXXXXXX escapes become the characters (quoted where they would be
    syntax); "others" in [reorder] is the script code Zzzz (both are the reorder code 103);
    quaternary relations "<<<<" become "=" under [hiraganaQ on] -- in CLDR they only ever put
    a katakana form after its hiragana form, which is what the Hiragana quaternary does."""
    out = []
    quoted = False
    i = 0
    while i < len(text):
        c = text[i]
        m = ESCAPE.match(text, i) if c == "\\" else None
        if m:
            ch = chr(int(m.group(1) or m.group(2), 16))
            if ch == "'":
                out.append("''")
            elif quoted or ch.isalnum():
                out.append(ch)
            else:
                out.append("'" + ch + "'")
            i = m.end()
            continue
        if c == "\\" and not quoted and i + 1 < len(text):
            out.append(text[i:i + 2])
            i += 2
            continue
        if c == "'":
            quoted = not quoted
        out.append(c)
        i += 1
    text = "".join(out)
    text = REORDER.sub(lambda m: "[reorder" + re.sub(r"(?i)\bothers\b", "Zzzz", m.group(1)) + "]", text)
    if QUATERNARY.search(text):
        text = "[hiraganaQ on]\n" + QUATERNARY.sub("=", text)
    return text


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
            element = {"Sequence": reader_syntax(text)}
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


def add_images(c, items, package, builder, root_data, workdir):
    """Runs the tailoring builder over every collation and stores the images it makes."""
    import struct
    import subprocess
    import bundle
    keys, records = [], []
    for locale in c.locales:
        for kind, text in c.data[locale][1].items():
            key = f"{locale}/{kind}".encode("ascii")
            units = reader_syntax(c.resolved(text)).encode("utf-16-le")
            records.append(struct.pack("<I", len(key)) + key + struct.pack("<I", len(units) // 2) + units)
            keys.append((locale, kind))
    os.makedirs(workdir, exist_ok=True)
    rules_path = os.path.join(workdir, "rules.bin")
    images_path = os.path.join(workdir, "images.bin")
    with open(rules_path, "wb") as f:
        f.write(b"".join(records))
    env = dict(os.environ, ORV_DATA_DIR=root_data)
    run = subprocess.run([builder, rules_path, images_path], env=env, capture_output=True, text=True)
    sys.stderr.write(run.stderr)
    if run.returncode != 0:
        raise cldr_reader.CldrError(f"{builder} failed ({run.returncode})")
    with open(images_path, "rb") as f:
        data = f.read()
    at, images = 0, {}
    while at < len(data):
        (n,) = struct.unpack_from("<I", data, at)
        key = data[at + 4:at + 4 + n].decode("ascii")
        at += 4 + n
        (m,) = struct.unpack_from("<I", data, at)
        images[key] = data[at + 4:at + 4 + m]
        at += 4 + m
    # Empty rules (root's) get no image: the collator is the root's own.
    for locale, kind in keys:
        image = images.get(f"{locale}/{kind}")
        if image and c.data[locale][1][kind].strip():
            items[f"{package}/{locale}.res"]["collations"][kind]["%%CollationBin"] = bundle.Binary(image)
    return run.stdout.strip()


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
    return c, items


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
        package = option("--package", "orvdt48l-coll")
        c, items = all_bundles(cldr, package, uscript_h)
        built = ""
        if option("--builder"):
            built = add_images(c, items, package, option("--builder"), option("--root-data"), out + ".work")
    except cldr_reader.CldrError as e:
        sys.exit(f"cldr_collation: {e}")
    summary = bundle.write_items(out, items, option("--stamp"))
    print(f"cldr_collation: {summary}, from CLDR {cldr.version}" + (f"; {built}" if built else ""))


if __name__ == "__main__":
    main(sys.argv)
