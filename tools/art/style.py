"""Painting helpers shared by every sprite: the outlined candy shape with its soft highlight,
the gloss spot, the baked drop shadow of UI pieces and the button with its pressed-down lip.
"""

import svg as S
import palette as P


def candy(doc, shapes, colour, line=None, width=8, shade=True, light=0.55, dark=0.14):
    """Shapes (SVG elements without paint) filled as one candy piece: a thick darker outline
    around their union, a fill that is lighter at the top left and a little darker at the rim.
    The outline pass strokes every shape; the fill pass then covers the inner half of each
    stroke, so overlapping shapes read as one body."""
    line = line or P.outline_of(colour)
    out = []
    if width > 0:
        out.append(S.group(shapes, fill=line, stroke=line, stroke_width=width,
                           stroke_linejoin="round", stroke_linecap="round"))
    if shade:
        fill = doc.radial([(0, P.lighter(colour, light)), (0.55, colour),
                           (1, P.darker(colour, dark))], cx=35, cy=28, r=80)
    else:
        fill = colour
    out.append(S.group(shapes, fill=fill))
    return out


def flat(shapes, colour, opacity=None):
    return S.group(shapes, fill=colour, opacity=opacity)


def gloss(cx, cy, rx, ry, rotate=-30, opacity=0.6):
    """The soft white highlight spot that every rounded piece carries at its top left."""
    return S.ellipse(cx, cy, rx, ry, fill=P.WHITE, opacity=opacity,
                     transform="rotate(%s %s %s)" % (S.num(rotate), S.num(cx), S.num(cy)))


def stroke_line(d, colour, width, opacity=None):
    return S.path(d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round",
                  stroke_linejoin="round", opacity=opacity)


def drop_shadow(shape_fn, dy, opacity=P.SHADOW_ALPHA):
    """The baked soft shadow of a UI piece: the piece's own shape, darker, moved down, in two
    layers (a wider faint one and a tighter one) so its edge reads soft without a blur."""
    return [shape_fn(dy * 1.25, 3, P.SHADOW, opacity * 0.45),
            shape_fn(dy, 0, P.SHADOW, opacity * 0.8)]


def button(doc, x, y, w, h, colour, radius=None, lip=None, line=None, width=6, shadow=True):
    """A big rounded button: drop shadow, dark outline, a pressed-down lip in the darker shade
    along the bottom, a face lit from the top and a gloss band. The face is h - lip tall."""
    r = radius if radius is not None else min(h * 0.42, w / 2)
    lip = lip if lip is not None else h * 0.12
    line = line or P.outline_of(colour)
    out = []
    if shadow:
        def sh(dy, grow, col, op):
            return S.rect(x - grow, y + dy - grow, w + 2 * grow, h + 2 * grow, r + grow,
                          fill=col, opacity=op)
        out += drop_shadow(sh, h * 0.07)
    out.append(S.rect(x, y, w, h, r, fill=line, stroke=line, stroke_width=width))
    out.append(S.rect(x, y, w, h, r, fill=P.darker(colour, 0.22)))
    face = doc.linear([(0, P.lighter(colour, 0.35)), (0.5, colour), (1, P.darker(colour, 0.06))])
    out.append(S.rect(x, y, w, h - lip, r, fill=face))
    # The gloss band is opaque (its own lighter gradient), so that where a nine-sliced
    # button's pieces meet, a pixel drawn twice does not show as a line.
    gh = (h - lip) * 0.36
    band = doc.linear([(0, P.lighter(colour, 0.62)), (1, P.lighter(colour, 0.42))])
    out.append(S.rect(x + r * 0.45, y + (h - lip) * 0.1, w - r * 0.9, gh, gh / 2, fill=band))
    return out


def round_button(doc, cx, cy, rad, colour, lip=None, line=None, width=6, shadow=True):
    """A round button with the same lip, outline and gloss as the long ones."""
    lip = lip if lip is not None else rad * 0.16
    line = line or P.outline_of(colour)
    out = []
    if shadow:
        out.append(S.circle(cx, cy + rad * 0.16, rad + 3, fill=P.SHADOW,
                            opacity=P.SHADOW_ALPHA * 0.45))
        out.append(S.circle(cx, cy + rad * 0.12, rad, fill=P.SHADOW, opacity=P.SHADOW_ALPHA * 0.8))
    out.append(S.circle(cx, cy, rad, fill=line, stroke=line, stroke_width=width))
    out.append(S.circle(cx, cy, rad, fill=P.darker(colour, 0.22)))
    fr = rad - lip / 2
    face = doc.linear([(0, P.lighter(colour, 0.35)), (0.55, colour), (1, P.darker(colour, 0.06))])
    out.append(S.circle(cx, cy - lip / 2, fr, fill=face))
    out.append(S.ellipse(cx, cy - fr * 0.55, fr * 0.62, fr * 0.3, fill=P.WHITE, opacity=0.32))
    return out


def card(doc, x, y, w, h, colour=P.WHITE, radius=40, line=None, width=6, header=None,
         header_h=0):
    """A pop-up card: shadow, outline, a face and an optional coloured header band."""
    line = line or P.mix(P.INK, colour, 0.35)
    out = []

    def sh(dy, grow, col, op):
        return S.rect(x - grow, y + dy - grow, w + 2 * grow, h + 2 * grow, radius + grow,
                      fill=col, opacity=op)
    out += drop_shadow(sh, 14)
    out.append(S.rect(x, y, w, h, radius, fill=line, stroke=line, stroke_width=width))
    face = doc.linear([(0, colour), (1, P.mix(colour, P.LAVENDER, 0.5))])
    out.append(S.rect(x, y, w, h, radius, fill=face))
    if header:
        hd = doc.linear([(0, P.lighter(header, 0.25)), (1, header)])
        # The band is a rounded rect whose lower corners hide under a plain strip.
        out.append(S.rect(x, y, w, header_h, radius, fill=hd))
        out.append(S.rect(x, y + header_h - radius, w, radius, fill=header))
        out.append(S.rect(x, y + header_h - 6, w, 6, fill=P.darker(header, 0.2)))
    return out
