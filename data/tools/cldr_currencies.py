#!/usr/bin/env python3
"""Writes the currency package ("orvdt48l-curr") from CLDR.

Usage: cldr_currencies.py OUTDIR [--stamp FILE] [--cldr DIR] [--cache DIR]

OUTDIR (emptied first) receives the items of the package, named as in the data package:
    orvdt48l-curr/LOCALE.res   one per locale of common/main (root included):
        %%Parent                        as in the main bundles
        Currencies/ISO                  [symbol, long name] and, when the currency has its own
                                        separators or pattern in the locale, a third element
                                        [format pattern, decimal separator, grouping separator]
                                        (each missing one taken from the locale's numbers).
                                        Written for every currency the locale names itself,
                                        resolved through CLDR's parent chain, so that the array
                                        found at run time is always complete; a missing name
                                        is the ISO code. A name that starts with "=" is
                                        written with one more "=" (a single "=" marks a choice
                                        pattern for the readers).
        CurrencyPlurals/ISO/COUNT       the locale's own plural long names
        CurrencyUnitPatterns/COUNT      "{0} {1}" patterns; the whole resolved set when the
                                        locale has any of its own
        currencySpacing/{beforeCurrency,afterCurrency}/{currencyMatch,surroundingMatch,
                        insertBetween}  the whole resolved table when the locale has any of its
                                        own values
    orvdt48l-curr/res_index.res    InstalledLocales: every main locale but the root
    orvdt48l-curr/supplementalData.res
        CurrencyMeta/ISO                intvector [fraction digits, rounding increment in units
                                        of 10^-digits]; DEFAULT for every other code
        CurrencyMap/REGION              array of {id, from, to?, tender?} in CLDR's order (the
                                        newest first): from and to are intvectors [high, low]
                                        of a millisecond date (the 64-bit value as two 32-bit
                                        halves, high first; a missing from is the smallest
                                        64-bit value); tender "false" marks a code that is not
                                        legal tender there.
Only the latn numbering system's currency formats are read, as the formatters read them.
"""
import calendar
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cldr as cldr_reader  # noqa: E402
import gen_locales  # noqa: E402

PACKAGE = "orvdt48l-curr"
MIN_DRAFT = cldr_reader.DRAFT_LEVELS["contributed"]
FORMATS = "numbers/currencyFormats[numberSystem=latn]"
SPACING_KEYS = ("currencyMatch", "surroundingMatch", "insertBetween")
INT64_MIN = -(1 << 63)


def _own(cldr, locale, prefix):
    f = cldr.ldml(locale)
    if f is None:
        return {}
    out = {}
    for p in f.paths_under(prefix):
        text, draft = f.get(p)
        if draft >= MIN_DRAFT and text != cldr_reader.NO_INHERITANCE:
            out[p[len(prefix) + 1:]] = text
    return out


def _escape_name(name):
    return "=" + name if name.startswith("=") else name


def _by_currency(cldr, locale, cache):
    """code -> {relative path -> text} of the locale's own currency data (cached)."""
    table = cache.get(locale)
    if table is None:
        table = {}
        for p, text in _own(cldr, locale, "numbers/currencies").items():
            head, _, rest = p.partition("/")
            if head.startswith("currency[type=") and head.endswith("]") and rest:
                table.setdefault(head[len("currency[type="):-1], {})[rest] = text
        cache[locale] = table
    return table


def _currency_entries(cldr, locale, cache):
    # Currency data has no root aliases: resolving is a walk along the parent chain.
    chain = [_by_currency(cldr, l, cache) for l in cldr.parent_chain(locale)]

    def resolved(code, key):
        for table in chain:
            v = table.get(code, {}).get(key)
            if v is not None:
                return v
        return None

    currencies, plurals = {}, {}
    for code, own in sorted(chain[0].items()):
        if len(code) != 3 or not code.isascii() or not code.isalpha():
            continue
        entry = [_escape_name(resolved(code, "symbol") or code), _escape_name(resolved(code, "displayName") or code)]
        extra = [resolved(code, k) for k in ("pattern", "decimal", "group")]
        if any(v is not None for v in extra):
            pattern, decimal, group = extra
            entry.append([
                pattern or cldr.resolve(locale, FORMATS + "/currencyFormatLength/currencyFormat[type=standard]/pattern") or "",
                decimal or cldr.resolve(locale, "numbers/symbols[numberSystem=latn]/decimal") or ".",
                group or cldr.resolve(locale, "numbers/symbols[numberSystem=latn]/group") or ",",
            ])
        currencies[code] = entry
        for p, text in own.items():
            if p.startswith("displayName[count=") and p.endswith("]"):
                plurals.setdefault(code, {})[p[len("displayName[count="):-1]] = _escape_name(text)
    return currencies, plurals


