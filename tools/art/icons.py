"""Icons that read without words, drawn as chunky white glyphs with an ink outline (or in
colour where the thing has one: the coin, the star, the heart). Every function draws at a
centre (x, y) and a size s (the icon's box edge)."""

import math

import palette as P
import style as St
import svg as S


def _glyph(d, s, colour=P.WHITE, line=P.INK, weight=0.16, outline=0.07):
    """A stroked glyph: an ink stroke under a narrower coloured one."""
    w = s * weight
    return [St.stroke_line(d, line, w + 2 * s * outline), St.stroke_line(d, colour, w)]


def _fill_glyph(d, s, colour=P.WHITE, line=P.INK, outline=0.06):
    return [S.path(d, fill=line, stroke=line, stroke_width=S.num(s * outline * 2),
                   stroke_linejoin="round"),
            S.path(d, fill=colour)]


def _d(fmt, x, y, s, pts):
    """Path data from points given in a unit box centred on the icon (-0.5..0.5)."""
    vals = []
    for i, v in enumerate(pts):
        vals.append(S.num((x if i % 2 == 0 else y) + v * s))
    return fmt % tuple(vals)


def plus(x, y, s):
    return _glyph(_d("M%s %sL%s %sM%s %sL%s %s", x, y, s,
                     (-0.32, 0, 0.32, 0, 0, -0.32, 0, 0.32)), s, weight=0.2)


def cross(x, y, s):
    return _glyph(_d("M%s %sL%s %sM%s %sL%s %s", x, y, s,
                     (-0.27, -0.27, 0.27, 0.27, 0.27, -0.27, -0.27, 0.27)), s, weight=0.2)


def check(x, y, s):
    return _glyph(_d("M%s %sL%s %sL%s %s", x, y, s, (-0.3, 0.02, -0.08, 0.24, 0.32, -0.22)),
                  s, weight=0.19)


def swap(x, y, s, colour=P.WHITE):
    """Two arrows chasing each other round: give and take."""
    r = s * 0.3
    out = []
    for a0, sign in ((200, 1), (20, 1)):
        a1 = a0 + 130
        p0 = (x + r * math.cos(math.radians(a0)), y + r * math.sin(math.radians(a0)))
        p1 = (x + r * math.cos(math.radians(a1)), y + r * math.sin(math.radians(a1)))
        arc = "M%s %sA%s %s 0 0 1 %s %s" % (S.num(p0[0]), S.num(p0[1]), S.num(r), S.num(r),
                                            S.num(p1[0]), S.num(p1[1]))
        out += _glyph(arc, s, colour=colour, weight=0.13)
        # The arrow head at the arc's end, pointing along it.
        t = math.radians(a1 + 90)
        n = math.radians(a1)
        h = s * 0.2
        tip = (p1[0] + math.cos(t) * h * 0.7, p1[1] + math.sin(t) * h * 0.7)
        b1 = (p1[0] + math.cos(n) * h * 0.75, p1[1] + math.sin(n) * h * 0.75)
        b2 = (p1[0] - math.cos(n) * h * 0.75, p1[1] - math.sin(n) * h * 0.75)
        out += _fill_glyph(S.poly_d([tip, b1, b2]), s, colour=colour)
    return out


def house(x, y, s):
    d = _d("M%s %sL%s %sL%s %sL%s %sL%s %sL%s %sL%s %sZ", x, y, s,
           (0, -0.36, 0.38, 0.0, 0.27, 0.0, 0.27, 0.34, -0.27, 0.34, -0.27, 0.0, -0.38, 0.0))
    door = S.rect(x - s * 0.08, y + s * 0.12, s * 0.16, s * 0.22, s * 0.05, fill=P.PINK)
    return _fill_glyph(d, s) + [door]


