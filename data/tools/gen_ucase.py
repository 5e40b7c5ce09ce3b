#!/usr/bin/env python3
"""Generates the case-mapping tables of the common layer from the Unicode Character Database.

Usage: gen_ucase.py UCD_DIR OUTPUT.cpp

Inputs (all from UCD_DIR, read through ucd.py): UnicodeData.txt (simple mappings, general category Lt, canonical
combining class), SpecialCasing.txt (full and conditional mappings), CaseFolding.txt (C, F, S,
T), DerivedCoreProperties.txt (Lowercase, Uppercase, Cased, Case_Ignorable), PropList.txt
(Soft_Dotted); DerivedAge.txt names the version. Any malformed line stops the build with
FILE:LINE and the reason.

Layout of the output (read by common/props/ucase.cpp through ucaseimpl.h):
- one 32-bit word per code point in a three-stage trie: BMP code points go through one index
  level (index[c >> 5]), supplementary ones through two (supplementaryIndex[(c >> 10) - 64],
  then index[that + ((c >> 5) & 31)]); data blocks of 32 words are shared when equal.
- the word holds the case type, case-ignorable, the dot class of the context conditions,
  case-sensitive and either a signed delta to the one other case of the code point or, for
  the code points that need more, the index of an exception record.
- exception records carry every simple and full mapping, the Turkic folding, the case closure
  and the conditional mappings of SpecialCasing.txt; strings live in one UTF-16 pool.
- a sorted table from each multi-code-point full folding back to the code points folding to it.
"""
import sys

import ucd
from tablegen import build_trie, hex_rows, run, write_text

# Keep in sync with ucaseimpl.h.
TYPE_NONE, TYPE_LOWER, TYPE_UPPER, TYPE_TITLE = 0, 1, 2, 3
IGNORABLE = 1 << 2
DOT_SHIFT = 3
DOT_NONE, DOT_SOFT_DOTTED, DOT_ABOVE, DOT_OTHER_ACCENT = 0, 1, 2, 3
SENSITIVE = 1 << 5
EXCEPTION = 1 << 6
# Without an exception: the folding is the other case (Cherokee folds to uppercase), and for
# lowercase code points the titlecase is the code point itself (Georgian Mkhedruli).
FOLD_OTHER = 1 << 7
TITLE_SELF = 1 << 8
VALUE_SHIFT = 9
STRING_FLAG = 1 << 31
MAX_STRING_LENGTH = 31
BLOCK = 16  # keep in sync with ucaseimpl.h

CONDITIONS = {"Final_Sigma": 1, "After_Soft_Dotted": 2, "More_Above": 3, "Before_Dot": 4, "After_I": 5}
NEGATED = 0x80
# ISO 639-2 codes accepted beside the two-letter codes of the languages SpecialCasing.txt names.
ALPHA3 = {"tr": "tur", "az": "aze", "lt": "lit"}


class InputError(Exception):
    """Data that reads well but cannot be tabled (ucd.UCDError covers malformed lines)."""


def code_point(text, path, lineno):
    """One code point, not a range."""
    first, last = ucd.parse_code_range(text, path, lineno)
    if first != last:
        raise ucd.UCDError(path, lineno, f"expected one code point, not {text!r}")
    return first


def code_points(text, path, lineno):
    return tuple(ucd.parse_code_list(text, path, lineno))


def read_unicode_data(data):
    """Returns {cp: (gc, ccc, upper, lower, title)} for every listed code point (the ranges
    of UnicodeData.txt have no case and combining class 0; their First/Last lines are harmless
    here)."""
    path = "UnicodeData.txt"
    out = {}
    for lineno, f in data.records(path):
        if len(f) != 15:
            raise ucd.UCDError(path, lineno, f"expected 15 fields, got {len(f)}")
        c = code_point(f[0], path, lineno)
        try:
            ccc = int(f[3])
        except ValueError:
            raise ucd.UCDError(path, lineno, f"bad combining class {f[3]!r}") from None
        upper = code_point(f[12], path, lineno) if f[12] else c
        lower = code_point(f[13], path, lineno) if f[13] else c
        # An empty titlecase field means the titlecase is the uppercase.
        title = code_point(f[14], path, lineno) if f[14] else upper
        out[c] = (f[2], ccc, upper, lower, title)
    if not out:
        raise ucd.UCDError(path, 0, "no data")
    return out


