"""Pop-it pictures: an outlined silicone shape in bands of colour, with bubbles.

The same outline serves two pictures: the toy on the shelf and table (bubbles drawn raised,
in colour) and the board of the pop game (dimples where the game puts its bubble sprites).
"""

import math

import geometry as G
import palette as P
import style as St
import svg as S


class Paint:
    """How a layer is coloured: bands across the layer ("rows"), rings around a centre, or one
    colour. colour_at tells the band under a point, for the bubbles' own colour."""

    def __init__(self, kind, colours, **geo):
        self.kind = kind
        self.colours = colours
        self.geo = geo

    def colour_at(self, x, y):
        n = len(self.colours)
        if self.kind == "solid":
            return self.colours[0]
        if self.kind == "rows":
            y0, y1 = self.geo["y0"], self.geo["y1"]
            t = (y - y0) / (y1 - y0)
        elif self.kind == "cols":
            x0, x1 = self.geo["x0"], self.geo["x1"]
            t = (x - x0) / (x1 - x0)
        else:  # rings
            t = math.hypot(x - self.geo["cx"], y - self.geo["cy"]) / self.geo["r"]
        return self.colours[max(0, min(n - 1, int(t * n)))]

    def fill(self, doc):
        n = len(self.colours)
        if self.kind == "solid":
            return self.colours[0]
        stops = []
        for i, c in enumerate(self.colours):
            stops.append((i / n, c))
            stops.append(((i + 1) / n, c))
        if self.kind == "rows":
            return doc.linear(stops, 0, self.geo["y0"], 0, self.geo["y1"], user=True)
        if self.kind == "cols":
            return doc.linear(stops, self.geo["x0"], 0, self.geo["x1"], 0, user=True)
        return doc.radial(stops, self.geo["cx"], self.geo["cy"], self.geo["r"], user=True)


class Layer:
    def __init__(self, parts, paint, line=None, bubbles=True, sheen=True):
        self.parts = parts
        self.paint = paint
        self.line = line
        self.bubbles = bubbles  # whether bubbles may sit on this layer
        self.sheen = sheen


