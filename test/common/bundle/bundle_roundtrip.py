#!/usr/bin/env python3
"""Checks of the data tools in Python: the bundle compiler round trip and its refusals, the
data header, the stage cache (miss, hit, changed input) and the res_index generator.
Run by the bundle test program; exits non-zero on the first failure."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "data", "tools")
sys.path.insert(0, TOOLS)
import bundle  # noqa: E402
from bundle import Alias, Binary, BundleError, IntVector  # noqa: E402


class Compiler(unittest.TestCase):
    def test_round_trip(self):
        tree = {
            "z": "last", "a": ["x", 1, -1, (1 << 27) - 1, -(1 << 27), 1 << 27, -(1 << 31), {"k": "v"}],
            "vec": IntVector([0, -5, (1 << 31) - 1]), "bin": Binary(b"\x00\xff" * 9),
            "alias": Alias("/orvdt48l-coll/de/collations"), "rel": Alias("a/0"),
            "u": "\u00e9\U0001F600\ud800", "empty": {"t": {}, "a": [], "s": "", "v": IntVector([]), "b": Binary(b"")},
        }
        locale, back = bundle.decode_bundle(bundle.compile_bundle(tree, "de_CH"))
        self.assertEqual(locale, "de_CH")
        self.assertEqual(back, tree)
        self.assertEqual(list(back), sorted(tree))

    def test_dedupe_and_alignment(self):
        one = len(bundle.compile_bundle({"a": "some longer text"}))
        two = len(bundle.compile_bundle({"a": "some longer text", "b": "some longer text"}))
        self.assertLessEqual(two - one, 12)  # one more table slot and key, no second copy
        data = bundle.compile_bundle({"a": "x", "b": Binary(b"abc"), "c": "yy"})
        start = data.index(b"abc")
        self.assertEqual(start % 16, 0)
        self.assertEqual(struct.unpack_from("<I", data, start - 4)[0], 3)

    def test_refusals(self):
        bad = [
            {"": "empty key"}, {"k\u00e9y": 1}, {1: "int key"}, {"f": 1.5}, {"b": True}, {"n": None},
            {"big": 1 << 32}, {"small": -(1 << 31) - 1}, {"o": object()},
        ]
        for tree in bad:
            with self.assertRaises(BundleError, msg=repr(tree)):
                bundle.compile_bundle(tree)
        for path in ["", "//x", "a//b", "/orvdt48l-coll", "a/"]:
            with self.assertRaises(BundleError, msg=path):
                Alias(path)
        with self.assertRaises(BundleError):
            bundle.compile_bundle(["not", "a", "table"])
        with self.assertRaises(BundleError):
            IntVector([1 << 31])
        with self.assertRaises(BundleError):
            bundle.decode_bundle(b"\0" * 80)

    def test_data_item_header(self):
        item = bundle.make_data_item("UCol", b"payload", (3, 0, 0, 0), (15, 0, 0, 0))
        self.assertEqual(struct.unpack_from("<H", item, 0)[0], 32)
        self.assertEqual(item[2:4], b"ov")
        self.assertEqual(struct.unpack_from("<HH", item, 4), (20, 0))
        self.assertEqual(item[8:12], bytes([0, 0, 2, 0]))
        self.assertEqual(item[12:16], b"UCol")
        self.assertEqual(item[16], 3)
        self.assertEqual(item[20], 15)
        self.assertEqual(item[32:], b"payload")

    def test_json_markers(self):
        tree = bundle.tree_from_json({"v": {"$intvector": [1]}, "b": {"$binary": "0aff"}, "a": {"$alias": "x/y"},
                                      "t": {"$intvector": [1], "other": 2}})
        self.assertEqual(tree["v"], IntVector([1]))
        self.assertEqual(tree["b"], Binary(b"\x0a\xff"))
        self.assertEqual(tree["a"], Alias("x/y"))
        self.assertIsInstance(tree["t"], dict)  # two keys: an ordinary table


class Stage(unittest.TestCase):
    def run_stage(self, tmp, cache, gen_args):
        out = os.path.join(tmp, "build", "out.txt")
        env = dict(os.environ, XDG_CACHE_HOME=cache, ORV_STAGE_CACHE="on")
        cmd = [sys.executable, os.path.join(TOOLS, "stage.py"), "--name", "test", "--src", tmp,
               "--build", os.path.join(tmp, "build"), "--out", out, "--in", os.path.join(tmp, "input.txt"),
               "--tool", os.path.join(tmp, "gen.py"), "--", sys.executable, os.path.join(tmp, "gen.py")] + gen_args
        res = subprocess.run(cmd + [out], env=env, capture_output=True, text=True)
        self.assertEqual(res.returncode, 0, res.stderr)
        with open(out) as f:
            return res.stdout, f.read()

    def test_miss_hit_and_change(self):
        with tempfile.TemporaryDirectory() as tmp, tempfile.TemporaryDirectory() as cache:
            os.makedirs(os.path.join(tmp, "build"))
            with open(os.path.join(tmp, "gen.py"), "w") as f:
                f.write("import sys\nopen(sys.argv[-1], 'w').write(open(sys.argv[1]).read().upper())\n")
            with open(os.path.join(tmp, "input.txt"), "w") as f:
                f.write("abc")
            args = [os.path.join(tmp, "input.txt")]
            log, text = self.run_stage(tmp, cache, args)
            self.assertIn("ran", log)
            self.assertEqual(text, "ABC")
            os.remove(os.path.join(tmp, "build", "out.txt"))
            log, text = self.run_stage(tmp, cache, args)
            self.assertIn("restored", log)
            self.assertEqual(text, "ABC")
            with open(os.path.join(tmp, "input.txt"), "w") as f:
                f.write("xyz")
            log, text = self.run_stage(tmp, cache, args)
            self.assertIn("ran", log)
            self.assertEqual(text, "XYZ")

    def test_failing_command_leaves_no_output(self):
        with tempfile.TemporaryDirectory() as tmp, tempfile.TemporaryDirectory() as cache:
            out = os.path.join(tmp, "out")
            env = dict(os.environ, XDG_CACHE_HOME=cache)
            res = subprocess.run([sys.executable, os.path.join(TOOLS, "stage.py"), "--name", "bad", "--out", out,
                                  "--", sys.executable, "-c", f"open({out!r}, 'w').write('half'); raise SystemExit(3)"],
                                 env=env, capture_output=True)
            self.assertEqual(res.returncode, 3)
            self.assertFalse(os.path.exists(out))
            self.assertEqual(os.listdir(cache), [])


class ResIndex(unittest.TestCase):
    def test_indexes_packages_without_one(self):
        with tempfile.TemporaryDirectory() as tmp:
            items = os.path.join(tmp, "items")
            for name in ["de.res", "de_CH.res", "root.res", "supplementalData.res", "sr_Latn_BA.res",
                         "orvdt48l-coll/fr.res", "orvdt48l-curr/res_index.res", "orvdt48l-curr/it.res", "ucadata.orv"]:
                path = os.path.join(items, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                open(path, "wb").close()
            out = os.path.join(tmp, "index")
            subprocess.run([sys.executable, os.path.join(TOOLS, "res_index.py"), out, os.path.join(tmp, "stamp"),
                            "@" + items, "@" + out], check=True)
            with open(os.path.join(out, "res_index.res"), "rb") as f:
                _, tree = bundle.decode_bundle(f.read())
            self.assertEqual(list(tree["InstalledLocales"]), ["de", "de_CH", "sr_Latn_BA"])
            with open(os.path.join(out, "orvdt48l-coll", "res_index.res"), "rb") as f:
                self.assertEqual(list(bundle.decode_bundle(f.read())[1]["InstalledLocales"]), ["fr"])
            self.assertFalse(os.path.exists(os.path.join(out, "orvdt48l-curr")))


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=1).result
    sys.exit(0 if result.wasSuccessful() else 1)