def read_properties(data, path, wanted):
    found = data.binary_properties(path)
    sets = {}
    for name in wanted:
        if name not in found:
            raise ucd.UCDError(path, 0, f"property {name} not found")
        sets[name] = {c for first, last in found[name] for c in range(first, last + 1)}
    return sets


def read_special_casing(data):
    """Returns (unconditional {cp: (lower, title, upper)}, conditional [(cp, language or "",
    condition code, lower, title, upper)] in file order)."""
    path = "SpecialCasing.txt"
    plain, conditional = {}, []
    for lineno, f in data.records(path):
        if f and f[-1] == "":
            f = f[:-1]
        if len(f) not in (4, 5):
            raise ucd.UCDError(path, lineno, f"expected 4 or 5 fields, got {len(f)}")
        c = code_point(f[0], path, lineno)
        maps = tuple(code_points(x, path, lineno) for x in f[1:4])
        for m in maps:
            if len(encode_utf16(m)) > MAX_STRING_LENGTH:
                raise ucd.UCDError(path, lineno, "mapping longer than 31 code units")
        if len(f) == 4 or not f[4]:
            if c in plain:
                raise ucd.UCDError(path, lineno, f"second unconditional mapping for {c:04X}")
            plain[c] = maps
            continue
        language, condition = "", 0
        for word in f[4].split():
            negated = word.startswith("Not_")
            name = word[4:] if negated else word
            if name in CONDITIONS:
                if condition:
                    raise ucd.UCDError(path, lineno, "more than one condition")
                condition = CONDITIONS[name] | (NEGATED if negated else 0)
            elif word.isalpha() and word.islower() and 2 <= len(word) <= 3 and not language:
                language = word
            else:
                raise ucd.UCDError(path, lineno, f"unknown condition {word!r}")
        conditional.append((c, language, condition) + maps)
    return plain, conditional


def read_case_folding(data):
    """Returns (simple {cp: cp} with C+S, full {cp: tuple} with C+F, turkic {cp: cp})."""
    path = "CaseFolding.txt"
    simple, full, turkic = {}, {}, {}
    for lineno, f in data.records(path):
        if f and f[-1] == "":
            f = f[:-1]
        if len(f) != 3:
            raise ucd.UCDError(path, lineno, f"expected 3 fields, got {len(f)}")
        c = code_point(f[0], path, lineno)
        m = code_points(f[2], path, lineno)
        status = f[1]
        if status in ("C", "S", "T") and len(m) != 1:
            raise ucd.UCDError(path, lineno, f"status {status} needs one code point")
        if status == "C":
            simple[c] = m[0]
            full[c] = m
        elif status == "S":
            simple[c] = m[0]
        elif status == "F":
            if not m:
                raise ucd.UCDError(path, lineno, "empty folding")
            full[c] = m
        elif status == "T":
            turkic[c] = m[0]
        else:
            raise ucd.UCDError(path, lineno, f"unknown status {status!r}")
    return simple, full, turkic


def encode_utf16(cps):
    units = []
    for c in cps:
        if c >= 0x10000:
            c -= 0x10000
            units += [0xD800 + (c >> 10), 0xDC00 + (c & 0x3FF)]
        else:
            units.append(c)
    return units


class Pool:
    """UTF-16 string pool; equal strings share storage."""

    def __init__(self):
        self.units = []
        self.index = {}

    def ref(self, cps):
        units = tuple(encode_utf16(cps))
        if len(units) > MAX_STRING_LENGTH:
            raise InputError(f"string of {len(units)} units exceeds {MAX_STRING_LENGTH}")
        if units not in self.index:
            self.index[units] = len(self.units)
            self.units.extend(units)
        offset = self.index[units]
        if offset >= 1 << 26:
            raise InputError("string pool too large")
        return STRING_FLAG | (offset << 5) | len(units)