def music(x, y, s, on=True):
    note = _d("M%s %sL%s %sL%s %sL%s %s", x, y, s,
              (-0.12, 0.24, -0.12, -0.28, 0.26, -0.36, 0.26, 0.16))
    out = _glyph(note, s, weight=0.09)
    for cx, cy in ((-0.2, 0.26), (0.18, 0.18)):
        out.append(S.ellipse(x + cx * s, y + cy * s, s * 0.13, s * 0.1, fill=P.INK))
        out.append(S.ellipse(x + cx * s, y + cy * s, s * 0.085, s * 0.06, fill=P.WHITE))
    if not on:
        out += slash(x, y, s)
    return out


def speaker(x, y, s, on=True):
    body = _d("M%s %sL%s %sL%s %sL%s %sL%s %sL%s %sZ", x, y, s,
              (-0.34, -0.12, -0.16, -0.12, 0.04, -0.3, 0.04, 0.3, -0.16, 0.12, -0.34, 0.12))
    out = _fill_glyph(body, s)
    if on:
        for r in (0.16, 0.3):
            arc = "M%s %sA%s %s 0 0 1 %s %s" % (
                S.num(x + s * 0.1 + s * r * math.cos(math.radians(-45))),
                S.num(y + s * r * math.sin(math.radians(-45))), S.num(s * r), S.num(s * r),
                S.num(x + s * 0.1 + s * r * math.cos(math.radians(45))),
                S.num(y + s * r * math.sin(math.radians(45))))
            out += _glyph(arc, s, weight=0.07, outline=0.05)
    else:
        out += slash(x, y, s)
    return out


def slash(x, y, s):
    """The red bar that says off."""
    d = _d("M%s %sL%s %s", x, y, s, (-0.36, -0.36, 0.36, 0.36))
    return _glyph(d, s, colour=P.RED, weight=0.1, outline=0.05)


def play(x, y, s, colour=P.WHITE):
    d = _d("M%s %sL%s %sL%s %sZ", x, y, s, (-0.18, -0.26, 0.28, 0, -0.18, 0.26))
    return [S.path(d, fill=P.INK, stroke=P.INK, stroke_width=S.num(s * 0.16),
                   stroke_linejoin="round"),
            S.path(d, fill=colour, stroke=colour, stroke_width=S.num(s * 0.05),
                   stroke_linejoin="round")]


def video(x, y, s):
    """A little screen with a play triangle: watch a video."""
    out = [S.rect(x - s * 0.42, y - s * 0.3, s * 0.84, s * 0.6, s * 0.14, fill=P.INK),
           S.rect(x - s * 0.36, y - s * 0.24, s * 0.72, s * 0.48, s * 0.1, fill=P.WHITE)]
    d = _d("M%s %sL%s %sL%s %sZ", x, y, s, (-0.08, -0.13, 0.15, 0, -0.08, 0.13))
    out.append(S.path(d, fill=P.RED, stroke=P.RED, stroke_width=S.num(s * 0.05),
                      stroke_linejoin="round"))
    return out


def replay(x, y, s):
    r = s * 0.28
    a0, a1 = math.radians(-60), math.radians(220)
    p0 = (x + r * math.cos(a0), y + r * math.sin(a0))
    p1 = (x + r * math.cos(a1), y + r * math.sin(a1))
    arc = "M%s %sA%s %s 0 1 1 %s %s" % (S.num(p0[0]), S.num(p0[1]), S.num(r), S.num(r),
                                        S.num(p1[0]), S.num(p1[1]))
    out = _glyph(arc, s, weight=0.13)
    h = s * 0.2
    tip = (p0[0] + h * 0.1, p0[1] - h * 0.95)
    out += _fill_glyph(S.poly_d([(p0[0] - h * 0.85, p0[1] - h * 0.2), tip,
                                 (p0[0] + h * 0.6, p0[1] + h * 0.55)]), s)
    return out


