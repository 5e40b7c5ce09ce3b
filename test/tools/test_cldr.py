#!/usr/bin/env python3
"""Checks the CLDR reader (data/tools/cldr.py) and the locale converter (gen_locales.py)
against values read directly from the CLDR XML with plain ElementTree lookups.

Run by ctest; the CLDR directory comes from ORV_CLDR_DIR (default /usr/share/unicode/cldr).
"""
import os
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "data", "tools"))
import cldr  # noqa: E402
import gen_locales  # noqa: E402

ROOT = os.environ.get("ORV_CLDR_DIR", cldr.DEFAULT_ROOT)
MAIN = os.path.join(ROOT, "common", "main")


def raw(locale, xpath):
    """The text at an XPath in one locale file, without any inheritance."""
    path = os.path.join(MAIN, locale + ".xml")
    if not os.path.exists(path):
        return None
    e = ET.parse(path).getroot().find(xpath)
    return None if e is None else (e.text or "")


def raw_parents():
    data = ET.parse(os.path.join(ROOT, "common", "supplemental", "supplementalData.xml")).getroot()
    out = {}
    for p in data.iter("parentLocale"):
        for child in p.get("locales").split():
            out[child] = p.get("parent")
    return out


def raw_resolve(locale, xpath, parents):
    """Plain inheritance: the locale, then its parents (parentLocales or truncation), then root."""
    while True:
        v = raw(locale, xpath)
        if v is not None:
            return v, locale
        if locale == "root":
            return None, None
        locale = parents.get(locale) or (locale.rsplit("_", 1)[0] if "_" in locale else "root")


class ReaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cache = tempfile.TemporaryDirectory()
        cls.reader = cldr.Cldr(ROOT, cache_dir=cls.cache.name)
        cls.parents = raw_parents()

    @classmethod
    def tearDownClass(cls):
        cls.cache.cleanup()

    def test_parent_chains(self):
        r = self.reader
        self.assertEqual(r.parent_chain("en_IN"), ["en_IN", "en_001", "en", "root"])
        self.assertEqual(r.parent_chain("pt_AO"), ["pt_AO", "pt_PT", "pt", "root"])
        self.assertEqual(r.parent_chain("zh_Hant_MO"), ["zh_Hant_MO", "zh_Hant_HK", "zh_Hant", "root"])
        self.assertEqual(r.parent_chain("sr_Latn_RS"), ["sr_Latn_RS", "sr_Latn", "root"])
        self.assertEqual(r.explicit_parent("nb"), "no")
        self.assertIsNone(r.explicit_parent("de_CH"))
        for child, parent in self.parents.items():
            self.assertEqual(r.parent(child), parent)

    def test_values_match_the_xml_along_the_chain(self):
        cases = [
            ("de_CH", "numbers/symbols[numberSystem=latn]/group", ".//numbers/symbols[@numberSystem='latn']/group"),
            ("en_IN", "numbers/symbols[numberSystem=latn]/decimal", ".//numbers/symbols[@numberSystem='latn']/decimal"),
            ("en_IN", "numbers/decimalFormats[numberSystem=latn]/decimalFormatLength/decimalFormat/pattern",
             ".//numbers/decimalFormats[@numberSystem='latn']/decimalFormatLength/decimalFormat/pattern"),
            ("fr_CA", "localeDisplayNames/territories/territory[type=US]",
             ".//localeDisplayNames/territories/territory[@type='US']"),
            ("es_MX", "dates/calendars/calendar[type=gregorian]/months/monthContext[type=format]/monthWidth[type=wide]/month[type=9]",
             ".//calendar[@type='gregorian']/months/monthContext[@type='format']/monthWidth[@type='wide']/month[@type='9']"),
            ("pt_AO", "numbers/currencies/currency[type=AOA]/symbol", ".//numbers/currencies/currency[@type='AOA']/symbol"),
            ("ja", "delimiters/quotationStart", ".//delimiters/quotationStart"),
        ]
        for locale, path, xpath in cases:
            with self.subTest(locale=locale, path=path):
                expected = raw_resolve(locale, xpath, self.parents)
                self.assertIsNotNone(expected[0])
                self.assertEqual(self.reader.resolve(locale, path, with_source=True), expected)

    def test_alt_forms_stay_apart(self):
        x = ".//localeDisplayNames/languages/language[@type='az']"
        standard = ET.parse(os.path.join(MAIN, "en.xml")).getroot().findall(x)
        by_alt = {e.get("alt"): e.text for e in standard}
        self.assertIn("short", by_alt)
        base = "localeDisplayNames/languages/language[type=az]"
        self.assertEqual(self.reader.resolve("en", base), by_alt[None])
        self.assertEqual(self.reader.resolve("en", base + "%short"), by_alt["short"])

    def test_draft_levels(self):
        # Find a value marked unconfirmed in de.xml: skipped by default, found when asked for.
        root = ET.parse(os.path.join(MAIN, "de.xml")).getroot()
        e = next(x for x in root.iter("script") if x.get("draft") == "unconfirmed" and not x.get("alt"))
        path = f"localeDisplayNames/scripts/script[type={e.get('type')}]"
        self.assertEqual(self.reader.resolve("de", path, draft="unconfirmed"), e.text)
        fallback = raw_resolve("root", f".//localeDisplayNames/scripts/script[@type='{e.get('type')}']", {})[0]
        self.assertEqual(self.reader.resolve("de", path), fallback)

    def test_root_aliases(self):
        # Buddhist months are the Gregorian ones through an alias in root; a locale's own
        # Gregorian months come first.
        greg = ".//calendar[@type='gregorian']/months/monthContext[@type='format']/monthWidth[@type='wide']/month[@type='3']"
        path = ("dates/calendars/calendar[type=buddhist]/months/monthContext[type=format]/"
                "monthWidth[type=wide]/month[type=3]")
        self.assertEqual(self.reader.resolve("de", path), raw("de", greg))
        # Stand-alone abbreviated months alias the format ones in root.
        self.assertEqual(
            self.reader.resolve("de", "dates/calendars/calendar[type=gregorian]/months/monthContext[type=stand-alone]/"
                                      "monthWidth[type=wide]/month[type=3]"),
            raw_resolve("de", ".//calendar[@type='gregorian']/months/monthContext[@type='stand-alone']/"
                              "monthWidth[@type='wide']/month[@type='3']", self.parents)[0] or raw("de", greg))
        tree = self.reader.resolve_tree("de_CH", "dates/calendars/calendar[type=buddhist]/months")
        self.assertEqual(len([k for k in tree if k.startswith("monthContext[type=format]/monthWidth[type=wide]/")]), 12)
        for rel, value in tree.items():
            self.assertEqual(self.reader.resolve("de_CH", "dates/calendars/calendar[type=buddhist]/months/" + rel), value)

    def test_no_inheritance_marker(self):
        # en_001 says that Honolulu has no short standard name, although en and root may have one.
        path = "dates/timeZoneNames/zone[type=Pacific/Honolulu]/short/standard"
        self.assertEqual(raw("en_001", ".//zone[@type='Pacific/Honolulu']/short/standard"), cldr.NO_INHERITANCE)
        self.assertIsNotNone(self.reader.resolve("en", path))
        self.assertIsNone(self.reader.resolve("en_001", path))
        self.assertIsNone(self.reader.resolve("en_AU", path))  # inherits the absence
        tree = self.reader.resolve_tree("en_001", "dates/timeZoneNames/zone[type=Pacific/Honolulu]")
        self.assertNotIn("short/standard", tree)

    def test_disk_cache_round_trip(self):
        again = cldr.Cldr(ROOT, cache_dir=self.cache.name)
        path = "numbers/symbols[numberSystem=latn]/group"
        self.assertEqual(self.reader.resolve("de_CH", path), again.resolve("de_CH", path))
        again.prefetch(["de", "fr", "it"], ["numbers"], jobs=1)
        self.assertEqual(again.ldml("fr").section("numbers"), cldr.Cldr(ROOT).ldml("fr").section("numbers"))


class ConverterTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.reader = cldr.Cldr(ROOT)
        cls.items = gen_locales.all_bundles(cls.reader)

    def test_installed_locales_and_parents(self):
        installed = self.items["res_index.res"]["InstalledLocales"]
        files = sorted(f[:-4] for f in os.listdir(MAIN) if f.endswith(".xml") and f != "root.xml")
        self.assertEqual(sorted(installed), files)
        parents = raw_parents()
        for locale in files + ["root"]:
            tree = self.items[locale + ".res"]
            truncated = locale.rsplit("_", 1)[0] if "_" in locale else "root"
            expected = parents.get(locale)
            if expected and expected != truncated:
                self.assertEqual(tree, {"%%Parent": expected})
            else:
                self.assertEqual(tree, {})

    def test_likely_subtags(self):
        data = ET.parse(os.path.join(ROOT, "common", "supplemental", "likelySubtags.xml")).getroot()
        likely = self.items["likelySubtags.res"]
        pairs = [(e.get("from"), e.get("to")) for e in data.iter("likelySubtag")]
        self.assertEqual(len(likely), len(pairs))
        for source, target in pairs:
            self.assertEqual(likely[gen_locales.legacy_id(source)], gen_locales.legacy_id(target))
        self.assertEqual(likely["und"], "en_Latn_US")
        self.assertEqual(likely["zh_TW"], "zh_Hant_TW")

    def test_key_types(self):
        keys = self.items["keyTypeData.res"]["keys"]
        self.assertEqual(keys["co"]["legacy"], "collation")
        self.assertEqual(keys["co"]["types"]["phonebk"], "phonebook")
        self.assertEqual(keys["ca"]["types"]["gregory"], "gregorian")
        self.assertEqual(keys["ca"]["types"]["buddhist"], "")
        self.assertEqual(keys["ca"]["preferred"]["islamicc"], "islamic-civil")
        self.assertEqual(keys["nu"]["legacy"], "numbers")
        self.assertEqual(keys["kr"]["special"], ["REORDER_CODE"])
        self.assertEqual(keys["tz"]["types"]["uslax"].split()[0], "America/Los_Angeles")
        self.assertEqual(keys["fw"]["legacy"], "fw")
        self.assertNotIn("h0", keys)  # a -t- key

    def test_locale_aliases(self):
        aliases = self.items["localeAliases.res"]
        self.assertEqual(aliases["language"]["iw"], "he")
        self.assertEqual(aliases["language"]["sh"], "sr_Latn")
        self.assertEqual(aliases["language"]["und__AALAND"], "und_AX")
        self.assertEqual(aliases["language"]["sgn_BE_FR"], "sfb")
        self.assertNotIn("i__DEFAULT", aliases["language"])
        self.assertEqual(aliases["territory"]["SU"].split()[0], "RU")
        self.assertEqual(aliases["territory"]["DD"], "DE")
        self.assertEqual(aliases["script"]["Qaai"], "Zinh")
        self.assertEqual(aliases["variant"]["HEPLOC"], "ALALC97")

    def test_legacy_id_form(self):
        cases = [
            ("en", "en"), ("zh_Hant_TW", "zh_Hant_TW"), ("und_hepburn_heploc", "und__HEPBURN_HEPLOC"),
            ("sgn-BE-FR", "sgn_BE_FR"), ("es_419", "es_419"), ("EN_latn_us_posix", "en_Latn_US_POSIX"),
            ("de_DE_1996_1901", "de_DE_1901_1996"),
        ]
        for text, expected in cases:
            self.assertEqual(gen_locales.legacy_id(text), expected)


if __name__ == "__main__":
    unittest.main()
