#!/usr/bin/env python3
"""Compiles resource bundles: trees of Python values into the binary bundle format.

The API every converter uses:

    write_bundle(path, tree, locale=None)     compile and write; the locale defaults to the
                                              file name without ".res" ("de_CH.res" -> "de_CH")
    compile_bundle(tree, locale="root") -> bytes
    decode_bundle(data) -> (locale, tree)     the inverse, for tests and tools
    make_data_item(data_format, payload, format_version=(1, 0, 0, 0),
                   data_version=(0, 0, 0, 0)) -> bytes
                                              a binary item ("ucadata.orv", "confusables.cfu"):
                                              the data header, then the payload

A tree is made of
    dict            a table; keys are non-empty ASCII strings without NUL (sorted here, so any
                    insertion order is fine). A key may contain "/", but then it can only be
                    reached by that exact key, since lookups read "a/b/c" as a path when no
                    key of that exact spelling exists.
    list, tuple     an array
    str             a string, stored as UTF-16 (NUL-terminated and with its length)
    int             a 32-bit integer: -2**31 .. 2**32-1 (values from 2**31 up are read back by
                    the C side's getUInt; getInt sees them as negative). Values that fit in 28
                    signed bits are stored inside the resource word itself, others take a word
                    of data; both read back as an integer.
    IntVector(v)    a vector of signed 32-bit integers
    Binary(b)       bytes, stored on a 16-byte boundary
    Alias(path)     a reference to another resource, resolved by the reader:
                        "/PACKAGE/LOCALE/key/path"  another package; PACKAGE starts with the
                                                    package prefix "orvdt48l" (the prefix alone
                                                    names the default package)
                        "/LOCALE/key/path"          another locale of the same package
                        "key/path"                  the same locale as the lookup that reached
                                                    the alias, with its fallback chain (this is
                                                    how CLDR's locale-relative aliases behave)
                    LOCALE is opened with fallback (unless the bundle holding the alias was
                    opened without fallback); "/LOCALE" alone names that bundle's top table.

Special top-level keys read by the loader: "%%Parent" (a string: the parent locale, when it is
not the truncation at the last "_") and "%%ALIAS" (a string: this whole locale is another one).

JSON trees (test data, data/extra) use the same shapes, with the non-JSON types written as
one-key objects: {"$intvector": [1, 2]}, {"$binary": "00ff10"}, {"$alias": "/de/a"}.

Format (all integers little-endian; documented in full in docs/data.md):
    data header   u16 header size (32), magic "ov", UDataInfo (20 bytes: size 20, reserved 0,
                  big-endian 0, charset 0, sizeof UChar 2, reserved 0, data format "Bndl",
                  format version 1.0.0.0, data version), zero padding
    payload       u32 root resource, u32 key pool offset, u32 key pool length,
                  u32 locale name (offset in the key pool), 16 reserved bytes, then the data
                  area (4-byte aligned resources), then the key pool (NUL-terminated ASCII)
    resource word type in the top 4 bits, 28-bit value below:
                  0 string      value = offset/4 of {u32 length, UTF-16 units, u16 0}; 0 = ""
                  1 table       offset/4 of {u32 n, u32 key offsets[n], u32 values[n]}; 0 = {}
                  2 array       offset/4 of {u32 n, u32 values[n]}; 0 = []
                  3 int         the value, 28-bit two's complement
                  4 int vector  offset/4 of {u32 n, i32 values[n]}; 0 = empty
                  5 binary      offset/4 of {u32 length, bytes}; the bytes start on a
                                16-byte boundary of the payload; 0 = empty
                  6 alias       byte offset of the path in the key pool
                  7 int32       offset/4 of {i32 value}
Offsets count from the start of the payload. Identical strings, vectors and binaries are
stored once, keys and alias paths once each in the key pool.

Command line:
    bundle.py compile IN.json OUT.res [--locale NAME]
    bundle.py compile-tree SRC_DIR OUT_DIR STAMP    every SRC_DIR/**/X.json into OUT_DIR/**/X.res
    bundle.py dump FILE.res
"""
import json
import os
import struct
import sys

HEADER_SIZE = 32
MAGIC = b"ov"
BUNDLE_FORMAT = b"Bndl"
BUNDLE_FORMAT_VERSION = (1, 0, 0, 0)
PAYLOAD_HEADER_SIZE = 32

RES_STRING, RES_TABLE, RES_ARRAY, RES_INT, RES_INT_VECTOR, RES_BINARY, RES_ALIAS, RES_INT32 = range(8)
MAX_OFFSET = (1 << 28) - 1
PACKAGE_PREFIX = "orvdt48l"


