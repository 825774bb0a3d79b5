"""The shelves along the bottom of the trade screen and the pop screen: the backing, the
tabs and their icons, the shelf buttons and the badges, locks and tags of their faces."""

import math

import icons as I
import mech
import palette as P
import style as St
import svg as S
from manifest import Entry


def backing():
    """The shelf: a pink cabinet with a cream window where the buttons scroll, standing on a
    plank. 1080 x 560; the window is y 36 to 416, the plank's top at y 388."""
    doc = S.Svg(1080, 560)
    body = doc.linear([(0, "#FFB3D4"), (1, "#FF86BC")])
    doc.add(S.rect(0, 0, 1080, 640, 56, fill="#C24C86"))
    doc.add(S.rect(6, 6, 1068, 640, 50, fill=body))
    doc.add(S.rect(40, 14, 1000, 14, 7, fill=P.WHITE, opacity=0.35))
    window = doc.linear([(0, "#FFF8F0"), (1, "#FFE9F2")])
    doc.add(S.rect(26, 36, 1028, 380, 36, fill="#D9609A"))
    doc.add(S.rect(32, 42, 1016, 368, 32, fill=window))
    doc.add(S.rect(32, 42, 1016, 22, 11, fill="#F2C6DA", opacity=0.7))  # inner shade
    plank = doc.linear([(0, "#FFC7A0"), (1, "#F09A68")])
    doc.add(S.rect(26, 384, 1028, 44, 20, fill="#B8643A"))
    doc.add(S.rect(30, 386, 1020, 36, 18, fill=plank))
    doc.add(S.rect(50, 392, 980, 8, 4, fill=P.WHITE, opacity=0.45))
    for x in range(90, 1080, 150):
        doc.add(S.path(I.star_d(x, 500, 16, 7, corner=3), fill=P.WHITE, opacity=0.3))
        doc.add(S.circle(x + 75, 505, 7, fill=P.WHITE, opacity=0.3))
    return doc.text()


def tab():
    """A tab in white and greys, for the game to tint, nine-sliced with wide borders (90 at
    the sides and top, 20 at the foot). At multiplier 1 (the tabs not chosen) that is a very
    round tab with a chunky edge. At multiplier 10 its borders would be a tenth as wide, a
    flat rectangle: the chosen tab wears tab_selected instead."""
    doc = S.Svg(300, 180)
    doc.add(S.rect(0, 0, 300, 240, 88, fill="#8E8E96"))
    doc.add(S.rect(14, 14, 272, 226, 74, fill="#D9D9E0"))
    face = doc.linear([(0, P.WHITE), (1, "#EEEEF3")])
    doc.add(S.rect(14, 14, 272, 148, 74, fill=face))
    doc.add(S.rect(14, 100, 272, 62, fill=face))
    doc.add(S.rect(100, 26, 100, 20, 10, fill=P.WHITE))
    return doc.text()


def tab_selected():
    """The chosen tab: the same tab drawn ten times as large, for multiplier 10 with borders
    ten times as wide (900 at the sides and top, 200 at the foot). Its corners then keep
    the round tab's shape, and its edge and lip, drawn thin in the art, come out fine (5 px
    where the others have 14): a tab that reads as the open one, flush with the shelf."""
    doc = S.Svg(3000, 1800)
    doc.add(S.rect(0, 0, 3000, 2400, 880, fill="#8E8E96"))
    doc.add(S.rect(50, 50, 2900, 2350, 830, fill="#D9D9E0"))
    face = doc.linear([(0, P.WHITE), (1, "#F4F4F7")])
    doc.add(S.rect(50, 50, 2900, 1660, 830, fill=face))
    doc.add(S.rect(50, 1000, 2900, 710, fill=face))
    doc.add(S.rect(1000, 170, 1000, 160, 80, fill=P.WHITE))
    return doc.text()


def _mini_bear(doc, x, y, s):
    out = []
    for ex in (-0.3, 0.3):
        out += St.candy(doc, [S.circle(x + ex * s, y - 0.28 * s, 0.15 * s)], P.BROWN,
                        width=s * 0.07)
    out += St.candy(doc, [S.circle(x, y + 0.04 * s, 0.38 * s)], P.BROWN, width=s * 0.07)
    out += [S.ellipse(x, y + 0.16 * s, 0.16 * s, 0.12 * s, fill="#F3CFA6"),
            S.ellipse(x, y + 0.1 * s, 0.06 * s, 0.045 * s, fill=P.INK),
            S.circle(x - 0.14 * s, y - 0.04 * s, 0.045 * s, fill=P.INK),
            S.circle(x + 0.14 * s, y - 0.04 * s, 0.045 * s, fill=P.INK)]
    return out


