"""The plush toys: one sitting, big-headed body shared by every animal, each with its own
ears, face and one thing that makes it itself (the bear's honey pot, the panda's bamboo)."""

import geometry as G
import palette as P
import style as St
import svg as S

LINE = 7


def part(doc, elems, colour, line=None, shade=True):
    return St.candy(doc, elems if isinstance(elems, list) else [elems], colour, line=line,
                    width=LINE, shade=shade)


def seam(x, y, w, colour):
    """A short stitched seam: the sign of a sewn toy."""
    dashes = []
    n = 3
    for i in range(n):
        cx = x - w / 2 + w * (i + 0.5) / n
        dashes.append("M%s %sL%s %s" % (S.num(cx - 3), S.num(y - 2.5), S.num(cx + 3),
                                        S.num(y + 2.5)))
    return S.path("".join(dashes), stroke=colour, stroke_width=2.5, stroke_linecap="round",
                  fill="none", opacity=0.7)


def dot_eyes(y=112, dx=30, r=10, cx=128):
    out = []
    for x in (cx - dx, cx + dx):
        out += [S.circle(x, y, r, fill=P.INK), S.circle(x - r * 0.35, y - r * 0.38, r * 0.38,
                                                        fill=P.WHITE),
                S.circle(x + r * 0.35, y + r * 0.3, r * 0.16, fill=P.WHITE)]
    return out


def closed_eyes(y=112, dx=30, w=22, cx=128):
    d = ""
    for x in (cx - dx, cx + dx):
        d += "M%s %sQ%s %s %s %s" % (S.num(x - w / 2), S.num(y - 2), S.num(x), S.num(y + 9),
                                     S.num(x + w / 2), S.num(y - 2))
    return [S.path(d, fill="none", stroke=P.INK, stroke_width=5, stroke_linecap="round")]


def cheeks(y=132, dx=50, colour="#FF8FB8"):
    return [S.ellipse(128 - dx, y, 13, 8, fill=colour, opacity=0.6),
            S.ellipse(128 + dx, y, 13, 8, fill=colour, opacity=0.6)]


def mouth(y=134, w=16):
    d = "M%s %sQ%s %s 128 %sQ%s %s %s %s" % (
        S.num(128 - w), S.num(y), S.num(128 - w / 2), S.num(y + 9), S.num(y + 1),
        S.num(128 + w / 2), S.num(y + 9), S.num(128 + w), S.num(y))
    return S.path(d, fill="none", stroke=P.INK, stroke_width=4, stroke_linecap="round",
                  stroke_linejoin="round")


class Body:
    """The shared sitting body; each animal changes colours and adds its pieces."""

    def __init__(self, fur, belly, paw=None, line=None):
        self.fur = fur
        self.belly = belly
        self.paw = paw or belly
        self.line = line or P.outline_of(fur)

    def back(self, doc):
        """Body, feet and belly: everything behind the arms and head."""
        out = []
        out += part(doc, G.Ellipse(128, 190, 64, 54).element(), self.fur, self.line)
        out.append(S.ellipse(128, 198, 36, 32, fill=self.belly, opacity=0.9))
        for x in (90, 166):
            out += part(doc, G.Ellipse(x, 230, 28, 19).element(), self.fur, self.line)
            out.append(S.ellipse(x, 233, 14, 10, fill=self.paw))
        return out

    def arms(self, doc, colour=None):
        colour = colour or self.fur
        return part(doc, [G.Ellipse(72, 186, 19, 30, 28).element(),
                          G.Ellipse(184, 186, 19, 30, -28).element()], colour, self.line)

    def head(self, doc, colour=None, rx=88, ry=74, cy=104):
        colour = colour or self.fur
        out = part(doc, G.Ellipse(128, cy, rx, ry).element(), colour, self.line)
        out.append(St.gloss(92, cy - ry * 0.55, 24, 11, opacity=0.45))
        return out


