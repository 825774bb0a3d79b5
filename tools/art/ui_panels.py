"""The win and lose panels' pieces, the notices, the no-coins card and the consent and
rating prompts."""

import math

import icons as I
import palette as P
import popit_shapes
import style as St
import svg as S
from manifest import Entry

# The multiplier bar: the arrow sweeps its local x from -333 to 330; the zones are split at
# |x| = 69 and 138 (x3 inside 69, x2 up to 138, x1 beyond).
BAR_W, BAR_H = 720, 120
ZONE3, ZONE2 = 69, 138
BAR_HALF = 350


def ribbon(colour, happy=True):
    """A title banner: a wide ribbon with folded tails; the title is written on its middle
    (about 620 x 120)."""
    doc = S.Svg(960, 260)
    line = P.outline_of(colour)
    dark = P.darker(colour, 0.25)
    sag = 0 if happy else 10
    # Tails behind, folded under the band.
    for side in (-1, 1):
        x0 = 480 + side * 380
        tail = [(x0, 96), (x0 + side * 100, 96), (x0 + side * 66, 150), (x0 + side * 100, 204),
                (x0, 204)]
        doc.add(S.path(S.poly_d(tail), fill=line, stroke=line, stroke_width=12,
                       stroke_linejoin="round"))
        doc.add(S.path(S.poly_d(tail), fill=dark))
        fold = [(x0, 180), (x0 - side * 46, 204), (x0, 204)]
        doc.add(S.path(S.poly_d(fold), fill=P.darker(colour, 0.5)))
    band = "M104 %d Q480 %d 856 %d L856 %d Q480 %d 104 %dZ" % (
        60 + sag, 20 + 2 * sag, 60 + sag, 190 + sag, 150 + 2 * sag, 190 + sag)
    doc.add(S.path(band, fill=P.SHADOW, opacity=0.2, transform="translate(0 14)"))
    doc.add(S.path(band, fill=line, stroke=line, stroke_width=12, stroke_linejoin="round"))
    face = doc.linear([(0, P.lighter(colour, 0.35)), (0.55, colour), (1, P.darker(colour, 0.1))])
    doc.add(S.path(band, fill=face))
    doc.add(S.path("M140 %d Q480 %d 820 %d" % (80 + sag, 42 + 2 * sag, 80 + sag), fill="none",
                   stroke=P.WHITE, stroke_width=10, stroke_linecap="round", opacity=0.4))
    if happy:
        for x, y, r, c in ((190, 30, 22, P.YELLOW), (770, 30, 22, P.YELLOW),
                           (480, 10, 0, P.YELLOW), (90, 60, 14, P.PINK), (870, 60, 14, P.SKY)):
            if r:
                doc.add(S.path(I.star_d(x, y, r, r * 0.45, corner=3), fill=c,
                               stroke=P.outline_of(c), stroke_width=5, stroke_linejoin="round"))
    return doc.text()


