#!/usr/bin/env python3
"""Writes the browser build's page: tools/web/index.html with the version, the time given to the
preloaded files and the sizes of the files it downloads filled in.

    page.py TEMPLATE OUTPUT VERSION
"""
import json
import os
import sys

template, output, version = sys.argv[1:4]
site = os.path.dirname(os.path.abspath(output))
sizes = {}
for name in ("bananorbit.wasm", "bananorbit.data", "bananorbit.js", "fonts/DroidSansFallbackFull.ttf",
             "fonts/NanumGothic.ttf"):
    sizes[name] = os.path.getsize(os.path.join(site, name))
# The preloaded files' time: the newest of the build's own outputs, so that a new build (new
# assets) changes it and an unchanged one keeps it, and the game's caches hit between visits.
file_time = int(max(os.path.getmtime(os.path.join(site, n)) for n in ("bananorbit.data", "bananorbit.wasm")))
text = open(template, encoding="utf-8").read()
text = text.replace("@VERSION@", version).replace("@FILE_TIME@", str(file_time))
text = text.replace("@SIZES@", json.dumps(sizes, sort_keys=True))
with open(output, "w", encoding="utf-8") as out:
    out.write(text)
