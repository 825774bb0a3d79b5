"""A small SVG writer for the game's sprites.

It only writes what the game's rasteriser understands: paths, circles, ellipses, rects and
polygons, linear and radial gradients in percentages or user-space units, opacity, strokes
with round joins. Numbers are rounded to keep the files small.
"""

import math


def num(v):
    """A number with at most one decimal, without a trailing .0."""
    r = round(float(v), 1)
    if r == int(r):
        return str(int(r))
    return ("%.1f" % r).rstrip("0")


def pct(v):
    return num(v) + "%"


def _attrs(attrs):
    out = []
    for k, v in attrs.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        if isinstance(v, (int, float)):
            v = num(v)
        out.append('%s="%s"' % (name, v))
    return (" " + " ".join(out)) if out else ""


def el(tag, **attrs):
    return "<%s%s/>" % (tag, _attrs(attrs))


def circle(cx, cy, r, **a):
    return el("circle", cx=cx, cy=cy, r=r, **a)


def ellipse(cx, cy, rx, ry, **a):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **a)


def rect(x, y, w, h, rx=0, **a):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx or None, **a)


def path(d, **a):
    return el("path", d=d, **a)


def polygon(points, **a):
    return el("polygon", points=" ".join("%s,%s" % (num(x), num(y)) for x, y in points), **a)


def group(children, **a):
    if not children:
        return ""
    return "<g%s>%s</g>" % (_attrs(a), "".join(children))


def poly_d(points, closed=True):
    """Path data through the points, as straight segments."""
    d = "M" + " ".join("%s %s" % (num(x), num(y)) for x, y in points)
    return d + ("Z" if closed else "")


def smooth_d(points, closed=True, tension=1.0):
    """A smooth closed (or open) curve through the points (Catmull-Rom as cubic Beziers)."""
    n = len(points)
    if n < 3:
        return poly_d(points, closed)
    pts = list(points)
    parts = ["M%s %s" % (num(pts[0][0]), num(pts[0][1]))]
    count = n if closed else n - 1
    for i in range(count):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        parts.append("C%s %s %s %s %s %s" % tuple(num(v) for v in (*c1, *c2, *p2)))
    return "".join(parts) + ("Z" if closed else "")


def rounded_poly_d(points, radius):
    """A closed polygon whose corners are rounded with the given radius (quadratic joins)."""
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        r = min(radius, l1 / 2.0, l2 / 2.0)
        a = (p1[0] + v1[0] / l1 * r, p1[1] + v1[1] / l1 * r)
        b = (p1[0] + v2[0] / l2 * r, p1[1] + v2[1] / l2 * r)
        out.append(("L" if out else "M") + "%s %s" % (num(a[0]), num(a[1])))
        out.append("Q%s %s %s %s" % (num(p1[0]), num(p1[1]), num(b[0]), num(b[1])))
    return "".join(out) + "Z"


class Svg:
    """One SVG document. Gradients are shared: the same stops and geometry give one id."""

    def __init__(self, width, height, view=None):
        self.width = width
        self.height = height
        self.view = view or (0, 0, width, height)
        self.defs = []
        self.body = []
        self._grads = {}

    def _grad(self, kind, geometry, stops, units):
        key = (kind, geometry, tuple(stops), units)
        if key in self._grads:
            return "url(#%s)" % self._grads[key]
        gid = "g%d" % len(self._grads)
        self._grads[key] = gid
        stop_s = "".join(
            '<stop offset="%s" stop-color="%s"%s/>'
            % (num(o), c, "" if a is None or a >= 1 else ' stop-opacity="%s"' % num2(a))
            for o, c, a in stops)
        units_s = ' gradientUnits="userSpaceOnUse"' if units == "user" else ""
        self.defs.append("<%s id=\"%s\"%s%s>%s</%s>" % (kind, gid, geometry, units_s, stop_s, kind))
        return "url(#%s)" % gid

    def linear(self, stops, x1=0, y1=0, x2=0, y2=100, user=False):
        """Stops are (offset 0..1, colour[, opacity]); coordinates in percent of the shape's
        box, or in user units when user is true."""
        f = num if user else pct
        geom = ' x1="%s" y1="%s" x2="%s" y2="%s"' % (f(x1), f(y1), f(x2), f(y2))
        return self._grad("linearGradient", geom, _norm_stops(stops), "user" if user else "box")

    def radial(self, stops, cx=50, cy=50, r=50, user=False):
        f = num if user else pct
        geom = ' cx="%s" cy="%s" r="%s"' % (f(cx), f(cy), f(r))
        return self._grad("radialGradient", geom, _norm_stops(stops), "user" if user else "box")

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.body.append(it)

    def text(self):
        vb = " ".join(num(v) for v in self.view)
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s">'
                % (num(self.width), num(self.height), vb))
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return head + "\n" + defs + ("\n" if defs else "") + "\n".join(self.body) + "\n</svg>\n"


def num2(v):
    r = round(float(v), 2)
    return ("%.2f" % r).rstrip("0").rstrip(".") if r != int(r) else str(int(r))


def _norm_stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], None))
        else:
            out.append((s[0], s[1], s[2]))
    return out
