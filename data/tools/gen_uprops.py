#!/usr/bin/env python3
"""Generates the character property tables of the common layer from the UCD.

Usage: gen_uprops.py UCD_DIR SOURCE_DIR OUT_CPP OUT_HEADER [--depfile FILE]

SOURCE_DIR is the repository root: the numbering of every enumeration (UProperty, UCharCategory,
UScriptCode, UBlockCode and the value enumerations) is read from common/props/uchar.h and
uscript.h, which are the single source of those numbers. A UCD value without a constant there
stops the build, so that a new Unicode version is met by adding constants, never by renumbering.

Layout of the output (uprops_impl.h describes the run-time side):

* Properties: every enumerated field of a code point (general category first, in the low bits
  of word 0) is packed into a row of 32-bit words; fields never straddle two words. The binary
  properties form a bit set, and since few combinations occur, the row stores the number of
  its set. Distinct rows are stored once (about 5000), and a three-stage trie maps code points
  to row numbers: BMP code points go through one index lookup (index[c >> 5] gives a data
  block of 32 row numbers); supplementary ones through a stage-1 entry per 2048 code points
  that points at a 64-entry stage-2 block. Identical blocks are stored once; blocks whose 32
  values are all equal are numbered first (and stage-2 blocks whose 64 entries are one uniform
  data block come first too), so that range enumeration steps over them without reading every
  value. Stored values are the numbers of the header enumerations, so lookups need no mapping.
* Character names: each name is a sequence of word tokens (a dictionary sorted by frequency:
  the first 192 words take one byte, the others two) and shares its leading words with the name
  of the previous code point (one head byte: shared words << 4 | new words). Names are stored
  in groups of 32 code points. Algorithmic names (the "PREFIX-*" ranges of DerivedName.txt, and
  Hangul syllables, checked against the jamo short names) are ranges, not strings.
* Property and value names from PropertyAliases.txt and PropertyValueAliases.txt.

The output is written only when it changed, so that an unchanged result rebuilds nothing.
"""
import collections
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ucd  # noqa: E402
from ucd import CODE_POINTS, UCDError  # noqa: E402

BLOCK = 32             # data block size (code points)
STAGE2 = 64            # data blocks per stage-2 block (2048 code points)
BMP_INDEX = 0x10000 // BLOCK
STAGE1 = (CODE_POINTS - 0x10000) // (BLOCK * STAGE2)
ONE_BYTE_WORDS = 192
OUT_OF_RANGE = 0x40000  # values outside the code space read as this unassigned code point   # name dictionary: words 0..191 take one byte

# General categories in the order of UCharCategory (keep in sync with uchar.h).
GC_CONSTANTS = {
    "Cn": "U_UNASSIGNED", "Lu": "U_UPPERCASE_LETTER", "Ll": "U_LOWERCASE_LETTER",
    "Lt": "U_TITLECASE_LETTER", "Lm": "U_MODIFIER_LETTER", "Lo": "U_OTHER_LETTER",
    "Mn": "U_NON_SPACING_MARK", "Me": "U_ENCLOSING_MARK", "Mc": "U_COMBINING_SPACING_MARK",
    "Nd": "U_DECIMAL_DIGIT_NUMBER", "Nl": "U_LETTER_NUMBER", "No": "U_OTHER_NUMBER",
    "Zs": "U_SPACE_SEPARATOR", "Zl": "U_LINE_SEPARATOR", "Zp": "U_PARAGRAPH_SEPARATOR",
    "Cc": "U_CONTROL_CHAR", "Cf": "U_FORMAT_CHAR", "Co": "U_PRIVATE_USE_CHAR",
    "Cs": "U_SURROGATE", "Pd": "U_DASH_PUNCTUATION", "Ps": "U_START_PUNCTUATION",
    "Pe": "U_END_PUNCTUATION", "Pc": "U_CONNECTOR_PUNCTUATION", "Po": "U_OTHER_PUNCTUATION",
    "Sm": "U_MATH_SYMBOL", "Sc": "U_CURRENCY_SYMBOL", "Sk": "U_MODIFIER_SYMBOL",
    "So": "U_OTHER_SYMBOL", "Pi": "U_INITIAL_PUNCTUATION", "Pf": "U_FINAL_PUNCTUATION",
}
GC_GROUPS = {"L": "Lu Ll Lt Lm Lo", "LC": "Lu Ll Lt", "M": "Mn Me Mc", "N": "Nd Nl No",
             "Z": "Zs Zl Zp", "C": "Cc Cf Cs Co Cn", "P": "Pd Ps Pe Pc Po Pi Pf",
             "S": "Sm Sc Sk So"}

