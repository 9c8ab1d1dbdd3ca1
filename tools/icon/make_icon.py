#!/usr/bin/env python3
"""Writes the desktop icon (packaging/bananorbit.svg) from the game's own drawings: the leaf-green
round button of the menus with the first monkey standing on it and a banana in flight beside it.

Each drawing's content is copied inside a transform, its ids prefixed so that two drawings'
gradients cannot clash. The result keeps to what the game's SVG reader (nanosvg) understands, so
tools/icon/svg_to_png can rasterize it with SDL_image like any other drawing of the game.

    tools/icon/make_icon.py            (from the checkout's root)
"""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"


def inner(path, prefix):
    """The drawing's content without its <svg> element and comments, ids prefixed."""
    text = path.read_text(encoding="utf-8")
    body = re.sub(r"^.*?<svg[^>]*>", "", text, count=1, flags=re.S)
    body = body.rsplit("</svg>", 1)[0]
    body = re.sub(r"<!--.*?-->", "", body, flags=re.S)
    body = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
    body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", body)
    return body.strip()


def main():
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
        "<!-- Bananorbit's icon, made by tools/icon/make_icon.py from assets/art. -->",
        f'<g transform="translate(-2 -8) scale(2.6)">{inner(ART / "ui" / "okrugloZeleno.svg", "b")}</g>',
        f'<g transform="translate(58 42) scale(0.5)">{inner(ART / "majmun0.svg", "m")}</g>',
        f'<g transform="translate(186 70) rotate(-35) scale(0.62)">{inner(ART / "banana.svg", "n")}</g>',
        "</svg>",
    ]
    out = ROOT / "packaging" / "bananorbit.svg"
    out.write_text("\n".join(parts) + "\n", encoding="utf-8")
    print(f"wrote {out.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
