"""Reader of the Unicode Character Database, shared by every generator of the build.

The UCD is a set of semicolon-separated text files. This module knows their common shapes and
nothing about what a generator does with them:

* property files: "code ; value [; value...] # comment" or "first..last ; value", with
  "# @missing: first..last; [property;] value" lines giving defaults for unlisted code points;
* UnicodeData.txt, whose ranges are written as a pair of "<Name, First>" / "<Name, Last>" lines;
* PropertyAliases.txt and PropertyValueAliases.txt, the names of properties and their values;
* the Unihan files, which ship compressed (.bz2) as "U+XXXX <tab> field <tab> value".

Code points are ints. Per-code-point arrays are plain lists of length CODE_POINTS, indexed by
code point. Every problem in the input raises UCDError with the file and line, so that a
generator can stop the build with a message that points at the bad data.

Typical use:

    ucd = UCD("/usr/share/unicode")
    gc = ucd.fill("extracted/DerivedGeneralCategory.txt")        # 'Lu', 'Cn', ...
    ws = ucd.binary_properties("PropList.txt")["White_Space"]      # [(first, last), ...]
    for e in ucd.unicode_data(): ...                               # UnicodeDataEntry records
    names = ucd.aliases()                                          # PropertyNames
"""
import bz2
import os
import re

CODE_POINTS = 0x110000
MAX_CODE_POINT = 0x10FFFF


class UCDError(Exception):
    """A problem in the UCD files: file, line number (0 when not tied to a line) and text."""

    def __init__(self, file, line, message):
        super().__init__(f"{file}:{line}: {message}" if line else f"{file}: {message}")
        self.file, self.line, self.message = file, line, message


def loose(name):
    """The loose-matching key of a property or value name: case, spaces, '-' and '_' ignored."""
    return re.sub(r"[\s_\-]", "", name).lower()


def parse_code_range(text, file="?", line=0):
    """"0041" or "0041..005A" -> (first, last); raises UCDError on anything else."""
    text = text.strip()
    first, sep, last = text.partition("..")
    try:
        a = int(first, 16)
        b = int(last, 16) if sep else a
    except ValueError:
        raise UCDError(file, line, f"bad code point range {text!r}") from None
    if not (0 <= a <= b <= MAX_CODE_POINT):
        raise UCDError(file, line, f"code point range out of order or out of bounds: {text!r}")
    return a, b


def parse_code_list(text, file="?", line=0):
    """"0041 0301" -> [0x41, 0x301] (an empty text gives [])."""
    out = []
    for word in text.split():
        try:
            c = int(word, 16)
        except ValueError:
            raise UCDError(file, line, f"bad code point {word!r}") from None
        if not 0 <= c <= MAX_CODE_POINT:
            raise UCDError(file, line, f"code point out of bounds: {word!r}")
        out.append(c)
    return out


class UnicodeDataEntry:
    """One line of UnicodeData.txt, or one First/Last range (first < last, name = range name
    such as "CJK Ideograph Extension A"; is_range tells the two apart).

    Fields keep the file's text; the numeric fields are left as strings ("" when empty)
    because their meaning depends on the property (digit, decimal, rational numeric value)."""

    __slots__ = ("first", "last", "name", "is_range", "gc", "ccc", "bidi", "decomposition",
                 "decimal", "digit", "numeric", "mirrored", "unicode1_name", "iso_comment",
                 "upper", "lower", "title")

    def __repr__(self):
        return f"UnicodeDataEntry({self.first:04X}..{self.last:04X} {self.name!r} {self.gc})"


class PropertyNames:
    """Property and property-value names from PropertyAliases.txt and PropertyValueAliases.txt.

    properties: list of (short, long, [other aliases]) in file order.
    values[short property name]: list of (short, long, [other aliases]) in file order; for
    Canonical_Combining_Class the numeric value is kept in `ccc_numbers` (short name -> int),
    because that file gives ccc values as "ccc; 230; A; Above".
    """

    def __init__(self):
        self.properties = []
        self.values = {}
        self.ccc_numbers = {}
        self._prop_by_loose = {}
        self._value_by_loose = {}

    def property(self, name):
        """(short, long, aliases) for any name of a property, loosely matched; None if unknown."""
        return self._prop_by_loose.get(loose(name))

    def value(self, prop, name):
        """(short, long, aliases) of a value of a property (any name of either), or None."""
        p = self.property(prop)
        if p is None:
            return None
        return self._value_by_loose.get(p[0], {}).get(loose(name))

    def long_value(self, prop, name):
        """The long name of a value, the form generators index their enumerations by."""
        v = self.value(prop, name)
        return v[1] if v else None

    def _add_property(self, entry):
        self.properties.append(entry)
        for n in [entry[0], entry[1]] + entry[2]:
            self._prop_by_loose.setdefault(loose(n), entry)

    def _add_value(self, prop, entry):
        self.values.setdefault(prop, []).append(entry)
        table = self._value_by_loose.setdefault(prop, {})
        for n in [entry[0], entry[1]] + entry[2]:
            table.setdefault(loose(n), entry)


