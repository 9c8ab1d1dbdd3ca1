#!/usr/bin/env python3
"""Compresses the browser build's files (brotli and gzip, beside each file, for a server that
sends them precompressed) and writes their sizes to sizes.json, with what a first visit
downloads: everything but the CJK fonts, which only a Chinese, Japanese or Korean visit fetches.

    sizes.py SITE [--check-first-visit MEGABYTES]
"""
import gzip
import json
import os
import subprocess
import sys

site = sys.argv[1]
files = ["index.html", "bananorbit.js", "bananorbit.wasm", "bananorbit.data", "fonts/DroidSansFallbackFull.ttf",
         "fonts/NanumGothic.ttf"]
sizes = {}
for name in files:
    path = os.path.join(site, name)
    raw = open(path, "rb").read()
    subprocess.run(["brotli", "-f", "-q", "11", "-o", path + ".br", path], check=True)
    with open(path + ".gz", "wb") as out:
        out.write(gzip.compress(raw, 9, mtime=0))
    sizes[name] = {"bytes": len(raw), "gzip": os.path.getsize(path + ".gz"), "brotli": os.path.getsize(path + ".br")}
first = sum(v["brotli"] for k, v in sizes.items() if not k.startswith("fonts/"))
report = {"files": sizes, "firstVisitBrotli": first,
          "firstVisitCjkBrotli": first + sum(v["brotli"] for k, v in sizes.items() if k.startswith("fonts/"))}
with open(os.path.join(site, "sizes.json"), "w") as out:
    json.dump(report, out, indent=2, sort_keys=True)
mb = 1e6
for name, v in sizes.items():
    print(f"web size: {name:34} {v['bytes'] / mb:6.2f} MB, gzip {v['gzip'] / mb:5.2f}, brotli {v['brotli'] / mb:5.2f}")
print(f"web size: first visit (no CJK) {first / mb:.2f} MB brotli; with the CJK fonts "
      f"{report['firstVisitCjkBrotli'] / mb:.2f} MB")
if len(sys.argv) > 3 and sys.argv[2] == "--check-first-visit" and first > float(sys.argv[3]) * mb:
    sys.exit(f"web size: a first visit downloads {first / mb:.2f} MB brotli, over {sys.argv[3]} MB")