def _mini_cat(doc, x, y, s):
    ears = [S.path(S.rounded_poly_d([(x - 0.36 * s, y - 0.02 * s), (x - 0.3 * s, y - 0.42 * s),
                                     (x - 0.04 * s, y - 0.22 * s)], s * 0.05)),
            S.path(S.rounded_poly_d([(x + 0.36 * s, y - 0.02 * s), (x + 0.3 * s, y - 0.42 * s),
                                     (x + 0.04 * s, y - 0.22 * s)], s * 0.05))]
    out = St.candy(doc, ears + [S.ellipse(x, y + 0.06 * s, 0.4 * s, 0.32 * s)], P.ORANGE,
                   width=s * 0.07)
    out += [S.circle(x - 0.14 * s, y + 0.02 * s, 0.05 * s, fill=P.INK),
            S.circle(x + 0.14 * s, y + 0.02 * s, 0.05 * s, fill=P.INK),
            S.path("M%s %sL%s %sL%s %sZ" % tuple(S.num(v) for v in (
                x - 0.05 * s, y + 0.12 * s, x + 0.05 * s, y + 0.12 * s, x, y + 0.18 * s)),
                fill=P.PINK)]
    return out


def _mini_shapes(doc, x, y, s):
    out = I.heart(doc, x - 0.2 * s, y + 0.12 * s, 0.5 * s, P.PINK)
    d = I.star_d(x + 0.2 * s, y - 0.14 * s, 0.26 * s, 0.12 * s, corner=s * 0.03)
    out += [S.path(d, fill=P.GOLD_LINE, stroke=P.GOLD_LINE, stroke_width=S.num(s * 0.06),
                   stroke_linejoin="round"), S.path(d, fill=P.YELLOW)]
    out += St.candy(doc, [S.circle(x + 0.24 * s, y + 0.24 * s, 0.14 * s)], P.SKY,
                    width=s * 0.06)
    return out


def _mini_icecream(doc, x, y, s):
    cone = [S.path(S.rounded_poly_d([(x - 0.22 * s, y + 0.02 * s), (x + 0.22 * s, y + 0.02 * s),
                                     (x, y + 0.46 * s)], s * 0.04))]
    out = St.candy(doc, cone, "#F6C07A", line="#A8672A", width=s * 0.07)
    out += St.candy(doc, [S.circle(x, y - 0.12 * s, 0.28 * s)], P.PINK, width=s * 0.07)
    out += [S.circle(x, y - 0.42 * s, 0.07 * s, fill=P.RED)]
    return out


def _mini_spinner(doc, x, y, s):
    d = mech.spinner_body_d(3, 76, 40, 40)
    k = s / 256.0
    t = "translate(%s %s) scale(%s) translate(-128 -128)" % (S.num(x), S.num(y), S.num2(k))
    line = P.outline_of(P.RED)
    return [S.path(d, fill=line, stroke=line, stroke_width=14, stroke_linejoin="round",
                   transform=t),
            S.path(d, fill=P.RED, transform=t)] + [
        S.circle(x + 76 * k * math.cos(math.radians(a)), y + 76 * k * math.sin(math.radians(a)),
                 22 * k, fill="#EEF0F6", stroke="#5E6680", stroke_width=S.num(6 * k))
        for a in (-90, 30, 150)] + [S.circle(x, y, 24 * k, fill="#EEF0F6", stroke="#5E6680",
                                             stroke_width=S.num(6 * k))]


def _mini_cube(doc, x, y, s):
    k = s / 256.0
    t = "translate(%s %s) scale(%s) translate(-128 -128)" % (S.num(x), S.num(y), S.num2(k))
    inner = mech.cube_frame(doc, P.SKY)
    return [S.group(inner + [S.group(mech._buttons_front(doc), transform="translate(%s %s) "
                                     "scale(%s)" % (S.num(mech.FRONT[0]), S.num(mech.FRONT[1]),
                                                    S.num2(mech.FRONT[2] / mech.FEATURE)))],
                    transform=t)]


