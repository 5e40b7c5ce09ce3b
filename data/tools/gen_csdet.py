#!/usr/bin/env python3
"""Generates the tables of charset detection from CLDR text and the UCD.

Usage: gen_csdet.py CLDR_DIR UCD_DIR OUT.cpp

Detection rates a byte stream against per-language statistics; none of them are typed in. Each
table is made from real text in its language, from two parts of CLDR: the translated names and
phrases of common/main/LANG.xml (language, territory, script, currency, time zone and unit
names, month and day names, relative-time phrases, character labels; "{0}" placeholders
removed), and the emoji names and keywords of common/annotations/LANG.xml, which are ordinary
words of the language.

How each table is made:

* charMap (one per single-byte charset, 256 bytes): every byte is decoded with the charset's
  definition (Python's codecs; IBM420, which Python lacks, through the system's iconv program,
  one byte at a time). A letter (general category L* in UnicodeData.txt) maps to the byte of its
  simple lower-case mapping when the charset has it, else to itself; an apostrophe or a
  non-spacing mark (Mn, Me: Hebrew points, Arabic vowel signs) maps to 0, so that it never
  splits a word; every other byte maps to the charset's space byte (0x20, or 0x40 in EBCDIC).
* n-gram table (one per charset and language, 64 values): the language's annotation words (the
  names of main/ are mostly proper nouns shared between languages, which blur the tables of
  close languages such as Danish and Norwegian; measured over the test corpus, the words alone
  name the language of 28 of 30 Latin-1 files, with the names 24) are encoded in
  the charset (characters it lacks become spaces; Romanian s/t with comma below become the
  cedilla forms that ISO-8859-2 has), joined by spaces and passed through the charMap with the
  detector's own n-gram walk (a run of spaces counts once). The 64 most frequent three-byte
  sequences (ties by value) are kept and sorted by value. Visual-order tables (ISO-8859-8,
  IBM424_ltr, IBM420_ltr) are made from the same text with each string reversed.
* common-character table (one per multi-byte charset): the language's text is encoded in the
  charset (names and words) and its two-byte characters counted; the most frequent ones (57 for Shift_JIS, 96 for
  Big5, 100 for the others; ties by value) are kept, sorted by value. Japanese for Shift_JIS and
  EUC-JP, simplified Chinese (zh) for GB18030, traditional Chinese (zh_Hant) for Big5, Korean
  for EUC-KR.

The output is a C++ source with the arrays that csdetdata.h declares (keep the two in sync).
"""
import os
import re
import concurrent.futures
import ctypes
import multiprocessing
from collections import Counter
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cldr  # noqa: E402
import ucd  # noqa: E402

# Single-byte charsets: C name, codec, space byte. Keep in sync with csdetdata.h.
CHARSETS = [
    ("8859_1", "iso8859_1", 0x20), ("8859_2", "iso8859_2", 0x20), ("8859_5", "iso8859_5", 0x20),
    ("8859_6", "iso8859_6", 0x20), ("8859_7", "iso8859_7", 0x20), ("8859_8", "iso8859_8", 0x20),
    ("windows_1251", "cp1251", 0x20), ("windows_1256", "cp1256", 0x20), ("KOI8_R", "koi8_r", 0x20),
    ("8859_9", "iso8859_9", 0x20), ("IBM424", "cp424", 0x40), ("IBM420", "iconv:IBM420", 0x40),
]

# n-gram tables: C name, charset, CLDR locale, visual order. Keep in sync with csdetdata.h.
NGRAMS = [("8859_1_" + l, "8859_1", l, False) for l in ("en", "da", "de", "es", "fr", "it", "nl", "no", "pt", "sv")]
NGRAMS += [("8859_2_" + l, "8859_2", l, False) for l in ("cs", "hu", "pl", "ro")]
NGRAMS += [
    ("8859_5_ru", "8859_5", "ru", False), ("8859_6_ar", "8859_6", "ar", False),
    ("8859_7_el", "8859_7", "el", False), ("8859_8_I_he", "8859_8", "he", False),
    ("8859_8_he", "8859_8", "he", True), ("windows_1251", "windows_1251", "ru", False),
    ("windows_1256", "windows_1256", "ar", False), ("KOI8_R", "KOI8_R", "ru", False),
    ("8859_9_tr", "8859_9", "tr", False), ("IBM424_he_rtl", "IBM424", "he", False),
    ("IBM424_he_ltr", "IBM424", "he", True), ("IBM420_ar_rtl", "IBM420", "ar", False),
    ("IBM420_ar_ltr", "IBM420", "ar", True),
]

