#!/usr/bin/env python3
"""Checks the calendar converter (cldr_calendar.py): the Japanese era table against CLDR's
supplementalData.xml, and the errors it gives for malformed era data.

Run by ctest; the CLDR directory comes from ORV_CLDR_DIR (default /usr/share/unicode/cldr).
"""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "data", "tools"))
import cldr  # noqa: E402
import cldr_calendar  # noqa: E402


def fake_cldr(eras_xml):
    """A minimal CLDR tree whose supplementalData holds only the given Japanese eras."""
    root = tempfile.mkdtemp()
    for d in ("main", "supplemental"):
        os.makedirs(os.path.join(root, "common", d))
    with open(os.path.join(root, "common", "main", "root.xml"), "w") as f:
        f.write("<ldml/>")
    with open(os.path.join(root, "common", "supplemental", "supplementalData.xml"), "w") as f:
        f.write('<supplementalData><calendarData><calendar type="japanese"><eras>%s</eras>'
                '</calendar></calendarData></supplementalData>' % eras_xml)
    return cldr.Cldr(root)


class JapaneseEras(unittest.TestCase):
    def test_table_follows_cldr(self):
        reader = cldr.Cldr()
        flat = cldr_calendar.japanese_eras(reader)
        eras = [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]
        self.assertGreaterEqual(len(eras), 237)
        self.assertEqual(eras[0], (645, 6, 19))
        self.assertEqual(eras[232], (1868, 9, 8))   # Meiji
        self.assertEqual(eras[235], (1989, 1, 8))   # Heisei
        self.assertEqual(eras[236], (2019, 5, 1))   # Reiwa
        self.assertEqual(eras, sorted(set(eras)))
        tree = cldr_calendar.supplemental_tree(reader)
        self.assertEqual(tree["calendarData"]["japanese"]["eras"].values, flat)

    def test_malformed_eras_are_errors(self):
        cases = [
            ('<era type="0" start="645-6-19"/><era type="2" start="650-2-15"/>', "numbered"),
            ('<era type="0" start="645-13-19"/>', "bad start"),
            ('<era type="0" start="650-2-15"/><era type="1" start="645-6-19"/>', "does not start after"),
            ("", "missing"),
        ]
        for xml, message in cases:
            with self.subTest(xml=xml):
                with self.assertRaisesRegex(cldr.CldrError, message):
                    cldr_calendar.japanese_eras(fake_cldr(xml))


if __name__ == "__main__":
    unittest.main()
