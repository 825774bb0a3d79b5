"""Outline primitives with an inside test, and the hexagonal packing of bubbles. The pop-it
pictures and the pop boards share these, so a board's bubble layout always matches the
outline that is drawn."""

import math

import svg as S


class Circle:
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def contains(self, x, y):
        return (x - self.cx) ** 2 + (y - self.cy) ** 2 <= self.r ** 2

    def element(self):
        return S.circle(self.cx, self.cy, self.r)


class Ellipse:
    def __init__(self, cx, cy, rx, ry, rotate=0):
        self.cx, self.cy, self.rx, self.ry, self.rot = cx, cy, rx, ry, rotate

    def contains(self, x, y):
        a = math.radians(-self.rot)
        dx, dy = x - self.cx, y - self.cy
        u = dx * math.cos(a) - dy * math.sin(a)
        v = dx * math.sin(a) + dy * math.cos(a)
        return (u / self.rx) ** 2 + (v / self.ry) ** 2 <= 1

    def element(self):
        t = None
        if self.rot:
            t = "rotate(%s %s %s)" % (S.num(self.rot), S.num(self.cx), S.num(self.cy))
        return S.ellipse(self.cx, self.cy, self.rx, self.ry, transform=t)


class Poly:
    """A polygon given by its points; drawn smooth (round) or with rounded corners."""

    def __init__(self, points, smooth=False, corner=0):
        self.points = points
        self.smooth = smooth
        self.corner = corner
        # The inside test uses the drawn outline, sampled.
        self._test = points if not smooth else _sample_smooth(points)

    def contains(self, x, y):
        return _point_in_poly(x, y, self._test)

    def element(self):
        if self.smooth:
            return S.path(S.smooth_d(self.points))
        if self.corner:
            return S.path(S.rounded_poly_d(self.points, self.corner))
        return S.path(S.poly_d(self.points))


class RoundRect(Poly):
    def __init__(self, x, y, w, h, r):
        self.x, self.y, self.w, self.h, self.r = x, y, w, h, r
        pts = []
        for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0),
                           (x + r, y + h - r, 90), (x + r, y + r, 180)):
            for k in range(7):
                a = math.radians(a0 + k * 15)
                pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.points = pts
        self.smooth = False
        self.corner = 0
        self._test = pts

    def element(self):
        return S.rect(self.x, self.y, self.w, self.h, self.r)


def _point_in_poly(x, y, pts):
    inside = False
    n = len(pts)
    j = n - 1
    for i in range(n):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def _sample_smooth(points, steps=8):
    """Points along the Catmull-Rom curve that svg.smooth_d draws."""
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        for k in range(steps):
            t = k / steps
            mt = 1 - t
            out.append((mt ** 3 * p1[0] + 3 * mt * mt * t * c1[0] + 3 * mt * t * t * c2[0]
                        + t ** 3 * p2[0],
                        mt ** 3 * p1[1] + 3 * mt * mt * t * c1[1] + 3 * mt * t * t * c2[1]
                        + t ** 3 * p2[1]))
    return out


def heart_points(cx, cy, size, n=28):
    """A plump heart centred on (cx, cy), size wide, as smooth-curve control points."""
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size / 34.0, cy - y * size / 34.0 - size * 0.04))
    return pts


def star_points(cx, cy, outer, inner, n=5, rotate=-90):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotate + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular_points(cx, cy, r, n, rotate=-90):
    return [(cx + r * math.cos(math.radians(rotate + i * 360.0 / n)),
             cy + r * math.sin(math.radians(rotate + i * 360.0 / n))) for i in range(n)]


def hex_pack(fits, radius, gap, box=(0, 0, 256, 256), tries=10, axis=128):
    """Bubble centres in hexagonal packing: fits(x, y) tells whether a bubble may sit there.
    Of several offsets of the grid, the one with the most bubbles that have a mirror image
    about the vertical axis wins (a lopsided board looks wrong before a sparse one does);
    ties go to the one with more bubbles, then to the best centred one."""
    step = 2 * radius + gap
    row_h = step * math.sqrt(3) / 2
    x0, y0, x1, y1 = box
    best = None
    for i in range(tries):
        for j in range(tries):
            ox = step * i / tries
            oy = row_h * j / tries
            centres = []
            row = 0
            y = y0 + oy
            while y <= y1:
                x = x0 + ox + (step / 2 if row % 2 else 0)
                while x <= x1:
                    if fits(x, y):
                        centres.append((x, y))
                    x += step
                y += row_h
                row += 1
            if not centres:
                continue
            mirrored = sum(1 for x, y in centres
                           if any(abs(2 * axis - x - u) < 1.5 and abs(y - v) < 1.5
                                  for u, v in centres))
            mx = sum(c[0] for c in centres) / len(centres)
            key = (mirrored, len(centres), -abs(mx - axis))
            if best is None or key > best[0]:
                best = (key, centres)
    return best[1] if best else []