# Common-character tables: C name, codec, CLDR locale, size. Keep in sync with csdetdata.h.
COMMON = [("sjis", "shift_jis", "ja", 57), ("gb_18030", "gb18030", "zh", 100),
          ("euc_jp", "euc_jp", "ja", 100), ("euc_kr", "euc_kr", "ko", 100), ("big5", "big5", "zh_Hant", 96)]

NGRAM_SIZE = 64
# Characters that a charset lacks but whose usual stand-in it has.
STAND_INS = {"\u0219": "\u015f", "\u0218": "\u015e", "\u021b": "\u0163", "\u021a": "\u0162"}

# Paths of main/LANG.xml whose values are running text (names and phrases, not patterns,
# symbols or abbreviations).
TEXT_PATH = re.compile(
    r"^(localeDisplayNames/(languages|territories|scripts|variants|keys|types|measurementSystemNames"
    r"|codePatterns)/"
    r"|dates/calendars/calendar\[type=gregorian\]/(months|days|quarters|dayPeriods)/.*Width\[type=wide\]/"
    r"|dates/fields/field\[type=[a-z]+\]/(displayName|relative|relativeTime)"
    r"|dates/timeZoneNames/(metazone|zone)\[[^/]*/(long/|exemplarCity)"
    r"|numbers/currencies/currency\[[^/]*/displayName"
    r"|units/unitLength\[type=long\]/(unit\[[^/]*/(displayName|unitPattern)|compoundUnit)"
    r"|characterLabels/|typographicNames/)")
PLACEHOLDER = re.compile(r"\{[0-9]+\}")


class GenError(Exception):
    pass


MAIN_SECTIONS = ("localeDisplayNames", "dates", "numbers", "units", "characterLabels", "typographicNames")


def language_text(reader, locale):
    """(names and phrases of main/, words of annotations/) of one language, in a fixed order."""
    out = []
    main = reader.ldml(locale)
    for section in MAIN_SECTIONS:
        for path in main.paths_under(section):
            if "@" in path or not TEXT_PATH.match(path):
                continue
            value = main.get(path)
            if value and value[0] and value[0] != cldr.NO_INHERITANCE:
                out.append(PLACEHOLDER.sub(" ", value[0]))
    words = []
    if reader.has_locale(locale, "annotations"):
        notes = reader.ldml(locale, "annotations")
        for path in notes.paths_under("annotations"):
            value = notes.get(path)
            if value and value[0] and value[0] != cldr.NO_INHERITANCE:
                words.extend(part.strip() for part in value[0].split("|"))
    if len(out) < 500 or len(words) < 500:
        raise GenError(f"CLDR {locale}: only {len(out)} names and {len(words)} words")
    return out, words


def read_language(job):
    cldr_dir, locale = job
    return language_text(cldr.Cldr(cldr_dir), locale)