# Enumerated properties: UCD short name -> (file, enumeration, constant prefix). The stored
# value is the enumeration's value, found as prefix + the value's long name in upper case.
ENUM_PROPERTIES = {
    "bc": ("extracted/DerivedBidiClass.txt", "UCharDirection", "U_BC_"),
    "dt": ("extracted/DerivedDecompositionType.txt", "UDecompositionType", "U_DT_"),
    "ea": ("EastAsianWidth.txt", "UEastAsianWidth", "U_EA_"),
    "jg": ("extracted/DerivedJoiningGroup.txt", "UJoiningGroup", "U_JG_"),
    "jt": ("extracted/DerivedJoiningType.txt", "UJoiningType", "U_JT_"),
    "lb": ("LineBreak.txt", "ULineBreak", "U_LB_"),
    "nt": ("extracted/DerivedNumericType.txt", "UNumericType", "U_NT_"),
    "hst": ("HangulSyllableType.txt", "UHangulSyllableType", "U_HST_"),
    "GCB": ("auxiliary/GraphemeBreakProperty.txt", "UGraphemeClusterBreak", "U_GCB_"),
    "SB": ("auxiliary/SentenceBreakProperty.txt", "USentenceBreak", "U_SB_"),
    "WB": ("auxiliary/WordBreakProperty.txt", "UWordBreakValues", "U_WB_"),
    "InPC": ("IndicPositionalCategory.txt", "UIndicPositionalCategory", "U_INPC_"),
    "InSC": ("IndicSyllabicCategory.txt", "UIndicSyllabicCategory", "U_INSC_"),
    "vo": ("VerticalOrientation.txt", "UVerticalOrientation", "U_VO_"),
    "bpt": ("BidiBrackets.txt", "UBidiPairedBracketType", "U_BPT_"),
    "sc": ("Scripts.txt", "UScriptCode", "USCRIPT_"),
    "blk": ("Blocks.txt", "UBlockCode", "UBLOCK_"),
}
QC_VALUES = {"N": 0, "Y": 1, "M": 2}   # No, Yes, Maybe: the numbers of the normaliser's results

# Properties the UCD files do not name. Keep in sync with uchar.h.
EXTRA_PROPERTY_NAMES = {
    "UCHAR_CASE_SENSITIVE": ["Sensitive", "Case_Sensitive"],
    "UCHAR_LEAD_CANONICAL_COMBINING_CLASS": ["lccc", "Lead_Canonical_Combining_Class"],
    "UCHAR_TRAIL_CANONICAL_COMBINING_CLASS": ["tccc", "Trail_Canonical_Combining_Class"],
    "UCHAR_GENERAL_CATEGORY_MASK": ["gcm", "General_Category_Mask"],
}

RANGE_MARKERS = {f"UCHAR_{k}_{e}" for k in ("BINARY", "INT", "MASK", "DOUBLE", "STRING",
                                            "OTHER_PROPERTY") for e in ("START", "LIMIT")}

BINARY_FILES = ["PropList.txt", "DerivedCoreProperties.txt", "emoji/emoji-data.txt",
                "DerivedNormalizationProps.txt"]

INPUTS = ["UnicodeData.txt", "DerivedAge.txt", "PropertyAliases.txt", "PropertyValueAliases.txt",
          "extracted/DerivedGeneralCategory.txt", "extracted/DerivedCombiningClass.txt",
          "extracted/DerivedNumericValues.txt", "extracted/DerivedName.txt",
          "ScriptExtensions.txt", "BidiMirroring.txt", "BidiBrackets.txt",
          "CompositionExclusions.txt", "SpecialCasing.txt", "CaseFolding.txt", "NameAliases.txt",
          "Jamo.txt"] + BINARY_FILES + [v[0] for v in ENUM_PROPERTIES.values()]


def constant_name(text):
    return re.sub(r"[^A-Za-z0-9]+", "_", text).strip("_").upper()


class GenError(Exception):
    pass


# -- enumerations from the headers --------------------------------------------------------------

def read_enums(paths):
    """{enum name: {constant: value}} from "typedef enum NAME { ... } NAME;" in the headers."""
    enums = {}
    for path in paths:
        text = open(path, encoding="utf-8").read()
        text = re.sub(r"/\*.*?\*/|//[^\n]*", " ", text, flags=re.S)
        for m in re.finditer(r"typedef\s+enum\s+(\w+)\s*\{(.*?)\}\s*(\w+)\s*;", text, re.S):
            consts, value = {}, -1
            for item in m.group(2).split(","):
                item = item.strip()
                if not item:
                    continue
                name, eq, expr = item.partition("=")
                name, expr = name.strip(), expr.strip()
                if eq:
                    if expr in consts:
                        value = consts[expr]
                    else:
                        try:
                            value = int(expr, 0)
                        except ValueError:
                            raise GenError(f"{path}: cannot evaluate {name} = {expr}") from None
                else:
                    value += 1
                consts[name] = value
            enums[m.group(1)] = consts
    return enums


class Enums:
    def __init__(self, enums, names):
        self.enums = enums
        self.names = names

    def value(self, prop, text):
        """The enumeration value of a UCD value text (any alias) of an enumerated property."""
        file, enum, prefix = ENUM_PROPERTIES[prop]
        v = self.names.value(prop, text)
        if v is None:
            raise GenError(f"{file}: unknown {prop} value {text!r}")
        const = prefix + constant_name(v[1])
        try:
            return self.enums[enum][const]
        except KeyError:
            raise GenError(f"{file}: {prop} value {v[1]} has no constant {const} in {enum}; "
                           "add it to the header") from None


# -- per-code-point data ------------------------------------------------------------------------

class Field:
    def __init__(self, key, width):
        self.key, self.width = key, width
        self.word = self.shift = None


