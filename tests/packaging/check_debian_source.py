#!/usr/bin/env python3
"""Checks debian/ against the rest of the tree, without building the package: the changelog, the
metainfo's newest release and the manual page carry the version CMakeLists.txt gives; the copyright
file quotes every licence text of assets/CREDITS.md and LICENSE, and each of its Files: patterns
names files that exist. Prints one line per fault and exits 1 on any.

    check_debian_source.py SOURCE_DIR PROJECT_VERSION
"""
import fnmatch
import os
import re
import sys


def words(text):
    return " ".join(text.split())


def main():
    src, version = sys.argv[1], sys.argv[2]
    faults = []

    def read(rel):
        with open(os.path.join(src, rel), encoding="utf-8") as f:
            return f.read()

    changelog = re.match(r"quibo-abc \(([^)]+)\)", read("debian/changelog"))
    metainfo = re.search(r'<release version="([^"]+)"', read("packaging/org.quiboabc.QuiboABC.metainfo.xml"))
    man = re.search(r'^\.TH .*"Quibo ABC ([^"]+)"', read("packaging/quibo-abc.6"), re.M)
    for what, found in (("debian/changelog", changelog), ("the metainfo's newest release", metainfo),
                        ("the manual page", man)):
        got = found.group(1) if found else None
        if got != version:
            faults.append("%s is at %s, CMakeLists.txt at %s" % (what, got, version))

    # The copyright's licence texts with its continuation marks undone, as one run of words.
    copyright = read("debian/copyright")
    body = words("\n".join("" if l == " ." else l[1:] for l in copyright.split("\n") if l.startswith(" ")))
    credits = read("assets/CREDITS.md")
    texts = re.findall(r"^### (.+?)\n```\n(.*?)```\n", credits, re.S | re.M)
    if not texts:
        faults.append("assets/CREDITS.md has no licence texts to check")
    licence = read("LICENSE")
    texts.append(("LICENSE", licence))
    for name, text in texts:
        # An MIT text's title and copyright line go to the Copyright: field, the rest is the licence.
        text = re.sub(r"\A(MIT License\s*\n)?\s*Copyright \(c\)[^\n]*\n", "", text.strip() + "\n")
        if words(text) not in body:
            faults.append("debian/copyright does not quote the licence '%s'" % name)

    tracked = []
    for top, dirs, names in os.walk(src):
        rel = os.path.relpath(top, src)
        dirs[:] = [d for d in dirs if rel != "." or d not in (".git", "build")]
        tracked += [os.path.normpath(os.path.join(rel, n)) for n in names]
    for para in copyright.split("\n\n"):
        m = re.match(r"Files:(.*?)\n(?=\S)", para + "\n", re.S)
        for pattern in (m.group(1).split() if m else []):
            if not any(fnmatch.fnmatchcase(f, pattern) for f in tracked):
                faults.append("debian/copyright names %s, which matches no file" % pattern)

    for f in faults:
        print("check_debian_source: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
