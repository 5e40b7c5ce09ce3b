#!/usr/bin/env python3
"""Installs a build into a temporary prefix, then compiles and runs the README's C example
(through pkg-config) and C++ example (through the CMake package) against the installed tree.

Usage: install_test.py BUILD_DIR README CXX CC
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def blocks(readme, lang):
    return re.findall(r"```" + lang + r"\n(.*?)```", open(readme, encoding="utf-8").read(), re.S)


def run(cmd, **kw):
    p = subprocess.run(cmd, capture_output=True, text=True, **kw)
    if p.returncode != 0:
        sys.exit(f"FAILED: {' '.join(cmd)}\n{p.stdout}\n{p.stderr}")
    return p.stdout


def main():
    build, readme, cxx, cc = sys.argv[1:5]
    c_code, cpp_code = blocks(readme, "c"), blocks(readme, "cpp")
    if len(c_code) != 1 or len(cpp_code) != 1:
        sys.exit("README must hold exactly one C and one C++ example")
    tmp = tempfile.mkdtemp(prefix="orv-install-")
    try:
        prefix = os.path.join(tmp, "prefix")
        run(["cmake", "--install", build, "--prefix", prefix])
        # The installed headers must not reach back into the source or build tree.
        for dirpath, _, files in os.walk(os.path.join(prefix, "include")):
            for f in files:
                text = open(os.path.join(dirpath, f), encoding="utf-8").read()
                if build in text:
                    sys.exit(f"installed header {f} names the build tree")

        pc_dirs = [os.path.join(d, "pkgconfig") for d, _, _ in os.walk(prefix) if os.path.isdir(os.path.join(d, "pkgconfig"))]
        env = dict(os.environ, PKG_CONFIG_PATH=":".join(pc_dirs))
        flags = run(["pkg-config", "--cflags", "--libs", "orv-i18n"], env=env).split()
        libdir = [f[2:] for f in flags if f.startswith("-L")][0]
        src = os.path.join(tmp, "version.c")
        open(src, "w").write(c_code[0])
        exe = os.path.join(tmp, "version_c")
        run([cc, "-std=c11", "-Wall", "-Werror", src, "-o", exe] + flags + ["-Wl,-rpath," + libdir])
        out = run([exe], env=dict(os.environ, LC_ALL="C.UTF-8"))
        if out.strip() != "tr_Latn_TR: \u0130STANBUL":
            sys.exit(f"C example printed {out!r}")

        proj = os.path.join(tmp, "cpp")
        os.makedirs(proj)
        open(os.path.join(proj, "main.cpp"), "w").write(cpp_code[0])
        open(os.path.join(proj, "CMakeLists.txt"), "w").write(
            "cmake_minimum_required(VERSION 3.20)\nproject(app CXX)\nset(CMAKE_CXX_STANDARD 17)\n"
            "find_package(orv-i18n 4.8 REQUIRED)\nadd_executable(app main.cpp)\n"
            "target_link_libraries(app orv::i18n)\n")
        run(["cmake", "-S", proj, "-B", os.path.join(proj, "b"), "-DCMAKE_PREFIX_PATH=" + prefix,
             "-DCMAKE_CXX_COMPILER=" + cxx, "-DCMAKE_BUILD_RPATH=" + libdir])
        run(["cmake", "--build", os.path.join(proj, "b")])
        out = run([os.path.join(proj, "b", "app")])
        if out.strip() != "8 units, 10 decomposed, \u00c5NGSTR\u00d6M":
            sys.exit(f"C++ example printed {out!r}")
        print("installed tree: C example via pkg-config and C++ example via CMake package both ran")
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