def plane(x, y, s):
    """A paper plane: send."""
    d = _d("M%s %sL%s %sL%s %sL%s %sZ", x, y, s,
           (-0.38, -0.02, 0.38, -0.3, 0.08, 0.34, -0.06, 0.08))
    fold = _d("M%s %sL%s %s", x, y, s, (-0.06, 0.08, 0.38, -0.3))
    return _fill_glyph(d, s) + [St.stroke_line(fold, P.INK, s * 0.05)]


def lock(x, y, s, body=P.GOLD):
    shackle = "M%s %sL%s %sA%s %s 0 0 1 %s %sL%s %s" % (
        S.num(x - 0.2 * s), S.num(y), S.num(x - 0.2 * s), S.num(y - 0.14 * s),
        S.num(0.2 * s), S.num(0.2 * s), S.num(x + 0.2 * s), S.num(y - 0.14 * s),
        S.num(x + 0.2 * s), S.num(y))
    out = _glyph(shackle, s, colour="#DDE2EC", weight=0.1, outline=0.05)
    fill = body
    out += [S.rect(x - s * 0.34, y - s * 0.06, s * 0.68, s * 0.48, s * 0.12, fill=P.INK,
                   stroke=P.INK, stroke_width=S.num(s * 0.08)),
            S.rect(x - s * 0.34, y - s * 0.06, s * 0.68, s * 0.48, s * 0.12, fill=fill),
            S.rect(x - s * 0.34, y + s * 0.3, s * 0.68, s * 0.12, s * 0.06,
                   fill=P.darker(fill, 0.2)),
            S.circle(x, y + s * 0.12, s * 0.07, fill=P.INK),
            S.rect(x - s * 0.025, y + s * 0.12, s * 0.05, s * 0.14, fill=P.INK),
            S.rect(x - s * 0.26, y, s * 0.4, s * 0.07, s * 0.035, fill=P.WHITE, opacity=0.5)]
    return out


def coin(doc, x, y, s):
    """The coin: gold, a darker rim, a star pressed into its face and a gloss."""
    r = s * 0.5
    face = doc.radial([(0, "#FFF2B0"), (0.5, P.GOLD), (1, P.GOLD_DEEP)], cx=35, cy=30, r=75)
    star = star_d(x, y + r * 0.02, r * 0.5, r * 0.22)
    return [S.circle(x, y, r - s * 0.03, fill=P.GOLD_LINE, stroke=P.GOLD_LINE,
                     stroke_width=S.num(s * 0.06)),
            S.circle(x, y - s * 0.015, r * 0.92, fill=P.GOLD_DEEP),
            S.circle(x, y - s * 0.04, r * 0.84, fill=face),
            S.circle(x, y - s * 0.04, r * 0.64, fill="none", stroke=P.GOLD_DEEP,
                     stroke_width=S.num(s * 0.035), opacity=0.7),
            S.path(star, fill=P.GOLD_DEEP, stroke=P.GOLD_DEEP, stroke_width=S.num(s * 0.03),
                   stroke_linejoin="round", transform="translate(0 %s)" % S.num(s * 0.01)),
            S.path(star, fill="#FFE680", transform="translate(0 %s)" % S.num(-s * 0.04)),
            St.gloss(x - r * 0.36, y - r * 0.42, r * 0.26, r * 0.12, opacity=0.75)]


def star_d(x, y, outer, inner, n=5, corner=None):
    pts = []
    for i in range(2 * n):
        rr = outer if i % 2 == 0 else inner
        a = math.radians(-90 + i * 180.0 / n)
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    if corner:
        return S.rounded_poly_d(pts, corner)
    return S.poly_d(pts)