TAB_ICONS = {
    "popits": (lambda doc: I.popit(doc, 48, 48, 76), "pop-its (trade tab 0): a rainbow pop-it"),
    "plush": (lambda doc: _mini_bear(doc, 48, 50, 86), "plush toys (trade tab 1): a bear face"),
    "spinners": (lambda doc: _mini_spinner(doc, 48, 50, 96), "spinners (trade tab 2)"),
    "cubes": (lambda doc: _mini_cube(doc, 48, 48, 92), "fidget cubes (trade tab 3)"),
    "shapes": (lambda doc: _mini_shapes(doc, 48, 50, 84),
               "shape pop-its (pop tab 0): heart, star, dot"),
    "animals": (lambda doc: _mini_cat(doc, 48, 52, 88), "animal pop-its (pop tab 1): a cat"),
    "other": (lambda doc: _mini_icecream(doc, 48, 54, 80),
              "other pop-its (pop tab 2): an ice cream"),
}


def tab_icon(key):
    doc = S.Svg(96, 96)
    doc.add(TAB_ICONS[key][0](doc))
    return doc.text()


def shelf_button(colour, floor):
    """The shelf button's card: the toy stands on a coloured floor; the bottom is kept free
    for the price tag. 220 x 260."""
    doc = S.Svg(220, 260)
    doc.add(St.drop_shadow(lambda dy, g, c, o: S.rect(8 - g, 8 + dy - g, 204 + 2 * g,
                                                     240 + 2 * g, 34 + g, fill=c, opacity=o),
                           10))
    doc.add(S.rect(8, 8, 204, 240, 34, fill=P.darker(colour, 0.35)))
    face = doc.linear([(0, P.WHITE), (1, colour)])
    doc.add(S.rect(14, 14, 192, 228, 28, fill=face))
    doc.add(S.ellipse(110, 186, 80, 26, fill=floor, opacity=0.8))
    doc.add(S.rect(30, 20, 120, 14, 7, fill=P.WHITE, opacity=0.8))
    return doc.text()


def veil():
    doc = S.Svg(220, 260)
    doc.add(S.rect(14, 14, 192, 228, 28, fill=P.WHITE, opacity=0.5))
    return doc.text()


def badge():
    """The owned-count badge: a red candy dot with a white ring."""
    doc = S.Svg(88, 88)
    doc.add(S.circle(44, 48, 40, fill=P.SHADOW, opacity=0.2))
    doc.add(S.circle(44, 44, 40, fill=P.WHITE, stroke=P.INK, stroke_width=4))
    doc.add(St.candy(doc, [S.circle(44, 44, 31)], P.RED, width=4))
    doc.add(St.gloss(34, 30, 12, 6, opacity=0.55))
    return doc.text()


def lock_badge():
    doc = S.Svg(96, 96)
    doc.add(S.circle(48, 52, 42, fill=P.SHADOW, opacity=0.2))
    doc.add(S.circle(48, 48, 42, fill=P.WHITE, stroke=P.INK, stroke_width=4))
    doc.add(I.lock(48, 46, 64))
    return doc.text()


def pill(w, h, colour, line, light=True):
    """A stretchable pill (nine-sliced at half its height)."""
    doc = S.Svg(w, h)
    r = h / 2
    doc.add(S.rect(0, 2, w, h - 2, r, fill=P.SHADOW, opacity=0.2))
    doc.add(S.rect(0, 0, w, h - 4, r - 2, fill=line))
    face = doc.linear([(0, P.lighter(colour, 0.25) if light else colour), (1, colour)])
    doc.add(S.rect(4, 4, w - 8, h - 12, r - 6, fill=face))
    doc.add(S.rect(r * 0.6, 8, w - r * 1.2, (h - 12) * 0.28, (h - 12) * 0.14, fill=P.WHITE,
                   opacity=0.3))
    return doc.text()


def ribbon(w, h, colour):
    """A small ribbon with notched ends, for captions ("GET 1", "UNLOCK")."""
    doc = S.Svg(w, h)
    line = P.outline_of(colour)
    n = h * 0.3
    d = S.poly_d([(4, 6), (w - 4, 6), (w - 4 - n, h / 2), (w - 4, h - 6), (4, h - 6),
                  (4 + n, h / 2)])
    doc.add(S.path(d, fill=line, stroke=line, stroke_width=8, stroke_linejoin="round"))
    face = doc.linear([(0, P.lighter(colour, 0.3)), (1, colour)])
    doc.add(S.path(d, fill=face))
    doc.add(S.rect(n + 10, 10, w - 2 * n - 20, (h - 20) * 0.3, 4, fill=P.WHITE, opacity=0.3))
    return doc.text()


