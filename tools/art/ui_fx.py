"""Shared interface pieces (the coin, the coin counter, the home and close buttons, the long
buttons in five colours, the card, the fade, the tutorial finger) and the small effect
sprites the game animates."""

import math

import icons as I
import palette as P
import style as St
import svg as S
from manifest import Entry

BUTTON_COLOURS = {"green": P.GREEN, "blue": P.SKY, "pink": P.PINK, "orange": P.ORANGE,
                  "purple": P.PURPLE}


def coin():
    doc = S.Svg(128, 128)
    doc.add(S.circle(64, 70, 56, fill=P.SHADOW, opacity=0.18))
    doc.add(I.coin(doc, 64, 64, 116))
    return doc.text()


def coin_counter():
    """The coin counter's backing: a plum pill with a gold edge and a plus-free, quiet face;
    the coin sits over its left end, the balance is written in white."""
    doc = S.Svg(340, 110)
    doc.add(S.rect(6, 14, 328, 90, 45, fill=P.SHADOW, opacity=0.2))
    doc.add(S.rect(6, 6, 328, 90, 45, fill=P.GOLD_LINE))
    face = doc.linear([(0, "#6E4A92"), (1, "#4B2A6A")])
    doc.add(S.rect(12, 12, 316, 78, 39, fill=face))
    doc.add(S.rect(60, 18, 230, 18, 9, fill=P.WHITE, opacity=0.15))
    return doc.text()


def round_icon_button(colour, icon, size=160, icon_scale=0.62):
    doc = S.Svg(size, size)
    r = size * 0.42
    doc.add(St.round_button(doc, size / 2, size * 0.47, r, colour, width=size * 0.04))
    doc.add(icon(doc, size / 2, size * 0.43, size * icon_scale))
    return doc.text()


def long_button(colour):
    doc = S.Svg(400, 160)
    doc.add(St.button(doc, 8, 8, 384, 136, colour, radius=56, lip=18, width=7))
    return doc.text()


def card():
    doc = S.Svg(240, 240)
    doc.add(St.card(doc, 10, 10, 220, 210, radius=44))
    return doc.text()


def square(colour):
    doc = S.Svg(16, 16)
    doc.add(S.rect(0, 0, 16, 16, fill=colour))
    return doc.text()


def finger():
    """The tutorial finger: a white glove pointing up and a little to the left, with two
    motion ticks. Tip at (70, 24) of 200 x 240."""
    doc = S.Svg(200, 240)
    glove = "#FFFFFF"
    line = P.INK
    t = "rotate(-18 100 140)"
    parts = [S.rect(58, 20, 44, 130, 22), S.ellipse(100, 150, 58, 52)]
    doc.add(S.group([S.group(parts, fill=line, stroke=line, stroke_width=12)], transform=t))
    doc.add(S.group([S.group(parts, fill=glove)], transform=t))
    knuckles = [S.rect(102, 104 + i * 30, 50, 30, 15) for i in range(3)]
    doc.add(S.group([S.group(knuckles, fill=line, stroke=line, stroke_width=9),
                     S.group(knuckles, fill="#F1ECF8")], transform=t))
    doc.add(S.group([S.rect(40, 190, 122, 40, 16, fill=P.SKY, stroke=line, stroke_width=8)],
                    transform=t))
    doc.add(S.group([S.rect(68, 30, 18, 40, 9, fill=P.LAVENDER)], transform=t))
    for d in ("M26 44 L8 34", "M30 74 L10 74", "M120 18 L134 4"):
        doc.add(St.stroke_line(d, P.INK, 12), St.stroke_line(d, P.YELLOW, 6))
    return doc.text()


# Effects.

def sparkle():
    """A four-pointed sparkle in white: tinted by the game, for a popped bubble."""
    doc = S.Svg(64, 64)
    k = 7
    d = "M32 2Q%d %d 62 32Q%d %d 32 62Q%d %d 2 32Q%d %d 32 2Z" % (
        32 + k, 32 - k, 32 + k, 32 + k, 32 - k, 32 + k, 32 - k, 32 - k)
    doc.add(S.path(d, fill=P.WHITE))
    doc.add(S.circle(32, 32, 7, fill=P.WHITE))
    return doc.text()


def pop_ring():
    """A ring of droplets bursting out, in white for tinting: the pop of a bubble."""
    doc = S.Svg(128, 128)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        x, y = 64 + 46 * math.cos(a), 64 + 46 * math.sin(a)
        doc.add(S.ellipse(x, y, 10, 6, fill=P.WHITE, transform="rotate(%s %s %s)" % (
            S.num(i * 45 + 22.5), S.num(x), S.num(y))))
    doc.add(S.circle(64, 64, 30, fill="none", stroke=P.WHITE, stroke_width=6, opacity=0.7))
    return doc.text()


def star_particle():
    doc = S.Svg(64, 64)
    d = I.star_d(32, 34, 29, 13, corner=4)
    doc.add(S.path(d, fill=P.GOLD_LINE, stroke=P.GOLD_LINE, stroke_width=5,
                   stroke_linejoin="round"))
    face = doc.radial([(0, "#FFF7C2"), (0.6, P.YELLOW), (1, P.GOLD_DEEP)], cx=40, cy=30, r=75)
    doc.add(S.path(d, fill=face))
    doc.add(St.gloss(26, 24, 5, 3, opacity=0.8))
    return doc.text()


