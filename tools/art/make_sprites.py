#!/usr/bin/env python3
"""Writes every sprite of the game under content/sprites/, the bubble layouts of the pop
boards and the manifest content/sprites/index.md.

    python3 tools/art/make_sprites.py           write everything (and remove stale files)
    python3 tools/art/make_sprites.py --check   change nothing; exit 1 if a file differs

Every record of content/catalogue.json must have its picture here: a record whose sprite
no generator draws stops the run.
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import manifest  # noqa: E402
import mech  # noqa: E402
import plush  # noqa: E402
import popit  # noqa: E402
import popit_shapes  # noqa: E402
import ui_fx  # noqa: E402
import ui_menus  # noqa: E402
import ui_panels  # noqa: E402
import ui_shelf  # noqa: E402
import ui_table  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SPRITES = os.path.join(ROOT, "content", "sprites")
CATALOGUE = os.path.join(ROOT, "content", "catalogue.json")
REGENERATE = "`python3 tools/art/make_sprites.py` (or `cmake --build <dir> --target sprites`) "\
    "rewrites them from the generators in `tools/art/`; edit those, not the SVGs."

TOY_NOTES = {
    "popit_square": "square pop-it in rainbow rows, 6 x 6 bubbles",
    "popit_heart": "heart pop-it in rows of pinks",
    "popit_star": "star pop-it, yellow to orange from the middle out",
    "popit_octopus": "purple octopus pop-it with big eyes and five curly legs",
    "popit_dino": "green dinosaur pop-it in profile with orange back spikes",
    "popit_unicorn": "pastel unicorn-head pop-it with a golden horn and rainbow mane",
    "popit_galaxy": "round pop-it in deep violet rings with twinkles",
    "plush_bear": "brown teddy bear hugging a honey pot",
    "plush_bunny": "pink bunny with long ears and buck teeth",
    "plush_cat": "lilac cat fast asleep, curled tail, two floating z's",
    "plush_dino": "green dinosaur with orange spikes and a toothy grin",
    "plush_unicorn": "white unicorn with a golden horn and candy mane",
    "plush_panda": "panda holding a bamboo stalk",
    "spinner_tri_red": "red three-blade spinner",
    "spinner_quad_blue": "blue four-blade spinner",
    "spinner_penta_green": "green five-blade spinner",
    "spinner_hexa_purple": "purple six-blade spinner",
    "spinner_tri_gold": "golden three-blade spinner with red caps",
    "spinner_octo_rainbow": "rainbow eight-blade spinner",
    "cube_buttons": "sky-blue cube: five push buttons, three on top",
    "cube_switches": "pink cube: three toggle switches, a slider on top",
    "cube_joystick": "green cube: a joystick, three buttons on top",
    "cube_dial": "purple cube: a rotary dial, a slider on top",
    "cube_gears": "teal cube: two gears, a track of rolling balls on top",
    "cube_deluxe": "gold cube: joystick, buttons and dial in front, a dial on top, a switch "
                   "on the side",
}

BOARD_NOTES = {
    "circle": "round board in rainbow rows",
    "heart": "heart board in rows of pinks",
    "star": "star board, yellow to orange",
    "hexagon": "hexagon board, teal to blue rows",
    "cat": "cat-head board with ears and a face",
    "bear": "bear-head board with round ears and a muzzle",
    "turtle": "turtle board: bubbles on the green shell",
    "butterfly": "butterfly board: pink upper and lilac lower wings",
    "rainbow": "rainbow arch board, one row of bubbles per band, clouds at its feet",
    "icecream": "ice-cream board: three scoops on a cone, a cherry on top",
    "cloud": "smiling cloud board",
    "avocado": "avocado-half board: bubbles round the pit",
}


def toy_entries(catalogue):
    makers = dict(popit_shapes.TOYS)
    makers = {k: (lambda f=f: popit.toy_svg(f())) for k, f in makers.items()}
    makers.update(plush.PLUSH)
    makers.update(mech.SPINNERS)
    makers.update(mech.CUBES)
    entries = []
    for rec in catalogue["Toys"]:
        path = rec["sprite"]
        key = os.path.splitext(os.path.basename(path))[0]
        if key not in makers:
            sys.exit("make_sprites: no generator draws %s (%s)" % (path, rec["name"]))
        entries.append(manifest.Entry(
            path, makers[key], "%s (%s): %s." % (rec["name"], rec["category"], TOY_NOTES[key]),
            "trade shelf button (standing, dragged and its shadow); table toy",
            "180 x 180 on the shelf; 120 x 120 on the table (0.625 world units)"))
    return entries


def pop_entries(catalogue):
    entries = []
    for rec in catalogue["Pops"]:
        path = rec["sprite"]
        key = os.path.splitext(os.path.basename(path))[0]
        if key not in popit_shapes.BOARDS:
            sys.exit("make_sprites: no generator draws %s (%s)" % (path, rec["name"]))
        shape = popit_shapes.BOARDS[key]()
        layout = path[:-len(".svg")] + ".bubbles.json"
        count = len(shape.centres())
        entries.append(manifest.Entry(
            path, lambda s=shape: popit.board_svg(s),
            "%s (`%s`): %s, base picture with %d dimples." % (
                rec["name"], rec["popPrefab"], BOARD_NOTES[key], count),
            "pop board template `%s` (base and its `Shadow`); pop shelf button picture"
            % rec["popPrefab"],
            "900 x 900 on the pop screen (4.7 world units); 180 x 180 on the shelf"))
        entries.append(manifest.Entry(
            layout, lambda s=shape, p=path: popit.layout_json(s, p),
            "Bubble layout of %s: %d bubbles of radius %s." % (rec["name"], count,
                                                            round(shape.radius, 2)),
            "building the board template `%s`" % rec["popPrefab"], "data"))
    entries.append(manifest.Entry(
        "pops/bubble.svg", popit.bubble_svg,
        "The bubble, in white and greys for tinting: raised dome with a darker rim and a "
        "soft shadow.",
        "every bubble of every pop board (tinted: template colour, popped white, reset white "
        "at 2 %)", "2 x the layout's radius, scaled with the board (about 100 x 100)"))
    return entries


def all_entries():
    with open(CATALOGUE) as f:
        catalogue = json.load(f)
    entries = toy_entries(catalogue) + pop_entries(catalogue)
    for module in (ui_table, ui_shelf, ui_menus, ui_panels, ui_fx):
        entries += module.entries()
    seen = set()
    for e in entries:
        if e.path in seen:
            sys.exit("make_sprites: %s is made twice" % e.path)
        seen.add(e.path)
    return entries


def main():
    check = "--check" in sys.argv[1:]
    entries = all_entries()
    files = {e.path: e.make() for e in entries}
    files["index.md"] = manifest.render(entries, REGENERATE)
    differ = []
    for rel, text in sorted(files.items()):
        full = os.path.join(SPRITES, rel)
        old = None
        if os.path.exists(full):
            with open(full) as f:
                old = f.read()
        if old == text:
            continue
        differ.append(rel)
        if not check:
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
    stale = []
    for dirpath, _, names in os.walk(SPRITES):
        for n in names:
            rel = os.path.relpath(os.path.join(dirpath, n), SPRITES)
            if rel not in files and (n.endswith(".svg") or n.endswith(".json")):
                stale.append(rel)
                if not check:
                    os.remove(os.path.join(dirpath, n))
    if check:
        for rel in differ:
            print("make_sprites: %s is not what the generator writes" % rel)
        for rel in stale:
            print("make_sprites: %s is not written by any generator" % rel)
        sys.exit(1 if differ or stale else 0)
    print("make_sprites: %d files, %d changed, %d stale removed" % (len(files), len(differ),
                                                                    len(stale)))


if __name__ == "__main__":
    main()
