#!/usr/bin/env python3
"""Paints mock-ups of the game's screens from the sprites, with svg_preview, to judge the
art together at the 1080 x 1920 reference (no text: the game writes it).

    python3 tools/art/mockup.py PREVIEW_BINARY OUT_DIR [--scale 0.5]

The placements follow the layout the sprites are drawn for (content/sprites/index.md); they
are a picture of the intended screens, not the scene itself.
"""

import json
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SPRITES = os.path.join(ROOT, "content", "sprites")

SELECTED = "FFD63BFF"  # SelectedTabColor of STYLE.md
DESELECTED = "CCB3FFFF"  # DeselectedColor
SHADOW = "3A1F4D59"  # a toy's shadow: the same sprite tinted dark at alpha 0.35


def shadow_of(size):
    """The toy shadow's offset: 5 % right and 7 % down of the drawn size."""
    return "%d,%d,%s" % (round(size * 0.05), round(size * 0.07), SHADOW)


def world(x, y):
    """World units (y up, origin at the screen's centre) to reference pixels (y down)."""
    return 540 + 192 * x, 960 - 192 * y


class Screen:
    def __init__(self, scale):
        self.args = ["--group", "1080x1920", "--scale", str(scale)]

    def put(self, sprite, x, y, w, h, tint=None, slices=None, ppu=1, shadow=None,
            stretch=False):
        self.args += ["--tint", tint or "FFFFFFFF", "--ppu", str(ppu),
                      "--stretch", "on" if stretch else "off",
                      "--slice", ",".join(str(v) for v in slices) if slices else "none",
                      "--shadow", shadow or "none"]
        self.args.append("%s@%s,%s,%s,%s" % (os.path.join(SPRITES, sprite), x, y, w, h))

    def centred(self, sprite, cx, cy, w, h, **kw):
        self.put(sprite, cx - w / 2, cy - h / 2, w, h, **kw)

    def end(self):
        return self.args + ["--endgroup"]


def shelf(s, tabs, buttons, pop=False):
    s.put("shelf/backing.svg", 0, 1360, 1080, 560)
    for i, icon in enumerate(tabs):
        x = 40 + i * 250
        sel = i == 0
        s.put("shelf/tab.svg", x, 1250, 230, 120, tint=SELECTED if sel else DESELECTED,
              slices=(90, 90, 90, 20), ppu=10 if sel else 1)
        s.centred("shelf/tab_%s.svg" % icon, x + 115, 1306, 80, 80)
    for i, (toy, owned) in enumerate(buttons):
        x, y = 50 + i * 244, 1420
        s.put("shelf/button_pop.svg" if pop else "shelf/button.svg", x, y, 220, 260)
        s.centred(toy, x + 110, y + 112, 170, 170, shadow=shadow_of(170) if not pop else None)
        if owned:
            if not pop:
                s.centred("shelf/badge.svg", x + 186, y + 34, 72, 72)
        else:
            s.put("shelf/veil.svg", x, y, 220, 260)
            s.centred("shelf/lock.svg", x + 40, y + 40, 72, 72)
            s.centred("shelf/price_tag.svg", x + 110, y + 222, 180, 64, slices=(34, 32, 34, 36))
            s.centred("ui/coin.svg", x + 52, y + 220, 52, 52)
            s.centred("shelf/unlock_tag.svg" if pop else "shelf/get_tag.svg", x + 110, y + 6,
                      190 if pop else 160, 52, slices=(36, 20, 36, 20))


def top_bar(s):
    s.put("ui/btn_home.svg", 40, 40, 140, 140)
    s.put("ui/coin_counter.svg", 700, 56, 340, 110, slices=(55, 50, 55, 50))
    s.centred("ui/coin.svg", 712, 108, 100, 100)


def trade_screen(scale):
    s = Screen(scale)
    s.put("table/background.svg", 0, 0, 1080, 1920)
    s.put("table/table_top.svg", 0, 0, 1080, 1240)
    s.centred("table/robot.svg", 540, 175, 420, 330)
    for toy, x in (("toys/plush_panda.svg", -1.1), ("toys/spinner_tri_gold.svg", 0.2)):
        px, py = world(x, 4.2)
        s.centred(toy, px, py, 120, 120, shadow=shadow_of(120))
    s.centred("fx/stars_burst.svg", *world(0.2, 4.2), 240, 240)
    for name, x in (("add", -1.5), ("trade", 0), ("cancel", 1.5)):
        s.centred("table/bot_btn_%s.svg" % name, *world(x, 3), 170, 170)
        s.centred("table/btn_%s.svg" % name, *world(x, -0.5), 200, 200)
    for toy, x, y in (("toys/popit_heart.svg", -0.9, 1.5), ("toys/cube_dial.svg", 0.3, 1.6),
                      ("toys/plush_bunny.svg", 1.2, 1.4)):
        s.centred(toy, *world(x, y), 120, 120, shadow=shadow_of(120))
    fx, fy = world(0, 0.3)
    s.put("table/slider_track.svg", fx - 340, fy - 32, 680, 64, slices=(32, 32, 32, 32))
    s.put("table/slider_fill.svg", fx - 340, fy - 32, 260, 64, slices=(32, 32, 32, 32))
    s.centred("table/slider_frame.svg", fx, fy, 900, 140)
    s.centred("table/slider_handle.svg", fx - 340 + 260, fy, 110, 110)
    s.centred("table/user_hand.svg", *world(1.5, -0.8 - 0.05), 230, 460)
    top_bar(s)
    s.centred("table/bot_no_bubble.svg", 540, 560, 620, 300)
    shelf(s, ["popits", "plush", "spinners", "cubes"],
          [("toys/popit_square.svg", True), ("toys/popit_heart.svg", True),
           ("toys/popit_star.svg", False), ("toys/popit_octopus.svg", False)])
    s.centred("ui/finger.svg", 200, 1480, 200, 240)
    return s.end()