def bear():
    doc = S.Svg(256, 256)
    b = Body(P.BROWN, "#F3CFA6")
    ears = [G.Circle(60, 50, 27).element(), G.Circle(196, 50, 27).element()]
    doc.add(part(doc, ears, P.BROWN, b.line))
    doc.add(S.circle(60, 50, 14, fill="#F3CFA6"), S.circle(196, 50, 14, fill="#F3CFA6"))
    doc.add(b.back(doc))
    # The honey pot the bear hugs.
    doc.add(part(doc, [S.path("M108 172 Q88 196 100 220 Q128 232 156 220 Q168 196 148 172Z")],
                 "#F7A73A", "#9A5200"))
    doc.add(part(doc, [S.rect(102, 162, 52, 16, 8)], "#D98324", "#9A5200"))
    doc.add(S.path("M108 176 Q112 194 118 180 Q124 200 132 180 Q140 192 148 176Z",
                   fill=P.GOLD, stroke="#C97800", stroke_width=2.5, stroke_linejoin="round"))
    doc.add(St.gloss(112, 200, 6, 10, rotate=20, opacity=0.5))
    doc.add(b.arms(doc))
    doc.add(b.head(doc))
    doc.add(part(doc, G.Ellipse(128, 128, 34, 25).element(), "#F3CFA6", b.line, shade=False))
    doc.add(S.ellipse(128, 117, 12, 8, fill=P.INK), S.ellipse(124, 114, 4, 2.5, fill=P.WHITE))
    doc.add(S.path("M128 124 L128 132", stroke=P.INK, stroke_width=4, stroke_linecap="round"),
            mouth(134, 12))
    doc.add(dot_eyes(98, 36))
    doc.add(cheeks(124, 58))
    return doc.text()


def bunny():
    doc = S.Svg(256, 256)
    fur = "#FFE1EF"
    b = Body(fur, P.WHITE, paw="#FFB3D1", line="#C2709A")
    ears = [G.Ellipse(94, 52, 19, 46, -12).element(), G.Ellipse(162, 52, 19, 46, 12).element()]
    doc.add(part(doc, ears, fur, b.line))
    doc.add(S.ellipse(94, 56, 8.5, 33, fill="#FFA9CC", transform="rotate(-12 94 56)"),
            S.ellipse(162, 56, 8.5, 33, fill="#FFA9CC", transform="rotate(12 162 56)"))
    doc.add(b.back(doc))
    doc.add(b.arms(doc))
    doc.add(b.head(doc, ry=70, cy=112))
    doc.add(dot_eyes(110, 34, 11))
    doc.add(S.path("M120 124 L136 124 L128 133Z", fill="#FF7AAE", stroke="#C2507E",
                   stroke_width=3, stroke_linejoin="round"))
    doc.add(mouth(136, 12))
    doc.add(S.rect(121, 139, 14, 12, 3, fill=P.WHITE, stroke="#C2709A", stroke_width=2.5),
            S.path("M128 139 L128 151", stroke="#C2709A", stroke_width=2))
    doc.add(cheeks(132, 56))
    doc.add(St.gloss(164, 188, 10, 6, opacity=0.6))
    return doc.text()


