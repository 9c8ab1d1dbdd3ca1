#!/usr/bin/env python3
"""Cuts the browser build's fonts down to the characters the game can show: every character of
the assets' texts (the language files, the consent texts, the currency table, every other text
file), printable ASCII and Latin-1, and the punctuation and digits any text may need. A page
downloads its fonts on every first visit, and the full Noto fonts are most of that.

    subset_fonts.py ASSETS OUTPUT_FOLDER FONT... [--sources DIR] [--cjk-files NAME,...]

--sources adds the characters of the texts written in the code (the stand-ins' windows carry
their words in every language there). With --cjk-files the characters are those of the named
files and the Chinese, Japanese and Korean ones of the code (the CJK fonts, which only those
languages fetch)."""
import argparse
import os
import subprocess
import sys

parser = argparse.ArgumentParser()
parser.add_argument("assets")
parser.add_argument("output")
parser.add_argument("fonts", nargs="+")
parser.add_argument("--cjk-files", default="", help="comma-separated file names whose texts the CJK font serves")
parser.add_argument("--sources", default="", help="a folder of code whose string texts count too")
a = parser.parse_args()

wanted = {chr(c) for c in range(0x20, 0x7f)} | {chr(c) for c in range(0xa0, 0x100)}
wanted |= {chr(c) for c in range(0x2000, 0x2070)} | {"\u20ac", "\u2122", "\u2190", "\u2192", "\ufffd"}
# Whole blocks of the scripts the game writes in, so that a text built at run time (a case
# change, a name, Arabic shaped into its presentation forms) finds its letters: Latin extended
# (Vietnamese too), combining marks, Cyrillic, Arabic with its presentation forms, Thai.
for first, last in ((0x100, 0x250), (0x300, 0x370), (0x400, 0x530), (0x600, 0x700), (0xe00, 0xe80),
                    (0x1e00, 0x1f00), (0xfb50, 0xfe00), (0xfe70, 0xff00)):
    if not a.cjk_files:
        wanted |= {chr(c) for c in range(first, last)}
only = {n for n in a.cjk_files.split(",") if n}
for folder, _, files in os.walk(a.assets):
    for name in files:
        if not name.endswith((".xml", ".json", ".txt")) or (only and name not in only):
            continue
        with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
            wanted |= set(f.read())

def cjk(c):
    o = ord(c)
    return 0x1100 <= o < 0x1200 or 0x2e80 <= o < 0xa000 or 0xac00 <= o < 0xd7b0 or 0xf900 <= o < 0xfb00 \
        or 0xff00 <= o < 0xfff0


if a.sources:
    for folder, _, files in os.walk(a.sources):
        for name in files:
            if name.endswith((".cpp", ".hpp")):
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    found = {c for c in f.read() if ord(c) > 0x7f}
                wanted |= {c for c in found if cjk(c)} if only else found
wanted = {c for c in wanted if c.isprintable() or c == " "}
text_file = os.path.join(a.output, ".characters-" + ("cjk" if only else "all") + ".txt")
os.makedirs(a.output, exist_ok=True)
with open(text_file, "w", encoding="utf-8") as f:
    f.write("".join(sorted(wanted)))
for font in a.fonts:
    out = os.path.join(a.output, os.path.basename(font))
    subprocess.run(["pyftsubset", font, "--text-file=" + text_file, "--output-file=" + out,
                    "--layout-features=*", "--name-IDs=*", "--name-languages=*", "--notdef-outline",
                    "--no-hinting", "--desubroutinize"], check=True)
    print(f"subset_fonts: {os.path.basename(font)} {os.path.getsize(font) / 1e3:.0f} kB -> "
          f"{os.path.getsize(out) / 1e3:.0f} kB ({len(wanted)} characters)")