def mapping_word(pool, c, cps):
    """A single code point stays a code point (itself means unchanged); anything else a string.
    Results up to MAX_STRING_LENGTH are lengths, so a code point that small becomes a string."""
    if len(cps) == 1 and (cps[0] > MAX_STRING_LENGTH or cps[0] == c):
        return cps[0]
    return pool.ref(cps)


def build(data):
    udata = read_unicode_data(data)
    core = read_properties(data, "DerivedCoreProperties.txt", ["Lowercase", "Uppercase", "Cased", "Case_Ignorable"])
    soft_dotted = read_properties(data, "PropList.txt", ["Soft_Dotted"])["Soft_Dotted"]
    special, conditional = read_special_casing(data)
    fold_simple, fold_full, fold_turkic = read_case_folding(data)

    def simple_maps(c):
        if c in udata:
            _, _, u, l, t = udata[c]
            return l, u, t
        return c, c, c

    def full_maps(c):
        l, u, t = simple_maps(c)
        if c in special:
            sl, st, su = special[c]
            return sl, su, st
        return (l,), (u,), (t,)

    def full_fold(c):
        return fold_full.get(c, (c,))

    def simple_fold(c):
        return fold_simple.get(c, c)

    # Case type. Cased must be exactly Lowercase + Uppercase + Lt, or the type would lose data.
    case_type = {}
    for c in core["Lowercase"]:
        case_type[c] = TYPE_LOWER
    for c in core["Uppercase"]:
        if c in case_type:
            raise InputError(f"U+{c:04X} is both Lowercase and Uppercase")
        case_type[c] = TYPE_UPPER
    for c, v in udata.items():
        if v[0] == "Lt":
            if c in case_type:
                raise InputError(f"U+{c:04X} is Lt and Lowercase or Uppercase")
            case_type[c] = TYPE_TITLE
    if set(case_type) != core["Cased"]:
        raise InputError("Cased differs from Lowercase + Uppercase + Lt")

    # Every code point that has any mapping or folding, or appears in one.
    mapped = set()
    for c, (_, _, u, l, t) in udata.items():
        if (u, l, t) != (c, c, c):
            mapped.add(c)
    mapped |= set(special) | set(fold_simple) | set(fold_full) | set(fold_turkic)
    mapped |= {e[0] for e in conditional}

    sensitive = set()
    for c in mapped:
        targets = set(simple_maps(c)) | {simple_fold(c), fold_turkic.get(c, c)}
        for m in full_maps(c) + (full_fold(c),):
            targets.update(m)
        if targets != {c}:
            sensitive.add(c)
            sensitive.update(targets)
    for e in conditional:
        for m in e[3:]:
            sensitive.update(m)

    # Case closure: classes of equal full folding, joined with classes of equal simple
    # folding so that a set closed over case also serves simple-fold matching.
    universe = mapped | set(fold_simple.values()) | {m[0] for m in fold_full.values() if len(m) == 1}
    parent = {c: c for c in universe}

    def find(x):
        while parent[x] != x:
            parent[x] = parent[parent[x]]
            x = parent[x]
        return x

    first_with = {}
    for c in sorted(universe):
        for key in (("full", full_fold(c)), ("simple", simple_fold(c))):
            other = first_with.setdefault(key, c)
            ra, rb = find(c), find(other)
            if ra != rb:
                parent[max(ra, rb)] = min(ra, rb)
    classes = {}
    for c in universe:
        classes.setdefault(find(c), []).append(c)
    closure = {}
    for members in classes.values():
        folds = {full_fold(m) for m in members if len(full_fold(m)) > 1}
        for m in members:
            items = sorted(x for x in members if x != m)
            strings = sorted(folds)
            if items or strings:
                closure[m] = (items, strings)
    reverse = {}
    for c in mapped:
        f = full_fold(c)
        if len(f) > 1:
            reverse.setdefault(f, []).append(c)

    cond_by_cp = {}
    languages = []
    for e in conditional:
        if e[1] and e[1] not in languages:
            languages.append(e[1])
        cond_by_cp.setdefault(e[0], []).append(e)

    pool = Pool()
    pool.ref(())  # offset 0: the empty string
    exceptions, closure_items, cond_records = [], [], []
    words = {}
    for c in sorted(universe | sensitive | set(case_type) | soft_dotted | core["Case_Ignorable"]
                    | {x for x, v in udata.items() if v[1]}):
        t = case_type.get(c, TYPE_NONE)
        word = t
        if c in core["Case_Ignorable"]:
            word |= IGNORABLE
        ccc = udata[c][1] if c in udata else 0
        if c in soft_dotted:
            if ccc:
                raise InputError(f"U+{c:04X} is Soft_Dotted with a combining class")
            dot = DOT_SOFT_DOTTED
        elif ccc == 230:
            dot = DOT_ABOVE
        elif ccc:
            dot = DOT_OTHER_ACCENT
        else:
            dot = DOT_NONE
        word |= dot << DOT_SHIFT
        if c in sensitive:
            word |= SENSITIVE
        l, u, ti = simple_maps(c)
        fl, fu, ft = full_maps(c)
        sf, ff = simple_fold(c), full_fold(c)
        tf = fold_turkic.get(c, sf)
        tff = (fold_turkic[c],) if c in fold_turkic else ff
        items, strings = closure.get(c, ([], []))
        plain_full = (fl, fu, ft, ff) == ((l,), (u,), (ti,), (sf,)) and tf == sf and tff == ff
        delta, flags = None, 0
        if plain_full and c not in cond_by_cp and not strings:
            if t >= TYPE_UPPER:
                # Upper and title case: the other case is the lowercase.
                if u == c and ti == c and items == ([l] if l != c else []) and sf in (l, c):
                    delta = l - c
                    flags = FOLD_OTHER if sf != l else 0
            elif l == c and items == ([u] if u != c else []) and sf in (u, c) and ti in (u, c):
                delta = u - c
                flags = (FOLD_OTHER if sf != c else 0) | (TITLE_SELF if ti != u else 0)
        if delta is not None:
            word |= flags | ((delta & 0x7FFFFF) << VALUE_SHIFT)
        else:
            conds = cond_by_cp.get(c, [])
            # Language-specific entries before language-independent ones, file order within.
            conds = sorted(conds, key=lambda e: 0 if e[1] else 1)
            cond_start = len(cond_records)
            for e in conds:
                lang = languages.index(e[1]) + 1 if e[1] else 0
                cl, ct, cu = e[3], e[4], e[5]
                cond_records.append((lang, e[2], mapping_word(pool, c, cl), mapping_word(pool, c, cu),
                                     mapping_word(pool, c, ct)))
            clo_start = len(closure_items)
            closure_items.extend(items)
            closure_items.extend(pool.ref(s) for s in strings)
            if len(closure_items) - clo_start > 255 or len(conds) > 255:
                raise InputError(f"U+{c:04X}: closure or conditions too long")
            exceptions.append((c, l, u, ti, sf, tf, mapping_word(pool, c, fl), mapping_word(pool, c, fu),
                               mapping_word(pool, c, ft), mapping_word(pool, c, ff), mapping_word(pool, c, tff),
                               clo_start, len(closure_items) - clo_start, cond_start, len(conds)))
            word |= EXCEPTION | ((len(exceptions) - 1) << VALUE_SHIFT)
        if word:
            words[c] = word

    reverse_table = sorted((tuple(encode_utf16(f)), c, pool.ref(f)) for f, cs in reverse.items() for c in cs)
    # ASCII fast path of the string functions: root mappings, 0x80 marking the code points that
    # a language (or, for folding, the Turkic option) may map otherwise.
    ascii = {"lower": [], "upper": [], "fold": []}
    for c in range(0x80):
        fl, fu, _ = full_maps(c)
        for name, m in (("lower", fl), ("upper", fu), ("fold", full_fold(c))):
            if len(m) != 1 or m[0] >= 0x80:
                raise InputError(f"U+{c:04X}: {name} mapping leaves ASCII")
        if any(not e[1] for e in cond_by_cp.get(c, [])):
            raise InputError(f"U+{c:04X}: language-independent condition on ASCII")
        language = 0x80 if c in cond_by_cp else 0
        ascii["lower"].append(fl[0] | language)
        ascii["upper"].append(fu[0] | language)
        ascii["fold"].append(full_fold(c)[0] | (0x80 if c in fold_turkic else 0))
    return words, exceptions, closure_items, cond_records, languages, pool, reverse_table, ascii




