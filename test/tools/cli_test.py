#!/usr/bin/env python3
"""Runs the orv tool over the case files in a directory and compares what it prints.

Usage: cli_test.py ORV CASE_DIR

A case file (*.cases) holds cases separated by blank lines; each case is lines of
    $ ARGS...        the command line after "orv" (shell-style quoting)
    < TEXT           a line of standard input
    > TEXT           an expected line of standard output (all of them, in order)
    ~ TEXT           standard output must contain this line (instead of listing all)
    ! TEXT           standard error must contain TEXT
    ? N              the expected exit status (default 0)
    # ...            a comment
${NAME} in a case is replaced by the environment variable NAME.
"""
import glob
import os
import re
import shlex
import subprocess
import sys


def expand(text):
    return re.sub(r"\$\{([A-Z_]+)\}", lambda m: os.environ.get(m.group(1), m.group(0)), text)


def parse(path):
    cases, cur = [], None
    for lineno, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.rstrip("\n")
        if not line.strip():
            cur = None
            continue
        if line.startswith("#"):
            continue
        tag, text = line[0], expand(line[2:] if len(line) > 1 else "")
        if tag == "$":
            cur = {"args": shlex.split(text), "stdin": [], "out": None, "contains": [], "err": [],
                   "status": 0, "where": f"{os.path.basename(path)}:{lineno}"}
            cases.append(cur)
        elif cur is None:
            sys.exit(f"{path}:{lineno}: a case starts with '$'")
        elif tag == "<":
            cur["stdin"].append(text)
        elif tag == ">":
            cur["out"] = (cur["out"] or []) + [text]
        elif tag == "~":
            cur["contains"].append(text)
        elif tag == "!":
            cur["err"].append(text)
        elif tag == "?":
            cur["status"] = int(text)
        else:
            sys.exit(f"{path}:{lineno}: unknown tag '{tag}'")
    return cases


def run(orv, case):
    stdin = "".join(s + "\n" for s in case["stdin"]).encode()
    p = subprocess.run([orv] + case["args"], input=stdin, capture_output=True, timeout=120)
    out = p.stdout.decode("utf-8", "replace").splitlines()
    err = p.stderr.decode("utf-8", "replace")
    problems = []
    if p.returncode != case["status"]:
        problems.append(f"exit status {p.returncode}, expected {case['status']}")
    if case["out"] is not None and out != case["out"]:
        problems.append("stdout:\n    " + "\n    ".join(out) + "\n  expected:\n    " + "\n    ".join(case["out"]))
    for c in case["contains"]:
        if c not in out:
            problems.append(f"stdout lacks the line {c!r}")
    for e in case["err"]:
        if e not in err:
            problems.append(f"stderr lacks {e!r}; stderr was {err!r}")
    return problems


def main():
    orv, case_dir = sys.argv[1], sys.argv[2]
    failed = total = 0
    for path in sorted(glob.glob(os.path.join(case_dir, "*.cases"))):
        for case in parse(path):
            total += 1
            problems = run(orv, case)
            if problems:
                failed += 1
                print(f"FAIL {case['where']}: orv {' '.join(case['args'])}")
                for pr in problems:
                    print("  " + pr)
    print(f"{total - failed}/{total} command-line cases passed")
    return 1 if failed or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