def star(doc, x, y, s, on=True):
    """A plump rating star: gold when on, a pale hollow when off."""
    d = star_d(x, y + s * 0.04, s * 0.5, s * 0.25, corner=s * 0.08)
    if on:
        face = doc.radial([(0, "#FFF6B8"), (0.5, P.YELLOW), (1, P.GOLD_DEEP)], cx=40, cy=30,
                          r=75)
        return [S.path(d, fill=P.GOLD_LINE, stroke=P.GOLD_LINE, stroke_width=S.num(s * 0.08),
                       stroke_linejoin="round"),
                S.path(d, fill=face),
                St.gloss(x - s * 0.12, y - s * 0.1, s * 0.1, s * 0.05, opacity=0.75)]
    return [S.path(d, fill="#B9AECB", stroke="#B9AECB", stroke_width=S.num(s * 0.08),
                   stroke_linejoin="round"),
            S.path(d, fill="#E9E3F2")]


def heart(doc, x, y, s, colour=P.PINK):
    d = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ"
         % tuple(S.num(v) for v in (
             x, y + s * 0.36,
             x - s * 0.1, y + s * 0.26, x - s * 0.46, y + s * 0.04, x - s * 0.44, y - s * 0.16,
             x - s * 0.42, y - s * 0.4, x - s * 0.1, y - s * 0.42, x, y - s * 0.2,
             x + s * 0.1, y - s * 0.42, x + s * 0.42, y - s * 0.4, x + s * 0.44, y - s * 0.16,
             x + s * 0.46, y + s * 0.04, x + s * 0.1, y + s * 0.26, x, y + s * 0.36)))
    face = doc.radial([(0, P.lighter(colour, 0.55)), (0.6, colour), (1, P.darker(colour, 0.1))],
                      cx=35, cy=30, r=75)
    return [S.path(d, fill=P.outline_of(colour), stroke=P.outline_of(colour),
                   stroke_width=S.num(s * 0.07), stroke_linejoin="round"),
            S.path(d, fill=face),
            St.gloss(x - s * 0.22, y - s * 0.2, s * 0.1, s * 0.06, opacity=0.7)]


def shield(doc, x, y, s):
    """A shield with a heart: your data is safe with us."""
    d = ("M%s %sL%s %sQ%s %s %s %sQ%s %s %s %sZ" % tuple(S.num(v) for v in (
        x, y - s * 0.46, x + s * 0.4, y - s * 0.3, x + s * 0.42, y + s * 0.2, x, y + s * 0.48,
        x - s * 0.42, y + s * 0.2, x - s * 0.4, y - s * 0.3)))
    face = doc.linear([(0, P.lighter(P.SKY, 0.35)), (1, P.BLUE)])
    return ([S.path(d, fill=P.INK, stroke=P.INK, stroke_width=S.num(s * 0.07),
                    stroke_linejoin="round"), S.path(d, fill=face)]
            + heart(doc, x, y + s * 0.0, s * 0.48, P.PINK)
            + [St.gloss(x - s * 0.18, y - s * 0.26, s * 0.1, s * 0.05, opacity=0.6)])


def popit(doc, x, y, s):
    """A small square pop-it: the pop game."""
    out = [S.rect(x - s * 0.42, y - s * 0.42, s * 0.84, s * 0.84, s * 0.2, fill=P.INK,
                  stroke=P.INK, stroke_width=S.num(s * 0.08))]
    rows = [P.RED, P.YELLOW, P.GREEN, P.SKY]
    for j, c in enumerate(rows):
        out.append(S.rect(x - s * 0.42, y - s * 0.42 + j * s * 0.21, s * 0.84, s * 0.21,
                          s * 0.2 if j in (0, 3) else 0, fill=c))
    for j, c in enumerate(rows):
        for i in range(4):
            bx = x - s * 0.315 + i * s * 0.21
            by = y - s * 0.315 + j * s * 0.21
            out.append(S.circle(bx, by, s * 0.08, fill=P.darker(c, 0.3)))
            out.append(S.circle(bx - s * 0.01, by - s * 0.012, s * 0.065, fill=P.lighter(c, 0.35)))
    return out


