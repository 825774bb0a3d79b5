"""The record of one generated file, and the manifest content/sprites/index.md built from
all of them."""


class Entry:
    """One file under content/sprites: how to make it and what the manifest says of it.

    size is the intended drawn size at the 1080 x 1920 reference; slices are the nine-slice
    borders (left, top, right, bottom) in the SVG's own pixels, for pieces that stretch."""

    def __init__(self, path, make, what, used, size, slices=None, note=None):
        self.path = path
        self.make = make
        self.what = what
        self.used = used
        self.size = size
        self.slices = slices
        self.note = note


SECTIONS = [
    ("toys/", "Toys of the catalogue",
     "One picture per catalogue record, named by its `sprite` path. Drawn without a shadow: "
     "the game draws each toy's shadow as the same sprite tinted dark and offset "
     "(see STYLE.md)."),
    ("pops/", "Pop boards",
     "One base picture per record of `Pops`, without bubbles: the board's outline and colours "
     "with a dimple where each bubble sits. `<name>.bubbles.json` gives the bubble centres "
     "and radius in the board SVG's own coordinates (origin top left, y down, viewBox "
     "256 x 256) and each bubble's template tint. The game builds a board from its base "
     "picture and one `bubble.svg` per entry, drawn 2 x radius across and centred on the "
     "entry."),
    ("table/", "Trade table", "World sprites of the trade screen (192 reference pixels per "
     "world unit at 9:16)."),
    ("shelf/", "Shelves", "The trade shelf and the pop shelf along the bottom of the screen."),
    ("menu/", "Main menu", ""),
    ("panels/", "Win and lose panels, notices, pop-ups", ""),
    ("prompts/", "Consent and rating prompts", ""),
    ("ui/", "Shared interface pieces", ""),
    ("fx/", "Effects", "Small sprites the game animates (scale, fade, rotate)."),
]


def render(entries, regenerate):
    lines = ["# Sprites", "",
             "Every picture of the game, as SVG text drawn for the 1080 x 1920 reference. "
             "The look is described in `content/STYLE.md`.", "",
             "All files here are generated: " + regenerate, "",
             "Sizes are the intended drawn size in reference pixels (width x height). "
             "Slice borders are left, top, right, bottom in the SVG's own pixels; with a "
             "pixels-per-unit multiplier M the borders are drawn at 1/M of that.", ""]
    for prefix, title, intro in SECTIONS:
        rows = [e for e in entries if e.path.startswith(prefix)]
        if not rows:
            continue
        lines += ["## %s (`%s`)" % (title, prefix), ""]
        if intro:
            lines += [intro, ""]
        lines += ["| file | what it is | where it is used | drawn size | slices |",
                  "|---|---|---|---|---|"]
        for e in rows:
            what = e.what + (" " + e.note if e.note else "")
            sl = ", ".join(str(v) for v in e.slices) if e.slices else ""
            lines.append("| `%s` | %s | %s | %s | %s |" % (e.path[len(prefix):], what, e.used,
                                                          e.size, sl))
        lines.append("")
    return "\n".join(lines)
