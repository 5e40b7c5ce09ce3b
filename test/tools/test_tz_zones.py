#!/usr/bin/env python3
"""Checks of the zone compiler's rule encoding and offset split (data/tools/tz_zones.py)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "tools"))

import tz_zones as tz  # noqa: E402

H = 3600
DAY = 86400


class FinalRules(unittest.TestCase):
    def test_encodings(self):
        cases = [
            # TZ string -> the 11-integer rule and the raw offset
            ("EST5EDT,M3.2.0,M11.1.0", [2, 2, 1, 7200, 0, 10, 1, 1, 7200, 0, 3600], -5 * H),
            # Negative saving (Dublin): swapped so that summer is daylight time.
            ("IST-1GMT0,M10.5.0,M3.5.0/1", [2, -1, 1, 3600, 0, 9, -1, 1, 7200, 0, 3600], 0),
            # -1:00 wall is 01:00 UTC on the same day.
            ("<-02>2<-01>,M3.5.0/-1,M10.5.0/0", [2, -1, 1, 3600, 2, 9, -1, 1, 0, 0, 3600], -2 * H),
            # 26:00 wall on the 4th Thursday is 24:00 UTC that day.
            ("IST-2IDT,M3.4.4/26,M10.5.0", [2, 4, 5, 86400, 2, 9, -1, 1, 7200, 0, 3600], 2 * H),
            # 50:00 on the 4th Thursday: Saturday on or after the 24th at 02:00.
            ("EET-2EEST,M3.4.4/50,M10.4.4/50", [2, 24, -7, 7200, 0, 9, 24, -7, 7200, 0, 3600], 2 * H),
            ("<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", [9, 1, 1, 7200, 0, 3, 1, 1, 7200, 0, 1800], 10 * H + 1800),
        ]
        for text, vector, raw in cases:
            with self.subTest(text):
                self.assertEqual(tz.final_rule_vector(tz.PosixRule(text), text), (vector, raw))

    def test_rejects(self):
        for text in ["EST5EDT,M3.5.0/50,M11.1.0", "nonsense", "EST5EDT,M13.1.0,M11.1.0"]:
            with self.subTest(text), self.assertRaises(tz.TzError):
                tz.final_rule_vector(tz.PosixRule(text), text)

    def test_rule_transitions(self):
        rule = tz.PosixRule("EST5EDT,M3.2.0,M11.1.0")
        start, end = rule.transitions(2011)
        self.assertEqual(start, (1299999600, -4 * H))  # 2011-03-13T07:00Z
        self.assertEqual(end, (1320559200, -5 * H))  # 2011-11-06T06:00Z


class OffsetSplit(unittest.TestCase):
    def test_daylight_takes_the_standard_time_beside_it(self):
        periods = [(None, -5 * H, 0), (0, -4 * H, 1), (200 * DAY, -5 * H, 0)]
        self.assertEqual(tz.split_periods(periods), [(-5 * H, 0), (-5 * H, H), (-5 * H, 0)])

    def test_negative_saving_flips_the_short_summers(self):
        # Dublin since 1971: winters flagged as daylight time one hour below the summers.
        periods = [(None, H, 0), (0, 0, 1), (150 * DAY, H, 0), (365 * DAY, 0, 1)]
        self.assertEqual(tz.split_periods(periods), [(H, 0), (0, 0), (0, H), (0, 0)])

    def test_implausible_saving_uses_the_next_standard_time(self):
        # Apia 2011: the date line moved during daylight time.
        periods = [(None, -11 * H, 0), (0, -10 * H, 1), (100 * DAY, 14 * H, 1), (200 * DAY, 13 * H, 0)]
        self.assertEqual(tz.split_periods(periods)[2], (13 * H, H))


class Database(unittest.TestCase):
    def test_installed_database_compiles(self):
        tree = tz.build(os.environ.get("ORV_TZ_DIR", "/usr/share/zoneinfo"))
        names = tree["Names"]
        self.assertEqual(names, sorted(names))
        self.assertIn("Etc/Unknown", names)
        link = names.index("US/Eastern")
        self.assertEqual(names[tree["Zones"][link]], "America/New_York")
        self.assertEqual(tree["Regions"][link], "US")


if __name__ == "__main__":
    unittest.main()