class Packer:
    """Packs fields into property words as they are added."""

    def __init__(self):
        self.fields = []
        self.words = []      # per word: list of per-code-point ints
        self.used = []       # bits used per word

    def add(self, key, width, values=None, ranges=None):
        """A field from a per-code-point list or from [(first, last, value)] ranges over 0."""
        f = Field(key, width)
        for w, used in enumerate(self.used):
            if used + width <= 32:
                break
        else:
            self.words.append([0] * CODE_POINTS)
            self.used.append(0)
            w = len(self.used) - 1
        f.word, f.shift = w, self.used[w]
        self.used[w] += width
        arr, limit = self.words[w], 1 << width
        if values is not None:
            if max(values) >= limit or min(values) < 0:
                raise GenError(f"field {key}: values do not fit {width} bits")
            if f.shift == 0 and not any(arr):
                self.words[w] = list(values)
            else:
                s = f.shift
                self.words[w] = [a | (b << s) for a, b in zip(arr, values)]
        for first, last, v in ranges or []:
            if not 0 <= v < limit:
                raise GenError(f"field {key}: value {v} does not fit {width} bits")
            if v:
                m = v << f.shift
                arr[first:last + 1] = [a | m for a in arr[first:last + 1]]
        self.fields.append(f)
        return f


def canonical_decompositions(entries):
    dm = {}
    for e in entries:
        if e.decomposition and not e.decomposition.startswith("<"):
            dm[e.first] = ucd.parse_code_list(e.decomposition, "UnicodeData.txt")
    full = {}

    def expand(c, depth=0):
        if depth > 10:
            raise GenError(f"UnicodeData.txt: decomposition of {c:04X} does not terminate")
        if c not in dm:
            return [c]
        return [x for d in dm[c] for x in expand(d, depth + 1)]
    for c in dm:
        full[c] = expand(c)
    return full


def case_sensitive(u, entries):
    """Code points that case mapping or folding changes, or that appear in such a mapping."""
    out, targets = set(), set()

    def note(c, mapping):
        if mapping and mapping != [c]:
            out.add(c)
            targets.update(mapping)
    for e in entries:
        for f in (e.upper, e.lower, e.title):
            if f:
                note(e.first, ucd.parse_code_list(f, "UnicodeData.txt"))
    for number, f in u.records("SpecialCasing.txt"):
        c = ucd.parse_code_list(f[0], "SpecialCasing.txt", number)[0]
        for m in f[1:4]:
            note(c, ucd.parse_code_list(m, "SpecialCasing.txt", number))
    for number, f in u.records("CaseFolding.txt"):
        c = ucd.parse_code_list(f[0], "CaseFolding.txt", number)[0]
        note(c, ucd.parse_code_list(f[2], "CaseFolding.txt", number))
    return out | targets


def parse_rational(text, file):
    num, _, den = text.partition("/")
    try:
        return int(num) / (int(den) if den else 1)
    except (ValueError, ZeroDivisionError):
        raise GenError(f"{file}: bad numeric value {text!r}") from None


