#!/usr/bin/env python3
"""Zone metadata from CLDR: canonical zone IDs, metazones and Windows zone names.

Usage: cldr_zones.py OUTDIR [--cldr DIR] [--stamp FILE]

Bundles of the default package written into OUTDIR (zone IDs as keys have "/" replaced by
":", since "/" separates the parts of a key path):

    timezoneTypes.res   from bcp47/timezone.xml:
                          typeMap/timezone/ID      the BCP 47 type of each canonical ID
                                                   ("America:New_York" -> "usnyc")
                          typeAlias/timezone/ID    every other ID of a type -> its canonical ID
                                                   ("Asia:Kolkata" -> "Asia/Calcutta"); IDs of
                                                   deprecated types go to the canonical ID of
                                                   their preferred type
    metaZones.res       from supplemental/metaZones.xml:
                          metazoneInfo/ID          array of [metazone] (in force always) or
                                                   [metazone, from, to] with "YYYY-MM-DD HH:MM"
                                                   dates (UTC); an open end is
                                                   "1970-01-01 00:00" / "9999-12-31 23:59"
                          mapTimezones/MZ/REGION   the reference zone of a metazone in a region
    windowsZones.res    from supplemental/windowsZones.xml:
                          mapTimezones/NAME/REGION the zone IDs (space-separated) of a Windows
                                                   zone name in a region
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cldr as cldr_reader  # noqa: E402

OPEN_START = "1970-01-01 00:00"
OPEN_END = "9999-12-31 23:59"


def key_of(zone_id):
    return zone_id.replace("/", ":")


def timezone_types_tree(cldr):
    types = {}
    for key in cldr.bcp47("timezone").iter("key"):
        if key.get("name") != "tz":
            continue
        for t in key.iter("type"):
            types[t.get("name")] = t
    if not types:
        raise cldr_reader.CldrError("bcp47/timezone.xml has no tz types")
    type_map, type_alias = {}, {}
    canonical_of_type = {}
    for name, t in types.items():
        aliases = (t.get("alias") or "").split()
        if aliases and not t.get("preferred"):
            canonical_of_type[name] = aliases[0]
    for name, t in types.items():
        aliases = (t.get("alias") or "").split()
        if not aliases:
            continue
        preferred = t.get("preferred")
        if preferred:
            target = canonical_of_type.get(preferred)
            if target is None:
                raise cldr_reader.CldrError(f"tz type {name}: preferred {preferred} has no ID")
            for a in aliases:
                type_alias[key_of(a)] = target
            continue
        type_map[key_of(aliases[0])] = name
        for a in aliases[1:]:
            type_alias[key_of(a)] = aliases[0]
    return {"typeMap": {"timezone": type_map}, "typeAlias": {"timezone": type_alias}}


def meta_zones_tree(cldr):
    root = cldr.supplemental("metaZones")
    info = {}
    for tz in root.iter("timezone"):
        uses = []
        for u in tz.findall("usesMetazone"):
            mz, start, end = u.get("mzone"), u.get("from"), u.get("to")
            if not mz:
                raise cldr_reader.CldrError(f"metazone use without mzone in {tz.get('type')}")
            if start is None and end is None:
                uses.append([mz])
            else:
                uses.append([mz, start or OPEN_START, end or OPEN_END])
        info[key_of(tz.get("type"))] = uses
    mapping = {}
    for m in root.iter("mapTimezones"):
        if m.get("type") != "metazones":
            continue
        for z in m.iter("mapZone"):
            mapping.setdefault(z.get("other"), {})[z.get("territory")] = z.get("type")
    if not info or not mapping:
        raise cldr_reader.CldrError("metaZones.xml holds no metazones")
    return {"metazoneInfo": info, "mapTimezones": mapping}


def windows_zones_tree(cldr):
    root = cldr.supplemental("windowsZones")
    mapping = {}
    for z in root.iter("mapZone"):
        mapping.setdefault(z.get("other"), {})[z.get("territory")] = z.get("type")
    if not mapping:
        raise cldr_reader.CldrError("windowsZones.xml holds no zones")
    return {"mapTimezones": mapping}


def all_bundles(cldr):
    return {
        "timezoneTypes.res": timezone_types_tree(cldr),
        "metaZones.res": meta_zones_tree(cldr),
        "windowsZones.res": windows_zones_tree(cldr),
    }


def main(argv):
    if len(argv) < 2 or argv[1].startswith("-"):
        sys.exit("usage: cldr_zones.py OUTDIR [--cldr DIR] [--stamp FILE]")

    def option(name):
        return argv[argv.index(name) + 1] if name in argv[:-1] else None

    import bundle

    out = argv[1]
    os.makedirs(out, exist_ok=True)
    cldr = cldr_reader.Cldr(option("--cldr"))
    try:
        items = all_bundles(cldr)
    except cldr_reader.CldrError as e:
        sys.exit(f"cldr_zones: {e}")
    size = 0
    for name, tree in items.items():
        path = os.path.join(out, name)
        bundle.write_bundle(path, tree)
        size += os.path.getsize(path)
    summary = f"cldr_zones: {len(items)} bundles, {size} bytes, from CLDR {cldr.version}"
    stamp = option("--stamp")
    if stamp:
        with open(stamp, "w", encoding="utf-8") as f:
            f.write(summary + "\n")
    print(summary)


if __name__ == "__main__":
    main(sys.argv)