def robot_head(doc, x, y, s):
    """The bot, small: a lilac head with a screen face."""
    return [S.path("M%s %sL%s %s" % (S.num(x), S.num(y - s * 0.3), S.num(x), S.num(y - s * 0.44)),
                   stroke=P.INK, stroke_width=S.num(s * 0.08), stroke_linecap="round"),
            S.circle(x, y - s * 0.44, s * 0.08, fill=P.PINK, stroke=P.INK,
                     stroke_width=S.num(s * 0.04)),
            S.rect(x - s * 0.42, y - s * 0.3, s * 0.84, s * 0.68, s * 0.2, fill=P.LILAC,
                   stroke=P.INK, stroke_width=S.num(s * 0.07)),
            S.rect(x - s * 0.3, y - s * 0.18, s * 0.6, s * 0.42, s * 0.12, fill="#2C2550"),
            S.ellipse(x - s * 0.13, y - s * 0.02, s * 0.06, s * 0.08, fill="#7CF3FF"),
            S.ellipse(x + s * 0.13, y - s * 0.02, s * 0.06, s * 0.08, fill="#7CF3FF"),
            S.path("M%s %sQ%s %s %s %s" % (S.num(x - s * 0.1), S.num(y + s * 0.12), S.num(x),
                                           S.num(y + s * 0.18), S.num(x + s * 0.1),
                                           S.num(y + s * 0.12)),
                   fill="none", stroke="#7CF3FF", stroke_width=S.num(s * 0.04),
                   stroke_linecap="round")]


def kid_face(doc, x, y, s):
    """The player, small: a round happy face."""
    face = doc.radial([(0, "#FFF1C8"), (0.6, P.YELLOW), (1, "#F5B820")], cx=35, cy=30, r=75)
    return [S.circle(x, y, s * 0.44, fill=face, stroke=P.INK, stroke_width=S.num(s * 0.07)),
            S.circle(x - s * 0.15, y - s * 0.06, s * 0.06, fill=P.INK),
            S.circle(x + s * 0.15, y - s * 0.06, s * 0.06, fill=P.INK),
            S.path("M%s %sQ%s %s %s %s" % (S.num(x - s * 0.18), S.num(y + s * 0.1), S.num(x),
                                           S.num(y + s * 0.3), S.num(x + s * 0.18),
                                           S.num(y + s * 0.1)),
                   fill="none", stroke=P.INK, stroke_width=S.num(s * 0.06),
                   stroke_linecap="round"),
            S.ellipse(x - s * 0.27, y + s * 0.1, s * 0.07, s * 0.045, fill=P.PINK, opacity=0.7),
            S.ellipse(x + s * 0.27, y + s * 0.1, s * 0.07, s * 0.045, fill=P.PINK, opacity=0.7)]


def scale(x, y, s):
    """A balance: the fairness slider's knob."""
    beam = _d("M%s %sL%s %s", x, y, s, (-0.34, -0.18, 0.34, -0.18))
    post = _d("M%s %sL%s %s", x, y, s, (0, -0.3, 0, 0.3))
    base = _d("M%s %sL%s %s", x, y, s, (-0.16, 0.32, 0.16, 0.32))
    out = _glyph(post, s, weight=0.08, outline=0.04) + _glyph(beam, s, weight=0.08,
                                                             outline=0.04)
    out += _glyph(base, s, weight=0.1, outline=0.04)
    for sx in (-0.34, 0.34):
        pan = _d("M%s %sL%s %sL%s %sZ", x, y, s, (sx - 0.15, 0.04, sx, -0.18, sx + 0.15, 0.04))
        out.append(St.stroke_line(pan, P.INK, s * 0.05))
        bowl = "M%s %sA%s %s 0 0 0 %s %sZ" % (
            S.num(x + (sx - 0.16) * s), S.num(y + 0.04 * s), S.num(0.16 * s), S.num(0.12 * s),
            S.num(x + (sx + 0.16) * s), S.num(y + 0.04 * s))
        out += _fill_glyph(bowl, s, outline=0.035)
    return out
