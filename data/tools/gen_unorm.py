#!/usr/bin/env python3
"""Generates the normalisation tables of the common layer from the Unicode Character Database.

Usage: gen_unorm.py UCD_DIR OUTPUT.cpp

Inputs (from UCD_DIR, read through ucd.py): UnicodeData.txt (combining classes, decomposition
mappings), CompositionExclusions.txt, DerivedNormalizationProps.txt (NFKC_Casefold mappings, and
the quick-check values, Full_Composition_Exclusion and Changes_When_NFKC_Casefolded, which are
re-derived here and compared with the file so that a disagreement stops the build). DerivedAge.txt
names the version. A malformed line stops the build with FILE:LINE and the reason.

Output (read by common/norm through normimpl.h; keep the two in sync):
- three data sets, "nfc" (canonical), "nfkc" (compatibility) and "nfkc_cf" (NFKC_Casefold), each a
  32-bit word per code point in a two-stage trie (BMP: index[c >> 5]; supplementary:
  supplementaryIndex[(c >> 10) - 64], then index[that + ((c >> 5) & 31)]) holding the combining
  class, the composing quick-check value, boundary flags and the number of a record;
- records: the full decomposition of the set (canonically ordered), the raw one-level mapping and
  the list of primary composites the code point starts, all in shared pools;
- the FCD table: one 16-bit value per UTF-16 unit (lead combining class << 8 | trail class) in a
  single array, index and data together, supplementary values folded behind their lead surrogate;
- the canonical starts table: every code point whose canonical decomposition begins with a given
  code point, for the canonical iterator.
Hangul syllables are algorithmic throughout and have no records.
"""
import sys

import ucd
from tablegen import build_trie, hex_rows, run, write_text

# Keep in sync with normimpl.h.
QC_YES, QC_MAYBE, QC_NO = 0, 1, 2
QC_SHIFT = 8
HAS_MAPPING = 1 << 10
COMBINES_FORWARD = 1 << 11
NO_COMP_BOUNDARY_BEFORE = 1 << 12
NO_COMP_BOUNDARY_AFTER = 1 << 13
LEAD_NONSTARTER = 1 << 14
TRAIL_NONSTARTER = 1 << 15
NOT_SEGMENT_STARTER = 1 << 16
RECORD_SHIFT = 17
MAX_RECORDS = 1 << (32 - RECORD_SHIFT)
BLOCK = 32

S_BASE, L_BASE, V_BASE, T_BASE = 0xAC00, 0x1100, 0x1161, 0x11A7
L_COUNT, V_COUNT, T_COUNT = 19, 21, 28
N_COUNT = V_COUNT * T_COUNT
S_COUNT = L_COUNT * N_COUNT


class InputError(Exception):
    """Data that reads well but cannot be tabled or contradicts another file."""


def is_hangul(c):
    return S_BASE <= c < S_BASE + S_COUNT


def is_jamo_l(c):
    return L_BASE <= c < L_BASE + L_COUNT


def is_jamo_v(c):
    return V_BASE <= c < V_BASE + V_COUNT


def is_jamo_t(c):
    return T_BASE < c < T_BASE + T_COUNT