def cat():
    doc = S.Svg(256, 256)
    fur = "#B9B6F2"
    b = Body(fur, "#EEEBFF", paw="#FFC2DC")
    ears = [S.path(S.rounded_poly_d([(50, 92), (58, 22), (112, 52)], 10)),
            S.path(S.rounded_poly_d([(206, 92), (198, 22), (144, 52)], 10))]
    doc.add(part(doc, ears, fur, b.line))
    doc.add(S.path(S.rounded_poly_d([(64, 74), (68, 38), (96, 56)], 5), fill="#FFB8D6"),
            S.path(S.rounded_poly_d([(192, 74), (188, 38), (160, 56)], 5), fill="#FFB8D6"))
    doc.add(b.back(doc))
    # The tail curls up beside the body.
    doc.add(St.stroke_line("M186 214 Q238 214 232 164 Q228 138 210 142", b.line, 26),
            St.stroke_line("M186 214 Q238 214 232 164 Q228 138 210 142", fur, 13))
    doc.add(b.arms(doc))
    doc.add(b.head(doc, ry=70, cy=110))
    doc.add(S.path("M112 48 L116 64 M128 44 L128 62 M144 48 L140 64", stroke=P.darker(fur, 0.2),
                   stroke_width=6, stroke_linecap="round"))
    doc.add(closed_eyes(112, 34))
    doc.add(S.path("M121 124 L135 124 L128 131Z", fill="#FF8FB8", stroke="#C25A86",
                   stroke_width=3, stroke_linejoin="round"))
    doc.add(mouth(134, 11))
    doc.add(S.path("M58 120 L86 124 M56 134 L86 132 M198 120 L170 124 M200 134 L170 132",
                   stroke=P.INK, stroke_width=3, stroke_linecap="round", opacity=0.7))
    doc.add(cheeks(132, 52))
    # Two little z's float up: the cat is fast asleep.
    for d, w in (("M186 22 L204 22 L186 40 L204 40", 5), ("M214 2 L226 2 L214 14 L226 14", 4)):
        doc.add(St.stroke_line(d, "#2F6FA8", w + 5), St.stroke_line(d, P.SKY, w))
    return doc.text()


def dino():
    doc = S.Svg(256, 256)
    fur = "#7FD86B"
    b = Body(fur, "#FFF0A8", paw="#C8F2A6")
    # Tail peeking out to the side, spikes along the head.
    doc.add(part(doc, [S.path("M180 200 Q236 210 250 160 Q226 196 176 176Z")], fur, b.line))
    spikes = []
    for cx, cy, a in ((78, 50, -40), (104, 34, -15), (134, 30, 5), (162, 38, 25),
                      (186, 56, 48)):
        spikes.append(S.path(S.rounded_poly_d(G.regular_points(cx, cy, 20, 3, a - 90), 5)))
    doc.add(part(doc, spikes, P.ORANGE))
    doc.add(b.back(doc))
    doc.add(S.path("M104 182 Q128 188 152 182 M106 200 Q128 206 150 200 M110 218 Q128 223 146 218",
                   fill="none", stroke="#E0C060", stroke_width=3, stroke_linecap="round"))
    doc.add(b.arms(doc))
    doc.add(b.head(doc, rx=90, ry=70, cy=110))
    doc.add(S.circle(86, 74, 8, fill=P.darker(fur, 0.12), opacity=0.6),
            S.circle(170, 70, 6, fill=P.darker(fur, 0.12), opacity=0.6),
            S.circle(184, 90, 5, fill=P.darker(fur, 0.12), opacity=0.6))
    doc.add(dot_eyes(106, 34, 12))
    doc.add(S.path("M96 128 Q128 160 160 128 Q128 140 96 128Z", fill="#C2405A", stroke=P.INK,
                   stroke_width=4, stroke_linejoin="round"))
    doc.add(S.path("M136 134 L142 144 L148 132Z", fill=P.WHITE))
    doc.add(S.circle(112, 124, 2.5, fill=P.INK), S.circle(144, 124, 2.5, fill=P.INK))
    doc.add(cheeks(128, 60))
    return doc.text()