class IntVector:
    """A vector of signed 32-bit integers."""

    def __init__(self, values):
        self.values = [int(v) for v in values]
        for v in self.values:
            if not -(1 << 31) <= v < (1 << 31):
                raise BundleError(f"int vector value {v} is outside 32 bits")

    def __eq__(self, other):
        return isinstance(other, IntVector) and other.values == self.values

    def __repr__(self):
        return f"IntVector({self.values!r})"


class Binary:
    """Opaque bytes, stored 16-byte aligned."""

    def __init__(self, data):
        self.data = bytes(data)

    def __eq__(self, other):
        return isinstance(other, Binary) and other.data == self.data

    def __repr__(self):
        return f"Binary({self.data.hex()!r})"


class Alias:
    """A reference to another resource (syntax in the module documentation)."""

    def __init__(self, path):
        check_alias_path(path)
        self.path = path

    def __eq__(self, other):
        return isinstance(other, Alias) and other.path == self.path

    def __repr__(self):
        return f"Alias({self.path!r})"


class BundleError(ValueError):
    pass


def check_alias_path(path):
    if not isinstance(path, str) or not path or not path.isascii() or "\0" in path:
        raise BundleError(f"alias path {path!r} must be non-empty ASCII")
    parts = path[1:].split("/") if path.startswith("/") else path.split("/")
    if any(p == "" for p in parts):
        raise BundleError(f"alias path {path!r} has an empty component")
    if path.startswith("/") and parts[0].startswith(PACKAGE_PREFIX) and len(parts) < 2:
        raise BundleError(f"alias path {path!r} names a package but no locale")


def _check_key(key, where):
    if not isinstance(key, str) or not key or not key.isascii() or "\0" in key:
        raise BundleError(f"{where}: table key {key!r} must be a non-empty ASCII string")