def hangul_full(c):
    s = c - S_BASE
    out = [L_BASE + s // N_COUNT, V_BASE + (s % N_COUNT) // T_COUNT]
    if s % T_COUNT:
        out.append(T_BASE + s % T_COUNT)
    return out


def hangul_raw(c):
    s = c - S_BASE
    if s % T_COUNT:
        return [c - s % T_COUNT, T_BASE + s % T_COUNT]
    return hangul_full(c)


def utf16(cps):
    units = []
    for c in cps:
        if c >= 0x10000:
            c -= 0x10000
            units += [0xD800 + (c >> 10), 0xDC00 + (c & 0x3FF)]
        else:
            units.append(c)
    return units


class Normalization:
    """The normalisation properties of every code point, derived from the UCD files."""

    def __init__(self, data):
        self.ccc = {}
        self.raw = {}  # c -> (is_compat, [cps])
        for e in data.unicode_data():
            if e.ccc:
                for c in range(e.first, e.last + 1):
                    self.ccc[c] = e.ccc
            if e.decomposition:
                if e.is_range:
                    raise InputError(f"UnicodeData.txt: range {e.first:04X}..{e.last:04X} has a decomposition")
                text = e.decomposition
                compat = text.startswith("<")
                if compat:
                    end = text.find(">")
                    if end < 0:
                        raise InputError(f"UnicodeData.txt: {e.first:04X}: unterminated decomposition tag")
                    text = text[end + 1:]
                cps = ucd.parse_code_list(text, "UnicodeData.txt")
                if not cps:
                    raise InputError(f"UnicodeData.txt: {e.first:04X}: empty decomposition")
                if is_hangul(e.first):
                    raise InputError(f"UnicodeData.txt: Hangul syllable {e.first:04X} has a decomposition")
                self.raw[e.first] = (compat, cps)
        self.exclusions = set()
        for number, fields in data.records("CompositionExclusions.txt"):
            first, last = ucd.parse_code_range(fields[0], "CompositionExclusions.txt", number)
            self.exclusions.update(range(first, last + 1))
        self._full = ({}, {})
        self.nfd = {c: self.full(c, False) for c in self.raw if not self.raw[c][0]}
        self.nfkd = {c: self.full(c, True) for c in self.raw}
        self.fce = set(self.exclusions)
        self.pairs = {}  # (first, second) -> composite
        for c, (compat, cps) in self.raw.items():
            if compat:
                continue
            if len(cps) == 1 or self.cc(c) or self.cc(cps[0]):
                self.fce.add(c)
            elif c not in self.fce:
                if len(cps) != 2:
                    raise InputError(f"UnicodeData.txt: {c:04X}: canonical mapping of {len(cps)} code points")
                self.pairs[(cps[0], cps[1])] = c
        self.forward = {}  # first -> [(second, composite)] sorted by second
        for (a, b), c in self.pairs.items():
            self.forward.setdefault(a, []).append((b, c))
        for v in self.forward.values():
            v.sort()
        self.backward = {b for (_, b) in self.pairs}

    def cc(self, c):
        return self.ccc.get(c, 0)

    def full(self, c, compat):
        """The full decomposition of one code point ([c] when it has none), canonically ordered."""
        memo = self._full[compat]
        if c in memo:
            return memo[c]
        if is_hangul(c):
            out = hangul_full(c)
        elif c in self.raw and (compat or not self.raw[c][0]):
            out = []
            for x in self.raw[c][1]:
                if x == c:
                    raise InputError(f"UnicodeData.txt: {c:04X} decomposes to itself")
                out += self.full(x, compat)
            out = self.reorder(out)
        else:
            out = [c]
        memo[c] = out
        return out

    def reorder(self, cps):
        """Canonical ordering: a stable sort by combining class of each run of non-starters."""
        out, run = [], []
        for c in cps:
            if self.cc(c):
                run.append(c)
            else:
                out += sorted(run, key=self.cc)
                run = []
                out.append(c)
        return out + sorted(run, key=self.cc)

    def decompose(self, cps, compat):
        out = []
        for c in cps:
            out += self.full(c, compat)
        return self.reorder(out)

    def combines_forward(self, c):
        return c in self.forward or is_jamo_l(c) or (is_hangul(c) and (c - S_BASE) % T_COUNT == 0)

    def combines_backward(self, c):
        return c in self.backward or is_jamo_v(c) or is_jamo_t(c)

    def compose_pair(self, a, b):
        if is_jamo_l(a) and is_jamo_v(b):
            return S_BASE + ((a - L_BASE) * V_COUNT + (b - V_BASE)) * T_COUNT
        if is_hangul(a) and (a - S_BASE) % T_COUNT == 0 and is_jamo_t(b):
            return a + (b - T_BASE)
        return self.pairs.get((a, b))

    def compose(self, cps):
        """Canonical composition of a canonically ordered sequence."""
        out = list(cps)
        if not out:
            return out
        starter = 0 if self.cc(out[0]) == 0 else -1
        last_cc = self.cc(out[0])
        w = 1
        for r in range(1, len(out)):
            c, cc = out[r], self.cc(out[r])
            if starter >= 0 and (last_cc == 0 or last_cc < cc):
                comp = self.compose_pair(out[starter], c)
                if comp is not None:
                    out[starter] = comp
                    continue
            if cc == 0:
                starter = w
            last_cc = cc
            out[w] = c
            w += 1
        return out[:w]


def verify_quick_checks(norm, data, nfkc_cf):
    """Re-derives the file's derived properties and stops on any difference."""
    path = "DerivedNormalizationProps.txt"
    derived = {"NFD_QC": {}, "NFKD_QC": {}, "NFC_QC": {}, "NFKC_QC": {}}
    for c in norm.nfkd:
        derived["NFKD_QC"][c] = "N"
    for c in norm.nfd:
        derived["NFD_QC"][c] = "N"
    for c in range(S_BASE, S_BASE + S_COUNT):
        derived["NFD_QC"][c] = derived["NFKD_QC"][c] = "N"
    for c in norm.backward | set(range(V_BASE, V_BASE + V_COUNT)) | set(range(T_BASE + 1, T_BASE + T_COUNT)):
        derived["NFC_QC"][c] = derived["NFKC_QC"][c] = "M"
    for c in norm.fce:
        derived["NFC_QC"][c] = derived["NFKC_QC"][c] = "N"
    for c in norm.nfkd:
        if norm.nfkd[c] != norm.full(c, False):
            derived["NFKC_QC"][c] = "N"
    for prop, want in derived.items():
        got = {}
        for first, last, value in data.ranges(path, prop=prop):
            for c in range(first, last + 1):
                got[c] = value
        if got != want:
            diff = sorted(set(got.items()) ^ set(want.items()))[:5]
            raise InputError(f"{path}: {prop} differs from the derived values, e.g. {diff}")
    props = data.binary_properties(path)
    fce = {c for first, last in props.get("Full_Composition_Exclusion", []) for c in range(first, last + 1)}
    if fce != norm.fce:
        raise InputError(f"{path}: Full_Composition_Exclusion differs: {sorted(fce ^ norm.fce)[:5]}")
    cwkcf = {c for first, last in props.get("Changes_When_NFKC_Casefolded", []) for c in range(first, last + 1)}
    if cwkcf != set(nfkc_cf):
        raise InputError(f"{path}: Changes_When_NFKC_Casefolded differs: {sorted(cwkcf ^ set(nfkc_cf))[:5]}")


def read_nfkc_cf(data):
    out = {}
    for first, last, value in data.ranges("DerivedNormalizationProps.txt", prop="NFKC_CF"):
        cps = ucd.parse_code_list(value, "DerivedNormalizationProps.txt")
        for c in range(first, last + 1):
            if cps != [c]:
                out[c] = cps
    if not out:
        raise InputError("DerivedNormalizationProps.txt: no NFKC_CF mappings")
    return out


class DataSet:
    """One set of mappings: its words, records and fast-path minimums."""

    def __init__(self, name, norm, mapping, raw, qc, pools):
        self.name = name
        self.words = {}
        self.records = [((0, 0), (0, 0), ())]
        record_at = {self.records[0]: 0}
        nonfirst = set(range(V_BASE, V_BASE + V_COUNT)) | set(range(T_BASE + 1, T_BASE + T_COUNT))
        for m in norm.nfd.values():
            nonfirst.update(m[1:])
        candidates = set(mapping) | set(raw) | set(qc) | set(norm.ccc) | set(norm.forward) | nonfirst | \
            set(range(L_BASE, L_BASE + L_COUNT)) | set(range(S_BASE, S_BASE + S_COUNT))
        for c in sorted(candidates):
            cc = norm.cc(c)
            word = cc | (qc.get(c, QC_YES) << QC_SHIFT)
            hangul = is_hangul(c)
            m = mapping.get(c)
            if m is not None or hangul:
                word |= HAS_MAPPING
            if norm.combines_forward(c):
                word |= COMBINES_FORWARD
            shape = m if m is not None else (hangul_full(c) if hangul else [c])
            if not (shape and norm.cc(shape[0]) == 0 and not norm.combines_backward(shape[0])):
                word |= NO_COMP_BOUNDARY_BEFORE
            composed = norm.compose(shape)
            if not (shape and norm.cc(shape[-1]) == 0 and not norm.combines_forward(composed[-1])
                    and not (len(composed) == 1 and norm.combines_backward(composed[-1]))):
                word |= NO_COMP_BOUNDARY_AFTER
            if not shape or norm.cc(shape[0]):
                word |= LEAD_NONSTARTER
            if not shape or norm.cc(shape[-1]):
                word |= TRAIL_NONSTARTER
            if cc or c in nonfirst:
                word |= NOT_SEGMENT_STARTER
            if not hangul and (m is not None or c in raw or c in norm.forward):
                rec = (pools.ref(utf16(m or [])), pools.ref(utf16(raw.get(c, m or []))),
                       tuple(norm.forward.get(c, ())))
                if rec not in record_at:
                    record_at[rec] = len(self.records)
                    self.records.append(rec)
                word |= record_at[rec] << RECORD_SHIFT
            if word:
                self.words[c] = word
        if len(self.records) > MAX_RECORDS:
            raise InputError(f"{name}: {len(self.records)} records do not fit the word")

        def first_where(test):
            return min([c for c, w in self.words.items() if test(w)] + [0x110000])

        self.min_decomp_no = first_where(lambda w: w & (HAS_MAPPING | 0xFF | LEAD_NONSTARTER))
        self.min_comp_no_maybe = first_where(lambda w: w & (0xFF | (3 << QC_SHIFT) | NO_COMP_BOUNDARY_BEFORE))


class Pools:
    """UTF-16 strings (equal strings share storage) and the composition pair lists."""

    def __init__(self):
        self.units = [0]
        self.at = {(): 0}

    def ref(self, units):
        units = tuple(units)
        if units not in self.at:
            self.at[units] = len(self.units)
            self.units.extend(units)
        if len(units) > 0xFF:
            raise InputError("mapping longer than 255 code units")
        return self.at[units], len(units)



def build_fcd(norm):
    """The FCD table as one array: 2048 BMP index entries, 32 trail index entries for each lead
    surrogate with supplementary data (shared when equal), then 32-entry data blocks at offsets
    divisible by 4. Index entries are offsets / 4 into the same array; a lead unit's value is the
    position of its trail index entries, or 0."""
    fcd = {}
    for c, m in norm.nfd.items():
        fcd[c] = (norm.cc(m[0]) << 8) | norm.cc(m[-1])
    for c, cc in norm.ccc.items():
        if c not in fcd:
            fcd[c] = (cc << 8) | cc
    fcd = {c: v for c, v in fcd.items() if v}
    if any(0xD800 <= c <= 0xDFFF for c in fcd):
        raise InputError("a surrogate code point has a combining class")
    blocks, block_list = {(0,) * BLOCK: 0}, [(0,) * BLOCK]

    def block(values):
        values = tuple(values)
        if values not in blocks:
            blocks[values] = len(block_list)
            block_list.append(values)
        return blocks[values]

    trail_lists, trail_at = [], {}
    lead_value = {}
    for lead in range(0xD800, 0xDC00):
        base = 0x10000 + ((lead - 0xD800) << 10)
        if not any(base + i in fcd for i in range(1024)):
            continue
        ids = tuple(block(fcd.get(base + b * BLOCK + i, 0) for i in range(BLOCK)) for b in range(1024 // BLOCK))
        if ids not in trail_at:
            trail_at[ids] = 2048 + BLOCK * len(trail_lists)
            trail_lists.append(ids)
        lead_value[lead] = trail_at[ids]
    bmp_ids = []
    for b in range(0x10000 // BLOCK):
        values = []
        for i in range(BLOCK):
            c = b * BLOCK + i
            values.append(lead_value.get(c, 0) if 0xD800 <= c < 0xDC00 else fcd.get(c, 0))
        bmp_ids.append(block(values))
    data_start = 2048 + BLOCK * len(trail_lists)
    data_start += -data_start % 4
    array = [0] * data_start
    for values in block_list:
        array.extend(values)
    if len(array) > 0x40000:
        raise InputError("FCD table too large for 16-bit index entries")

    def entry(block_id):
        return (data_start + block_id * BLOCK) >> 2

    for b, bid in enumerate(bmp_ids):
        array[b] = entry(bid)
    for k, ids in enumerate(trail_lists):
        for j, bid in enumerate(ids):
            array[2048 + BLOCK * k + j] = entry(bid)
    # Self-check of the lookup arithmetic the run time uses.
    for c in list(fcd) + [0x41, 0xD800, 0xDBFF, 0xFFFF, 0x10000, 0x10FFFF]:
        if c < 0x10000:
            got = array[(array[c >> 5] << 2) + (c & 31)]
            want = lead_value.get(c, 0) if 0xD800 <= c < 0xDC00 else fcd.get(c, 0)
        else:
            lead, trail = 0xD7C0 + (c >> 10), 0xDC00 | (c & 0x3FF)
            f = array[(array[lead >> 5] << 2) + (lead & 31)]
            got = array[(array[f + ((trail & 0x3FF) >> 5)] << 2) + (trail & 31)] if f else 0
            want = fcd.get(c, 0)
        if got != want:
            raise InputError(f"FCD table self-check failed at {c:04X}")
    return array, len(lead_value)



def write(out_path, directory):
    source = ucd.UCD(directory)
    version = source.version_string()
    norm = Normalization(source)
    nfkc_cf = read_nfkc_cf(source)
    verify_quick_checks(norm, source, nfkc_cf)

    qc_nfc, qc_nfkc = {}, {}
    for c in norm.backward | set(range(V_BASE, V_BASE + V_COUNT)) | set(range(T_BASE + 1, T_BASE + T_COUNT)):
        qc_nfc[c] = qc_nfkc[c] = QC_MAYBE
    for c in norm.fce:
        qc_nfc[c] = qc_nfkc[c] = QC_NO
    for c in norm.nfkd:
        if norm.nfkd[c] != norm.full(c, False):
            qc_nfkc[c] = QC_NO
    qc_cf = dict(qc_nfc)
    for c in nfkc_cf:
        qc_cf[c] = QC_NO

    map_nfc = {c: m for c, m in norm.nfd.items()}
    map_nfkc = {c: m for c, m in norm.nfkd.items()}
    map_cf = dict(map_nfc)
    for c, m in nfkc_cf.items():
        map_cf[c] = norm.decompose(m, False)
    raw_canon = {c: cps for c, (compat, cps) in norm.raw.items() if not compat}
    raw_any = {c: cps for c, (compat, cps) in norm.raw.items()}
    raw_cf = dict(raw_canon)
    raw_cf.update(nfkc_cf)
    # A code point the casefold set leaves alone must not decompose into ones it changes, or
    # text that passes its quick check would not be stable.
    for c, m in map_cf.items():
        if c not in nfkc_cf and any(x in nfkc_cf for x in m):
            raise InputError(f"NFKC_CF: {c:04X} is unchanged but its decomposition is not")

    pools = Pools()
    sets = [DataSet("nfc", norm, map_nfc, raw_canon, qc_nfc, pools),
            DataSet("nfkc", norm, map_nfkc, raw_any, qc_nfkc, pools),
            DataSet("nfkc_cf", norm, map_cf, raw_cf, qc_cf, pools)]
    compose_second, compose_result, compose_at = [], [], {(): 0}
    for s in sets:
        for rec in s.records:
            if rec[2] not in compose_at:
                compose_at[rec[2]] = len(compose_second)
                for b, c in rec[2]:
                    compose_second.append(b)
                    compose_result.append(c)
    if len(pools.units) > 0xFFFF or len(compose_second) > 0xFFFF:
        raise InputError("string pool or composition list too large for 16-bit offsets")
    fcd, fcd_leads = build_fcd(norm)
    canon_starts = sorted((m[0], c) for c, m in norm.nfd.items())

    o = [f"// generated by data/tools/gen_unorm.py from UnicodeData.txt, CompositionExclusions.txt and",
         f"// DerivedNormalizationProps.txt (Unicode {version}). Do not edit.",
         '#include "normimpl.h"\n', "ORV_NAMESPACE_BEGIN", "namespace {\n"]
    sizes = []
    for s in sets:
        index, supplementary, data = build_trie(s.words, BLOCK)
        n = s.name.title().replace("_", "")
        o.append(f"const uint16_t k{n}Index[{len(index)}] = {{\n{hex_rows(index, 4, 12)}\n}};\n")
        o.append(f"const uint16_t k{n}SupplementaryIndex[{len(supplementary)}] = {{\n"
                 f"{hex_rows(supplementary, 4, 12)}\n}};\n")
        o.append(f"const uint32_t k{n}Words[{len(data)}] = {{\n{hex_rows(data, 8, 8)}\n}};\n")
        o.append(f"const NormRecord k{n}Records[{len(s.records)}] = {{")
        for (mo, ml), (ro, rl), comp in s.records:
            o.append(f"    {{{mo}, {ro}, {compose_at[comp]}, {ml}, {rl}, {len(comp)}}},")
        o.append("};\n")
        sizes.append(f"{s.name}: index {len(index)}, words {len(data)}, records {len(s.records)}")
        s.arrays = (f"k{n}Index", f"k{n}SupplementaryIndex", f"k{n}Words", f"k{n}Records")
    o.append("}  // namespace\n")
    o.append(f"extern const UChar gNormStrings[{len(pools.units)}] = {{\n{hex_rows(pools.units, 4, 12)}\n}};\n")
    o.append(f"extern const uint32_t gNormComposeSecond[{max(1, len(compose_second))}] = {{\n"
             f"{hex_rows(compose_second or [0], 5, 10)}\n}};\n")
    o.append(f"extern const uint32_t gNormComposeResult[{max(1, len(compose_result))}] = {{\n"
             f"{hex_rows(compose_result or [0], 5, 10)}\n}};\n")
    o.append(f"extern const uint16_t gFCDTrie[{len(fcd)}] = {{\n{hex_rows(fcd, 4, 12)}\n}};\n")
    o.append(f"extern const int32_t gFCDTrieLength = {len(fcd)};\n")
    o.append(f"extern const uint32_t gCanonStartFirst[{len(canon_starts)}] = {{\n"
             f"{hex_rows([a for a, _ in canon_starts], 5, 10)}\n}};\n")
    o.append(f"extern const uint32_t gCanonStartChar[{len(canon_starts)}] = {{\n"
             f"{hex_rows([b for _, b in canon_starts], 5, 10)}\n}};\n")
    o.append(f"extern const int32_t gCanonStartCount = {len(canon_starts)};\n")
    o.append(f'extern const char gNormUnicodeVersion[] = "{version}";\n')
    for s in sets:
        var = "gNormData" + s.name.title().replace("_", "")
        o.append(f'extern const NormData {var} = {{"{s.name}", {", ".join(s.arrays)}, {len(s.records)},')
        o.append(f"    0x{s.min_decomp_no:04X}, 0x{s.min_comp_no_maybe:04X}}};\n")
    o.append("ORV_NAMESPACE_END\n")
    o.append("// sizes: " + "; ".join(sizes) + f";\n// string units {len(pools.units)}, composition pairs "
             f"{len(compose_second)}, FCD table {len(fcd)} entries ({fcd_leads} folded leads), "
             f"canonical starts {len(canon_starts)}")
    text = "\n".join(o) + "\n"
    write_text(out_path, text)


def main():
    return run("gen_unorm.py", write, (InputError,))


if __name__ == "__main__":
    sys.exit(main())