class UCD:
    """The UCD in one directory (the one holding UnicodeData.txt)."""

    def __init__(self, directory):
        self.directory = directory
        if not os.path.isfile(self.path("UnicodeData.txt")):
            raise UCDError(directory, 0, "no UnicodeData.txt in this directory")
        self._aliases = None

    # -- files -----------------------------------------------------------------------------

    def path(self, relpath):
        return os.path.join(self.directory, relpath)

    def inputs(self, *relpaths):
        """Absolute paths of files, for build dependency lists."""
        return [self.path(r) for r in relpaths]

    def _open(self, relpath):
        p = self.path(relpath)
        try:
            if p.endswith(".bz2"):
                return bz2.open(p, "rt", encoding="utf-8")
            return open(p, encoding="utf-8")
        except OSError as e:
            raise UCDError(relpath, 0, f"cannot open: {e.strerror}") from None

    def version(self):
        """The Unicode version as a tuple (15, 0, 0), read from the DerivedAge.txt header."""
        with self._open("DerivedAge.txt") as f:
            m = re.match(r"#\s*DerivedAge-(\d+)\.(\d+)\.(\d+)\.txt", f.readline())
        if not m:
            raise UCDError("DerivedAge.txt", 1, "no version in the first line")
        return tuple(int(g) for g in m.groups())

    def version_string(self):
        """"15.0" (a third component only when it is not 0)."""
        v = self.version()
        return f"{v[0]}.{v[1]}" + (f".{v[2]}" if v[2] else "")

    def records(self, relpath):
        """Yields (line number, fields) for every data line: the text before '#', split at ';'
        and stripped. Blank and comment-only lines are skipped."""
        with self._open(relpath) as f:
            for number, line in enumerate(f, 1):
                text = line.split("#", 1)[0].strip()
                if text:
                    yield number, [x.strip() for x in text.split(";")]

    def missing(self, relpath):
        """The "# @missing:" lines of a file, as (first, last, [fields after the range]) in
        file order. Later lines override earlier ones for the code points they cover."""
        out = []
        with self._open(relpath) as f:
            for number, line in enumerate(f, 1):
                if line.startswith("# @missing:"):
                    fields = [x.strip() for x in line[len("# @missing:"):].split(";")]
                    first, last = parse_code_range(fields[0], relpath, number)
                    out.append((first, last, fields[1:]))
        return out

    # -- property files --------------------------------------------------------------------

    def ranges(self, relpath, field=1, prop=None):
        """[(first, last, value)] of a property file, value = fields[field] of each line.

        With prop given, only lines whose field 1 equals prop are used and the value is taken
        from field 2 (the layout of DerivedNormalizationProps.txt: "code ; NFC_QC ; N")."""
        out = []
        for number, fields in self.records(relpath):
            if prop is not None:
                if len(fields) < 2 or fields[1] != prop:
                    continue
                want = 2
            else:
                want = field
            if len(fields) <= want:
                raise UCDError(relpath, number, f"expected at least {want + 1} fields")
            first, last = parse_code_range(fields[0], relpath, number)
            out.append((first, last, fields[want]))
        return out

    def fill(self, relpath, default=None, field=1, prop=None, convert=None):
        """A per-code-point list of a property's values.

        Starts from `default`, applies the file's @missing lines (for `prop` when given), then
        the explicit lines. `convert`, when given, maps each text value (the default included
        when it came from a @missing line) before it is stored; it may raise UCDError or
        ValueError, reported with the file name."""
        arr = [default] * CODE_POINTS
        conv = convert or (lambda x: x)
        try:
            for first, last, fields in self.missing(relpath):
                if prop is not None:
                    if len(fields) < 2 or fields[0] != prop:
                        continue
                    value = fields[1]
                elif len(fields) == 1:
                    value = fields[0]
                else:
                    continue  # a @missing line for another property of a multi-property file
                arr[first:last + 1] = [conv(value)] * (last - first + 1)
            for first, last, value in self.ranges(relpath, field, prop):
                arr[first:last + 1] = [conv(value)] * (last - first + 1)
        except ValueError as e:
            raise UCDError(relpath, 0, str(e)) from None
        return arr

    def binary_properties(self, relpath):
        """{property name: [(first, last)]} for a file of binary properties ("code ; Name").
        Lines with a third field (DerivedNormalizationProps.txt's NFC_QC and friends) are
        left out."""
        out = {}
        for number, fields in self.records(relpath):
            if len(fields) < 2:
                raise UCDError(relpath, number, "expected a property name")
            if len(fields) > 2:
                continue
            first, last = parse_code_range(fields[0], relpath, number)
            out.setdefault(fields[1], []).append((first, last))
        return out

    @staticmethod
    def to_array(ranges, value=True, default=False):
        """A per-code-point list from [(first, last)] ranges."""
        arr = [default] * CODE_POINTS
        for first, last in ranges:
            arr[first:last + 1] = [value] * (last - first + 1)
        return arr

    # -- UnicodeData.txt ---------------------------------------------------------------------

    def unicode_data(self):
        """The entries of UnicodeData.txt in code point order, First/Last pairs joined."""
        out = []
        pending = None
        for number, fields in self.records("UnicodeData.txt"):
            if len(fields) != 15:
                raise UCDError("UnicodeData.txt", number, f"expected 15 fields, got {len(fields)}")
            c = parse_code_range(fields[0], "UnicodeData.txt", number)[0]
            e = UnicodeDataEntry()
            e.first = e.last = c
            e.is_range = False
            (e.name, e.gc, ccc, e.bidi, e.decomposition, e.decimal, e.digit, e.numeric,
             e.mirrored, e.unicode1_name, e.iso_comment, e.upper, e.lower, e.title) = fields[1:]
            try:
                e.ccc = int(ccc)
            except ValueError:
                raise UCDError("UnicodeData.txt", number, f"bad combining class {ccc!r}") from None
            m = re.match(r"<(.*), (First|Last)>$", e.name)
            if m:
                if m.group(2) == "First":
                    if pending:
                        raise UCDError("UnicodeData.txt", number, "range start inside a range")
                    pending = (m.group(1), e)
                    continue
                if not pending or pending[0] != m.group(1):
                    raise UCDError("UnicodeData.txt", number, "range end without its start")
                e0 = pending[1]
                e0.last, e0.name, e0.is_range = c, m.group(1), True
                pending = None
                e = e0
            elif pending:
                raise UCDError("UnicodeData.txt", number, "range start without its end")
            if out and e.first <= out[-1].last:
                raise UCDError("UnicodeData.txt", number, "code points out of order")
            out.append(e)
        if pending:
            raise UCDError("UnicodeData.txt", 0, "range start without its end at end of file")
        return out

    # -- names of properties and values -------------------------------------------------------

    def aliases(self):
        """PropertyNames from PropertyAliases.txt and PropertyValueAliases.txt (read once)."""
        if self._aliases is not None:
            return self._aliases
        names = PropertyNames()
        for number, f in self.records("PropertyAliases.txt"):
            if len(f) < 2:
                raise UCDError("PropertyAliases.txt", number, "expected short and long name")
            names._add_property((f[0], f[1], f[2:]))
        for number, f in self.records("PropertyValueAliases.txt"):
            if len(f) < 3:
                raise UCDError("PropertyValueAliases.txt", number, "expected property, short, long")
            prop = names.property(f[0])
            if prop is None:
                raise UCDError("PropertyValueAliases.txt", number, f"unknown property {f[0]!r}")
            if prop[0] == "ccc":
                # "ccc; 230; A; Above": the number, then the short and long names.
                try:
                    n = int(f[1])
                except ValueError:
                    raise UCDError("PropertyValueAliases.txt", number, "bad ccc number") from None
                if len(f) < 4:
                    raise UCDError("PropertyValueAliases.txt", number, "expected ccc names")
                entry = (f[2], f[3], f[4:] + [f[1]])
                names.ccc_numbers[f[2]] = n
            else:
                entry = (f[1], f[2], f[3:])
            names._add_value(prop[0], entry)
        self._aliases = names
        return names

    # -- Unihan ------------------------------------------------------------------------------

    def unihan(self, relpath, field):
        """{code point: value} of one field of a Unihan file ("Unihan_NumericValues.txt.bz2",
        "kPrimaryNumeric")."""
        out = {}
        with self._open(relpath) as f:
            for number, line in enumerate(f, 1):
                if not line.startswith("U+"):
                    continue
                parts = line.rstrip("\n").split("\t")
                if len(parts) != 3:
                    raise UCDError(relpath, number, "expected three tab-separated fields")
                if parts[1] != field:
                    continue
                try:
                    c = int(parts[0][2:], 16)
                except ValueError:
                    raise UCDError(relpath, number, f"bad code point {parts[0]!r}") from None
                out[c] = parts[2]
        return out