def write(out_path, directory):
    source = ucd.UCD(directory)
    version = source.version_string()
    words, exceptions, closure_items, conds, languages, pool, reverse, ascii = build(source)
    index, supplementary, data = build_trie(words, BLOCK)
    o = []
    o.append(f"// generated by data/tools/gen_ucase.py from UnicodeData.txt, SpecialCasing.txt, "
             f"CaseFolding.txt,\n// DerivedCoreProperties.txt and PropList.txt (Unicode {version}). "
             f"Do not edit.")
    o.append('#include "ucaseimpl.h"\n')
    o.append("ORV_NAMESPACE_BEGIN\nnamespace {\n")
    o.append(f"const uint16_t kIndex[{len(index)}] = {{\n{hex_rows(index, 4, 12)}\n}};\n")
    o.append(f"const uint16_t kSupplementaryIndex[{len(supplementary)}] = {{\n{hex_rows(supplementary, 4, 12)}\n}};\n")
    o.append(f"const uint32_t kData[{len(data)}] = {{\n{hex_rows(data, 8, 8)}\n}};\n")
    o.append(f"const UCaseException kExceptions[{len(exceptions)}] = {{")
    for e in exceptions:
        o.append("    {" + ", ".join(f"0x{v:X}" for v in e[1:]) + f"}},  // U+{e[0]:04X}")
    o.append("};\n")
    o.append(f"const uint32_t kClosure[{max(1, len(closure_items))}] = {{\n{hex_rows(closure_items or [0], 8, 8)}\n}};\n")
    o.append(f"const UCaseCondition kConditions[{max(1, len(conds))}] = {{")
    for c in conds or [(0, 0, 0, 0, 0)]:
        o.append("    {" + ", ".join(f"0x{v:X}" for v in c) + "},")
    o.append("};\n")
    o.append(f"const UChar kStrings[{len(pool.units) + 1}] = {{\n{hex_rows(pool.units + [0], 4, 12)}\n}};\n")
    o.append(f"const UCaseFoldString kFoldStrings[{max(1, len(reverse))}] = {{")
    for units, c, ref in reverse or [((), 0, 0)]:
        o.append(f"    {{0x{ref:X}, 0x{c:X}}},")
    o.append("};\n")
    o.append(f"const UCaseLanguage kLanguages[{max(1, len(languages))}] = {{")
    for lang in languages or ["?"]:
        o.append(f'    {{"{lang}", "{ALPHA3.get(lang, "")}"}},')
    o.append("};\n")
    for name in ("lower", "upper", "fold"):
        o.append(f"const uint8_t kAscii{name.title()}[128] = {{\n{hex_rows(ascii[name], 2, 16)}\n}};\n")
    o.append("}  // namespace\n")
    o.append("extern const UCaseProps gCaseProps = {")
    o.append("    kIndex, kSupplementaryIndex, kData, kExceptions, kClosure, kConditions, kStrings, kFoldStrings,")
    o.append(f"    {len(reverse)}, kLanguages, {len(languages)}, kAsciiLower, kAsciiUpper, kAsciiFold,")
    o.append("};\n")
    o.append("ORV_NAMESPACE_END\n")
    size = 2 * len(index) + 2 * len(supplementary) + 4 * len(data) + 44 * len(exceptions) + \
        4 * len(closure_items) + 16 * len(conds) + 2 * len(pool.units) + 8 * len(reverse)
    o.append(f"// sizes: index {len(index)}, supplementary index {len(supplementary)}, data {len(data)} words, "
             f"exceptions {len(exceptions)},\n// closure items {len(closure_items)}, conditions {len(conds)}, "
             f"string units {len(pool.units)}, fold strings {len(reverse)}, about {size} bytes")
    text = "\n".join(o) + "\n"
    write_text(out_path, text)


def main():
    return run("gen_ucase.py", write, (InputError,))


if __name__ == "__main__":
    sys.exit(main())
