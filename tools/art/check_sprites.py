#!/usr/bin/env python3
"""Checks that every SVG under content/sprites/ keeps to what the game's rasteriser draws
correctly, and that every bubble layout fits its board.

    python3 tools/art/check_sprites.py [--max-kb N] [DIR]   (DIR: content/sprites)

Rules: an explicit width, height and viewBox; only paths, circles, ellipses, rects,
polygons, lines, groups and linear or radial gradients; no filters, masks, clip paths, text,
stylesheets, images, symbols or references outside the file; gradient coordinates in
percent or in user space (unitless fractions are ignored by the rasteriser and the shape
fills with the last stop colour); every url(#id) names a gradient of the same file.
"""

import json
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SPRITES = os.path.join(ROOT, "content", "sprites")
NS = "{http://www.w3.org/2000/svg}"
ALLOWED = {"svg", "defs", "g", "path", "circle", "ellipse", "rect", "polygon", "polyline",
           "line", "linearGradient", "radialGradient", "stop"}
GRADIENT_COORDS = ("x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy")


def check_svg(path, max_bytes):
    problems = []
    size = os.path.getsize(path)
    if size > max_bytes:
        problems.append("%d bytes, more than %d" % (size, max_bytes))
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        return ["not well-formed XML: %s" % e]
    if root.tag != NS + "svg":
        return ["the root element is not <svg> in the SVG namespace"]
    for attr in ("width", "height", "viewBox"):
        if attr not in root.attrib:
            problems.append("no %s on <svg>" % attr)
    ids = set()
    urls = set()
    for el in root.iter():
        tag = el.tag.replace(NS, "")
        if tag not in ALLOWED:
            problems.append("<%s> is not drawn by the rasteriser" % tag)
        for k, v in el.attrib.items():
            if k.startswith("{") or k in ("style", "class", "href", "filter", "mask",
                                          "clip-path"):
                problems.append("attribute %s on <%s>" % (k, tag))
            for ref in re.findall(r"url\(#([^)]+)\)", v):
                urls.add(ref)
            if "url(" in v and not re.fullmatch(r"url\(#[^)]+\)", v.strip()):
                problems.append("reference outside the file: %s" % v)
        if "id" in el.attrib:
            if tag not in ("linearGradient", "radialGradient"):
                problems.append("id on <%s>: only gradients are referenced" % tag)
            ids.add(el.attrib["id"])
        if tag in ("linearGradient", "radialGradient"):
            user = el.attrib.get("gradientUnits") == "userSpaceOnUse"
            for c in GRADIENT_COORDS:
                v = el.attrib.get(c)
                if v is not None and not user and not v.endswith("%"):
                    problems.append("gradient %s has %s=\"%s\" without %% or userSpaceOnUse"
                                    % (el.attrib.get("id"), c, v))
            if not list(el):
                problems.append("gradient %s has no stops" % el.attrib.get("id"))
    for ref in sorted(urls - ids):
        problems.append("url(#%s) names nothing in the file" % ref)
    return problems


def check_layout(path):
    """Each bubble of a layout lies inside the board picture's view and inside the board
    (a bubble centre outside the drawn outline cannot be told from SVG text, so the box and
    the overlaps are what is checked here)."""
    problems = []
    with open(path) as f:
        data = json.load(f)
    svg = os.path.join(SPRITES, data["board"])
    if not os.path.exists(svg):
        problems.append("board %s does not exist" % data["board"])
    w, h = data["viewBox"]
    r = data["radius"]
    pts = [(b["x"], b["y"]) for b in data["bubbles"]]
    if not pts:
        problems.append("no bubbles")
    for b in data["bubbles"]:
        if not re.fullmatch(r"#[0-9A-Fa-f]{6}", b["tint"]):
            problems.append("tint %s is not #RRGGBB" % b["tint"])
    for i, (x, y) in enumerate(pts):
        if x - r < 0 or y - r < 0 or x + r > w or y + r > h:
            problems.append("bubble %d at (%s, %s) leaves the picture" % (i, x, y))
        for j in range(i):
            u, v = pts[j]
            if (x - u) ** 2 + (y - v) ** 2 < (2 * r) ** 2 - 1e-6:
                problems.append("bubbles %d and %d overlap" % (j, i))
    return problems


def main():
    global SPRITES
    args = sys.argv[1:]
    max_kb = 12
    if "--max-kb" in args:
        i = args.index("--max-kb")
        max_kb = int(args[i + 1])
        del args[i:i + 2]
    if args:
        SPRITES = os.path.abspath(args[0])
    failed = 0
    count = 0
    for dirpath, _, names in os.walk(SPRITES):
        for n in sorted(names):
            full = os.path.join(dirpath, n)
            rel = os.path.relpath(full, SPRITES)
            if n.endswith(".svg"):
                problems = check_svg(full, max_kb * 1024)
            elif n.endswith(".bubbles.json"):
                problems = check_layout(full)
            else:
                continue
            count += 1
            for p in problems:
                print("check_sprites: %s: %s" % (rel, p))
            failed += bool(problems)
    print("check_sprites: %d files, %d with problems" % (count, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