def face_picture(happy):
    """The panel's picture: a round candy face. Won: a beaming face with star eyes and
    confetti. Lost: a sad face with a tear, in cool colours."""
    doc = S.Svg(420, 420)
    cx, cy, r = 210, 220, 150
    if happy:
        for i in range(14):
            a = math.radians(i * 360 / 14)
            x, y = cx + 188 * math.cos(a), cy + 178 * math.sin(a)
            c = (P.PINK, P.SKY, P.GREEN, P.ORANGE, P.PURPLE)[i % 5]
            if i % 2:
                doc.add(S.circle(x, y, 9, fill=c))
            else:
                doc.add(S.rect(x - 6, y - 14, 12, 28, 6, fill=c,
                               transform="rotate(%d %s %s)" % (i * 40, S.num(x), S.num(y))))
        colour = P.YELLOW
    else:
        colour = "#9CC8FF"
    doc.add(S.circle(cx, cy + 14, r, fill=P.SHADOW, opacity=0.2))
    doc.add(St.candy(doc, [S.circle(cx, cy, r)], colour, line=P.INK, width=12))
    doc.add(St.gloss(cx - 70, cy - 90, 46, 20, opacity=0.55))
    if happy:
        for x in (cx - 56, cx + 56):
            d = I.star_d(x, cy - 30, 36, 16, corner=5)
            doc.add(S.path(d, fill=P.GOLD_LINE, stroke=P.GOLD_LINE, stroke_width=8,
                           stroke_linejoin="round"))
            doc.add(S.path(d, fill=P.ORANGE))
        doc.add(S.path("M%d %d Q%d %d %d %d Z" % (cx - 80, cy + 30, cx, cy + 150, cx + 80,
                                                  cy + 30),
                       fill="#B8324E", stroke=P.INK, stroke_width=10, stroke_linejoin="round"))
        doc.add(S.ellipse(cx, cy + 86, 36, 18, fill="#FF7A96"))
        doc.add(S.ellipse(cx - 100, cy + 30, 24, 14, fill=P.PINK, opacity=0.55),
                S.ellipse(cx + 100, cy + 30, 24, 14, fill=P.PINK, opacity=0.55))
    else:
        for x in (cx - 56, cx + 56):
            doc.add(S.ellipse(x, cy - 20, 16, 22, fill=P.INK))
            doc.add(S.circle(x - 5, cy - 28, 6, fill=P.WHITE))
        # Brows raised in the middle: sad, not cross.
        doc.add(St.stroke_line("M%d %d L%d %d" % (cx - 88, cy - 62, cx - 42, cy - 80), P.INK, 10))
        doc.add(St.stroke_line("M%d %d L%d %d" % (cx + 88, cy - 62, cx + 42, cy - 80), P.INK, 10))
        doc.add(St.stroke_line("M%d %d Q%d %d %d %d" % (cx - 50, cy + 80, cx, cy + 40, cx + 50,
                                                        cy + 80), P.INK, 12))
        tear = "M%d %d Q%d %d %d %d Q%d %d %d %dZ" % (
            cx + 60, cy + 4, cx + 84, cy + 40, cx + 72, cy + 58, cx + 50, cy + 62, cx + 52,
            cy + 40)
        doc.add(S.path(tear, fill=P.SKY, stroke="#2F6FA8", stroke_width=5,
                       stroke_linejoin="round"))
        doc.add(S.ellipse(cx + 62, cy + 44, 5, 8, fill=P.WHITE, opacity=0.8))
    return doc.text()


def earned_bar():
    """The earned bar: a cream pill with the coin at its left; "Earned: 50" is written to
    its right (about 440 x 90 from x 160)."""
    doc = S.Svg(640, 140)
    doc.add(S.rect(20, 30, 600, 96, 48, fill=P.SHADOW, opacity=0.2))
    doc.add(S.rect(20, 20, 600, 96, 48, fill=P.GOLD_LINE))
    face = doc.linear([(0, "#FFFBEA"), (1, "#FFE9B0")])
    doc.add(S.rect(27, 27, 586, 82, 41, fill=face))
    doc.add(S.rect(130, 33, 420, 16, 8, fill=P.WHITE, opacity=0.7))
    doc.add(I.coin(doc, 78, 68, 110))
    return doc.text()


