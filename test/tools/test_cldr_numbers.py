#!/usr/bin/env python3
"""Checks the number and currency converters (cldr_numbers.py, cldr_currencies.py): the bundle
trees, read with the run-time fallback along the bundle parents, give CLDR's resolved values.

Run by ctest; the CLDR directory comes from ORV_CLDR_DIR (default /usr/share/unicode/cldr).
"""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "data", "tools"))
import cldr  # noqa: E402
import cldr_currencies  # noqa: E402
import cldr_numbers  # noqa: E402

LOCALES = ["en", "en_US", "en_IN", "de", "de_CH", "de_AT", "fr", "fr_CA", "fr_CH", "hi", "ar", "ar_EG",
           "ar_MA", "fa", "ja", "zh_Hant_HK", "pt_CV", "sr_Latn", "es_419", "es_MX", "bn", "ne", "my"]


class Fallback:
    """Looks a path up in a locale's tree, then its parents' (as ures_getByKeyWithFallback)."""

    def __init__(self, reader, make_tree):
        self.reader = reader
        self.make_tree = make_tree
        self.trees = {}

    def tree(self, locale):
        if locale not in self.trees:
            self.trees[locale] = self.make_tree(self.reader, locale)
        return self.trees[locale]

    def chain(self, locale):
        out = []
        while locale is not None:
            out.append(locale)
            parent = self.tree(locale).get("%%Parent")
            locale = parent if parent else self.reader.truncation_parent(locale)
        return out

    def get(self, locale, *path):
        for l in self.chain(locale):
            node = self.tree(l)
            for key in path:
                node = node.get(key) if isinstance(node, dict) else None
                if node is None:
                    break
            if node is not None:
                return node
        return None


class NumbersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.reader = cldr.Cldr()
        cls.numbers = Fallback(cls.reader, cldr_numbers.main_bundle_tree)
        cls.cache = {}
        cls.currencies = Fallback(cls.reader, lambda r, l: cldr_currencies.locale_tree(r, l, cls.cache))

    def test_symbols_and_patterns_resolve_as_cldr(self):
        keys = {"decimal": "decimal", "group": "group", "minusSign": "minusSign", "percentSign": "percentSign",
                "exponential": "exponential", "nan": "nan"}
        for locale in LOCALES:
            system = self.numbers.get(locale, "NumberElements", "default")
            self.assertEqual(system, self.reader.resolve(locale, "numbers/defaultNumberingSystem"), locale)
            for key, element in keys.items():
                for s in ("latn", system):
                    want = self.reader.resolve(locale, f"numbers/symbols[numberSystem={s}]/{element}")
                    got = self.numbers.get(locale, "NumberElements", s, "symbols", key)
                    if got is None and s != "latn":
                        got = self.numbers.get(locale, "NumberElements", "latn", "symbols", key)
                    self.assertEqual(got, want, f"{locale} {s} {key}")
            want = self.reader.resolve(
                locale, "numbers/decimalFormats[numberSystem=latn]/decimalFormatLength/decimalFormat/pattern")
            self.assertEqual(self.numbers.get(locale, "NumberElements", "latn", "patterns", "decimalFormat"), want)
            want = self.reader.resolve(
                locale, "numbers/currencyFormats[numberSystem=latn]/currencyFormatLength/"
                        "currencyFormat[type=standard]/pattern")
            self.assertEqual(self.numbers.get(locale, "NumberElements", "latn", "patterns", "currencyFormat"), want)

    def test_currency_names_resolve_as_cldr(self):
        for locale in LOCALES:
            for code in ("USD", "EUR", "JPY", "INR", "CHF"):
                base = f"numbers/currencies/currency[type={code}]"
                entry = self.currencies.get(locale, "Currencies", code)
                self.assertIsNotNone(entry, f"{locale} {code}")
                self.assertEqual(entry[0], self.reader.resolve(locale, base + "/symbol") or code, f"{locale} {code}")
                self.assertEqual(entry[1], self.reader.resolve(locale, base + "/displayName") or code,
                                 f"{locale} {code}")
                other = self.reader.resolve(locale, base + "/displayName[count=other]")
                if other is not None:
                    self.assertEqual(self.currencies.get(locale, "CurrencyPlurals", code, "other"), other)

    def test_numbering_systems_and_currency_map(self):
        systems = cldr_numbers.numbering_systems_tree(self.reader)["numberingSystems"]
        self.assertEqual(systems["arab"]["desc"], "\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669")
        self.assertEqual(systems["roman"], {"desc": "roman-upper", "radix": 10, "algorithmic": 1})
        supplemental = cldr_currencies.supplemental_tree(self.reader)
        de = supplemental["CurrencyMap"]["DE"]
        self.assertEqual([e["id"] for e in de[:2]], ["EUR", "DEM"])
        # 2002-01-01 as milliseconds, split into 32-bit halves (high first).
        ms = (de[0]["from"].values[0] << 32) | (de[0]["from"].values[1] & 0xFFFFFFFF)
        self.assertEqual(ms, 915148800000)  # 1999-01-01T00:00Z
        self.assertEqual(list(supplemental["CurrencyMeta"]["JPY"].values), [0, 0])


if __name__ == "__main__":
    unittest.main()