def build_properties(u, names, enums):
    """The packed property words, the side tables and a description of the fields."""
    entries = u.unicode_data()
    pk = Packer()
    side = {}

    def conv(prop):
        return lambda t: enums.value(prop, t)

    # Word 0 starts with the general category so that u_charType is one mask.
    gcv = enums.enums["UCharCategory"]

    def gc_conv(t):
        v = names.value("gc", t)
        if v is None or v[0] not in GC_CONSTANTS:
            raise GenError(f"DerivedGeneralCategory.txt: bad category {t!r}")
        return gcv[GC_CONSTANTS[v[0]]]
    pk.add("gc", 5, u.fill("extracted/DerivedGeneralCategory.txt", 0, convert=gc_conv))
    for prop, width in (("bc", 5), ("nt", 2), ("ea", 3), ("hst", 3), ("dt", 5)):
        pk.add(prop, width, u.fill(ENUM_PROPERTIES[prop][0], 0, convert=conv(prop)))

    bpt_ranges, brackets = [], []
    bpt_values = {"o": "Open", "c": "Close", "n": "None"}
    for number, f in u.records("BidiBrackets.txt"):
        c = ucd.parse_code_list(f[0], "BidiBrackets.txt", number)[0]
        pair = ucd.parse_code_list(f[1], "BidiBrackets.txt", number)[0]
        if f[2] not in bpt_values:
            raise UCDError("BidiBrackets.txt", number, f"bad bracket type {f[2]!r}")
        t = enums.enums["UBidiPairedBracketType"]["U_BPT_" + constant_name(bpt_values[f[2]])]
        bpt_ranges.append((c, c, t))
        brackets.append((c, pair))
    pk.add("bpt", 2, ranges=bpt_ranges)
    side["brackets"] = sorted(brackets)

    ages = sorted({tuple(int(x) for x in v.split(".")) for _, _, v in u.ranges("DerivedAge.txt")})
    age_index = {a: i + 1 for i, a in enumerate(ages)}
    side["ages"] = ages
    pk.add("age", 5, ranges=[(a, b, age_index[tuple(int(x) for x in v.split("."))])
                             for a, b, v in u.ranges("DerivedAge.txt")])

    # Numeric values: an index into a table of distinct values (0: none).
    nv = {}
    for a, b, text in u.ranges("extracted/DerivedNumericValues.txt", field=3):
        for c in range(a, b + 1):
            nv[c] = parse_rational(text, "DerivedNumericValues.txt")
    values = sorted(set(nv.values()))
    nv_index = {v: i + 1 for i, v in enumerate(values)}
    side["numeric"] = values
    pk.add("nv", 8, ranges=[(c, c, nv_index[v]) for c, v in sorted(nv.items())])

    def ccc_conv(t):
        v = names.value("ccc", t)
        if v is None:
            raise GenError(f"DerivedCombiningClass.txt: bad combining class {t!r}")
        return names.ccc_numbers[v[0]]
    ccc = u.fill("extracted/DerivedCombiningClass.txt", 0, convert=ccc_conv)
    pk.add("ccc", 8, ccc)
    full = canonical_decompositions(entries)
    lccc = [(c, c, ccc[d[0]]) for c, d in full.items()]
    tccc = [(c, c, ccc[d[-1]]) for c, d in full.items()]
    # Code points without a decomposition have lccc = tccc = ccc.
    plain = [(c, c, v) for c, v in enumerate(ccc) if v and c not in full]
    pk.add("lccc", 8, ranges=lccc + plain)
    pk.add("tccc", 8, ranges=tccc + plain)

    pk.add("sc", 8, u.fill("Scripts.txt", 0, convert=conv("sc")))
    scx_sets = []
    scx_index = {}
    scx_ranges = []
    for a, b, text in u.ranges("ScriptExtensions.txt"):
        codes = tuple(sorted(enums.value("sc", t) for t in text.split()))
        if codes not in scx_index:
            scx_sets.append(codes)
            scx_index[codes] = len(scx_sets)
        scx_ranges.append((a, b, scx_index[codes]))
    if len(scx_sets) >= 256:
        raise GenError("ScriptExtensions.txt: more than 255 distinct sets")
    side["scx"] = scx_sets
    pk.add("scx", 8, ranges=scx_ranges)
    pk.add("blk", 9, u.fill("Blocks.txt", 0, convert=conv("blk")))
    for prop in ("NFD_QC", "NFKD_QC", "NFC_QC", "NFKC_QC"):
        width = 1 if prop in ("NFD_QC", "NFKD_QC") else 2
        arr = u.fill("DerivedNormalizationProps.txt", 1, prop=prop,
                     convert=lambda t, p=prop: QC_VALUES[names.value(p, t)[0]])
        pk.add(prop, width, arr)

    for prop, width in (("lb", 6), ("WB", 5), ("SB", 4), ("GCB", 5), ("jt", 3), ("jg", 7),
                        ("InPC", 4), ("InSC", 6), ("vo", 2)):
        pk.add(prop, width, u.fill(ENUM_PROPERTIES[prop][0], 0, convert=conv(prop)))

    # Binary properties, one bit each, in UProperty order.
    binary = {}
    for f in BINARY_FILES:
        for name, ranges in u.binary_properties(f).items():
            binary.setdefault(name, []).extend(ranges)
    binary["Bidi_Mirrored"] = [(e.first, e.last) for e in entries if e.mirrored == "Y"]
    ce = []
    for number, f in u.records("CompositionExclusions.txt"):
        a, b = ucd.parse_code_range(f[0], "CompositionExclusions.txt", number)
        ce.append((a, b))
    binary["Composition_Exclusion"] = ce
    binary["Case_Sensitive"] = [(c, c) for c in sorted(case_sensitive(u, entries))]
    uprop = enums.enums["UProperty"]
    limit = uprop["UCHAR_BINARY_LIMIT"]
    by_const = {}
    for name in binary:
        p = names.property(name)
        long_name = p[1] if p else name
        by_const["UCHAR_" + constant_name(long_name)] = name
    binary_fields = []
    bits = Packer()
    for const, value in sorted(uprop.items(), key=lambda kv: kv[1]):
        if not 0 <= value < limit or const in RANGE_MARKERS:
            continue
        if const not in by_const:
            raise GenError(f"uchar.h: {const} has no data in the UCD files")
        f = bits.add(const, 1, ranges=[(a, b, 1) for a, b in binary.pop(by_const[const])])
        binary_fields.append((value, f))
    for name in binary:
        raise GenError(f"binary property {name} has no constant in UProperty; add it to uchar.h")
    side["binary_fields"] = binary_fields
    # Few combinations of binary properties occur: each row stores the number of its set.
    set_ids = {}
    ids = [set_ids.setdefault(t, len(set_ids)) for t in zip(*bits.words)]
    side["binary_sets"] = sorted(set_ids, key=set_ids.get)
    side["binary_words"] = len(bits.words)
    pk.add("binary_set", max(1, (len(set_ids) - 1).bit_length()), ids)

    mirrors = []
    for number, f in u.records("BidiMirroring.txt"):
        c = ucd.parse_code_list(f[0], "BidiMirroring.txt", number)[0]
        m = ucd.parse_code_list(f[1], "BidiMirroring.txt", number)[0]
        mirrors.append((c, m))
    side["mirrors"] = sorted(mirrors)
    return pk, side, entries


# -- tries ------------------------------------------------------------------------------------------