def multiplier_bar():
    """The multiplier bar: x1 zones at both ends (pink), x2 (orange) and x3 (green) in the
    middle, split exactly where the reward changes: the bar's centre is x 360 of 720, and
    one unit of the arrow's local x is one pixel of the bar. Zone labels are the game's."""
    doc = S.Svg(BAR_W, BAR_H)
    c = BAR_W / 2
    top, h = 24, 72
    doc.add(S.rect(c - BAR_HALF - 6, top - 6 + 8, 2 * BAR_HALF + 12, h + 12, (h + 12) / 2,
                   fill=P.SHADOW, opacity=0.2))
    doc.add(S.rect(c - BAR_HALF - 6, top - 6, 2 * BAR_HALF + 12, h + 12, (h + 12) / 2,
                   fill=P.INK))
    zones = [(-BAR_HALF, -ZONE2, P.PINK), (-ZONE2, -ZONE3, P.ORANGE), (-ZONE3, ZONE3, P.GREEN),
             (ZONE3, ZONE2, P.ORANGE), (ZONE2, BAR_HALF, P.PINK)]
    for x0, x1, col in zones:
        face = doc.linear([(0, P.lighter(col, 0.35)), (0.6, col), (1, P.darker(col, 0.1))])
        r = h / 2 if x0 == -BAR_HALF or x1 == BAR_HALF else 0
        if r:
            # A rounded end: the round-cornered rect overlaps the square one that meets the
            # next zone, so the border stays exactly at the zone's edge.
            doc.add(S.rect(c + x0, top, x1 - x0, h, r, fill=face))
            sq = (c + x1 - r, c + x1) if x0 == -BAR_HALF else (c + x0, c + x0 + r)
            doc.add(S.rect(sq[0], top, sq[1] - sq[0], h, fill=face))
        else:
            doc.add(S.rect(c + x0, top, x1 - x0, h, fill=face))
    for x in (-ZONE2, -ZONE3, ZONE3, ZONE2):
        doc.add(S.rect(c + x - 2, top, 4, h, fill=P.WHITE, opacity=0.9))
    doc.add(S.rect(c - BAR_HALF + 30, top + 8, 2 * BAR_HALF - 60, 14, 7, fill=P.WHITE,
                   opacity=0.35))
    return doc.text()


def arrow():
    """The sweeping arrow: a pointer whose tip, at the top middle, points up at the bar."""
    doc = S.Svg(90, 110)
    d = S.rounded_poly_d([(45, 6), (84, 58), (60, 58), (60, 102), (30, 102), (30, 58), (6, 58)],
                         5)
    doc.add(S.path(d, fill=P.SHADOW, opacity=0.2, transform="translate(0 6)"))
    doc.add(S.path(d, fill=P.INK, stroke=P.INK, stroke_width=10, stroke_linejoin="round"))
    face = doc.linear([(0, P.WHITE), (1, "#FFE27A")])
    doc.add(S.path(d, fill=face))
    return doc.text()


def icon_button(colour, icon, w, h, icon_x=None):
    """A long button with its icon in a white disc at the left and room for a label."""
    doc = S.Svg(w, h)
    lip = h * 0.12
    doc.add(St.button(doc, 8, 8, w - 16, h - 24, colour, radius=(h - 24) * 0.45, lip=lip,
                      width=7))
    ix = icon_x or h * 0.52
    iy = 8 + (h - 24 - lip) / 2
    rr = (h - 24 - lip) * 0.36
    doc.add(S.circle(ix, iy, rr + 6, fill=P.darker(colour, 0.3)))
    doc.add(S.circle(ix, iy, rr, fill=P.WHITE))
    doc.add(icon(doc, ix, iy, rr * 1.5))
    return doc.text()


def popit_button():
    doc = S.Svg(150, 150)
    doc.add(St.round_button(doc, 75, 70, 62, P.PURPLE, width=6))
    doc.add(I.popit(doc, 75, 66, 66))
    return doc.text()


def notice_no_ad():
    """The no-advertisement notice: a plum card with a crossed-out video; the words go right
    of it (about 400 x 120 from x 200)."""
    doc = S.Svg(640, 240)
    doc.add(S.rect(20, 34, 600, 180, 60, fill=P.SHADOW, opacity=0.25))
    doc.add(S.rect(20, 20, 600, 180, 60, fill="#2E1A40"))
    face = doc.linear([(0, "#6E4A92"), (1, "#4B2A6A")])
    doc.add(S.rect(28, 28, 584, 164, 52, fill=face))
    doc.add(S.rect(80, 36, 480, 18, 9, fill=P.WHITE, opacity=0.15))
    doc.add(S.circle(118, 110, 66, fill=P.WHITE))
    doc.add(I.video(118, 110, 90))
    doc.add(I.slash(118, 110, 100))
    return doc.text()


