"""The game's palette: bright candy colours on a soft background, gold kept for coins.

content/STYLE.md lists the same colours; change them here and regenerate.
"""

# Soft background.
CREAM = "#FFF4E6"
PEACH = "#FFE3D3"
LAVENDER = "#EFE6FF"
SKY_MIST = "#E3F4FF"

# Candy colours.
PINK = "#FF6FB5"
RED = "#FF5C6C"
ORANGE = "#FF9F43"
YELLOW = "#FFD43B"
LIME = "#9BE15D"
GREEN = "#3DD68C"
TEAL = "#2EC4C9"
SKY = "#4DB8FF"
BLUE = "#5B7CFA"
PURPLE = "#A66CFF"
LILAC = "#CDB2FF"
MINT = "#B8F2D8"
BROWN = "#C98A5A"
WHITE = "#FFFFFF"

# Coins only.
GOLD = "#FFC83D"
GOLD_DEEP = "#F29E0C"
GOLD_LINE = "#A86200"

# Ink: outlines of icons, text on light cards.
INK = "#4B2A5A"
SHADOW = "#3A1F4D"  # drawn at SHADOW_ALPHA under every UI piece
SHADOW_ALPHA = 0.22

RAINBOW = [RED, ORANGE, YELLOW, GREEN, SKY, PURPLE]


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(r, g, b):
    c = lambda v: max(0, min(255, int(round(v))))
    return "#%02X%02X%02X" % (c(r), c(g), c(b))


def mix(a, b, t):
    """a blended towards b by t (0 = a, 1 = b)."""
    ra, rb = rgb(a), rgb(b)
    return hexc(*(x + (y - x) * t for x, y in zip(ra, rb)))


def darker(c, t=0.38):
    """The outline shade of a colour: the same hue, darker and a little more saturated."""
    r, g, b = rgb(c)
    return hexc(r * (1 - t) * 0.92 + 0, g * (1 - t) * 0.85, b * (1 - t) * 0.95)


def lighter(c, t=0.45):
    return mix(c, WHITE, t)


def outline_of(c):
    return darker(c, 0.45)