def entries():
    out = [
        Entry("shelf/backing.svg", backing,
              "The shelf cabinet: pink frame, cream window where the buttons scroll, a "
              "plank they stand on.", "behind both shelves (trade and pop), bottom of the "
              "screen", "1080 x 560 (screen y 0 to 560); the tabs stand on its top edge",
              slices=(60, 60, 60, 150),
              note="Window y 36 to 416 (the scroll view's viewport: x 32 to 1048), plank top "
                   "at y 388."),
        Entry("shelf/tab.svg", tab,
              "A shelf tab in white and greys for tinting, flat foot, darker lip.",
              "`PopTab`, `PlushTab`, `SpinnerTab`, `FidgetTab`, `ShapePopTab`, "
              "`AnimalPopTab`, `OtherPopTab` (tinted `SelectedTabColor` / `DeselectedColor`)",
              "230 x 120 each, in a row on the shelf's top edge", slices=(90, 90, 90, 20),
              note="Multiplier 1 (deselected): a very round tab with a chunky edge. The "
                   "selected tab (multiplier 10) wears `shelf/tab_selected.svg`."),
        Entry("shelf/tab_selected.svg", tab_selected,
              "The chosen shelf tab: the tab at ten times the size, with a fine edge and lip.",
              "the selected tab of either shelf (tinted `SelectedTabColor`)",
              "230 x 120, at multiplier 10", slices=(900, 900, 900, 200),
              note="Multiplier 10: borders of 90, 90, 90, 20, the round tab's corners with "
                   "an edge of 5 px."),
    ]
    for key, (fn, what) in TAB_ICONS.items():
        out.append(Entry("shelf/tab_%s.svg" % key, lambda k=key: tab_icon(k),
                         "Tab icon: %s." % what, "on its tab, centred", "80 x 80"))
    out += [
        Entry("shelf/button.svg", lambda: shelf_button("#FFE3F0", "#FFC2DD"),
              "Trade shelf button card: white to blush, a pink floor the toy stands on.",
              "`TradableBtnPrefab` background", "220 x 260",
              note="Layout: toy picture 170 x 170 centred at (110, 112); count badge centred "
                   "at (186, 34); lock badge at (40, 40); price tag 180 x 64 centred at "
                   "(110, 222); caption ribbon 160 x 52 centred at (110, 6), over the top "
                   "edge."),
        Entry("shelf/button_pop.svg", lambda: shelf_button("#DDF6FF", "#BDE6FF"),
              "Pop shelf button card: white to sky, a blue floor.",
              "`PopItBtnPrefab` background", "220 x 260", note="Same layout as the trade "
              "button; the `UNLOCK` ribbon takes the caption's place."),
        Entry("shelf/veil.svg", veil,
              "A white veil at 50 % over the card, so that a toy for sale reads not yet "
              "yours.", "part of `LockIndicator` on both shelf buttons", "220 x 260"),
        Entry("shelf/badge.svg", badge,
              "The owned-count badge: red dot in a white ring; the count is written on it.",
              "`CountNotification` (text `HasAmountText`, 40 pt white)", "72 x 72"),
        Entry("shelf/lock.svg", lock_badge, "A gold padlock in a white disc.",
              "`LockIndicator` on the for-sale face of both shelf buttons", "72 x 72"),
        Entry("shelf/price_tag.svg", lambda: pill(200, 68, "#5A3A78", "#2E1A40", False),
              "The price tag: a plum pill; the coin icon sits at its left end, the price "
              "(white) fills the rest.", "`PriceLock` (with `CurrencyIcon` and `PricreText`)",
              "180 x 64 (coin 52 x 52 at its left, 10 px in)", slices=(34, 32, 34, 36)),
        Entry("shelf/get_tag.svg", lambda: ribbon(180, 56, P.GREEN),
              "Green caption ribbon for \"GET \" and the pieces a purchase gives.",
              "behind `ReceiveText` on the trade shelf button", "160 x 52",
              slices=(36, 20, 36, 20)),
        Entry("shelf/unlock_tag.svg", lambda: ribbon(220, 56, P.ORANGE),
              "Orange caption ribbon for \"UNLOCK\".",
              "behind `ReceiveText` on the pop shelf button", "190 x 52",
              slices=(36, 20, 36, 20)),
    ]
    return out