def notice_save():
    """The notice that saving fails: a long plum pill with a red exclamation mark in a white
    disc on its left; the words go right of it, in one or two lines (about 680 x 100
    from x 170)."""
    doc = S.Svg(900, 180)
    doc.add(S.rect(20, 30, 860, 136, 64, fill=P.SHADOW, opacity=0.25))
    doc.add(S.rect(20, 16, 860, 136, 64, fill="#2E1A40"))
    face = doc.linear([(0, "#6E4A92"), (1, "#4B2A6A")])
    doc.add(S.rect(27, 23, 846, 122, 58, fill=face))
    doc.add(S.rect(110, 30, 680, 14, 7, fill=P.WHITE, opacity=0.15))
    doc.add(S.circle(94, 84, 46, fill=P.WHITE))
    doc.add(S.rect(86, 52, 16, 42, 8, fill=P.RED))
    doc.add(S.circle(94, 110, 9, fill=P.RED))
    return doc.text()


def save_mark():
    """The lasting mark while saving fails: a round plum button with the notice's red
    exclamation mark in a white disc; a touch on it shows the notice again."""
    doc = S.Svg(140, 140)
    doc.add(S.circle(70, 76, 62, fill=P.SHADOW, opacity=0.25))
    doc.add(S.circle(70, 68, 62, fill="#2E1A40"))
    face = doc.linear([(0, "#6E4A92"), (1, "#4B2A6A")])
    doc.add(S.circle(70, 68, 56, fill=face))
    doc.add(S.circle(70, 68, 40, fill=P.WHITE))
    doc.add(S.rect(62, 40, 16, 38, 8, fill=P.RED))
    doc.add(S.circle(70, 92, 9, fill=P.RED))
    return doc.text()


def prompt_card(w, h, header, picture, header_h=200):
    """A pop-up card with a coloured header band and its picture sitting on the band's
    lower edge; the title goes on the band, the body below the picture."""
    doc = S.Svg(w, h)
    doc.add(St.card(doc, 16, 16, w - 32, h - 48, radius=56, header=header, header_h=header_h))
    doc.add(picture(doc))
    return doc.text()


def result_card():
    """The card under a result panel's content: a cream face with a plum edge, drawn small
    and nine-sliced to the panel's size."""
    doc = S.Svg(400, 400)
    doc.add(St.card(doc, 24, 20, 352, 344, colour=P.WHITE, radius=64, line="#B48AD8", width=10))
    return doc.text()


def _empty_purse(doc):
    """A coin purse, open and empty, with a worried face and one last coin beside it."""
    x, y = 430, 200
    out = [S.ellipse(x, y + 92, 150, 20, fill=P.SHADOW, opacity=0.15)]
    body = [S.path("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (
        x - 130, y - 30, x - 150, y + 100, x, y + 96, x + 150, y + 100, x + 130, y - 30))]
    out += St.candy(doc, body, P.PINK, width=10)
    out += St.candy(doc, [S.rect(x - 140, y - 58, 280, 40, 20)], P.GOLD, line=P.GOLD_LINE,
                    width=8)
    out += [S.circle(x - 40, y - 80, 16, fill=P.GOLD, stroke=P.GOLD_LINE, stroke_width=6),
            S.circle(x + 40, y - 80, 16, fill=P.GOLD, stroke=P.GOLD_LINE, stroke_width=6)]
    out += [S.ellipse(x - 42, y + 22, 10, 14, fill=P.INK), S.ellipse(x + 42, y + 22, 10, 14,
                                                                     fill=P.INK),
            St.stroke_line("M%d %d Q%d %d %d %d" % (x - 30, y + 66, x, y + 48, x + 30, y + 66),
                           P.INK, 8),
            S.path("M%d %d Q%d %d %d %d Q%d %d %d %dZ" % (
                x + 78, y - 4, x + 92, y + 18, x + 84, y + 30, x + 70, y + 32, x + 70, y + 16),
                fill=P.SKY, stroke="#2F6FA8", stroke_width=4, stroke_linejoin="round")]
    out.append(S.group(I.coin(doc, 0, 0, 90), transform="translate(%d %d) rotate(-15)" % (
        x + 200, y + 60)))
    return out


def _shield(doc):
    return [S.circle(450, 200, 120, fill=P.WHITE, stroke=P.darker(P.SKY, 0.3),
                     stroke_width=10)] + I.shield(doc, 450, 196, 170)