def unicorn():
    doc = S.Svg(256, 256)
    fur = "#FFF6FB"
    line = "#B07AB8"
    b = Body(fur, "#FFE6F4", paw="#D6B4FF", line=line)
    ears = [S.path(S.rounded_poly_d([(60, 84), (66, 30), (106, 60)], 10)),
            S.path(S.rounded_poly_d([(196, 84), (190, 30), (150, 60)], 10))]
    doc.add(part(doc, ears, fur, line))
    doc.add(S.path(S.rounded_poly_d([(72, 70), (74, 44), (94, 60)], 4), fill="#FFC2E0"),
            S.path(S.rounded_poly_d([(184, 70), (182, 44), (162, 60)], 4), fill="#FFC2E0"))
    doc.add(b.back(doc))
    # A rainbow tail at the back.
    for x, y, a, c in ((204, 212, 60, P.PINK), (214, 190, 30, P.PURPLE), (216, 166, 10, P.SKY)):
        doc.add(part(doc, [G.Ellipse(x, y, 13, 22, a).element()], c))
    doc.add(b.arms(doc))
    doc.add(b.head(doc, ry=72, cy=108))
    # The golden horn and a mane of candy tufts.
    doc.add(part(doc, [S.path(S.rounded_poly_d([(112, 44), (144, 44), (128, 0)], 5))], P.GOLD,
                 P.GOLD_LINE))
    doc.add(S.path("M118 34 L138 28 M122 20 L134 17", stroke=P.GOLD_LINE, stroke_width=3,
                   stroke_linecap="round"))
    locks = [(84, 50, 16, 26, -50, P.PINK), (62, 70, 15, 26, -25, P.PURPLE),
             (52, 98, 14, 24, -8, P.SKY), (54, 124, 12, 20, 10, P.PINK),
             (110, 42, 16, 22, -70, P.PURPLE)]
    for x, y, rx, ry, a, c in locks:
        doc.add(part(doc, [G.Ellipse(x, y, rx, ry, a).element()], c))
    doc.add(closed_eyes(114, 34))
    doc.add(S.path("M86 110 L80 104 M90 106 L87 99 M170 110 L176 104 M166 106 L169 99",
                   stroke=P.INK, stroke_width=3, stroke_linecap="round"))
    doc.add(mouth(138, 12))
    doc.add(cheeks(130, 56))
    return doc.text()


def panda():
    doc = S.Svg(256, 256)
    black = "#3D3550"
    b = Body(P.WHITE, P.WHITE, paw="#F4C6DA", line="#4B4260")
    ears = [G.Circle(58, 50, 25).element(), G.Circle(198, 50, 25).element()]
    doc.add(part(doc, ears, black, "#2A2438"))
    doc.add(part(doc, G.Ellipse(128, 190, 64, 54).element(), P.WHITE, b.line))
    for x in (90, 166):
        doc.add(part(doc, G.Ellipse(x, 230, 28, 19).element(), black, "#2A2438"))
        doc.add(S.ellipse(x, 233, 13, 9, fill="#F4C6DA"))
    # The bamboo it holds.
    doc.add(part(doc, [S.ellipse(222, 110, 18, 7, transform="rotate(-50 222 110)"),
                       S.ellipse(228, 136, 16, 6, transform="rotate(10 228 136)")], P.GREEN))
    doc.add(part(doc, [S.rect(174, 120, 18, 134, 8, transform="rotate(38 183 187)")], P.LIME,
                 "#4E9A2C"))
    doc.add(S.path("M200 148 L214 160 M182 172 L196 184 M164 196 L178 208", stroke="#4E9A2C",
                   stroke_width=4, stroke_linecap="round"))
    doc.add(part(doc, [G.Ellipse(72, 186, 19, 30, 28).element(),
                       G.Ellipse(184, 170, 19, 28, -60).element()], black, "#2A2438"))
    doc.add(b.head(doc))
    for x, a in ((94, 30), (162, -30)):
        doc.add(S.ellipse(x, 106, 20, 26, fill=black, transform="rotate(%d %d 106)" % (a, x)))
        doc.add(S.circle(x + (4 if a > 0 else -4), 104, 8, fill=P.WHITE),
                S.circle(x + (4 if a > 0 else -4), 106, 5, fill=P.INK))
    doc.add(S.ellipse(128, 128, 11, 8, fill=black), mouth(138, 12))
    doc.add(cheeks(134, 58))
    return doc.text()


PLUSH = {
    "plush_bear": bear,
    "plush_bunny": bunny,
    "plush_cat": cat,
    "plush_dino": dino,
    "plush_unicorn": unicorn,
    "plush_panda": panda,
}
