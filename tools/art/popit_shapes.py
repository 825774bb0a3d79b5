"""The outlines, colours and faces of every pop-it: the seven pop-it toys of the trade shelf
and the twelve boards of the pop game. Coordinates are those of a 256 x 256 picture."""

import math

import geometry as G
import palette as P
import style as St
import svg as S
from popit import Layer, Paint, PopShape


def fit_points(points, x0, y0, x1, y1):
    """Scales and moves points so that their bounds fill the box (keeping the aspect)."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    k = min((x1 - x0) / (max(xs) - min(xs)), (y1 - y0) / (max(ys) - min(ys)))
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    return [(mx + (x - cx) * k, my + (y - cy) * k) for x, y in points]


def heart(x0=16, y0=26, x1=240, y1=236):
    pts = G.heart_points(0, 0, 100, n=30)
    sampled = G._sample_smooth(pts)
    # Fit the drawn curve, not its control points, into the box.
    xs = [p[0] for p in sampled]
    ys = [p[1] for p in sampled]
    k = min((x1 - x0) / (max(xs) - min(xs)), (y1 - y0) / (max(ys) - min(ys)))
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    return G.Poly([(mx + (x - cx) * k, my + (y - cy) * k) for x, y in pts], smooth=True)


# Faces and small pieces drawn on top of the silicone.

def eye(x, y, r, look=(0.15, 0.1)):
    """A big glossy cartoon eye: white with an ink outline, a dark pupil and two glints."""
    return [S.circle(x, y, r, fill=P.WHITE, stroke=P.INK, stroke_width=max(2, r * 0.22)),
            S.circle(x + r * look[0] * 2, y + r * look[1] * 2, r * 0.58, fill=P.INK),
            S.circle(x + r * look[0] * 2 - r * 0.22, y + r * look[1] * 2 - r * 0.22, r * 0.2,
                     fill=P.WHITE),
            S.circle(x + r * look[0] * 2 + r * 0.18, y + r * look[1] * 2 + r * 0.2, r * 0.09,
                     fill=P.WHITE)]


def dot_eye(x, y, r):
    return [S.circle(x, y, r, fill=P.INK), S.circle(x - r * 0.35, y - r * 0.35, r * 0.35,
                                                    fill=P.WHITE)]


def smile(x, y, w, width=4, colour=P.INK):
    return S.path("M%s %s Q%s %s %s %s" % (S.num(x - w / 2), S.num(y), S.num(x),
                                           S.num(y + w * 0.5), S.num(x + w / 2), S.num(y)),
                  fill="none", stroke=colour, stroke_width=width, stroke_linecap="round")


def blush(x, y, r, colour=P.PINK):
    return S.ellipse(x, y, r, r * 0.62, fill=colour, opacity=0.55)


def sparkle(x, y, r, colour=P.WHITE, opacity=1.0):
    """A four-pointed twinkle."""
    k = r * 0.28
    d = "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % tuple(S.num(v) for v in (
        x, y - r, x + k, y - k, x + r, y, x + k, y + k, x, y + r, x - k, y + k, x - r, y,
        x - k, y - k, x, y - r))
    return S.path(d, fill=colour, opacity=opacity if opacity < 1 else None)


def holes_of(*circles):
    return [G.Circle(*c) for c in circles]


# ---------------------------------------------------------------------------------------
# The pop-it toys.

def toy_square():
    part = G.RoundRect(20, 20, 216, 216, 46)
    pitch = 32.4
    first = 128 - 2.5 * pitch
    centres = [(first + i * pitch, first + j * pitch) for j in range(6) for i in range(6)]
    paint = Paint("rows", P.RAINBOW, y0=first - pitch / 2, y1=first + 5.5 * pitch)
    return PopShape([Layer([part], paint, line=P.INK)], radius=12.6, centres=centres)


def toy_heart():
    pinks = ["#FFB0DA", "#FF86C4", "#FF5FA8", "#F2428E", "#E02C6E"]
    part = heart(14, 26, 242, 238)
    return PopShape([Layer([part], Paint("rows", pinks, y0=36, y1=226))], radius=12.5,
                    gap=3.5, margin=5)


def toy_star():
    pts = G.star_points(128, 140, 124, 60)
    part = G.Poly(pts, corner=18)
    paint = Paint("rings", ["#FFF08A", P.YELLOW, "#FFB63B", P.ORANGE], cx=128, cy=140, r=118)
    return PopShape([Layer([part], paint)], radius=11.5, gap=3, margin=5)


def toy_octopus():
    purples = ["#E2C6FF", "#C49BFF", P.PURPLE, "#8652E8"]
    head = G.Ellipse(128, 100, 96, 84)
    legs = []
    for x, rot in ((48, 38), (86, 14), (128, 0), (170, -14), (208, -38)):
        legs.append(G.Ellipse(x, 188, 21, 46, rotate=rot))
    curls = [G.Circle(26, 222, 15), G.Circle(230, 222, 15)]
    body = Layer([head] + legs + curls, Paint("rows", purples, y0=20, y1=236))
    holes = holes_of((98, 124, 27), (158, 124, 27), (128, 162, 20))
    feats = (eye(98, 122, 17) + eye(158, 122, 17)
             + [blush(74, 150, 11), blush(182, 150, 11), smile(128, 152, 26, 5)])
    return PopShape([body], radius=11.5, gap=3, margin=4, holes=holes, features=feats)


def toy_dino():
    greens = ["#C9F58F", P.LIME, "#5FD46A", "#2FB36A"]
    body = G.Ellipse(112, 150, 84, 62)
    neck = G.Poly([(150, 120), (184, 70), (214, 78), (196, 150)], corner=14)
    head = G.Ellipse(204, 70, 42, 32, rotate=-8)
    tail = G.Poly([(48, 128), (6, 184), (60, 190)], corner=6)
    legs = [G.RoundRect(62, 176, 38, 60, 16), G.RoundRect(132, 176, 38, 60, 16)]
    spikes = []
    for cx, cy, a in ((58, 100, -62), (88, 84, -40), (122, 78, -10), (156, 86, 18)):
        pts = G.regular_points(cx, cy, 22, 3, rotate=a - 90)
        spikes.append(G.Poly(pts, corner=6))
    back = Layer(spikes, Paint("solid", [P.ORANGE]), bubbles=False)
    main = Layer([tail, body, neck, head] + legs, Paint("rows", greens, y0=40, y1=236))
    holes = [G.Ellipse(204, 70, 52, 40), G.Circle(176, 110, 24)]
    feats = eye(212, 62, 11, look=(0.2, 0)) + [
        S.circle(240, 74, 2.6, fill=P.INK), blush(196, 84, 8),
        smile(222, 86, 16, 3.5)]
    return PopShape([back, main], radius=11.5, gap=3, margin=4, holes=holes, features=feats)


def toy_unicorn():
    pastels = ["#FFC4E6", "#E6C4FF", "#C2D8FF", "#B8F0D8"]
    head = G.Poly([(150, 44), (188, 70), (196, 130), (188, 240), (92, 240), (96, 180),
                   (40, 170), (22, 136), (40, 100), (96, 60)], smooth=True)
    ear = G.Poly([(150, 60), (172, 14), (190, 74)], corner=8)
    horn = G.Poly([(104, 60), (132, 48), (84, 2)], corner=4)
    mane = [G.Circle(190, 56, 24), G.Circle(214, 96, 25), G.Circle(222, 140, 25),
            G.Circle(218, 184, 24), G.Circle(206, 226, 22)]
    mane_layer = Layer(mane, Paint("rows", [P.PINK, P.PURPLE, P.SKY, P.GREEN, P.YELLOW],
                                   y0=32, y1=248), bubbles=False)
    horn_layer = Layer([horn], Paint("rows", ["#FFE58A", P.GOLD, "#FFB800"], y0=2, y1=60),
                       bubbles=False, line=P.GOLD_LINE)
    ear_layer = Layer([ear], Paint("solid", ["#FFE3F3"]), bubbles=False)
    main = Layer([head], Paint("rows", pastels, y0=60, y1=240), line="#9B6FB8")
    holes = [G.Circle(118, 112, 26), G.Circle(48, 140, 28), G.Circle(120, 64, 20)]
    feats = [S.path("M104 112 Q118 124 132 112", fill="none", stroke=P.INK, stroke_width=5,
                    stroke_linecap="round"),
             S.path("M106 117 L100 124 M116 121 L114 129 M126 118 L130 125", stroke=P.INK,
                    stroke_width=3.5, stroke_linecap="round"),
             S.ellipse(40, 138, 5, 4, fill="#B06A9C"), blush(108, 140, 10)]
    return PopShape([horn_layer, ear_layer, mane_layer, main], radius=11, gap=3, margin=4,
                    holes=holes, features=feats)


def toy_galaxy():
    part = G.Circle(128, 128, 114)
    paint = Paint("rings", ["#B38CFF", "#8A5CF0", "#5E3DCC", "#3A2A96"], cx=128, cy=128, r=112)
    shape = PopShape([Layer([part], paint, line="#24185E")], radius=12, gap=3.5, margin=5)
    feats = [sparkle(x, y, r, opacity=0.9) for x, y, r in
             ((128, 128, 6), (60, 60, 5), (200, 70, 6), (70, 196, 5), (192, 194, 6))]
    shape.features = feats
    return shape


TOYS = {
    "popit_square": toy_square,
    "popit_heart": toy_heart,
    "popit_star": toy_star,
    "popit_octopus": toy_octopus,
    "popit_dino": toy_dino,
    "popit_unicorn": toy_unicorn,
    "popit_galaxy": toy_galaxy,
}


# ---------------------------------------------------------------------------------------
# The pop boards: the same silicone, larger bubbles, dimples instead of bubbles.

def board_circle():
    part = G.Circle(128, 128, 116)
    return PopShape([Layer([part], Paint("rows", P.RAINBOW, y0=18, y1=238), line=P.INK)],
                    radius=14.5,
                    gap=4, margin=5)


def board_heart():
    pinks = ["#FFC2E2", "#FF9CCF", P.PINK, "#FF4F9A", "#EE3D7E"]
    return PopShape([Layer([heart(12, 22, 244, 240)], Paint("rows", pinks, y0=34, y1=230))],
                    radius=14.5, gap=4, margin=5)


def board_star():
    part = G.Poly(G.star_points(128, 140, 126, 62), corner=20)
    paint = Paint("rings", ["#FFF08A", P.YELLOW, "#FFB63B", P.ORANGE], cx=128, cy=140, r=118)
    return PopShape([Layer([part], paint)], radius=13.5, gap=3.5, margin=5)


def board_hexagon():
    part = G.Poly(G.regular_points(128, 128, 124, 6, rotate=0), corner=22)
    paint = Paint("rows", ["#7BE8D8", P.TEAL, P.SKY, P.BLUE], y0=26, y1=230)
    return PopShape([Layer([part], paint)], radius=14.5, gap=4, margin=5)


def board_cat():
    oranges = ["#FFD29A", "#FFB566", P.ORANGE, "#F5832F"]
    head = G.Ellipse(128, 150, 112, 92)
    ears = [G.Poly([(30, 110), (40, 14), (112, 64)], corner=16),
            G.Poly([(226, 110), (216, 14), (144, 64)], corner=16)]
    body = Layer(ears + [head], Paint("rows", oranges, y0=20, y1=240))
    holes = [G.Circle(88, 146, 24), G.Circle(168, 146, 24), G.Ellipse(128, 184, 40, 22)]
    feats = (dot_eye(88, 146, 12) + dot_eye(168, 146, 12) + [
        S.path("M120 176 L136 176 L128 186Z", fill="#FF6F91", stroke="#C24B6A",
               stroke_width=3, stroke_linejoin="round"),
        S.path("M112 192 Q120 200 128 190 Q136 200 144 192", fill="none", stroke=P.INK,
               stroke_width=4, stroke_linecap="round"),
        blush(72, 180, 12), blush(184, 180, 12)])
    return PopShape([body], radius=12.5, gap=3.5, margin=4, holes=holes, features=feats)


def board_bear():
    browns = ["#F0C597", "#E0A774", P.BROWN, "#AD6E43"]
    head = G.Circle(128, 146, 104)
    ears = [G.Circle(46, 56, 38), G.Circle(210, 56, 38)]
    body = Layer(ears + [head], Paint("rows", browns, y0=18, y1=250))
    holes = [G.Circle(86, 128, 18), G.Circle(170, 128, 18), G.Ellipse(128, 182, 48, 36)]
    holes += [G.Circle(46, 56, 20), G.Circle(210, 56, 20)]
    feats = (dot_eye(86, 128, 12) + dot_eye(170, 128, 12) + [
        S.ellipse(128, 184, 42, 31, fill="#FBE3C6", stroke="#B07A50", stroke_width=4),
        S.ellipse(128, 172, 14, 10, fill=P.INK),
        S.path("M128 182 L128 192 M116 196 Q128 206 140 196", fill="none", stroke=P.INK,
               stroke_width=4, stroke_linecap="round"),
        S.circle(46, 56, 18, fill="#F6C9A4", opacity=0.8),
        S.circle(210, 56, 18, fill="#F6C9A4", opacity=0.8)])
    return PopShape([body], radius=11.5, gap=3.5, margin=3.5, holes=holes, features=feats)


def board_turtle():
    skin = Paint("solid", ["#A8E98A"])
    limbs = [G.Circle(210, 112, 32), G.Ellipse(56, 200, 26, 18, rotate=30),
             G.Ellipse(168, 204, 26, 18, rotate=-30), G.Ellipse(60, 64, 24, 16, rotate=-30),
             G.Ellipse(164, 58, 24, 16, rotate=30), G.Poly([(14, 134), (38, 118), (42, 150)],
                                                           corner=6)]
    shell = G.Ellipse(112, 132, 96, 82)
    shell_paint = Paint("rings", ["#8BE07A", "#52C46A", "#2FA35C", "#1F8A55"], cx=112, cy=132,
                        r=94)
    feats = dot_eye(220, 102, 9) + [smile(224, 122, 16, 4), blush(206, 124, 8)]
    return PopShape([Layer(limbs, skin, bubbles=False), Layer([shell], shell_paint)],
                    radius=13.5, gap=4, margin=5, features=feats, axis=112)


def board_butterfly():
    upper = [G.Ellipse(72, 90, 64, 60, rotate=-25), G.Ellipse(184, 90, 64, 60, rotate=25)]
    lower = [G.Ellipse(86, 186, 50, 46, rotate=20), G.Ellipse(170, 186, 50, 46, rotate=-20)]
    up_paint = Paint("rows", ["#FFB3DE", P.PINK, "#F05AA8"], y0=30, y1=150)
    low_paint = Paint("rows", [P.LILAC, P.PURPLE], y0=140, y1=232)
    body = G.RoundRect(116, 56, 24, 172, 12)
    holes = [G.RoundRect(108, 30, 40, 210, 18)]
    feats = [S.path("M122 62 Q108 30 92 22 M134 62 Q148 30 164 22", fill="none",
                    stroke=P.INK, stroke_width=5, stroke_linecap="round"),
             S.circle(92, 22, 7, fill=P.INK), S.circle(164, 22, 7, fill=P.INK)]
    body_layer = Layer([body], Paint("rows", ["#8A5CD6", "#6B43B8"], y0=56, y1=228),
                       bubbles=False)
    return PopShape([Layer(lower, low_paint), Layer(upper, up_paint), body_layer], radius=12.5,
                    gap=3.5, margin=4, holes=holes, features=feats)


def board_rainbow():
    cx, cy = 128, 206
    bands = [P.RED, P.ORANGE, P.YELLOW, P.GREEN, P.SKY]
    outer, inner = 126, 36
    width = (outer - inner) / len(bands)
    arch = []
    for i in range(41):
        a = math.radians(180 + 180 * i / 40)
        arch.append((cx + outer * math.cos(a), cy + outer * math.sin(a)))
    for i in range(41):
        a = math.radians(360 - 180 * i / 40)
        arch.append((cx + inner * math.cos(a), cy + inner * math.sin(a)))
    part = G.Poly(arch)
    r = width / 2 - 1.6
    centres = []
    for k in range(len(bands)):
        rad = outer - width * (k + 0.5)
        count = max(2, int(math.pi * rad / (2 * r + 3.5)))
        for j in range(count):
            a = math.radians(180 + 180 * (j + 0.5) / count)
            centres.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    clouds = [G.Circle(24, 210, 22), G.Circle(50, 196, 28), G.Circle(76, 214, 20),
              G.Circle(180, 214, 20), G.Circle(206, 196, 28), G.Circle(232, 210, 22)]
    cloud_layer = Layer(clouds, Paint("solid", [P.WHITE]), line="#8FB4D8", bubbles=False)
    shape = PopShape([Layer([part], _BandPaint(cx, cy, inner, outer, bands)), cloud_layer],
                     radius=r, margin=0.5)
    shape._centres = [c for c in centres if shape.fits(*c)]
    return shape


class _BandPaint(Paint):
    """Rainbow bands: ring k runs from the outer edge inwards, one band wide each."""

    def __init__(self, cx, cy, inner, outer, bands):
        super().__init__("rings", bands, cx=cx, cy=cy, r=outer)
        self.inner, self.outer = inner, outer

    def colour_at(self, x, y):
        d = math.hypot(x - self.geo["cx"], y - self.geo["cy"])
        k = int((self.outer - d) / (self.outer - self.inner) * len(self.colours))
        return self.colours[max(0, min(len(self.colours) - 1, k))]

    def fill(self, doc):
        n = len(self.colours)
        t0 = self.inner / self.outer
        stops = [(0, self.colours[-1])]
        for i in range(n):
            c = self.colours[n - 1 - i]
            stops.append((t0 + (1 - t0) * i / n, c))
            stops.append((t0 + (1 - t0) * (i + 1) / n, c))
        return doc.radial(stops, self.geo["cx"], self.geo["cy"], self.outer, user=True)


def board_icecream():
    cone = G.Poly([(64, 146), (192, 146), (128, 250)], corner=16)
    cone_layer = Layer([cone], Paint("rows", ["#FFD9A0", "#F6C07A", "#E8A75E"], y0=146,
                                     y1=246), line="#A8672A")
    left = Layer([G.Circle(82, 132, 50)], Paint("rows", ["#FFC4E1", P.PINK], y0=84, y1=182))
    right = Layer([G.Circle(174, 132, 50)], Paint("rows", ["#C6F7DF", "#6FE3B0"], y0=84,
                                                  y1=182))
    top = Layer([G.Circle(128, 76, 54)], Paint("rows", ["#E6D2FF", P.LILAC, "#A98BE8"], y0=22,
                                               y1=130))
    feats = [S.circle(128, 20, 13, fill=P.RED, stroke="#A8283A", stroke_width=4),
             S.path("M128 8 Q134 -2 146 0", fill="none", stroke="#2F8A4E", stroke_width=4,
                    stroke_linecap="round"),
             S.ellipse(124, 16, 4, 3, fill=P.WHITE, opacity=0.8)]
    shape = PopShape([cone_layer, left, right, top], radius=12.5, gap=3.5, margin=4,
                     features=feats)
    return shape


def board_cloud():
    puffs = [G.Circle(66, 150, 50), G.Circle(122, 110, 66), G.Circle(186, 128, 56),
             G.Circle(206, 176, 40), G.RoundRect(24, 140, 214, 76, 38)]
    paint = Paint("rows", ["#E1F3FF", "#BDE4FF", "#93D0FF", "#6FBCF5"], y0=44, y1=216)
    holes = [G.Circle(104, 160, 20), G.Circle(160, 160, 20), G.Ellipse(132, 186, 26, 14)]
    feats = dot_eye(104, 158, 10) + dot_eye(160, 158, 10) + [
        smile(132, 180, 24, 5), blush(84, 182, 11), blush(180, 182, 11)]
    return PopShape([Layer(puffs, paint, line="#4D8CC4")], radius=12.5, gap=3.5, margin=4,
                    holes=holes, features=feats)


def board_avocado():
    outline = [(128, 8), (170, 30), (196, 92), (232, 170), (214, 232), (128, 252), (42, 232),
               (24, 170), (60, 92), (86, 30)]
    skin = G.Poly(outline, smooth=True)
    flesh = G.Poly(fit_points(outline, 40, 26, 216, 236), smooth=True)
    skin_layer = Layer([skin], Paint("rows", ["#3E8B3A", "#2C6E2C"], y0=8, y1=252),
                       line="#1E4A22", bubbles=False)
    flesh_layer = Layer([flesh], Paint("rings", ["#F4F7A0", "#DDF08A", "#B8E27A", "#93D06A"],
                                       cx=128, cy=168, r=110), line="#5E9A3C")
    pit = [G.Circle(128, 170, 44)]
    feats = [S.circle(128, 170, 40, fill="#A8683E", stroke="#6B3E22", stroke_width=6),
             lambda doc: S.circle(128, 170, 37, fill=doc.radial(
                 [(0, "#D89A6A"), (0.6, "#A8683E", 0), (1, "#A8683E", 0)], cx=35, cy=30, r=70)),
             St.gloss(112, 152, 11, 6, opacity=0.55)]
    shape = PopShape([skin_layer, flesh_layer], radius=12.5, gap=3.5, margin=4, holes=pit,
                     features=feats)
    return shape


BOARDS = {
    "circle": board_circle,
    "heart": board_heart,
    "star": board_star,
    "hexagon": board_hexagon,
    "cat": board_cat,
    "bear": board_bear,
    "turtle": board_turtle,
    "butterfly": board_butterfly,
    "rainbow": board_rainbow,
    "icecream": board_icecream,
    "cloud": board_cloud,
    "avocado": board_avocado,
}