def pop_screen(scale):
    s = Screen(scale)
    s.put("table/background.svg", 0, 0, 1080, 1920)
    bx, by = world(0, 2)
    board, size = "heart", 900
    s.centred("pops/%s.svg" % board, bx + size * 0.05, by + size * 0.07, size, size,
              tint=SHADOW)
    s.centred("pops/%s.svg" % board, bx, by, size, size)
    with open(os.path.join(SPRITES, "pops", board + ".bubbles.json")) as f:
        layout = json.load(f)
    k = size / layout["viewBox"][0]
    r = layout["radius"] * k
    for i, b in enumerate(layout["bubbles"]):
        # A few popped (white) to show the three states side by side.
        tint = "FFFFFFFF" if i % 5 == 2 else b["tint"].lstrip("#") + "FF"
        s.centred("pops/bubble.svg", bx - size / 2 + b["x"] * k, by - size / 2 + b["y"] * k,
                  2 * r, 2 * r, tint=tint)
    s.centred("fx/pop_ring.svg", bx - size / 2 + layout["bubbles"][2]["x"] * k,
              by - size / 2 + layout["bubbles"][2]["y"] * k, 3 * r, 3 * r, tint="FF6FB5FF")
    top_bar(s)
    shelf(s, ["shapes", "animals", "other"],
          [("pops/circle.svg", True), ("pops/heart.svg", True), ("pops/star.svg", False),
           ("pops/hexagon.svg", False)], pop=True)
    return s.end()


def menu_screen(scale):
    s = Screen(scale)
    s.put("table/background.svg", 0, 0, 1080, 1920)
    s.put("menu/logo.svg", 90, 220, 900, 440)
    s.put("menu/btn_trade.svg", 130, 820, 820, 300)
    s.put("menu/btn_pop.svg", 130, 1160, 820, 300)
    for i, icon in enumerate(("music_on", "effects_off")):
        s.put("menu/%s.svg" % icon, 360 + i * 220, 1600, 140, 140)
    return s.end()


def win_panel(scale):
    s = Screen(scale)
    for part in trade_screen(scale)[4:-1]:
        s.args.append(part)
    s.put("ui/dim.svg", 0, 0, 1080, 1920, tint="FFFFFFB3", stretch=True)
    s.centred("panels/ribbon_win.svg", 540, 330, 960, 260)
    s.centred("panels/win_picture.svg", 540, 640, 420, 420)
    s.centred("panels/btn_popit.svg", 850, 560, 140, 140)
    s.centred("panels/earned_bar.svg", 540, 930, 640, 140)
    s.centred("panels/multiplier_bar.svg", 540, 1100, 720, 120)
    s.centred("panels/arrow.svg", 540 + 100, 1100 + 59 + 6, 90, 110)
    s.centred("panels/btn_ad.svg", 540, 1330, 600, 180)
    s.centred("panels/btn_claim.svg", 540, 1530, 520, 160)
    s.centred("panels/notice_no_ad.svg", 540, 1720, 640, 240)
    return s.end()


def popup(scale):
    s = Screen(scale)
    s.put("table/background.svg", 0, 0, 1080, 1920)
    s.put("ui/dim.svg", 0, 0, 1080, 1920, tint="FFFFFFB3", stretch=True)
    s.centred("prompts/rate_card.svg", 540, 820, 900, 960)
    for i in range(5):
        s.centred("prompts/star_%s.svg" % ("on" if i < 3 else "off"), 540 + (i - 2) * 150,
                  340 + 585, 128, 128)
    s.centred("ui/btn_close.svg", 540 + 400, 400, 110, 110)
    s.put("ui/btn_pink.svg", 290, 1040, 500, 150, slices=(64, 60, 64, 64))
    s.centred("panels/nocoins_card.svg", 540, 1560, 860 * 0.6, 760 * 0.6)
    return s.end()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    preview, out = sys.argv[1], sys.argv[2]
    scale = 0.5
    if "--scale" in sys.argv:
        scale = float(sys.argv[sys.argv.index("--scale") + 1])
    os.makedirs(out, exist_ok=True)
    for name, fn in (("trade", trade_screen), ("pop", pop_screen), ("menu", menu_screen),
                     ("win", win_panel), ("popup", popup)):
        path = os.path.join(out, "mockup_%s.png" % name)
        subprocess.run([preview, "--gap", "0"] + fn(scale) + ["--out", path], check=True,
                       stdout=subprocess.DEVNULL)
        print(path)


if __name__ == "__main__":
    main()
