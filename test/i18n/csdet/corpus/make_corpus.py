#!/usr/bin/env python3
"""Makes the labelled detection corpus from gettext catalogues (.mo files).

Usage: make_corpus.py [LOCALE_DIR] (default /usr/share/locale); writes LANG-N.txt beside itself.

The corpus must not come from the text the detector's tables were made from (CLDR), so it is
taken from the translated messages of free programs as Debian installs them: three files per
language, each from a different catalogue, about 2.5 KB of UTF-8 each. English is the original
(msgid) side of the same catalogues. Format directives, option names, paths and escapes are
removed and only lines that are mostly letters are kept, so the files read as plain prose.
The files are committed; this script records how they were made and is not run by the build.
"""
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET_BYTES = 2500
# Locale directory per language code ("no" is Norwegian Bokmål's catalogues).
LANGS = {"en": "de", "da": "da", "de": "de", "es": "es", "fr": "fr", "it": "it", "nl": "nl",
         "no": "nb", "pt": "pt", "sv": "sv", "cs": "cs", "hu": "hu", "pl": "pl", "ro": "ro",
         "ru": "ru", "ar": "ar", "el": "el", "he": "he", "tr": "tr", "ja": "ja", "zh_CN": "zh_CN",
         "zh_TW": "zh_TW", "ko": "ko"}
DOMAINS = ["glib20", "gtk20", "gdk-pixbuf", "Linux-PAM", "apt", "at-spi2-core", "avahi",
           "appstream", "shared-mime-info", "dpkg", "coreutils"]


def read_mo(path):
    data = open(path, "rb").read()
    magic = struct.unpack("<I", data[:4])[0]
    order = "<" if magic == 0x950412DE else ">"
    _, count, orig, trans = struct.unpack(order + "4I", data[4:20])[:4]
    pairs = []
    for i in range(count):
        ol, oo = struct.unpack(order + "2I", data[orig + 8 * i:orig + 8 * i + 8])
        tl, to = struct.unpack(order + "2I", data[trans + 8 * i:trans + 8 * i + 8])
        msgid = data[oo:oo + ol].decode("utf-8", "replace").split("\0")[0]
        msgstr = data[to:to + tl].decode("utf-8", "replace").split("\0")[0]
        if msgid and msgstr:
            pairs.append((msgid, msgstr))
    return pairs


FORMAT = re.compile(r"%(\d+\$)?[-+ #0']*\d*(\.\d+)?(l|ll|h|z|j|t|L)?[a-zA-Z%]|\{[^}]*\}|"
                    r"--?[a-zA-Z][-a-zA-Z0-9=]*|\S*[/\\_@<>]\S*|&[a-z]+;|[\t\n\r]")


def clean(text):
    text = FORMAT.sub(" ", text.replace("_", "").replace("&", ""))
    text = re.sub(r"\s+", " ", text).strip()
    letters = sum(ch.isalpha() for ch in text)
    return text if len(text) >= 12 and letters >= 0.6 * len(text) else None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/locale"
    for lang, loc in LANGS.items():
        made = 0
        for domain in DOMAINS:
            path = os.path.join(root, loc, "LC_MESSAGES", domain + ".mo")
            if made == 3 or not os.path.exists(path):
                continue
            seen, lines, size = set(), [], 0
            for msgid, msgstr in read_mo(path):
                line = clean(msgid if lang == "en" else msgstr)
                if line is None or line in seen or (lang != "en" and line == clean(msgid)):
                    continue
                seen.add(line)
                lines.append(line)
                size += len(line.encode()) + 1
                if size >= TARGET_BYTES:
                    break
            if size < TARGET_BYTES * 0.8:
                continue
            made += 1
            with open(os.path.join(HERE, f"{lang}-{made}.txt"), "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")
        print(lang, made, file=sys.stderr)


if __name__ == "__main__":
    main()
