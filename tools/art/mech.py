"""Spinners and fidget cubes: one form per family, drawn from a table of blade counts,
colours and cube faces."""

import math

import palette as P
import style as St
import svg as S


# ---------------------------------------------------------------------------------------
# Spinners: a smooth body of N lobes, a bearing in every lobe and a cap in the middle.

def spinner_body_d(n, reach, lobe, waist, rotate=-90):
    """The outline of an N-lobed spinner: an arc round each lobe's end, a concave web to the
    next lobe."""
    theta = math.radians(min(105, 180 - 180 / n + 20))
    d = ""
    for i in range(n):
        a = math.radians(rotate + 360 * i / n)
        cx, cy = 128 + reach * math.cos(a), 128 + reach * math.sin(a)
        p0 = (cx + lobe * math.cos(a - theta), cy + lobe * math.sin(a - theta))
        p1 = (cx + lobe * math.cos(a + theta), cy + lobe * math.sin(a + theta))
        if i == 0:
            d += "M%s %s" % (S.num(p0[0]), S.num(p0[1]))
            first = p0
        else:
            d += "%s %s" % (S.num(p0[0]), S.num(p0[1]))
        d += "A%s %s 0 1 1 %s %s" % (S.num(lobe), S.num(lobe), S.num(p1[0]), S.num(p1[1]))
        m = a + math.pi / n
        ctrl = (128 + waist * math.cos(m), 128 + waist * math.sin(m))
        d += "Q%s %s " % (S.num(ctrl[0]), S.num(ctrl[1]))
    d += "%s %sZ" % (S.num(first[0]), S.num(first[1]))
    return d


def bearing(doc, x, y, r, cap):
    steel = doc.radial([(0, P.WHITE), (0.5, "#DDE2EC"), (1, "#9AA3B8")], cx=35, cy=30, r=80)
    capf = doc.radial([(0, P.lighter(cap, 0.6)), (0.6, cap), (1, P.darker(cap, 0.15))],
                      cx=35, cy=30, r=80)
    return [S.circle(x, y, r, fill=steel, stroke="#5E6680", stroke_width=3.5),
            S.circle(x, y, r * 0.58, fill=capf, stroke=P.darker(cap, 0.4), stroke_width=3),
            S.circle(x - r * 0.2, y - r * 0.22, r * 0.16, fill=P.WHITE, opacity=0.8)]


def spinner(n, colour, caps=None, body_fill=None, line=None):
    doc = S.Svg(256, 256)
    reach = {3: 76, 4: 78, 5: 80, 6: 82, 8: 86}[n]
    lobe = {3: 40, 4: 34, 5: 29, 6: 25, 8: 20}[n]
    waist = {3: 40, 4: 48, 5: 56, 6: 62, 8: 70}[n]
    d = spinner_body_d(n, reach, lobe, waist)
    line = line or P.outline_of(colour)
    fill = body_fill(doc) if body_fill else doc.radial(
        [(0, P.lighter(colour, 0.5)), (0.55, colour), (1, P.darker(colour, 0.15))],
        cx=35, cy=28, r=80)
    doc.add(S.path(d, fill=line, stroke=line, stroke_width=9, stroke_linejoin="round"))
    doc.add(S.path(d, fill=fill))
    # A lighter inner rim makes the body read as a moulded piece with a bevel.
    doc.add(S.path(d, fill="none", stroke=P.WHITE, stroke_width=3, opacity=0.35,
                   transform="translate(128 128) scale(0.9) translate(-128 -128)"))
    for i in range(n):
        a = math.radians(-90 + 360 * i / n)
        cap = caps[i % len(caps)] if caps else P.lighter(colour, 0.25)
        doc.add(bearing(doc, 128 + reach * math.cos(a), 128 + reach * math.sin(a),
                        lobe * 0.66, cap))
    doc.add(bearing(doc, 128, 128, {3: 30, 4: 30, 5: 30, 6: 30, 8: 32}[n], P.lighter(colour, 0.1)))
    doc.add(St.gloss(96, 70, 18, 8, opacity=0.45))
    return doc.text()


def _gold(doc):
    return doc.linear([(0, "#FFF2A8"), (0.35, P.GOLD), (0.6, "#F5B21C"), (0.8, "#FFE27A"),
                       (1, P.GOLD_DEEP)], x1=10, y1=0, x2=90, y2=100)


def _rainbow(doc):
    stops = [(i / 5, c) for i, c in enumerate(P.RAINBOW)]
    return doc.linear(stops, x1=0, y1=0, x2=100, y2=100)


SPINNERS = {
    "spinner_tri_red": lambda: spinner(3, P.RED),
    "spinner_quad_blue": lambda: spinner(4, P.BLUE),
    "spinner_penta_green": lambda: spinner(5, P.GREEN),
    "spinner_hexa_purple": lambda: spinner(6, P.PURPLE),
    "spinner_tri_gold": lambda: spinner(3, P.GOLD, caps=[P.RED], body_fill=_gold,
                                        line=P.GOLD_LINE),
    "spinner_octo_rainbow": lambda: spinner(8, P.PURPLE, caps=P.RAINBOW + [P.PINK, P.TEAL],
                                            body_fill=_rainbow, line=P.INK),
}


