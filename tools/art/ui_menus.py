"""The main menu: the title logo, the two mode buttons with their pictures and the music
and effects switches in their on and off states."""

import math

import icons as I
import palette as P
import plush
import style as St
import svg as S
from manifest import Entry

# The letters of the logo as strokes in a 100 x 100 box (x right, y down); each letter is
# drawn in a group that moves and scales the box into place.
LETTERS = {
    "T": ["M8 12H92", "M50 12V90"],
    "O": ["M50 10C10 10 10 90 50 90C90 90 90 10 50 10Z"],
    "Y": ["M10 10L50 50L90 10", "M50 50V90"],
    "S": ["M80 20C68 6 20 6 22 30C24 50 78 46 78 70C78 95 30 97 18 80"],
    "W": ["M4 12L25 88L50 40L75 88L96 12"],
    "A": ["M8 90L50 10L92 90", "M28 64H72"],
    "P": ["M22 90V12H56C92 12 92 56 56 56H22"],
}


def logo():
    """The title: TOY over SWAP in chunky candy letters with an ink outline and a gloss, on a
    soft cloud with twinkles, a pop-it and a spinner peeking in."""
    doc = S.Svg(900, 440)
    cloud = [S.ellipse(450, 240, 400, 165), S.circle(250, 140, 105), S.circle(470, 122, 110),
             S.circle(680, 150, 100), S.circle(150, 285, 100), S.circle(760, 295, 105)]
    doc.add(S.group(cloud, fill=P.SHADOW, opacity=0.12, transform="translate(0 14)"))
    doc.add(S.group(cloud, fill=P.WHITE, stroke=P.LILAC, stroke_width=10))
    doc.add(S.group(cloud, fill=P.WHITE))
    colours = {"T": P.PINK, "O": P.ORANGE, "Y": P.YELLOW, "S": P.GREEN, "W": P.SKY,
               "A": P.PURPLE, "P": P.RED}
    lines = [("TOY", 70, 150), ("SWAP", 230, 150)]
    weight = 34  # stroke width in picture pixels
    for word, top, size in lines:
        step = size * 0.98
        left = 450 - step * len(word) / 2
        for i, ch in enumerate(word):
            x = left + i * step + size * 0.08
            rot = (-6, 4, -3, 5)[i % 4]
            kx, ky = size * 0.84 / 100, size / 100
            k = (kx + ky) / 2  # stroke widths are written in the box's units
            c = colours[ch]
            strokes = LETTERS[ch]

            def layer(colour, width, dx=0, dy=0, opacity=None):
                t = "translate(%s %s)" % (S.num(dx / k), S.num(dy / k)) if dx or dy else None
                return S.group([S.path(d) for d in strokes], fill="none", stroke=colour,
                               stroke_width=S.num(width / k), stroke_linecap="round",
                               stroke_linejoin="round", transform=t, opacity=opacity)
            t = "rotate(%d %s %s) translate(%s %s) scale(%s %s)" % (
                rot, S.num(x + size * 0.42), S.num(top + size * 0.5), S.num(x), S.num(top),
                S.num2(kx), S.num2(ky))
            doc.add(S.group([layer(P.SHADOW, weight + 22, 0, 10, 0.25),
                             layer(P.INK, weight + 22), layer(P.darker(c, 0.2), weight),
                             layer(c, weight * 0.7, -2, -4),
                             layer(P.WHITE, weight * 0.18, -7, -9, 0.7)], transform=t))
    for x, y, r in ((86, 96, 22), (820, 84, 26), (806, 380, 18), (110, 372, 16)):
        doc.add(S.path(I.star_d(x, y, r, r * 0.45, corner=3), fill=P.YELLOW,
                       stroke=P.GOLD_LINE, stroke_width=5, stroke_linejoin="round"))
    return doc.text()


def mode_button(colour, picture):
    """A mode button: a big candy button, its picture in a white window on the left and room
    for the label on the right (about 440 x 120 from x 330)."""
    doc = S.Svg(820, 300)
    doc.add(St.button(doc, 10, 10, 800, 270, colour, radius=90, lip=30, width=8))
    doc.add(S.circle(160, 132, 104, fill=P.darker(colour, 0.3)))
    doc.add(S.circle(160, 128, 98, fill=P.WHITE))
    doc.add(picture(doc))
    return doc.text()


def _trade_picture(doc):
    out = [S.group(_bear_head(doc), transform="translate(56 96) scale(0.36)")]
    out += _mini_spinner(doc, 210, 146, 84)
    out += I.swap(160, 72, 62, P.GREEN)
    return out


