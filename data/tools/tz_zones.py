#!/usr/bin/env python3
"""Compiles the installed tz database into the zone bundle "zoneinfo64".

Usage: tz_zones.py OUT.res --tz DIR [--stamp FILE]

Input: the compiled TZif files under DIR (/usr/share/zoneinfo), the link lines of DIR/tzdata.zi
(when present; symbolic links count as links too), DIR/zone.tab for the regions and the
version line of tzdata.zi. The TZif files are the truth that the library must reproduce, so
the compiler reads them rather than re-running zic over the source.

Bundle layout (read by the time zone code):
    Names        every zone and link ID plus "Etc/Unknown", sorted by code unit
    Zones        parallel to Names: a zone table, or the integer index of the zone a link
                 names
    Regions      parallel to Names: the zone.tab country, a link's target's country, or "001"
    Rules        final rules by name: IntVector of 11 (start month, day, day of week, time in
                 seconds, time mode, end month, day, day of week, time, mode, savings)
    TZVersion    the tz release ("2025b")
  a zone table:
    transPre32   transitions before -2^31 s as (high, low) pairs of the 64-bit time
    trans        transitions within the 32-bit range, seconds since 1970
    transPost32  transitions after 2^31 - 1, pairs as transPre32
    typeOffsets  (raw, dst) pairs in seconds; type 0 is in force before the first transition
    typeMap      one byte per transition: the type from then on
    finalRule, finalRaw, finalYear
                 the annual rule (a name in Rules) that governs from January 1 of finalYear
                 (UTC) on, and its raw offset; absent when the zone ends on a fixed offset
    links        indices of the IDs equivalent to this zone (itself included), when it has
                 links

TZif files give each period a total offset and a daylight flag, not the split into raw and
daylight parts that the library reports. A daylight period takes as raw offset that of the
standard period before it (after it, when the one before gives no plausible saving). A period flagged as
daylight with a negative saving (Europe/Dublin's winter, Namibia 1994-2017) is standard time
here instead, and the short standard periods beside it become the daylight time: the zones
then look as they always did before negative savings, with daylight time in summer.

The POSIX TZ string at the end of each file becomes the final rule. Its start and end times
may lie outside 0..24 h ("M3.4.4/26", "M3.5.0/-1"); such a rule is rewritten in UTC time when
that keeps it on the same day, else as "weekday on or after a day of the month". The compiler
checks that the final rule reproduces every transition of the file from finalYear on, and
stops with an error when a file cannot be represented.
"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bundle  # noqa: E402

SKIP_TOP = {"posix", "right", "posixrules", "localtime", "Factory"}
UNKNOWN_ZONE = "Etc/Unknown"
DAY = 86400
# The neighbours of a negative-saving period become daylight time only when they are this
# short: a summer, not years of standard time (Dublin 1968-71, Namibia after 2017).
MAX_FLIPPED_PERIOD = 250 * DAY
# Double summer time is the largest saving the database records.
MAX_SAVING = 2 * 3600
WALL, STANDARD, UTC = 0, 1, 2


class TzError(Exception):
    pass


# ---- TZif ----------------------------------------------------------------------------------

def read_tzif(data, where):
    """(transitions [(time, type index)], types [(utoff, isdst)], footer) of a TZif file."""
    def header(offset):
        if data[offset:offset + 4] != b"TZif" or len(data) < offset + 44:
            raise TzError(f"{where}: not a TZif file")
        version = data[offset + 4]
        counts = struct.unpack(">6l", data[offset + 20:offset + 44])
        return version, counts

    version, (isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt) = header(0)
    time_size = 4
    pos = 44
    if version >= ord("2"):
        # Skip the 32-bit block to the 64-bit one.
        pos += timecnt * 4 + timecnt + typecnt * 6 + charcnt + leapcnt * 8 + isstdcnt + isutcnt
        version, (isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt) = header(pos)
        pos += 44
        time_size = 8
    if typecnt < 1:
        raise TzError(f"{where}: no local time types")
    fmt = ">%d%s" % (timecnt, "q" if time_size == 8 else "l")
    times = struct.unpack(fmt, data[pos:pos + timecnt * time_size])
    pos += timecnt * time_size
    indices = data[pos:pos + timecnt]
    pos += timecnt
    types = []
    for i in range(typecnt):
        utoff, isdst, _ = struct.unpack(">lBB", data[pos + 6 * i:pos + 6 * i + 6])
        types.append((utoff, isdst))
    pos += typecnt * 6 + charcnt + leapcnt * (time_size + 4) + isstdcnt + isutcnt
    if leapcnt:
        raise TzError(f"{where}: leap-second files are not zones of this database")
    footer = ""
    if time_size == 8:
        rest = data[pos:].decode("ascii")
        if rest.startswith("\n"):
            footer = rest[1:].split("\n", 1)[0]
    trans = []
    for t, k in zip(times, indices):
        if k >= typecnt:
            raise TzError(f"{where}: transition to type {k} of {typecnt}")
        trans.append((t, k))
    return trans, types, footer


# ---- POSIX TZ strings ------------------------------------------------------------------------

_NAME = r"(?:<[^>]*>|[A-Za-z]+)"
_OFFSET = r"[+-]?\d{1,3}(?::\d{1,2}(?::\d{1,2})?)?"
_DATE = r"(?:M\d{1,2}\.\d\.\d|J\d{1,3}|\d{1,3})"
_TIME = r"[+-]?\d{1,3}(?::\d{1,2}(?::\d{1,2})?)?"
_POSIX = re.compile(rf"^({_NAME})({_OFFSET})(?:({_NAME})({_OFFSET})?"
                    rf"(?:,({_DATE})(?:/({_TIME}))?,({_DATE})(?:/({_TIME}))?)?)?$")


def _seconds(text):
    sign = -1 if text.startswith("-") else 1
    parts = [int(p) for p in text.lstrip("+-").split(":")]
    while len(parts) < 3:
        parts.append(0)
    return sign * (parts[0] * 3600 + parts[1] * 60 + parts[2])


class PosixRule:
    """A parsed TZ string: std offset, and for zones with daylight time the dst offset and the
    two dates (each ("M", month 1-12, week 1-5, weekday 0-6) or ("J", day 1-365) or ("N", day
    0-365)) with their local times in seconds."""

    def __init__(self, text):
        m = _POSIX.match(text)
        if not m:
            raise TzError(f"unsupported TZ string {text!r}")
        self.text = text
        self.std = -_seconds(m.group(2))
        self.has_dst = m.group(3) is not None
        if not self.has_dst:
            return
        self.dst = -_seconds(m.group(4)) if m.group(4) else self.std + 3600
        if m.group(5) is None:
            raise TzError(f"TZ string {text!r} without rules")
        self.start = self._date(m.group(5))
        self.start_time = _seconds(m.group(6)) if m.group(6) else 7200
        self.end = self._date(m.group(7))
        self.end_time = _seconds(m.group(8)) if m.group(8) else 7200

    @staticmethod
    def _date(text):
        if text.startswith("M"):
            month, week, wday = (int(x) for x in text[1:].split("."))
            if not (1 <= month <= 12 and 1 <= week <= 5 and 0 <= wday <= 6):
                raise TzError(f"bad TZ date {text}")
            return ("M", month, week, wday)
        if text.startswith("J"):
            return ("J", int(text[1:]))
        return ("N", int(text))

    def transitions(self, year):
        """[(utc seconds, total offset after)] of one year, in time order."""
        out = [(_rule_day(year, self.start) * DAY + self.start_time - self.std, self.dst),
               (_rule_day(year, self.end) * DAY + self.end_time - self.dst, self.std)]
        return sorted(out)

    def offset_at(self, t):
        """The total offset at UTC second t."""
        year = civil_from_days(t // DAY)[0]
        offset = None
        for y in (year - 1, year, year + 1):
            for when, after in self.transitions(y):
                if when <= t:
                    offset = after
        return offset


def days_from_civil(y, m, d):
    """Days since 1970-01-01 of a proleptic Gregorian date."""
    y -= m <= 2
    era = y // 400
    yoe = y - era * 400
    doy = (153 * (m + (-3 if m > 2 else 9)) + 2) // 5 + d - 1
    doe = yoe * 365 + yoe // 4 - yoe // 100 + doy
    return era * 146097 + doe - 719468


def civil_from_days(z):
    z += 719468
    era = z // 146097
    doe = z - era * 146097
    yoe = (doe - doe // 1460 + doe // 36524 - doe // 146096) // 365
    y = yoe + era * 400
    doy = doe - (365 * yoe + yoe // 4 - yoe // 100)
    mp = (5 * doy + 2) // 153
    d = doy - (153 * mp + 2) // 5 + 1
    m = mp + (3 if mp < 10 else -9)
    return y + (m <= 2), m, d


def is_leap(y):
    return y % 4 == 0 and (y % 100 != 0 or y % 400 == 0)


def month_length(y, m):
    return [31, 29 if is_leap(y) else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][m - 1]


def weekday(days):
    """0 = Sunday."""
    return (days + 4) % 7


def _rule_day(year, date):
    if date[0] == "M":
        _, month, week, wday = date
        first = days_from_civil(year, month, 1)
        day = first + (wday - weekday(first)) % 7 + 7 * (week - 1)
        while day >= first + month_length(year, month):
            day -= 7
        return day
    if date[0] == "J":  # 1..365, February 29 never counted
        n = date[1]
        day = days_from_civil(year, 1, 1) + n - 1
        if is_leap(year) and n >= 60:
            day += 1
        return day
    return days_from_civil(year, 1, 1) + date[1]


MIN_MONTH_LENGTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def _encode_rule(date, time, offset_before, where):
    """(month0, day, dayOfWeek, time s, mode) in the simple-zone encoding for one POSIX date
    and local time (wall time of the period before the change)."""
    if date[0] != "M":
        if date[0] == "J":
            m, d = civil_from_days(days_from_civil(2001, 1, 1) + date[1] - 1)[1:]
            if not 0 <= time <= DAY:
                raise TzError(f"{where}: Julian rule with time {time}")
            return (m - 1, d, 0, time, WALL)
        raise TzError(f"{where}: zero-based day rules are not supported")
    _, month, week, wday = date
    if 0 <= time <= DAY:
        return (month - 1, -1 if week == 5 else week, wday + 1, time, WALL)
    utc_time = time - offset_before
    if 0 <= utc_time <= DAY:
        return (month - 1, -1 if week == 5 else week, wday + 1, utc_time, UTC)
    # Move whole days into the date: "weekday on or after day D" keeps the rule exact for
    # weeks 1-4; the last week would cross into the next month.
    shift, time = divmod(time, DAY)
    first = 7 * (week - 1) + 1 + shift
    if week == 5 or first < 1 or first + 6 > MIN_MONTH_LENGTH[month - 1]:
        raise TzError(f"{where}: cannot represent M{month}.{week}.{wday}/{time + shift * DAY}")
    return (month - 1, first, -((wday + shift) % 7 + 1), time, WALL)


def final_rule_vector(rule, where):
    """The 11-integer rule and the raw offset of a POSIX rule with daylight time."""
    std, dst = rule.std, rule.dst
    start, start_time, end, end_time = rule.start, rule.start_time, rule.end, rule.end_time
    if dst < std:
        # Negative saving: the "daylight" part is the winter. Swap so that the saving is
        # positive; each change keeps the wall clock that was in force before it.
        std, dst = dst, std
        start, start_time, end, end_time = end, end_time, start, start_time
    if dst == std:
        raise TzError(f"{where}: daylight time without a saving in {rule.text!r}")
    s = _encode_rule(start, start_time, std, where)
    e = _encode_rule(end, end_time, dst, where)
    return [s[0], s[1], s[2], s[3], s[4], e[0], e[1], e[2], e[3], e[4], dst - std], std


# ---- offsets --------------------------------------------------------------------------------

def split_periods(periods):
    """periods: [(start, utoff, isdst)] with start None for the first -> [(raw, dst)]."""
    n = len(periods)
    result = [None] * n
    flipped = {}

    def length(i):
        if i + 1 >= n or periods[i][0] is None:
            return None
        return periods[i + 1][0] - periods[i][0]

    for i, (_, utoff, isdst) in enumerate(periods):
        if not isdst:
            result[i] = (utoff, 0)
            continue
        neighbours = []
        for j in range(i - 1, -1, -1):
            if not periods[j][2]:
                neighbours.append(j)
                break
        for j in range(i + 1, n):
            if not periods[j][2]:
                neighbours.append(j)
                break
        positive = [j for j in neighbours if utoff - periods[j][1] > 0]
        if positive:
            # The previous standard time, unless that makes an implausible saving: a standard
            # offset changed during daylight time (Apia's skipped day in 2011) is no saving.
            first = periods[positive[0]][1]
            raw = first if utoff - first <= MAX_SAVING else max(periods[j][1] for j in positive)
            result[i] = (raw, utoff - raw)
        elif any(utoff - periods[j][1] < 0 for j in neighbours):
            result[i] = (utoff, 0)
            for j in (i - 1, i + 1):
                if 0 <= j < n and not periods[j][2] and periods[j][1] > utoff:
                    span = length(j)
                    if span is not None and span <= MAX_FLIPPED_PERIOD:
                        flipped[j] = (utoff, periods[j][1] - utoff)
        else:
            # Flagged as daylight time but no standard time differs from it: keep the flag
            # with a one-hour saving, as the tz sources do for such periods.
            result[i] = (utoff - 3600, 3600)
    for j, value in flipped.items():
        result[j] = value
    return result


def compile_zone(name, data):
    """The zone table (without links) and the final rule vector (or None)."""
    trans, types, footer = read_tzif(data, name)
    # Periods: drop transitions that change nothing the library reports.
    periods = [(None, types[0][0], types[0][1])]
    for t, k in trans:
        utoff, isdst = types[k]
        if (utoff, isdst) != periods[-1][1:]:
            periods.append((t, utoff, isdst))
    rule = PosixRule(footer) if footer else None
    final = None
    if rule is not None and rule.has_dst:
        final = _fit_final_rule(name, periods, rule)
        final_year, vector, raw = final
        limit = days_from_civil(final_year, 1, 1) * DAY
        periods = [p for p in periods if p[0] is None or p[0] < limit]
    elif rule is not None and periods[-1][1] != rule.std:
        raise TzError(f"{name}: the TZ string {footer!r} disagrees with the last transition")
    split = split_periods(periods)
    type_index = {}
    type_offsets = []

    def type_of(value):
        if value not in type_index:
            type_index[value] = len(type_index)
            type_offsets.extend(value)
        return type_index[value]

    type_of(split[0])
    pre, mid, post, type_map = [], [], [], []
    last = split[0]
    for (t, _, _), value in zip(periods[1:], split[1:]):
        if value == last:
            continue
        last = value
        type_map.append(type_of(value))
        if t < -2 ** 31:
            pre.extend(_pair(t))
        elif t > 2 ** 31 - 1:
            post.extend(_pair(t))
        else:
            mid.append(t)
    if len(type_offsets) // 2 > 255:
        raise TzError(f"{name}: more than 255 offset types")
    table = {"typeOffsets": bundle.IntVector(type_offsets)}
    if type_map:
        table["typeMap"] = bundle.Binary(bytes(type_map))
    if pre:
        table["transPre32"] = bundle.IntVector(pre)
    if mid:
        table["trans"] = bundle.IntVector(mid)
    if post:
        table["transPost32"] = bundle.IntVector(post)
    if final is not None:
        table["finalYear"] = final[0]
        table["finalRaw"] = final[2]
    return table, (final[1] if final else None)


def _pair(t):
    high = t >> 32
    low = t & 0xFFFFFFFF
    if low >= 2 ** 31:
        low -= 2 ** 32
    return [high, low]


def _fit_final_rule(name, periods, rule):
    """(final year, rule vector, raw offset): the first year from which the rule reproduces
    every transition of the file."""
    vector, raw = final_rule_vector(rule, name)
    explicit = [(p[0], p[1]) for p in periods[1:]]
    if not explicit:
        raise TzError(f"{name}: daylight rule without any transition")

    def offset_before(t):
        offset = periods[0][1]
        for when, utoff in explicit:
            if when >= t:
                break
            offset = utoff
        return offset

    last_time = explicit[-1][0]
    last_year = civil_from_days(last_time // DAY)[0]
    rule_times = {}
    for y in range(1800, last_year + 2):
        for when, after in rule.transitions(y):
            rule_times[when] = after

    def fits(year):
        start = days_from_civil(year, 1, 1) * DAY
        if offset_before(start) != rule.offset_at(start - 1):
            return False
        tail = [(t, o) for t, o in explicit if t >= start]
        expected = sorted((t, o) for t, o in rule_times.items() if start <= t <= last_time)
        return tail == expected

    best = None
    for year in range(last_year + 1, 1800, -1):
        if fits(year):
            best = year
        elif best is not None:
            break
    if best is None:
        raise TzError(f"{name}: the TZ string {rule.text!r} does not continue the transitions")
    return best, vector, raw


# ---- the database -----------------------------------------------------------------------------

def read_links(tz_dir):
    links = {}
    zi = os.path.join(tz_dir, "tzdata.zi")
    if os.path.exists(zi):
        with open(zi, encoding="utf-8") as f:
            for line in f:
                if line.startswith("L "):
                    _, target, link = line.split()
                    links[link] = target
    return links


def read_version(tz_dir):
    for candidate in ("tzdata.zi", "+VERSION", "version"):
        path = os.path.join(tz_dir, candidate)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                first = f.readline().strip()
            m = re.match(r"(?:# version )?(\d{4}[a-z]+)$", first)
            if m:
                return m.group(1)
    raise TzError(f"no tz version found in {tz_dir}")


def read_regions(tz_dir):
    regions = {}
    path = os.path.join(tz_dir, "zone.tab")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                fields = line.rstrip("\n").split("\t")
                regions[fields[2]] = fields[0]
    return regions


def scan(tz_dir):
    """name -> ("zone", bytes) or ("link", target name)."""
    entries = {}
    real_dir = os.path.realpath(tz_dir)
    for root, dirs, files in os.walk(tz_dir):
        rel_root = os.path.relpath(root, tz_dir)
        if rel_root == ".":
            dirs[:] = [d for d in dirs if d not in SKIP_TOP]
        dirs.sort()
        for f in sorted(files):
            name = f if rel_root == "." else rel_root.replace(os.sep, "/") + "/" + f
            if name in SKIP_TOP:
                continue
            path = os.path.join(root, f)
            with open(path, "rb") as fh:
                head = fh.read(4)
            if head != b"TZif":
                continue
            if os.path.islink(path):
                target = os.path.relpath(os.path.realpath(path), real_dir).replace(os.sep, "/")
                entries[name] = ("link", target)
            else:
                with open(path, "rb") as fh:
                    entries[name] = ("zone", fh.read())
    return entries


def build(tz_dir):
    entries = scan(tz_dir)
    for link, target in read_links(tz_dir).items():
        if link in entries and target in entries:
            entries[link] = ("link", target)
    # Resolve link chains to the zone at their end.
    for name in list(entries):
        kind, value = entries[name]
        seen = {name}
        while kind == "link":
            if value not in entries or value in seen:
                raise TzError(f"link {name} -> {value} leads to no zone")
            seen.add(value)
            kind, target = entries[value]
            if kind == "link":
                value = target
        if entries[name][0] == "link":
            entries[name] = ("link", value)
    if UNKNOWN_ZONE not in entries:
        entries[UNKNOWN_ZONE] = ("unknown", None)
    names = sorted(entries)
    index = {n: i for i, n in enumerate(names)}
    regions_tab = read_regions(tz_dir)
    rules = {}
    zones, regions = [], []
    aliases = {}
    for n in names:
        kind, value = entries[n]
        if kind == "link":
            aliases.setdefault(value, []).append(n)
    for n in names:
        kind, value = entries[n]
        if kind == "link":
            zones.append(index[value])
            regions.append(regions_tab.get(n, regions_tab.get(value, "001")))
            continue
        if kind == "unknown":
            table = {"typeOffsets": bundle.IntVector([0, 0])}
            vector = None
        else:
            table, vector = compile_zone(n, value)
        if vector is not None:
            key = tuple(vector)
            if key not in rules:
                rules[key] = None
            table["finalRule"] = key
        if n in aliases:
            table["links"] = bundle.IntVector(sorted(index[x] for x in [n] + aliases[n]))
        zones.append(table)
        regions.append(regions_tab.get(n, "001"))
    # Rule names: stable, short and free of "/", in the order of their vectors.
    for i, key in enumerate(sorted(rules)):
        rules[key] = "r%03d" % i
    for table in zones:
        if isinstance(table, dict) and "finalRule" in table:
            table["finalRule"] = rules[table["finalRule"]]
    tree = {
        "Names": names,
        "Zones": zones,
        "Regions": regions,
        "Rules": {name: bundle.IntVector(list(key)) for key, name in rules.items()},
        "TZVersion": read_version(tz_dir),
    }
    return tree


def main(argv):
    if len(argv) < 2 or argv[1].startswith("-"):
        sys.exit("usage: tz_zones.py OUT.res --tz DIR [--stamp FILE]")

    def option(name, default=None):
        return argv[argv.index(name) + 1] if name in argv[:-1] else default

    tz_dir = option("--tz", "/usr/share/zoneinfo")
    try:
        tree = build(tz_dir)
    except (TzError, OSError, struct.error, UnicodeDecodeError) as e:
        sys.exit(f"tz_zones: {e}")
    bundle.write_bundle(argv[1], tree)
    zones = sum(1 for z in tree["Zones"] if isinstance(z, dict))
    summary = (f"tz_zones: {len(tree['Names'])} IDs ({zones} zones), {len(tree['Rules'])} final rules, "
               f"tz {tree['TZVersion']}, {os.path.getsize(argv[1])} bytes")
    stamp = option("--stamp")
    if stamp:
        with open(stamp, "w", encoding="utf-8") as f:
            f.write(summary + "\n")
    print(summary)


if __name__ == "__main__":
    main(sys.argv)
