#!/usr/bin/env python3
"""Calendar territory data from CLDR's supplementalData.xml, for the "supplementalData" bundle.

Usage: cldr_calendar.py OUT.res [--cldr DIR] [--stamp FILE]

Keys written:
    weekData/REGION                IntVector of 6: first day of the week (1 = Sunday .. 7),
                                   minimal days in the first week, weekend onset day, onset
                                   milliseconds in that day, weekend cease day, cease
                                   milliseconds (86400000: the end of that day); one entry for
                                   "001" and for every region that differs in any of them
    calendarPreferenceData/REGION  the calendar types in order of preference ("001" included)
    calendarData/japanese/eras     IntVector of (year, month 1-12, day) per Japanese era, oldest
                                   first: the Gregorian date on which the era begins

Other domains add their own tables to the same bundle through supplemental_tree(): the
function takes the tables to merge so that one stage writes the file.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cldr as cldr_reader  # noqa: E402

DAYS = {"sun": 1, "mon": 2, "tue": 3, "wed": 4, "thu": 5, "fri": 6, "sat": 7}
END_OF_DAY = 86400000


def _territories(elem):
    return elem.get("territories", "").split()


def week_data_tree(cldr):
    root = cldr.supplemental("supplementalData")
    week = root.find("weekData")
    if week is None:
        raise cldr_reader.CldrError("supplementalData.xml has no weekData")
    fields = {"firstDay": {}, "minDays": {}, "weekendStart": {}, "weekendEnd": {}}
    for elem in week:
        if elem.tag not in fields or elem.get("alt"):
            continue
        value = int(elem.get("count")) if elem.tag == "minDays" else DAYS[elem.get("day")]
        for t in _territories(elem):
            fields[elem.tag][t] = value
    for name, table in fields.items():
        if "001" not in table:
            raise cldr_reader.CldrError(f"weekData {name} has no value for 001")
    regions = set()
    for table in fields.values():
        regions.update(table)
    tree = {}
    for r in sorted(regions):
        def get(name):
            return fields[name].get(r, fields[name]["001"])
        tree[r] = [get("firstDay"), get("minDays"), get("weekendStart"), 0, get("weekendEnd"), END_OF_DAY]
    return tree


def calendar_preference_tree(cldr):
    root = cldr.supplemental("supplementalData")
    data = root.find("calendarPreferenceData")
    if data is None:
        raise cldr_reader.CldrError("supplementalData.xml has no calendarPreferenceData")
    tree = {}
    for elem in data.findall("calendarPreference"):
        for t in _territories(elem):
            tree[t] = elem.get("ordering").split()
    if "001" not in tree:
        raise cldr_reader.CldrError("calendarPreferenceData has no entry for 001")
    return tree


def japanese_eras(cldr):
    root = cldr.supplemental("supplementalData")
    eras = {}
    for cal in root.iterfind("calendarData/calendar"):
        if cal.get("type") != "japanese":
            continue
        for era in cal.iterfind("eras/era"):
            start = era.get("start")
            if start is None or era.get("alt"):
                continue
            y, m, d = (int(p) for p in start.split("-"))
            if not (1 <= m <= 12 and 1 <= d <= 31 and 1 <= y <= 65535):
                raise cldr_reader.CldrError(f"japanese era {era.get('type')}: bad start {start}")
            eras[int(era.get("type"))] = (y, m, d)
    if not eras or sorted(eras) != list(range(len(eras))):
        raise cldr_reader.CldrError("calendarData: japanese eras missing or not numbered 0..n-1")
    flat = []
    for i in range(len(eras)):
        if i and eras[i] <= eras[i - 1]:
            raise cldr_reader.CldrError(f"japanese era {i} does not start after era {i - 1}")
        flat.extend(eras[i])
    return flat


def supplemental_tree(cldr, extra=None):
    import bundle

    tree = {
        "weekData": {r: bundle.IntVector(v) for r, v in week_data_tree(cldr).items()},
        "calendarPreferenceData": calendar_preference_tree(cldr),
        "calendarData": {"japanese": {"eras": bundle.IntVector(japanese_eras(cldr))}},
    }
    for key, value in (extra or {}).items():
        if key in tree:
            raise cldr_reader.CldrError(f"supplementalData: {key} written twice")
        tree[key] = value
    return tree


def main(argv):
    if len(argv) < 2 or argv[1].startswith("-"):
        sys.exit("usage: cldr_calendar.py OUT.res [--cldr DIR] [--stamp FILE]")

    def option(name):
        return argv[argv.index(name) + 1] if name in argv[:-1] else None

    import bundle

    cldr = cldr_reader.Cldr(option("--cldr"))
    try:
        tree = supplemental_tree(cldr)
    except (cldr_reader.CldrError, KeyError, ValueError) as e:
        sys.exit(f"cldr_calendar: {e}")
    bundle.write_bundle(argv[1], tree)
    summary = (f"cldr_calendar: weekData for {len(tree['weekData'])} regions, calendar preferences for "
               f"{len(tree['calendarPreferenceData'])}, "
               f"{len(tree['calendarData']['japanese']['eras'].values) // 3} Japanese eras, from CLDR {cldr.version}")
    stamp = option("--stamp")
    if stamp:
        with open(stamp, "w", encoding="utf-8") as f:
            f.write(summary + "\n")
    print(summary)


if __name__ == "__main__":
    main(sys.argv)