def _hearts(doc):
    out = [S.circle(450, 200, 120, fill=P.WHITE, stroke=P.darker(P.PINK, 0.3),
                    stroke_width=10)]
    out += I.heart(doc, 450, 206, 170, P.PINK)
    for x, y, r in ((340, 110, 26), (560, 110, 26), (590, 210, 16)):
        d = I.star_d(x, y, r, r * 0.45, corner=3)
        out += [S.path(d, fill=P.YELLOW, stroke=P.GOLD_LINE, stroke_width=5,
                       stroke_linejoin="round")]
    return out


def _letter(doc):
    out = [S.circle(450, 200, 120, fill=P.WHITE, stroke=P.darker(P.PURPLE, 0.3),
                    stroke_width=10)]
    out += St.candy(doc, [S.rect(372, 140, 156, 112, 16)], "#F4F0FA", line=P.INK, width=8,
                    shade=False)
    out += [St.stroke_line("M376 146 L450 206 L524 146", P.INK, 8)]
    out += I.heart(doc, 450, 222, 44, P.PINK)
    out += [popit_shapes.sparkle(540, 120, 16, P.YELLOW)]
    return out


def text_field():
    doc = S.Svg(300, 120)
    doc.add(S.rect(4, 4, 292, 112, 32, fill=P.LILAC))
    doc.add(S.rect(10, 10, 280, 100, 26, fill=P.WHITE))
    doc.add(S.rect(10, 10, 280, 18, 9, fill="#E9E3F2"))
    return doc.text()


def star(on):
    doc = S.Svg(128, 128)
    doc.add(I.star(doc, 64, 62, 116, on))
    return doc.text()