def _bear_head(doc):
    out = []
    for x in (60, 196):
        out += St.candy(doc, [S.circle(x, 52, 28)], P.BROWN, width=8)
        out.append(S.circle(x, 52, 14, fill="#F3CFA6"))
    out += St.candy(doc, [S.ellipse(128, 110, 88, 74)], P.BROWN, width=8)
    out += [S.ellipse(128, 134, 34, 25, fill="#F3CFA6"), S.ellipse(128, 124, 12, 8, fill=P.INK)]
    out += plush.dot_eyes(104, 36)
    return out


def _mini_spinner(doc, x, y, s):
    import mech
    d = mech.spinner_body_d(3, 76, 40, 40)
    k = s / 256.0
    t = "translate(%s %s) scale(%s) translate(-128 -128)" % (S.num(x), S.num(y), S.num2(k))
    line = P.outline_of(P.BLUE)
    return [S.group([S.path(d, fill=line, stroke=line, stroke_width=16, stroke_linejoin="round"),
                     S.path(d, fill=P.BLUE)] + [
        S.circle(128 + 76 * math.cos(math.radians(a)), 128 + 76 * math.sin(math.radians(a)), 24,
                 fill="#EEF0F6", stroke="#5E6680", stroke_width=7) for a in (-90, 30, 150)]
        + [S.circle(128, 128, 26, fill="#EEF0F6", stroke="#5E6680", stroke_width=7)],
        transform=t)]


def _pop_picture(doc):
    import popit_shapes
    out = [S.group(I.popit(doc, 0, 0, 124), transform="translate(156 134) rotate(-8)")]
    out += [popit_shapes.sparkle(212, 58, 16, P.YELLOW), popit_shapes.sparkle(232, 96, 9, P.PINK),
            popit_shapes.sparkle(96, 64, 10, P.SKY)]
    return out


def switch(kind, on):
    """A sound switch: a round button; on, in colour with its icon; off, in grey with a red
    bar across."""
    doc = S.Svg(160, 160)
    colour = (P.PURPLE if kind == "music" else P.TEAL) if on else "#B9B4C6"
    doc.add(St.round_button(doc, 80, 75, 68, colour, width=6))
    if kind == "music":
        doc.add(I.music(80, 70, 92, on))
    else:
        doc.add(I.speaker(80, 70, 92, on))
    return doc.text()


def bare_icon(kind, on):
    """The switch's icon alone (white glyph, ink outline), for a scene that lays it on a
    round button of its own (ui/btn_round.svg)."""
    doc = S.Svg(128, 128)
    if kind == "music":
        doc.add(I.music(64, 64, 112, on))
    else:
        doc.add(I.speaker(64, 64, 112, on))
    return doc.text()


def entries():
    out = [
        Entry("menu/logo.svg", logo,
              "The title logo: TOY over SWAP in candy letters with ink outlines, on a cloud "
              "with twinkles.", "`MainMenuCanvas`, top half", "900 x 440"),
        Entry("menu/btn_trade.svg", lambda: mode_button(P.PINK, _trade_picture),
              "Trade mode button: pink, a bear and a spinner with chasing arrows in a white "
              "window.", "the main menu's button bound to `StartTradeGame`",
              "820 x 300", note="Label (72 pt white, ink outline) centred at (570, 130)."),
        Entry("menu/btn_pop.svg", lambda: mode_button(P.TEAL, _pop_picture),
              "Pop mode button: teal, a rainbow pop-it with twinkles in a white window.",
              "the main menu's button bound to `StartPopGame`", "820 x 300",
              note="Label centred at (570, 130)."),
    ]
    for kind, field in (("music", "MusicImage"), ("effects", "SoundImage")):
        for on in (True, False):
            state = "on" if on else "off"
            out.append(Entry(
                "menu/%s_%s.svg" % (kind, state), lambda k=kind, o=on: switch(k, o),
                "%s switch, %s: %s." % (kind.capitalize(), state,
                                       "a note" if kind == "music" else "a speaker")
                + ("" if on else " Grey, with a red bar."),
                "`%s` sprite while %s is %s" % (field, kind,
                                               "audible" if on else "muted"),
                "130 x 130"))
            out.append(Entry(
                "menu/icon_%s_%s.svg" % (kind, state), lambda k=kind, o=on: bare_icon(k, o),
                "%s icon alone, %s%s." % (kind.capitalize(), state,
                                          "" if on else ", with a red bar"),
                "`%s` sprite when the switch is a round button (ui/btn_round.svg) with the "
                "icon laid on it" % field, "100 x 100 on a 160 x 160 button"))
    return out