def _unit_patterns(cldr, locale):
    own = _own(cldr, locale, FORMATS)
    if not any(p.startswith("unitPattern[count=") for p in own):
        return {}
    resolved = cldr.resolve_tree(locale, FORMATS)
    out = {}
    for p, text in resolved.items():
        if p.startswith("unitPattern[count=") and p.endswith("]") and "/" not in p:
            out[p[len("unitPattern[count="):-1]] = text
    return out


def _spacing(cldr, locale):
    own = _own(cldr, locale, FORMATS + "/currencySpacing")
    if not own:
        return {}
    table = {}
    for side in ("beforeCurrency", "afterCurrency"):
        for key in SPACING_KEYS:
            v = cldr.resolve(locale, f"{FORMATS}/currencySpacing/{side}/{key}")
            if v is not None:
                table.setdefault(side, {})[key] = v
    return table


def locale_tree(cldr, locale, cache):
    tree = gen_locales.locale_bundle_tree(cldr, locale)
    currencies, plurals = _currency_entries(cldr, locale, cache)
    if currencies:
        tree["Currencies"] = currencies
    if plurals:
        tree["CurrencyPlurals"] = plurals
    units = _unit_patterns(cldr, locale)
    if units:
        tree["CurrencyUnitPatterns"] = units
    spacing = _spacing(cldr, locale)
    if spacing:
        tree["currencySpacing"] = spacing
    return tree


def _millis(date):
    """A CLDR date (YYYY-MM-DD) as milliseconds since 1970-01-01 UTC."""
    try:
        y, m, d = (int(x) for x in date.split("-"))
        return calendar.timegm((y, m, d, 0, 0, 0)) * 1000
    except ValueError as e:
        raise cldr_reader.CldrError(f"currency date {date!r}: {e}") from e


def _halves(ms):
    from bundle import IntVector
    high = ms >> 32
    low = ms & 0xFFFFFFFF
    if low >= 1 << 31:
        low -= 1 << 32
    return IntVector([high, low])


def supplemental_tree(cldr):
    from bundle import IntVector
    data = cldr.supplemental("supplementalData").find("currencyData")
    if data is None:
        raise cldr_reader.CldrError("supplementalData.xml has no currencyData")
    meta = {}
    for info in data.iter("info"):
        code = info.get("iso4217")
        meta[code] = IntVector([int(info.get("digits", "2")), int(info.get("rounding", "0"))])
    if "DEFAULT" not in meta:
        raise cldr_reader.CldrError("currencyData has no DEFAULT fractions")
    regions = {}
    for region in data.iter("region"):
        entries = []
        for c in region.iter("currency"):
            e = {"id": c.get("iso4217"), "from": _halves(_millis(c.get("from")) if c.get("from") else INT64_MIN)}
            if c.get("to"):
                e["to"] = _halves(_millis(c.get("to")))
            if c.get("tender") == "false":
                e["tender"] = "false"
            entries.append(e)
        regions[region.get("iso3166")] = entries
    return {"CurrencyMeta": meta, "CurrencyMap": regions}


def all_items(cldr):
    locales = cldr.locales("main")
    cldr.prefetch(locales, ["numbers"])
    cache = {}
    items = {f"{PACKAGE}/{l}.res": locale_tree(cldr, l, cache) for l in locales}
    items[f"{PACKAGE}/res_index.res"] = gen_locales.res_index_tree(cldr)
    items[f"{PACKAGE}/supplementalData.res"] = supplemental_tree(cldr)
    return items


def main(argv):
    if len(argv) < 2 or argv[1].startswith("-"):
        sys.exit("usage: cldr_currencies.py OUTDIR [--stamp FILE] [--cldr DIR] [--cache DIR]")
    out = argv[1]

    def option(name):
        return argv[argv.index(name) + 1] if name in argv[:-1] else None

    import bundle

    cldr = cldr_reader.Cldr(option("--cldr"), option("--cache"))
    items = all_items(cldr)
    summary = bundle.write_items(out, items, option("--stamp"))
    print(f"cldr_currencies: {summary}, from CLDR {cldr.version}")

if __name__ == "__main__":
    main(sys.argv)