class _Writer:
    def __init__(self):
        self.data = bytearray(PAYLOAD_HEADER_SIZE)
        self.pool = bytearray()
        self.pool_index = {}
        self.shared = {}  # (type, bytes) -> resource word, for dedupe

    def pool_offset(self, text):
        off = self.pool_index.get(text)
        if off is None:
            off = len(self.pool)
            self.pool += text.encode("ascii") + b"\0"
            self.pool_index[text] = off
        return off

    def _align(self, boundary, plus=0):
        while (len(self.data) + plus) % boundary:
            self.data.append(0)

    def _block(self, kind, body, align16=False):
        """Appends `body` (starting with its u32 count/length) and returns the word."""
        key = (kind, bytes(body))
        word = self.shared.get(key)
        if word is not None:
            return word
        if align16:
            self._align(16, 4)  # the bytes after the length word start on a 16-byte boundary
        pos = len(self.data)
        if pos // 4 > MAX_OFFSET:
            raise BundleError("bundle too large (payload over 1 GiB)")
        self.data += body
        self._align(4)
        word = kind << 28 | pos // 4
        self.shared[key] = word
        return word

    def emit(self, value, where):
        if isinstance(value, bool) or value is None:
            raise BundleError(f"{where}: {value!r} is not a bundle value")
        if isinstance(value, str):
            if value == "":
                return RES_STRING << 28
            units = value.encode("utf-16-le", "surrogatepass")
            return self._block(RES_STRING, struct.pack("<I", len(units) // 2) + units + b"\0\0")
        if isinstance(value, int):
            if -(1 << 27) <= value < (1 << 27):
                return RES_INT << 28 | (value & 0x0FFFFFFF)
            if not -(1 << 31) <= value < (1 << 32):
                raise BundleError(f"{where}: integer {value} does not fit 32 bits")
            return self._block(RES_INT32, struct.pack("<I", value & 0xFFFFFFFF))
        if isinstance(value, dict):
            items = []
            for k, v in value.items():
                _check_key(k, where)
                items.append((k.encode("ascii"), k, v))
            items.sort()
            if not items:
                return RES_TABLE << 28
            words = [self.emit(v, f"{where}/{k}") for _, k, v in items]
            keys = [self.pool_offset(k) for _, k, _ in items]
            body = struct.pack(f"<I{len(items)}I{len(items)}I", len(items), *keys, *words)
            return self._raw(RES_TABLE, body)
        if isinstance(value, (list, tuple)):
            if not value:
                return RES_ARRAY << 28
            words = [self.emit(v, f"{where}[{i}]") for i, v in enumerate(value)]
            return self._raw(RES_ARRAY, struct.pack(f"<I{len(words)}I", len(words), *words))
        if isinstance(value, IntVector):
            if not value.values:
                return RES_INT_VECTOR << 28
            n = len(value.values)
            return self._block(RES_INT_VECTOR, struct.pack(f"<I{n}i", n, *value.values))
        if isinstance(value, Binary):
            if not value.data:
                return RES_BINARY << 28
            return self._block(RES_BINARY, struct.pack("<I", len(value.data)) + value.data, align16=True)
        if isinstance(value, Alias):
            return RES_ALIAS << 28 | self.pool_offset(value.path)
        raise BundleError(f"{where}: {type(value).__name__} is not a bundle value")

    def _raw(self, kind, body):
        # Containers are not shared: two equal tables are rare and the lookup cost is the same.
        pos = len(self.data)
        if pos // 4 > MAX_OFFSET:
            raise BundleError("bundle too large (payload over 1 GiB)")
        self.data += body
        return kind << 28 | pos // 4


def make_data_item(data_format, payload, format_version=(1, 0, 0, 0), data_version=(0, 0, 0, 0)):
    """The data header (with its UDataInfo) followed by `payload`."""
    if isinstance(data_format, str):
        data_format = data_format.encode("ascii")
    if len(data_format) != 4 or len(format_version) != 4 or len(data_version) != 4:
        raise BundleError("data format, format version and data version take 4 bytes each")
    info = struct.pack("<HHBBBB4s4B4B", 20, 0, 0, 0, 2, 0, data_format, *format_version, *data_version)
    header = struct.pack("<H2s", HEADER_SIZE, MAGIC) + info
    return header + b"\0" * (HEADER_SIZE - len(header)) + bytes(payload)



def write_items(out_dir, items, stamp=None):
    """Writes a converter's bundles into an emptied out_dir (names relative to it, e.g.
    "PACKAGE/de.res"); writes a one-line summary to the stamp file when given and returns it."""
    import shutil
    if os.path.isdir(out_dir):
        shutil.rmtree(out_dir)
    os.makedirs(out_dir)
    size = 0
    for name, tree in items.items():
        path = os.path.join(out_dir, name)
        write_bundle(path, tree)
        size += os.path.getsize(path)
    summary = f"{len(items)} bundles, {size} bytes"
    if stamp:
        with open(stamp, "w", encoding="utf-8") as f:
            f.write(summary + "\n")
    return summary

def compile_bundle(tree, locale="root", data_version=(0, 0, 0, 0)):
    """The bytes of a bundle item holding `tree` (a dict) for `locale`."""
    if not isinstance(tree, dict):
        raise BundleError("the top of a bundle must be a table (dict)")
    if not locale or not locale.isascii() or "/" in locale or "\0" in locale:
        raise BundleError(f"bad locale name {locale!r}")
    w = _Writer()
    root = w.emit(tree, locale)
    locale_off = w.pool_offset(locale)
    w._align(4)
    keys_offset = len(w.data)
    struct.pack_into("<IIII", w.data, 0, root, keys_offset, len(w.pool), locale_off)
    payload = w.data + w.pool
    while len(payload) % 4:
        payload.append(0)
    return make_data_item(BUNDLE_FORMAT, payload, BUNDLE_FORMAT_VERSION, data_version)


def write_bundle(path, tree, locale=None, data_version=(0, 0, 0, 0)):
    """Compiles `tree` into the file `path` (rewritten only when its content changes)."""
    if locale is None:
        locale = os.path.basename(path)
        if locale.endswith(".res"):
            locale = locale[:-4]
    data = compile_bundle(tree, locale, data_version)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def decode_bundle(data):
    """(locale, tree) of bundle bytes; raises BundleError on malformed input."""
    data = bytes(data)
    if len(data) < HEADER_SIZE + PAYLOAD_HEADER_SIZE or data[2:4] != MAGIC:
        raise BundleError("not a bundle (no data header)")
    hsize = struct.unpack_from("<H", data, 0)[0]
    if data[12:16] != BUNDLE_FORMAT or data[16] != BUNDLE_FORMAT_VERSION[0]:
        raise BundleError("not a bundle (data format)")
    p = data[hsize:]
    root, keys_off, keys_len, loc_off = struct.unpack_from("<IIII", p, 0)
    pool = p[keys_off:keys_off + keys_len]

    def pool_str(off):
        end = pool.index(b"\0", off)
        return pool[off:end].decode("ascii")

    def u32(off):
        return struct.unpack_from("<I", p, off)[0]

    def walk(word, depth):
        if depth > 200:
            raise BundleError("nesting too deep")
        kind, val = word >> 28, word & 0x0FFFFFFF
        off = val * 4
        if kind == RES_STRING:
            if val == 0:
                return ""
            n = u32(off)
            return p[off + 4:off + 4 + 2 * n].decode("utf-16-le", "surrogatepass")
        if kind == RES_INT:
            return val - (1 << 28) if val & 0x08000000 else val
        if kind == RES_INT32:
            return struct.unpack_from("<i", p, off)[0]
        if kind == RES_TABLE:
            if val == 0:
                return {}
            n = u32(off)
            return {pool_str(u32(off + 4 + 4 * i)): walk(u32(off + 4 + 4 * n + 4 * i), depth + 1)
                    for i in range(n)}
        if kind == RES_ARRAY:
            if val == 0:
                return []
            return [walk(u32(off + 4 + 4 * i), depth + 1) for i in range(u32(off))]
        if kind == RES_INT_VECTOR:
            if val == 0:
                return IntVector([])
            n = u32(off)
            return IntVector(struct.unpack_from(f"<{n}i", p, off + 4))
        if kind == RES_BINARY:
            if val == 0:
                return Binary(b"")
            return Binary(p[off + 4:off + 4 + u32(off)])
        if kind == RES_ALIAS:
            return Alias(pool_str(val))
        raise BundleError(f"unknown resource type {kind}")

    try:
        return pool_str(loc_off), walk(root, 0)
    except (struct.error, IndexError, UnicodeDecodeError) as e:
        raise BundleError(f"malformed bundle: {e}") from None


def tree_from_json(value, where="$"):
    """Turns parsed JSON into a bundle tree ({"$intvector"}, {"$binary"}, {"$alias"} markers)."""
    if isinstance(value, dict):
        if len(value) == 1:
            (k, v), = value.items()
            if k == "$intvector":
                return IntVector(v)
            if k == "$binary":
                return Binary(bytes.fromhex(v))
            if k == "$alias":
                return Alias(v)
        return {k: tree_from_json(v, f"{where}/{k}") for k, v in value.items()}
    if isinstance(value, list):
        return [tree_from_json(v, f"{where}[{i}]") for i, v in enumerate(value)]
    if isinstance(value, float):
        raise BundleError(f"{where}: {value} is not an integer")
    return value


def _dump(value, indent, out):
    pad = "  " * indent
    if isinstance(value, dict):
        for k, v in value.items():
            if isinstance(v, (dict, list)):
                out.append(f"{pad}{k} {'{' if isinstance(v, dict) else '['}")
                _dump(v, indent + 1, out)
                out.append(f"{pad}{'}' if isinstance(v, dict) else ']'}")
            else:
                out.append(f"{pad}{k} {_scalar(v)}")
    else:
        for v in value:
            if isinstance(v, (dict, list)):
                out.append(f"{pad}{'{' if isinstance(v, dict) else '['}")
                _dump(v, indent + 1, out)
                out.append(f"{pad}{'}' if isinstance(v, dict) else ']'}")
            else:
                out.append(f"{pad}{_scalar(v)}")


def _scalar(v):
    if isinstance(v, str):
        return json.dumps(v, ensure_ascii=False)
    return repr(v)


def main(argv):
    if len(argv) >= 3 and argv[0] == "compile":
        locale = None
        rest = argv[3:]
        if rest[:1] == ["--locale"] and len(rest) == 2:
            locale = rest[1]
        elif rest:
            sys.exit("usage: bundle.py compile IN.json OUT.res [--locale NAME]")
        try:
            with open(argv[1], encoding="utf-8") as f:
                tree = tree_from_json(json.load(f))
            write_bundle(argv[2], tree, locale)
        except (OSError, ValueError) as e:
            sys.exit(f"bundle.py: {argv[1]}: {e}")
        return
    if len(argv) == 4 and argv[0] == "compile-tree":
        src, out, stamp = argv[1:]
        written = []
        for dirpath, dirnames, files in os.walk(src):
            dirnames.sort()
            for f in sorted(files):
                if not f.endswith(".json"):
                    continue
                path = os.path.join(dirpath, f)
                rel = os.path.relpath(path, src)[:-5] + ".res"
                try:
                    with open(path, encoding="utf-8") as fh:
                        tree = tree_from_json(json.load(fh))
                    write_bundle(os.path.join(out, rel), tree)
                except (OSError, ValueError) as e:
                    sys.exit(f"bundle.py: {path}: {e}")
                written.append(rel)
        with open(stamp, "w") as fh:
            fh.write("".join(w + "\n" for w in written))
        return
    if len(argv) == 2 and argv[0] == "dump":
        with open(argv[1], "rb") as f:
            locale, tree = decode_bundle(f.read())
        out = [f"locale {locale}"]
        _dump(tree, 0, out)
        print("\n".join(out))
        return
    sys.exit("usage: bundle.py compile IN.json OUT.res [--locale NAME] | bundle.py dump FILE.res")


if __name__ == "__main__":
    main(sys.argv[1:])