class Trie:
    def __init__(self, values):
        blocks, ids = {}, []
        for start in range(0, CODE_POINTS, BLOCK):
            t = tuple(values[start:start + BLOCK])
            if t not in blocks:
                blocks[t] = len(blocks)
            ids.append(blocks[t])
        # Uniform blocks first.
        order = sorted(blocks, key=lambda t: (len(set(t)) != 1, blocks[t]))
        renum = {blocks[t]: i for i, t in enumerate(order)}
        self.uniform_blocks = sum(1 for t in order if len(set(t)) == 1)
        ids = [renum[i] for i in ids]
        self.data = [v for t in order for v in t]
        if len(order) > 0xFFFF:
            raise GenError("trie: too many data blocks")
        self.index = ids[:BMP_INDEX]
        stage2, s2ids = {}, []
        for k in range(STAGE1):
            t = tuple(ids[BMP_INDEX + k * STAGE2:BMP_INDEX + (k + 1) * STAGE2])
            if t not in stage2:
                stage2[t] = len(stage2)
            s2ids.append(stage2[t])

        def uniform2(t):
            return len(set(t)) == 1 and t[0] < self.uniform_blocks
        order2 = sorted(stage2, key=lambda t: (not uniform2(t), stage2[t]))
        base = BMP_INDEX + STAGE1
        offset = {stage2[t]: base + i * STAGE2 for i, t in enumerate(order2)}
        self.uniform_stage2_limit = base + STAGE2 * sum(1 for t in order2 if uniform2(t))
        self.index += [offset[i] for i in s2ids]
        for t in order2:
            self.index += list(t)
        if len(self.index) > 0xFFFF:
            raise GenError("trie: index too long")
        self.bits = 16 if max(self.data) < 0x10000 else 32

    def get(self, c):
        if c < 0x10000:
            return self.data[self.index[c >> 5] * BLOCK + (c & 31)]
        s2 = self.index[BMP_INDEX + (c >> 11) - 32]
        return self.data[self.index[s2 + ((c >> 5) & 63)] * BLOCK + (c & 31)]

    def size(self):
        return len(self.index) * 2 + len(self.data) * self.bits // 8


# -- names ----------------------------------------------------------------------------------------