def iconv_decoder(name):
    """byte -> character of a charset Python lacks, from the C library's iconv, byte by byte."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.iconv_open.restype = ctypes.c_void_p
    libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    libc.iconv.restype = ctypes.c_size_t
    libc.iconv.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 4
    libc.iconv_close.argtypes = [ctypes.c_void_p]
    cd = libc.iconv_open(b"UTF-32BE", name.encode())
    if cd is None or cd == ctypes.c_void_p(-1).value:
        raise GenError(f"iconv does not know {name}")
    table = {}
    try:
        for b in range(256):
            libc.iconv(cd, None, None, None, None)
            src = ctypes.create_string_buffer(bytes([b]), 1)
            dst = ctypes.create_string_buffer(16)
            src_ptr, dst_ptr = ctypes.c_char_p(ctypes.addressof(src)), ctypes.c_char_p(ctypes.addressof(dst))
            src_left, dst_left = ctypes.c_size_t(1), ctypes.c_size_t(16)
            r = libc.iconv(cd, ctypes.byref(src_ptr), ctypes.byref(src_left), ctypes.byref(dst_ptr),
                           ctypes.byref(dst_left))
            if r != ctypes.c_size_t(-1).value and src_left.value == 0 and dst_left.value == 12:
                table[b] = chr(int.from_bytes(dst.raw[:4], "big"))
    finally:
        libc.iconv_close(cd)
    if len(table) < 128:
        raise GenError(f"iconv does not know {name}")
    return table


class SingleByte:
    def __init__(self, codec, space, props):
        if codec.startswith("iconv:"):
            self.decode = iconv_decoder(codec[6:])
        else:
            self.decode = {}
            for b in range(256):
                try:
                    self.decode[b] = bytes([b]).decode(codec)
                except UnicodeDecodeError:
                    pass
        self.encode = {}
        for b, ch in sorted(self.decode.items()):
            self.encode.setdefault(ch, b)
        self.space = space
        self.char_map = [self._map(b, props) for b in range(256)]

    def _map(self, b, props):
        ch = self.decode.get(b)
        if ch is None:
            return self.space
        gc, lower = props.get(ord(ch), ("Cn", None))
        if ch == "'" or gc in ("Mn", "Me"):
            return 0
        if gc.startswith("L"):
            return self.encode.get(lower, b) if lower else b
        return self.space

    def bytes_of(self, text):
        table = {}
        for ch in set(text):
            table[ord(ch)] = chr(self.encode.get(STAND_INS.get(ch, ch), self.space))
        return text.translate(table).encode("latin-1")


def ngram_counts(data, char_map, space):
    """The detector's n-gram walk over data (ignored bytes dropped, a run of spaces counted
    once, a space added at the end); counts of the complete three-byte sequences."""
    mapped = data.translate(bytes(char_map)).replace(b"\0", b"")
    sp = re.escape(bytes([space]))
    mapped = re.sub(sp + b"+", bytes([space]), mapped) + bytes([space])
    counts = Counter(zip(mapped, mapped[1:], mapped[2:]))
    return {a << 16 | b << 8 | c: n for (a, b, c), n in counts.items()}


def top(counts, n, what):
    if len(counts) < n:
        raise GenError(f"{what}: only {len(counts)} distinct values, need {n}")
    best = sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))[:n]
    return sorted(v for v, _ in best)


def double_byte_counts(strings, codec):
    counts = {}
    for s in strings:
        for ch in s:
            try:
                enc = ch.encode(codec)
            except UnicodeEncodeError:
                continue
            if len(enc) == 2:
                v = enc[0] << 8 | enc[1]
                counts[v] = counts.get(v, 0) + 1
    return counts


def c_array(ctype, name, values, fmt, per_line):
    lines = [f"const {ctype} {name}[{len(values)}] = {{"]
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(fmt % v for v in values[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: gen_csdet.py CLDR_DIR UCD_DIR OUT.cpp")
    cldr_dir, ucd_dir, out_path = sys.argv[1:]
    try:
        reader = cldr.Cldr(cldr_dir)
        db = ucd.UCD(ucd_dir)
        props = {}
        for e in db.unicode_data():
            if e.first < 0x10000 and not e.is_range:
                props[e.first] = (e.gc, chr(int(e.lower, 16)) if e.lower else None)
        charsets = {name: SingleByte(codec, space, props) for name, codec, space in CHARSETS}
        # Reading CLDR is most of the time: one language per process.
        locales = sorted({n[2] for n in NGRAMS} | {c[2] for c in COMMON})
        jobs = min(4, os.cpu_count() or 1)
        with concurrent.futures.ProcessPoolExecutor(jobs, mp_context=multiprocessing.get_context("fork")) as pool:
            texts = dict(zip(locales, pool.map(read_language, [(cldr_dir, l) for l in locales])))
        text = texts.__getitem__

        parts = [f"// generated by data/tools/gen_csdet.py from CLDR {reader.version} (common/main, "
                 f"common/annotations) and {db.version_string()}; do not edit.",
                 '#include "csdetdata.h"', "", "ORV_NAMESPACE_BEGIN", ""]
        for name, _, _ in CHARSETS:
            parts.append(c_array("uint8_t", "gCharMap_" + name, charsets[name].char_map, "0x%02X", 16))
        for name, cs_name, locale, visual in NGRAMS:
            cs = charsets[cs_name]
            words = text(locale)[1]
            joined = cs.bytes_of(" ".join(s[::-1] if visual else s for s in words) + " ")
            table = top(ngram_counts(joined, cs.char_map, cs.space), NGRAM_SIZE, f"n-grams {name}")
            parts.append(c_array("int32_t", "gNGrams_" + name, table, "0x%06X", 8))
        for name, codec, locale, size in COMMON:
            names, words = text(locale)
            table = top(double_byte_counts(names + words, codec), size, f"common characters {name}")
            parts.append(c_array("uint16_t", "gCommonChars_" + name, table, "0x%04X", 12))
        parts += ["", "ORV_NAMESPACE_END", "",
                  f"// {len(CHARSETS)} charMaps of 256 bytes, {len(NGRAMS)} n-gram tables of {NGRAM_SIZE} values, "
                  f"{len(COMMON)} common-character tables ({sum(c[3] for c in COMMON)} values).", ""]
    except (cldr.CldrError, ucd.UCDError, GenError, OSError) as e:
        sys.exit(f"gen_csdet.py: {e}")
    tmp = out_path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
    os.replace(tmp, out_path)


if __name__ == "__main__":
    main()