class PopShape:
    """A pop-it: layers drawn in order, holes where no bubble sits (faces, pits), features
    drawn on top, and the bubble size."""

    def __init__(self, layers, radius, gap=4, margin=7, holes=(), features=(), line_width=10,
                 centres=None, under=(), axis=128):
        self.layers = layers
        self.radius = radius
        self.gap = gap
        self.margin = margin
        self.holes = list(holes)
        self.features = features
        self.under = under  # drawn before the layers (horns, stems)
        self.line_width = line_width
        self._centres = centres
        self.axis = axis

    def fits(self, x, y):
        """A bubble fits when it and its margin lie on one layer that takes bubbles, clear of
        the holes and of every layer drawn above that one."""
        r = self.radius + self.margin
        ring = [(x, y)] + [(x + r * math.cos(a), y + r * math.sin(a))
                           for a in (2 * math.pi * k / 20 for k in range(20))]
        if any(h.contains(px, py) for h in self.holes for px, py in ring):
            return False
        for i, layer in enumerate(self.layers):
            if not layer.bubbles:
                continue
            above = [p for l in self.layers[i + 1:] for p in l.parts]
            if all(any(p.contains(px, py) for p in layer.parts)
                   and not any(q.contains(px, py) for q in above) for px, py in ring):
                return True
        return False

    def centres(self):
        if self._centres is None:
            self._centres = G.hex_pack(self.fits, self.radius, self.gap, axis=self.axis)
        return self._centres

    def colour_at(self, x, y):
        for layer in reversed(self.layers):
            if layer.bubbles and any(p.contains(x, y) for p in layer.parts):
                return layer.paint.colour_at(x, y)
        return self.layers[-1].paint.colour_at(x, y)

    def draw_body(self, doc):
        out = list(self.under)
        for layer in self.layers:
            elems = [p.element() for p in layer.parts]
            line = layer.line or P.outline_of(layer.paint.colours[len(layer.paint.colours) // 2])
            out.append(S.group(elems, fill=line, stroke=line, stroke_width=self.line_width,
                               stroke_linejoin="round"))
            out.append(S.group(elems, fill=layer.paint.fill(doc)))
            if layer.sheen:
                y0, y1 = _span(layer.parts)
                sheen = doc.linear([(0, P.WHITE, 0.42), (0.4, P.WHITE, 0), (0.75, P.INK, 0),
                                    (1, P.INK, 0.16)], 0, y0, 0, y1, user=True)
                out.append(S.group(elems, fill=sheen))
        return out


def _span(parts):
    ys = []
    for p in parts:
        if isinstance(p, G.Circle):
            ys += [p.cy - p.r, p.cy + p.r]
        elif isinstance(p, G.Ellipse):
            e = max(p.rx, p.ry)
            ys += [p.cy - e, p.cy + e]
        else:
            ys += [pt[1] for pt in p.points]
    return min(ys), max(ys)


def _by_colour(shape):
    groups = {}
    for x, y in shape.centres():
        groups.setdefault(shape.colour_at(x, y), []).append((x, y))
    return groups


def raised_bubbles(doc, shape):
    """Bubbles drawn in colour and raised: a darker rim below a dome lit from the top left,
    whose gradient carries its own gloss."""
    out = []
    r = shape.radius
    for c, centres in _by_colour(shape).items():
        dome = doc.radial([(0, P.WHITE), (0.22, P.lighter(c, 0.5)), (0.6, c),
                           (1, P.darker(c, 0.1))], cx=36, cy=30, r=72)
        out.append(S.group([S.circle(x, y + r * 0.1, r) for x, y in centres],
                           fill=P.darker(c, 0.4)))
        out.append(S.group([S.circle(x, y, r * 0.84) for x, y in centres], fill=dome))
    return out


def dimples(doc, shape):
    """Shallow dimples where the game lays its bubble sprites: a hollow in the board's own
    colour, shaded on its top-left inside edge and lit at the bottom right, as a hollow lit
    from the top left looks, with a thin rim."""
    out = []
    r = shape.radius
    for c, centres in _by_colour(shape).items():
        hollow = doc.linear([(0, P.darker(c, 0.2)), (0.5, P.darker(c, 0.05)),
                             (1, P.lighter(c, 0.35))], x1=25, y1=15, x2=75, y2=90)
        out.append(S.group([S.circle(x, y, r * 0.88) for x, y in centres], fill=hollow,
                           stroke=P.darker(c, 0.3), stroke_width=S.num(max(1.2, r * 0.08))))
    return out


def toy_svg(shape, size=256):
    doc = S.Svg(size, size, (0, 0, 256, 256))
    doc.add(shape.draw_body(doc))
    doc.add(raised_bubbles(doc, shape))
    doc.add(_features(doc, shape))
    return doc.text()


def board_svg(shape, size=256):
    doc = S.Svg(size, size, (0, 0, 256, 256))
    doc.add(shape.draw_body(doc))
    doc.add(dimples(doc, shape))
    doc.add(_features(doc, shape))
    return doc.text()


def _features(doc, shape):
    return [f(doc) if callable(f) else f for f in shape.features]


def bubble_tint(colour):
    """The fresh bubble's tint: the board's colour under it made brighter and more saturated at the same hue,
    because the bubble sprite's greys darken whatever colour multiplies into them."""
    import colorsys
    r, g, b = (v / 255.0 for v in P.rgb(colour))
    h, s, v = colorsys.rgb_to_hsv(r, g, b)
    r, g, b = colorsys.hsv_to_rgb(h, min(1.0, s * 1.25 + 0.08), min(1.0, v * 1.1 + 0.05))
    return P.hexc(r * 255, g * 255, b * 255)


def layout_json(shape, sprite):
    import json
    bubbles = [{"x": round(x, 2), "y": round(y, 2), "tint": bubble_tint(shape.colour_at(x, y))}
               for x, y in shape.centres()]
    data = {"board": sprite, "viewBox": [256, 256], "radius": round(shape.radius, 2),
            "bubbles": bubbles}
    text = json.dumps(data, indent=None, separators=(", ", ": "))
    # One bubble a line keeps the file readable in a diff.
    return text.replace("}, {", "},\n  {").replace('"bubbles": [{', '"bubbles": [\n  {') + "\n"


def bubble_svg():
    """The bubble the game tints: drawn in white and greys so that a colour multiplies into
    it. A soft shadow and a darker rim around a dome lit from the top left; all opaque, so at
    full opacity it covers the board's dimple and reads raised, while at 2 % it all but
    vanishes and the dimple below shows the bubble pressed in."""
    doc = S.Svg(128, 128)
    dome = doc.radial([(0, P.WHITE), (0.4, "#F0F0F0"), (0.82, "#C6C6C6"), (1, "#A6A6A6")],
                      cx=38, cy=32, r=75)
    doc.add(S.circle(64, 69, 60, fill="#000000", opacity=0.24))
    doc.add(S.circle(64, 64, 58, fill="#7C7C7C"))
    doc.add(S.circle(64, 62, 52, fill=dome))
    doc.add(S.path("M26 78 A40 40 0 0 0 102 78 A44 44 0 0 1 26 78Z", fill="#FFFFFF",
                   opacity=0.45))
    doc.add(St.gloss(46, 40, 16, 9, opacity=0.9))
    doc.add(S.circle(80, 34, 4, fill="#FFFFFF", opacity=0.8))
    return doc.text()