def build_names(u):
    algorithmic = []   # (first, last, prefix); prefix None = Hangul
    names = {}
    for a, b, text in u.ranges("extracted/DerivedName.txt"):
        if text.endswith("*"):
            algorithmic.append((a, b, text[:-1]))
        elif a != b:
            raise GenError(f"DerivedName.txt: range {a:04X}..{b:04X} without a pattern")
        else:
            names[a] = text
    jamo = {}
    for number, f in u.records("Jamo.txt"):
        jamo[ucd.parse_code_list(f[0], "Jamo.txt", number)[0]] = f[1] if len(f) > 1 else ""
    lead = [jamo[0x1100 + i] for i in range(19)]
    vowel = [jamo[0x1161 + i] for i in range(21)]
    trail = [""] + [jamo[0x11A8 + i] for i in range(27)]
    for s in range(11172):
        c = 0xAC00 + s
        want = "HANGUL SYLLABLE " + lead[s // 588] + vowel[(s % 588) // 28] + trail[s % 28]
        if names.pop(c, None) != want:
            raise GenError(f"DerivedName.txt: {c:04X} is not the Hangul syllable {want}")
    algorithmic.append((0xAC00, 0xD7A3, None))
    algorithmic.sort()

    aliases = []
    kinds = ["correction", "control", "alternate", "figment", "abbreviation"]
    for number, f in u.records("NameAliases.txt"):
        if len(f) != 3 or f[2] not in kinds:
            raise UCDError("NameAliases.txt", number, "expected code;alias;type")
        aliases.append((ucd.parse_code_list(f[0], "NameAliases.txt", number)[0],
                        kinds.index(f[2]), f[1]))

    # Word dictionary over the parts that prefix sharing leaves.
    seqs = {c: n.split(" ") for c, n in names.items()}
    rest = {}
    for c in sorted(seqs):
        t = seqs[c]
        p = seqs.get(c - 1) if (c - 1) >> 5 == c >> 5 else None
        k = 0
        while p and k < len(t) and k < len(p) and t[k] == p[k] and k < 15:
            k += 1
        if len(t) - k > 15:
            raise GenError(f"name of {c:04X} has too many words")
        rest[c] = (k, t[k:])
    count = collections.Counter(w for _, t in rest.values() for w in t)
    words = [w for w, _ in sorted(count.items(), key=lambda kv: (-kv[1], kv[0]))]
    if len(words) > ONE_BYTE_WORDS + (256 - ONE_BYTE_WORDS) * 256:
        raise GenError("too many distinct words in names")
    code = {}
    for i, w in enumerate(words):
        code[w] = [i] if i < ONE_BYTE_WORDS else \
            [ONE_BYTE_WORDS + (i - ONE_BYTE_WORDS) // 256, (i - ONE_BYTE_WORDS) % 256]
    groups = []       # (group number, offset)
    body = bytearray()
    for g in sorted({c >> 5 for c in names}):
        groups.append((g, len(body)))
        for c in range(g << 5, (g + 1) << 5):
            if c not in rest:
                body.append(0)
                continue
            k, t = rest[c]
            body.append((k << 4) | len(t))
            for w in t:
                body += bytes(code[w])
    wordblob = bytearray()
    word_offsets = []
    for i, w in enumerate(words):
        if i % 16 == 0:
            word_offsets.append(len(wordblob))
        if len(w) > 255 or not w:
            raise GenError(f"bad word {w!r} in names")
        wordblob.append(len(w))
        wordblob += w.encode("ascii")

    # Everything a name of any choice may contain, and the longest name.
    labels = ["control", "noncharacter", "private-use", "surrogate", "unassigned"]
    texts = list(names.values()) + [a[2] for a in aliases] + \
        [f"<{lab}-10FFFF>" for lab in labels]
    chars = set("".join(texts)) | set("0123456789ABCDEF")
    longest = max(len(t) for t in texts)
    for a, b, prefix in algorithmic:
        if prefix is None:
            chars |= set("HANGUL SYLLABLE ") | set("".join(lead + vowel + trail))
            longest = max(longest, len("HANGUL SYLLABLE ") +
                          max(map(len, lead)) + max(map(len, vowel)) + max(map(len, trail)))
        else:
            chars |= set(prefix)
            longest = max(longest, len(prefix) + len(f"{b:04X}"))
    return {
        "names": names, "algorithmic": algorithmic, "aliases": sorted(aliases),
        "words": words, "wordblob": bytes(wordblob), "word_offsets": word_offsets,
        "groups": groups, "body": bytes(body), "chars": sorted(chars), "longest": longest,
        "jamo": (lead, vowel, trail),
    }


def decode_name(nd, c):
    """Decodes a name from the tables, as the run-time code does (self-check)."""
    import bisect
    gi = bisect.bisect_left([g for g, _ in nd["groups"]], c >> 5)
    if gi == len(nd["groups"]) or nd["groups"][gi][0] != c >> 5:
        return None
    body, pos = nd["body"], nd["groups"][gi][1]
    prev = []
    for k in range((c >> 5) << 5, c + 1):
        head = body[pos]
        pos += 1
        shared, n = head >> 4, head & 15
        toks = []
        for _ in range(n):
            t = body[pos]
            pos += 1
            if t >= ONE_BYTE_WORDS:
                t = ONE_BYTE_WORDS + (t - ONE_BYTE_WORDS) * 256 + body[pos]
                pos += 1
            toks.append(nd["words"][t])
        cur = prev[:shared] + toks if head else []
        if head:
            prev = cur
    return " ".join(cur) if head else None


# -- property and value names -----------------------------------------------------------------------

def build_name_tables(names, enums, side):
    """[(property, [names], [(value, [names])])] for every UProperty constant."""
    uprop = enums.enums["UProperty"]
    by_const = {}
    for short, long_name, extra in names.properties:
        by_const.setdefault("UCHAR_" + constant_name(long_name), [short, long_name] + extra)
    by_const.update(EXTRA_PROPERTY_NAMES)
    binary_values = [(0, ["N", "No", "F", "False"]), (1, ["Y", "Yes", "T", "True"])]
    gcv = enums.enums["UCharCategory"]
    out = []
    for const, value in sorted(uprop.items(), key=lambda kv: kv[1]):
        if const in RANGE_MARKERS or value < 0:
            continue
        if const not in by_const:
            raise GenError(f"uchar.h: {const} is not a property of PropertyAliases.txt")
        pnames = by_const[const]
        short = names.property(pnames[1])[0] if names.property(pnames[1]) else None
        vals = []
        if value < uprop["UCHAR_BINARY_LIMIT"]:
            vals = binary_values
        elif short == "gc" or const == "UCHAR_GENERAL_CATEGORY_MASK":
            for s, long_name, extra in names.values["gc"]:
                if s in GC_CONSTANTS:
                    v = gcv[GC_CONSTANTS[s]]
                    vals.append((v if short == "gc" else 1 << v, [s, long_name] + extra))
                elif const == "UCHAR_GENERAL_CATEGORY_MASK":
                    mask = 0
                    for member in GC_GROUPS[s].split():
                        mask |= 1 << gcv[GC_CONSTANTS[member]]
                    vals.append((mask, [s, long_name] + extra))
        elif short == "ccc" or const in ("UCHAR_LEAD_CANONICAL_COMBINING_CLASS",
                                         "UCHAR_TRAIL_CANONICAL_COMBINING_CLASS"):
            for s, long_name, extra in names.values["ccc"]:
                vals.append((names.ccc_numbers[s], [s, long_name] + extra))
        elif short in ("sc", "scx"):
            file, enum, prefix = ENUM_PROPERTIES["sc"]
            for s, long_name, extra in names.values["sc"]:
                vals.append((enums.value("sc", s), [s, long_name] + extra))
        elif short in ("NFD_QC", "NFKD_QC", "NFC_QC", "NFKC_QC"):
            for s, long_name, extra in names.values[short]:
                vals.append((QC_VALUES[s], [s, long_name] + extra))
        elif short in ENUM_PROPERTIES:
            file, enum, prefix = ENUM_PROPERTIES[short]
            for s, long_name, extra in names.values[short]:
                const_v = prefix + constant_name(long_name)
                if const_v not in enums.enums[enum]:
                    raise GenError(f"{enum}: no constant {const_v} for {short}={long_name}")
                vals.append((enums.enums[enum][const_v], [s, long_name] + extra))
        vals.sort(key=lambda kv: kv[0])
        for a, b in zip(vals, vals[1:]):
            if a[0] == b[0]:
                raise GenError(f"{const}: two value entries for {a[0]}")
        out.append((value, pnames, vals))
    return out


# -- output -----------------------------------------------------------------------------------------

def c_array(ctype, name, values, per_line=16, fmt="{}"):
    lines = [f"const {ctype} {name}[{max(len(values), 1)}] = {{"]
    vals = list(values) or [0]
    for i in range(0, len(vals), per_line):
        lines.append("    " + ", ".join(fmt.format(v) for v in vals[i:i + per_line]) + ",")
    lines.append("};")
    return lines


def c_string(data):
    """A C string literal for bytes (ASCII names and NULs), split into lines."""
    out, line = [], ""
    for b in data:
        ch = chr(b)
        piece = ch if (32 <= b < 127 and ch not in '"\\?') else f"\\{b:03o}"
        line += piece
        if len(line) > 90:
            out.append(f'    "{line}"')
            line = ""
    if line or not out:
        out.append(f'    "{line}"')
    return out


def write_if_changed(path, text):
    try:
        if open(path, encoding="utf-8").read() == text:
            return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def generate(ucd_dir, source_dir, out_cpp, out_h):
    u = ucd.UCD(ucd_dir)
    version = u.version()
    names = u.aliases()
    enums = Enums(read_enums([os.path.join(source_dir, "common/props/uchar.h"),
                              os.path.join(source_dir, "common/props/uscript.h")]), names)
    pk, side, entries = build_properties(u, names, enums)
    row_ids = {}
    per_cp = [row_ids.setdefault(t, len(row_ids)) for t in zip(*pk.words)]
    rows = sorted(row_ids, key=row_ids.get)
    if len(rows) > 0xFFFF:
        raise GenError("too many distinct property rows")
    trie = Trie(per_cp)
    del per_cp
    nd = build_names(u)
    for c in list(nd["names"])[::97]:
        if decode_name(nd, c) != nd["names"][c]:
            raise GenError(f"name table self-check failed at {c:04X}")
    ptables = build_name_tables(names, enums, side)

    src = f"generated by data/tools/gen_uprops.py from {ucd_dir} (Unicode {u.version_string()})"
    h = [f"// {src}", "// Layout of the property rows; do not edit.",
         "#ifndef UPROPS_LAYOUT_H", "#define UPROPS_LAYOUT_H", "", '#include "uprops_impl.h"', "",
         "ORV_NAMESPACE_BEGIN", "namespace uprops {", ""]
    h.append(f"constexpr int32_t kRowWords = {len(pk.words)};")
    h.append(f"constexpr int32_t kBinaryWords = {side['binary_words']};")
    h.append("")
    for f in pk.fields:
        k = constant_name(f.key)
        h.append(f"constexpr FieldSpec k{k.title().replace('_', '')} = {{{f.word}, {f.shift}, "
                 f"0x{(1 << f.width) - 1:X}u}};")
    h += ["", "}  // namespace uprops", "ORV_NAMESPACE_END", "", "#endif", ""]
    if any(rows[trie.get(c)][0] & 31 for c in range(OUT_OF_RANGE, OUT_OF_RANGE + 0x10000)):
        raise GenError(f"plane {OUT_OF_RANGE >> 16} is no longer unassigned")
    if pk.fields[0].key != "gc" or pk.fields[0].shift != 0 or pk.fields[0].word != 0:
        raise GenError("the general category must open word 0")

    o = [f"// {src}", "// Do not edit.", '#include "uprops_layout.h"', "", "ORV_NAMESPACE_BEGIN",
         "namespace uprops {", ""]
    sizes = []
    o += c_array("uint16_t", "kRowIndex", trie.index, 16)
    o += c_array("uint16_t", "kRowData", trie.data, 16)
    o.append(f"const Trie<uint16_t> kRowTrie = {{kRowIndex, kRowData, "
             f"{trie.uniform_blocks}, {trie.uniform_stage2_limit}, {trie.get(OUT_OF_RANGE)}}};")
    o.append("")
    sizes.append((f"row trie ({trie.uniform_blocks} uniform of {len(trie.data) // BLOCK} blocks)",
                  trie.size()))
    o += c_array("uint32_t", "kRows", [v for r in rows for v in r], 10, "0x{:X}")
    o += [f"const int32_t kRowCount = {len(rows)};", ""]
    sizes.append((f"property rows ({len(rows)} of {len(pk.words)} words)", 4 * len(pk.words) * len(rows)))
    bsets = side["binary_sets"]
    o += c_array("uint32_t", "kBinarySets", [v for r in bsets for v in r], 12, "0x{:X}")
    sizes.append((f"binary property sets ({len(bsets)})", 4 * side["binary_words"] * len(bsets)))
    binfields = side["binary_fields"]
    o.append(f"const FieldSpec kBinaryFields[{len(binfields)}] = {{")
    for value, f in binfields:
        o.append(f"    {{{f.word}, {f.shift}, 1u}},  // {f.key}")
    o += ["};", f"const int32_t kBinaryFieldCount = {len(binfields)};", ""]

    o += c_array("double", "kNumericValues", [0.0] + side["numeric"], 4, "{!r}")
    o += [f"const int32_t kNumericValueCount = {len(side['numeric']) + 1};", ""]
    sizes.append(("numeric values", 8 * (len(side["numeric"]) + 1)))
    scx_flat, scx_offsets = [], [0]
    for s in side["scx"]:
        scx_flat += list(s)
        scx_offsets.append(len(scx_flat))
    o += c_array("uint8_t", "kScxScripts", scx_flat, 24)
    o += c_array("uint16_t", "kScxOffsets", [0] + scx_offsets, 16)
    o += [f"const int32_t kScxSetCount = {len(side['scx'])};", ""]
    sizes.append(("script extension sets", len(scx_flat) + 2 * len(scx_offsets)))
    o += c_array("uint32_t", "kMirrorPairs", [v for p in side["mirrors"] for v in p], 8, "0x{:X}")
    o += [f"const int32_t kMirrorPairCount = {len(side['mirrors'])};"]
    o += c_array("uint32_t", "kBracketPairs", [v for p in side["brackets"] for v in p], 8, "0x{:X}")
    o += [f"const int32_t kBracketPairCount = {len(side['brackets'])};", ""]
    sizes.append(("mirror and bracket pairs", 8 * (len(side["mirrors"]) + len(side["brackets"]))))
    o += c_array("uint8_t", "kAges", [x for a in [(0, 0)] + side["ages"] for x in a[:2]], 16)
    o += [f"const int32_t kAgeCount = {len(side['ages']) + 1};",
          f"const uint8_t kUnicodeVersion[4] = {{{version[0]}, {version[1]}, {version[2]}, 0}};", ""]

    # Names.
    o += c_array("uint8_t", "kNameWords", nd["wordblob"], 24)
    o += c_array("uint32_t", "kNameWordOffsets", nd["word_offsets"], 12)
    o += c_array("uint16_t", "kNameGroups", [g for g, _ in nd["groups"]], 16, "0x{:X}")
    o += c_array("uint32_t", "kNameGroupOffsets", [off for _, off in nd["groups"]], 12)
    o += c_array("uint8_t", "kNameBody", nd["body"], 24)
    o += [f"const int32_t kNameWordCount = {len(nd['words'])};",
          f"const int32_t kStoredNameCount = {len(nd['names'])};",
          f"const int32_t kNameGroupCount = {len(nd['groups'])};",
          f"const int32_t kNameBodyLength = {len(nd['body'])};",
          f"const int32_t kOneByteWords = {ONE_BYTE_WORDS};", ""]
    alg = nd["algorithmic"]
    o.append(f"const AlgorithmicNameRange kAlgorithmicNames[{len(alg)}] = {{")
    for a, b, prefix in alg:
        p = "nullptr" if prefix is None else f'"{prefix}"'
        o.append(f"    {{0x{a:X}, 0x{b:X}, {p}}},")
    o += ["};", f"const int32_t kAlgorithmicNameCount = {len(alg)};"]
    lead, vowel, trail = nd["jamo"]
    for nm, lst in (("kJamoLead", lead), ("kJamoVowel", vowel), ("kJamoTrail", trail)):
        o.append(f"const char* const {nm}[{len(lst)}] = {{" +
                 ", ".join(f'"{x}"' for x in lst) + "};")
    al = nd["aliases"]
    o.append(f"const NameAlias kNameAliases[{len(al)}] = {{")
    for c, kind, text in al:
        o.append(f'    {{0x{c:X}, {kind}, "{text}"}},')
    o += ["};", f"const int32_t kNameAliasCount = {len(al)};"]
    ranges = []
    for ch in nd["chars"]:
        c = ord(ch)
        if ranges and ranges[-1][1] == c - 1:
            ranges[-1][1] = c
        else:
            ranges.append([c, c])
    o += c_array("uint8_t", "kNameCharRanges", [x for r in ranges for x in r], 16, "0x{:X}")
    o += [f"const int32_t kNameCharRangeCount = {len(ranges)};",
          f"const int32_t kMaxNameLength = {nd['longest']};", ""]
    name_bytes = (len(nd["wordblob"]) + 4 * len(nd["word_offsets"]) + 6 * len(nd["groups"]) +
                  len(nd["body"]) + sum(len(t) + 9 for _, _, t in al) + 16 * len(alg))
    sizes.append((f"character names ({len(nd['names'])} stored, {len(nd['words'])} words)",
                  name_bytes))

    # Property and value names: one string pool of NUL-terminated names, each list ending in
    # an empty string.
    pool = bytearray()
    pool_index = {}

    def name_list(lst):
        key = "\0".join(lst)
        if key not in pool_index:
            pool_index[key] = len(pool)
            for n in lst:
                pool.extend(n.encode("ascii") + b"\0")
            pool.extend(b"\0")
        return pool_index[key]
    prop_rows, value_rows = [], []
    for value, pnames, vals in ptables:
        first = len(value_rows)
        for v, vn in vals:
            value_rows.append((v, name_list(vn)))
        prop_rows.append((value, name_list(pnames), first, len(vals)))
    o.append("const char kPropertyNamePool[] =")
    o += c_string(bytes(pool))
    o.append(";")
    o.append(f"const PropertyNameEntry kPropertyNames[{len(prop_rows)}] = {{")
    for value, off, first, n in prop_rows:
        o.append(f"    {{0x{value:X}, {off}, {first}, {n}}},")
    o += ["};", f"const int32_t kPropertyNameCount = {len(prop_rows)};"]
    o.append(f"const ValueNameEntry kValueNames[{len(value_rows)}] = {{")
    for v, off in value_rows:
        o.append(f"    {{{v}, {off}}},")
    o += ["};", ""]
    sizes.append(("property and value names", len(pool) + 16 * len(prop_rows) + 8 * len(value_rows)))

    o += ["}  // namespace uprops", "ORV_NAMESPACE_END", "", "// Table sizes (bytes):"]
    for what, n in sizes:
        o.append(f"//   {what}: {n}")
    o.append(f"//   total: {sum(n for _, n in sizes)}")
    o.append("")
    write_if_changed(out_h, "\n".join(h))
    write_if_changed(out_cpp, "\n".join(o))
    return sizes


def main(argv):
    args = argv[1:]
    depfile = None
    if len(args) == 6 and args[4] == "--depfile":
        depfile = args.pop()
        args.pop()
    if len(args) != 4:
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        return 2
    try:
        generate(*args)
        if depfile:
            deps = [os.path.join(args[0], f) for f in INPUTS] + \
                [os.path.abspath(__file__), ucd.__file__]
            text = args[2].replace(" ", "\\ ") + ": " + \
                " ".join(d.replace(" ", "\\ ") for d in deps) + "\n"
            write_if_changed(depfile, text)
    except (UCDError, GenError) as e:
        sys.stderr.write(f"gen_uprops.py: {e}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