# ---------------------------------------------------------------------------------------
# Fidget cubes: a rounded cube in three-quarter view, its front and top faces fitted out.

FRONT = (30, 84, 150)  # x, y, size of the front face
DX, DY = 44, 58  # how far the top and side faces reach back and up: seen a little from above
FEATURE = 140  # every face's fittings are drawn in a square of this size

# Map a face's own square (0..FEATURE each way) onto the drawn face.
TOP_MATRIX = "matrix(%s 0 %s %s %s %s)" % (
    S.num(FRONT[2] / FEATURE), S.num(-DX / FEATURE), S.num(DY / FEATURE),
    S.num(FRONT[0] + DX), S.num(FRONT[1] - DY))
SIDE_MATRIX = "matrix(%s %s 0 %s %s %s)" % (
    S.num(DX / FEATURE), S.num(-DY / FEATURE), S.num(FRONT[2] / FEATURE),
    S.num(FRONT[0] + FRONT[2]), S.num(FRONT[1]))


def cube_frame(doc, colour, line=None):
    x, y, s = FRONT
    line = line or P.outline_of(colour)
    top = [(x, y), (x + DX, y - DY), (x + s + DX, y - DY), (x + s, y)]
    side = [(x + s, y), (x + s + DX, y - DY), (x + s + DX, y + s - DY), (x + s, y + s)]
    front = [(x, y), (x + s, y), (x + s, y + s), (x, y + s)]
    out = []
    whole = [(x, y), (x + DX, y - DY), (x + s + DX, y - DY), (x + s + DX, y + s - DY),
             (x + s, y + s), (x, y + s)]
    out.append(S.path(S.rounded_poly_d(whole, 16), fill=line, stroke=line, stroke_width=10,
                      stroke_linejoin="round"))
    out.append(S.path(S.rounded_poly_d(side, 8), fill=P.darker(colour, 0.16)))
    out.append(S.path(S.rounded_poly_d(top, 8), fill=P.lighter(colour, 0.35)))
    face = doc.linear([(0, P.lighter(colour, 0.15)), (1, colour)], x1=0, y1=0, x2=60, y2=100)
    out.append(S.path(S.rounded_poly_d(front, 14), fill=face))
    edge = P.darker(colour, 0.3)
    out.append(S.path("M%s %sL%s %sM%s %sL%s %s" % (
        S.num(x + s), S.num(y), S.num(x + s), S.num(y + s - 6), S.num(x + 6), S.num(y),
        S.num(x + s), S.num(y)), stroke=edge, stroke_width=3, opacity=0.6, fill="none"))
    out.append(St.gloss(x + 30, y + 16, 20, 7, rotate=0, opacity=0.4))
    return out


def on_face(matrix, elems):
    return S.group(elems, transform=matrix)


def front(elems):
    return S.group(elems, transform="translate(%s %s) scale(%s)" % (
        S.num(FRONT[0]), S.num(FRONT[1]), S.num2(FRONT[2] / FEATURE)))


def push_button(doc, x, y, r, colour):
    """A round push button sitting in a ring, lit from the top left."""
    dome = doc.radial([(0, P.lighter(colour, 0.6)), (0.55, colour), (1, P.darker(colour, 0.2))],
                      cx=38, cy=30, r=75)
    return [S.circle(x, y + r * 0.12, r * 1.22, fill=P.darker(colour, 0.5), opacity=0.35),
            S.circle(x, y, r * 1.12, fill="#F4F0FA", stroke=P.INK, stroke_width=2.5),
            S.circle(x, y, r * 0.9, fill=dome, stroke=P.darker(colour, 0.4), stroke_width=2.5)]


def toggle(doc, x, y, up, colour):
    out = [S.rect(x - 11, y - 26, 22, 52, 11, fill="#3E3654", stroke=P.INK, stroke_width=2.5)]
    ky = y - 13 if up else y + 13
    out += [S.circle(x, ky, 11, fill=doc.radial([(0, P.WHITE), (0.6, colour),
                                                  (1, P.darker(colour, 0.2))], 35, 30, 75),
                     stroke=P.darker(colour, 0.4), stroke_width=2.5)]
    return out


def gear_d(cx, cy, r, teeth, depth):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (0, 1) else r - depth
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return S.poly_d(pts)


def gear(x, y, r, teeth, colour):
    return [S.path(gear_d(x, y, r, teeth, r * 0.22), fill=colour, stroke=P.darker(colour, 0.45),
                   stroke_width=3, stroke_linejoin="round"),
            S.circle(x, y, r * 0.36, fill=P.darker(colour, 0.3)),
            S.circle(x, y, r * 0.16, fill="#F4F0FA")]