def stars_burst():
    """The burst where a toy lands: a ring of stars in four candy colours round a soft
    flash. Scale it up from 0.3 and fade it out."""
    doc = S.Svg(256, 256)
    flash = doc.radial([(0, P.WHITE, 0.9), (0.5, "#FFF3B0", 0.5), (1, "#FFF3B0", 0)])
    doc.add(S.circle(128, 128, 70, fill=flash))
    colours = [P.YELLOW, P.PINK, P.SKY, P.GREEN]
    for i in range(8):
        a = math.radians(i * 45 - 90)
        r = 96 if i % 2 == 0 else 78
        x, y = 128 + r * math.cos(a), 128 + r * math.sin(a)
        size = 24 if i % 2 == 0 else 17
        c = colours[i % 4]
        d = I.star_d(x, y, size, size * 0.45, corner=3)
        doc.add(S.path(d, fill=P.outline_of(c), stroke=P.outline_of(c), stroke_width=5,
                       stroke_linejoin="round"))
        doc.add(S.path(d, fill=P.lighter(c, 0.15)))
    for i in range(8):
        a = math.radians(i * 45 - 67.5)
        doc.add(S.circle(128 + 58 * math.cos(a), 128 + 58 * math.sin(a), 5, fill=P.WHITE))
    return doc.text()


def loading():
    """A ring of eight dots fading round: the game turns it at a steady speed."""
    doc = S.Svg(128, 128)
    for i in range(8):
        a = math.radians(-90 + i * 45)
        doc.add(S.circle(64 + 44 * math.cos(a), 64 + 44 * math.sin(a), 12 - i * 0.8,
                         fill=P.PURPLE, opacity=S.num2(1 - i * 0.1)))
    return doc.text()


def entries():
    out = [
        Entry("ui/coin.svg", coin, "The coin: gold, a pressed star, a gloss.",
              "`CoinSprite` (shelf price tags, the coin counter, the earned bar, the "
              "no-coins card)", "52 x 52 on price tags; 96 x 96 on the counter"),
        Entry("ui/coin_counter.svg", coin_counter,
              "Coin counter backing: plum pill with a gold edge.",
              "`CoinsCanvas`, top right; the coin over its left end, `CoinsUI.Coins` text "
              "(64 pt white) to its right", "340 x 110", slices=(55, 50, 55, 50)),
        Entry("ui/btn_home.svg",
              lambda: round_icon_button(P.SKY, lambda d, x, y, s: I.house(x, y, s)),
              "Home button: sky-blue round button with a house.", "`HomeBtn`, top left",
              "140 x 140"),
        Entry("ui/btn_close.svg",
              lambda: round_icon_button(P.RED, lambda d, x, y, s: I.cross(x, y, s), 120, 0.56),
              "Close button: red round button with a cross.",
              "pop-up corners (`CloseContainer`, the rating prompt's `HidePopUp`)",
              "110 x 110"),
    ]
    out.append(Entry(
        "ui/btn_round.svg", lambda: round_icon_button(P.PURPLE, lambda d, x, y, s: []),
        "A plain round purple button, for an icon laid on it.",
        "the sound switches when their icons are separate images (menu/icon_*.svg)",
        "160 x 160", note="The face's middle is at (80, 69) of 160 x 160."))
    for name, colour in BUTTON_COLOURS.items():
        out.append(Entry("ui/btn_%s.svg" % name, lambda c=colour: long_button(c),
                         "Long %s button: outline, lit face, gloss band, pressed-down lip; "
                         "the label (56 pt white, ink outline) sits on the face, 8 px above "
                         "the middle." % name,
                         "any labelled button (accept, OK, send, claim); stretch the width",
                         "from 300 x 140 to 700 x 160", slices=(64, 60, 64, 64)))
    out += [
        Entry("ui/card.svg", card, "A white card with an ink-plum edge and a soft shadow.",
              "any pop-up box that has no card of its own (`PopUpContainer`)", "any size",
              slices=(64, 64, 64, 76)),
        Entry("ui/fade.svg", lambda: square("#000000"), "A black square.",
              "`FadeObject`: stretched over the whole screen, alpha by the fade", "1080 x 1920"),
        Entry("ui/dim.svg", lambda: square("#2A1838"), "A deep plum square.",
              "the dimming `Background` / `BackgroundImage` of panels and pop-ups (alpha 0.7)",
              "1080 x 1920"),
        Entry("ui/loading.svg", loading, "A ring of eight purple dots, fading round.",
              "a waiting spinner (turned by `LoadingAnimation`), e.g. while an advertisement "
              "loads", "96 x 96"),
        Entry("ui/finger.svg", finger,
              "The tutorial finger: a white glove pointing up-left, with motion ticks.",
              "`FingerTutorial` (moves from the shelf to `TablePosForfinger`)", "200 x 240",
              note="Fingertip at (70, 24) of 200 x 240."),
        Entry("fx/sparkle.svg", sparkle, "A white four-pointed sparkle, for tinting.",
              "`ParticleThing`: several copies flung out from a popped bubble, tinted with "
              "its colour, shrinking and fading", "24 to 48 square"),
        Entry("fx/pop_ring.svg", pop_ring, "A white ring of droplets, for tinting.",
              "`ParticleThing`: scaled from 0.4 to 1.2 and faded over about 0.3 s",
              "120 x 120 (about a bubble and a half)"),
        Entry("fx/star.svg", star_particle, "One gold star.",
              "`StarsParticles`: single stars flung out where a toy lands", "32 to 64 square"),
        Entry("fx/stars_burst.svg", stars_burst,
              "A ring of eight candy stars round a soft flash.",
              "`StarsParticles`: scaled from 0.3 to 1 and faded where a toy lands on the "
              "table", "240 x 240 (1.25 world units)"),
    ]
    return out