def entries():
    out = [
        Entry("panels/ribbon_win.svg", lambda: ribbon(P.PINK, True),
              "Win title ribbon: pink banner with folded tails and stars; the title goes on "
              "its middle (about 620 x 120).", "`TitleObject` of the win panel", "960 x 260"),
        Entry("panels/ribbon_lose.svg", lambda: ribbon(P.BLUE, False),
              "Lose title ribbon: blue banner, no stars.", "`TitleObject` of the lose panel",
              "960 x 260"),
        Entry("panels/win_picture.svg", lambda: face_picture(True),
              "Win picture: a beaming yellow face with star eyes, in confetti.",
              "`EmojiObject` of the win panel", "420 x 420"),
        Entry("panels/lose_picture.svg", lambda: face_picture(False),
              "Lose picture: a sad blue face with a tear.", "`EmojiObject` of the lose panel",
              "420 x 420"),
        Entry("panels/earned_bar.svg", earned_bar,
              "Earned bar: cream pill with a gold edge and the coin at its left.",
              "`EanedBarObject` (text `EarnedText`, ink, 56 pt, from x 160)", "640 x 140"),
        Entry("panels/multiplier_bar.svg", multiplier_bar,
              "Multiplier bar: pink x1 ends, orange x2 and a green x3 middle.",
              "`MultiplierBar`", "720 x 120 at scale 1 (one pixel per unit of the arrow's x)",
              note="Centre at x 360; zone borders at 360 -/+ 69 (x 291, 429) and 360 -/+ 138 "
                   "(x 222, 498); the bar spans x 10 to 710 (the arrow sweeps -333 to 330). "
                   "Zone labels (34 pt white, ink outline) centred at x 116 and 604 (x1), "
                   "256 and 464 (x2), 360 (x3), y 60."),
        Entry("panels/arrow.svg", arrow,
              "The sweeping arrow: a white-to-gold pointer, tip up.",
              "`Arrow`, under the bar (local y -58.76)", "90 x 110",
              note="Tip at (45, 6): with the centre pivot it points 49 px above the arrow's "
                   "position."),
        Entry("panels/btn_ad.svg", lambda: icon_button(P.GREEN, lambda d, x, y, s: I.video(
              x, y, s), 600, 180),
              "Ad button: green, a video icon in a white disc; label \"Claim \" and the "
              "multiplied amount to its right.", "`AdButtonObject` (label `AdTextBtn`)",
              "600 x 180", note="Label centred at (370, 70), 56 pt white."),
        Entry("panels/btn_claim.svg", lambda: icon_button(P.SKY, lambda d, x, y, s: I.coin(
              d, x, y, s * 0.9), 520, 160),
              "Plain claim button: sky blue with a coin.", "`LoseBtn` of the win panel "
              "(bound to `Claim`)", "520 x 160", note="Label centred at (320, 62)."),
        Entry("panels/btn_again.svg", lambda: icon_button(P.ORANGE, lambda d, x, y, s: I.replay(
              x, y, s), 560, 170),
              "Try-again button: orange with a round arrow.", "`LoseBtn` of the lose panel "
              "(bound to `Lose`)", "560 x 170", note="Label centred at (345, 66)."),
        Entry("panels/btn_popit.svg", popit_button,
              "Round purple button with a pop-it: off to the pop game.",
              "`PopItButton` of both panels", "140 x 140"),
        Entry("panels/notice_no_ad.svg", notice_no_ad,
              "No-advertisement notice: plum card with a crossed-out video; the words go to "
              "its right (about 400 x 120 from x 200).", "`AdsNotready`", "640 x 240"),
        Entry("panels/notice_save.svg", notice_save,
              "Saving-fails notice: long plum pill with a red exclamation mark in a white "
              "disc; the words to its right, in one or two lines (about 680 x 100 from x 170).",
              "`SaveNotice`", "900 x 180"),
        Entry("panels/result_card.svg", result_card,
              "Result card: a cream card with a lilac edge and a soft shadow.",
              "the card under the win and lose panels' content", "nine-sliced to 960 x 1500 "
              "(win) and 960 x 1080 (lose)", slices=(96, 96, 96, 96)),
        Entry("panels/save_mark.svg", save_mark,
              "Saving-fails mark: a round plum button with the notice's red exclamation mark "
              "in a white disc; it stays while saving fails.", "`SaveMark`", "140 x 140"),
        Entry("panels/nocoins_card.svg", lambda: prompt_card(860, 760, P.ORANGE, _empty_purse),
              "Not-enough-coins card: orange header, an empty purse with a worried face and "
              "one last coin.", "`PopUpNoCoins`' `PopUpContainer`", "860 x 760",
              note="Title on the header (y 16 to 216); body text from y 330 to 560; an OK "
                   "button (ui/btn_orange.svg) at the bottom, y 580 to 700."),
        Entry("prompts/consent_card.svg", lambda: prompt_card(900, 1100, P.SKY, _shield),
              "Consent card: sky header and a shield with a heart.",
              "the consent screen (`GDPRCompliance`)", "900 x 1100",
              note="Title on the header; body text y 340 to 760; accept button "
                   "(ui/btn_green.svg) y 800 to 940; terms button (ui/btn_blue.svg, smaller) "
                   "y 950 to 1040."),
        Entry("prompts/rate_card.svg", lambda: prompt_card(900, 960, P.PINK, _hearts),
              "Rating card: pink header, a heart with stars.", "`ThePopUp` of `RateUsPopUp`",
              "900 x 960",
              note="Title on the header; question y 340 to 480; five stars (128 each) in a "
                   "row at y 520 to 650; buttons y 700 to 880."),
        Entry("prompts/feedback_card.svg", lambda: prompt_card(900, 1000, P.PURPLE, _letter),
              "Feedback card: purple header, a letter with a heart.",
              "`Feedback` of `RateUsPopUp`", "900 x 1000",
              note="Title on the header; text field y 340 to 700; send button y 760 to 910."),
        Entry("prompts/star_on.svg", lambda: star(True), "A gold rating star.",
              "the rating stars, chosen", "120 x 120"),
        Entry("prompts/star_off.svg", lambda: star(False), "A pale rating star.",
              "the rating stars, not chosen", "120 x 120"),
        Entry("prompts/text_field.svg", text_field,
              "Text field: white with a lilac edge and a faint inner shade at the top.",
              "the feedback form's input field", "760 x 340", slices=(40, 40, 40, 40)),
        Entry("prompts/btn_send.svg", lambda: icon_button(P.GREEN, lambda d, x, y, s: I.plane(
              x, y, s), 480, 160),
              "Send button: green with a paper plane.", "the feedback form (bound to "
              "`SendFeedback`)", "480 x 160", note="Label centred at (300, 62)."),
    ]
    return out