def dial(doc, x, y, r, colour):
    out = [S.circle(x, y, r * 1.14, fill="#3E3654", stroke=P.INK, stroke_width=3)]
    for i in range(12):
        a = 2 * math.pi * i / 12
        out.append(S.circle(x + r * 0.98 * math.cos(a), y + r * 0.98 * math.sin(a), r * 0.07,
                            fill=P.WHITE, opacity=0.85))
    knob = doc.radial([(0, P.lighter(colour, 0.55)), (0.6, colour), (1, P.darker(colour, 0.2))],
                      cx=35, cy=30, r=75)
    out.append(S.circle(x, y, r * 0.78, fill=knob, stroke=P.darker(colour, 0.4), stroke_width=3))
    out.append(St.stroke_line("M%s %sL%s %s" % (S.num(x), S.num(y), S.num(x + r * 0.45),
                                                 S.num(y - r * 0.45)), P.WHITE, r * 0.16))
    return out


def joystick(doc, x, y, colour):
    ball = doc.radial([(0, P.WHITE), (0.35, P.lighter(colour, 0.3)), (1, P.darker(colour, 0.2))],
                      cx=35, cy=30, r=75)
    return [S.ellipse(x, y + 22, 36, 16, fill="#3E3654", stroke=P.INK, stroke_width=3),
            S.ellipse(x, y + 20, 22, 9, fill="#5A5070"),
            St.stroke_line("M%s %sL%s %s" % (S.num(x), S.num(y + 20), S.num(x + 6), S.num(y - 18)),
                           P.INK, 12),
            St.stroke_line("M%s %sL%s %s" % (S.num(x), S.num(y + 20), S.num(x + 6), S.num(y - 18)),
                           "#9AA3B8", 6),
            S.circle(x + 6, y - 24, 20, fill=ball, stroke=P.darker(colour, 0.45), stroke_width=3)]


def cube(colour, front_fn, top_fn=None, side_fn=None, line=None):
    doc = S.Svg(256, 256)
    doc.add(cube_frame(doc, colour, line))
    if top_fn:
        doc.add(on_face(TOP_MATRIX, top_fn(doc)))
    if side_fn:
        doc.add(on_face(SIDE_MATRIX, side_fn(doc)))
    doc.add(front(front_fn(doc)))
    return doc.text()


def _buttons_front(doc):
    cols = [P.RED, P.YELLOW, P.GREEN, P.SKY, P.PINK]
    spots = [(36, 36), (104, 36), (70, 70), (36, 104), (104, 104)]
    return [e for (x, y), c in zip(spots, cols) for e in push_button(doc, x, y, 18, c)]


def _buttons_top(doc):
    return [e for x in (34, 70, 106) for e in push_button(doc, x, 70, 15, P.ORANGE)]


def _switches_front(doc):
    out = []
    for x, up, c in ((34, True, P.RED), (70, False, P.YELLOW), (106, True, P.GREEN)):
        out += toggle(doc, x, 70, up, c)
    return out


def _slider_top(doc):
    return [S.rect(18, 56, 104, 28, 14, fill="#3E3654", stroke=P.INK, stroke_width=4),
            S.rect(70, 46, 28, 48, 10, fill=P.WHITE, stroke=P.INK, stroke_width=4)]


def _joystick_front(doc):
    return [S.group(joystick(doc, 70, 66, P.RED), transform="translate(70 74) scale(1.45) "
                    "translate(-70 -66)")]


def _dial_front(doc):
    return dial(doc, 70, 70, 44, P.ORANGE)


def _gears_front(doc):
    return gear(52, 56, 34, 10, P.YELLOW) + gear(100, 100, 26, 8, P.ORANGE)


def _balls_top(doc):
    return [S.rect(14, 52, 112, 36, 18, fill="#3E3654", stroke=P.INK, stroke_width=4)] + [
        S.circle(x, 70, 13, fill=c, stroke=P.INK, stroke_width=3)
        for x, c in ((34, P.RED), (58, P.YELLOW), (82, P.GREEN), (106, P.SKY))]


def _deluxe_front(doc):
    return (joystick(doc, 46, 54, P.PINK) + push_button(doc, 106, 36, 14, P.SKY)
            + push_button(doc, 106, 76, 14, P.GREEN)
            + [e for x in (28, 62) for e in push_button(doc, x, 114, 11, P.ORANGE)]
            + dial(doc, 106, 114, 16, P.PURPLE))


def _deluxe_top(doc):
    return dial(doc, 70, 70, 44, P.PINK)


def _switch_side(doc):
    return [S.group(toggle(doc, 70, 70, True, P.GREEN), transform="translate(70 70) scale(1.5) "
                    "translate(-70 -70)")]


CUBES = {
    "cube_buttons": lambda: cube(P.SKY, _buttons_front, _buttons_top),
    "cube_switches": lambda: cube(P.PINK, _switches_front, _slider_top),
    "cube_joystick": lambda: cube(P.GREEN, _joystick_front, _buttons_top),
    "cube_dial": lambda: cube(P.PURPLE, _dial_front, _slider_top),
    "cube_gears": lambda: cube(P.TEAL, _gears_front, _balls_top),
    "cube_deluxe": lambda: cube(P.GOLD, _deluxe_front, _deluxe_top, _switch_side,
                                line=P.GOLD_LINE),
}
