#!/usr/bin/env python3
"""Writes the locale bundles that the locale functions of the common layer read, from CLDR.

Usage: gen_locales.py OUTDIR [--stamp FILE] [--cldr DIR] [--no-locale-bundles]

OUTDIR is emptied first; FILE, when given, is written last (for the build's dependency tracking).
--no-locale-bundles leaves out the LOCALE.res items, for when a converter of the main locale
data writes them (it starts each tree from locale_bundle_tree(), which holds the %%Parent).

Bundles of the default package written into OUTDIR:
    res_index.res       InstalledLocales: every locale of common/main except the root -> ""
    LOCALE.res          one per locale of common/main (root included), the start of the
                        locale's main bundle: "%%Parent" when CLDR's parent (parentLocales)
                        differs from truncation ("en_IN" -> "en_001", "zh_Hant" -> "root")
    likelySubtags.res   likelySubtags.xml: locale ID -> maximised locale ID, both in the
                        composed locale ID form ("und_Hant" -> "zh_Hant_TW")
    keyTypeData.res     the -u- keys and types of bcp47/*.xml:
                          keys/KEY/legacy     the legacy keyword ("calendar"; KEY itself when none)
                          keys/KEY/types      TYPE -> its legacy values, space-separated, or ""
                                              when the legacy value is TYPE itself
                          keys/KEY/preferred  deprecated TYPE -> the TYPE to use instead
                          keys/KEY/special    kinds of values accepted beyond the listed types
                                              ("CODEPOINTS", "REORDER_CODE", "RG_KEY_VALUE",
                                              "SCRIPT_CODE", "SUBDIVISION_CODE", "PRIVATE_USE")
    localeAliases.res   supplementalMetadata.xml's aliases for canonicalisation:
                          language/ID   -> replacement ID
                          script/Xxxx   -> replacement script
                          territory/XX  -> replacement regions, space-separated (first = default)
                          variant/VAR   -> replacement variant
                        IDs in the composed form of the C++ parser (locparse.h): language lower
                        case, script title case, country and variants upper case, variants
                        sorted, "__" before variants when there is no country. Rules whose
                        replacement holds private use ("i_default" -> "en_x_i_default") belong to
                        grandfathered BCP 47 tags, which the tag converter handles itself; they
                        are left out.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cldr as cldr_reader  # noqa: E402


def _is_alpha(s):
    return s.isascii() and s.isalpha()


def _is_digit(s):
    return s.isascii() and s.isdigit()


def legacy_id(text, sort_variants=True):
    """A locale ID in the composed form of the C++ parser (keep in sync with locparse.cpp)."""
    fields = text.replace("-", "_").split("_")
    language, script, country, variants = fields[0].lower(), "", "", []
    state = "script"
    for f in fields[1:]:
        if state == "script":
            state = "country"
            if len(f) == 4 and _is_alpha(f):
                script = f[0].upper() + f[1:].lower()
                continue
        if state == "country":
            state = "variant"
            if not f:
                continue
            if (len(f) == 2 and _is_alpha(f)) or (len(f) == 3 and (_is_alpha(f) or _is_digit(f))):
                country = f.upper()
                continue
        if f:
            variants.append(f.upper())
    if sort_variants:
        variants = sorted(set(variants))
    out = language
    if script:
        out += "_" + script
    if country:
        out += "_" + country
    elif variants:
        out += "_"
    if variants:
        out += "_" + "_".join(variants)
    return out


MAX_RULE_VARIANTS = 2


def _variant_count(locale_id):
    """The number of variants of an ID in composed form."""
    fields = locale_id.split("_")[1:]
    if fields and len(fields[0]) == 4 and _is_alpha(fields[0]):
        fields = fields[1:]
    if fields:
        fields = fields[1:]  # the country, or the empty field before variants
    return len([f for f in fields if f])


def installed_locales(cldr):
    return [l for l in cldr.locales("main") if l != "root"]


def res_index_tree(cldr):
    return {"InstalledLocales": {l: "" for l in installed_locales(cldr)}}


def locale_bundle_tree(cldr, locale):
    parent = cldr.explicit_parent(locale)
    return {"%%Parent": parent} if parent else {}


def likely_subtags_tree(cldr):
    tree = {}
    for e in cldr.supplemental("likelySubtags").iter("likelySubtag"):
        source, target = e.get("from"), e.get("to")
        if not source or not target:
            raise cldr_reader.CldrError("likelySubtag without from/to")
        tree[legacy_id(source)] = legacy_id(target)
    return tree


def key_type_tree(cldr):
    keys = {}
    for root in cldr.bcp47():
        for key in root.iter("key"):
            if key.get("extension", "u") != "u":
                continue
            name = key.get("name")
            entry = keys.setdefault(name, {"legacy": (key.get("alias") or name).lower(), "types": {}})
            for t in key.iter("type"):
                tname = t.get("name")
                if tname.isupper():
                    # An upper-case name stands for a kind of value, not a value.
                    entry.setdefault("special", [])
                    if tname not in entry["special"]:
                        entry["special"].append(tname)
                    continue
                entry["types"][tname] = t.get("alias") or ""
                if t.get("preferred"):
                    entry.setdefault("preferred", {})[tname] = t.get("preferred")
    return {"keys": keys}


def locale_aliases_tree(cldr):
    tree = {"language": {}, "script": {}, "territory": {}, "variant": {}}
    for group in cldr.supplemental("supplementalMetadata").iter("alias"):
        for e in group:
            kind = e.tag[:-len("Alias")] if e.tag.endswith("Alias") else None
            if kind not in tree:
                continue
            source, replacement = e.get("type"), e.get("replacement")
            if not source or replacement is None:
                raise cldr_reader.CldrError(f"{e.tag} without type/replacement")
            if kind == "language":
                if "_x_" in "_" + replacement + "_":
                    continue
                key = legacy_id(source)
                # The C++ matcher tries rules naming at most this many variants
                # (kMaxRuleVariants in loccanon.cpp).
                if _variant_count(key) > MAX_RULE_VARIANTS:
                    raise cldr_reader.CldrError(f"languageAlias {source}: more than {MAX_RULE_VARIANTS} variants")
                tree[kind][key] = legacy_id(replacement)
            elif kind == "script":
                tree[kind][source.title()] = replacement.title()
            elif kind == "territory":
                tree[kind][source.upper()] = " ".join(r.upper() for r in replacement.split())
            else:
                tree[kind][source.upper()] = replacement.upper()
    return tree


def all_bundles(cldr, locale_bundles=True):
    """Item name -> tree, for every bundle this converter writes."""
    items = {
        "res_index.res": res_index_tree(cldr),
        "likelySubtags.res": likely_subtags_tree(cldr),
        "keyTypeData.res": key_type_tree(cldr),
        "localeAliases.res": locale_aliases_tree(cldr),
    }
    if locale_bundles:
        for l in cldr.locales("main"):
            items[l + ".res"] = locale_bundle_tree(cldr, l)
    return items


def main(argv):
    if len(argv) < 2 or argv[1].startswith("-"):
        sys.exit("usage: gen_locales.py OUTDIR [--stamp FILE] [--cldr DIR]")
    out = argv[1]

    def option(name):
        return argv[argv.index(name) + 1] if name in argv[:-1] else None

    import bundle  # the bundle compiler lives beside this file

    cldr = cldr_reader.Cldr(option("--cldr"))
    items = all_bundles(cldr, "--no-locale-bundles" not in argv)
    summary = bundle.write_items(out, items, option("--stamp"))
    print(f"gen_locales: {summary}, from CLDR {cldr.version}")

if __name__ == "__main__":
    main(sys.argv)
