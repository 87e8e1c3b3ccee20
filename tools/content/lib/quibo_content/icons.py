# The application icon: the smiling capital A on a sky tile, as a scalable SVG and as PNGs for every
# size desktops ask for (assets/Icons/). The window icon is the 128 px one.
import os

from . import letters, util
from .svg import circle, cloud_shape, doc, ellipse, lin, rad

SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
OUT_DIR = os.path.join(util.ASSETS, "Icons")
VIEW = 512
# At these sizes and below a face is a smudge: the letter grows and the tile drops its scenery, so the
# A stays a crisp shape on the sky.
SMALL = 32
# How much thicker the letter's outline is drawn on the small icons, in the character's own units.
SMALL_OUTLINE = 30

SKY = {"top": "#4FB4FF", "mid": "#8FD3FF", "bottom": "#DDF4FF", "edge": "#1E5FAF"}


def _letter(fam, box, small):
    """The drawn character fitted into box = (x, y, w, h), returned as an SVG group."""
    c = letters.load_character("A", fam)
    with_face = not small
    extra = SMALL_OUTLINE if small else 0
    grow = letters.FATTEN + letters.OUTLINE + extra
    # The character's canvas leaves room for its wiggle poses; fit its visible extent instead.
    left, right = c.left - grow, c.right + grow
    top = c.top - grow
    if with_face:
        top = min(top, c.face["y"] - c.face["r"] * 1.2)
    bottom = c.bottom + grow + letters.DEPTH
    w, h = right - left, bottom - top
    bx, by, bw, bh = box
    s = min(bw / w, bh / h)
    x = bx + (bw - w * s) / 2 - left * s
    y = by + (bh - h * s) / 2 - top * s
    svg = c.character_svg(eyes="open", with_face=with_face, uid="icon")
    inner = svg[svg.index(">") + 1:svg.rindex("</svg>")]
    if extra:
        inner = c._shape(grow, fam["outline"]) + inner
    return ('<g transform="translate(%.2f %.2f) scale(%.5f)">%s</g>' % (x, y, s, inner))


def _tile(small):
    m = 14 if small else 20
    size = VIEW - 2 * m
    r = size * 0.22
    defs = lin("iconSky", [(0, SKY["top"]), (0.55, SKY["mid"]), (1, SKY["bottom"])])
    defs += rad("iconSun", [(0, "#FFF6B0", 0.9), (1, "#FFF6B0", 0)])
    defs += '<clipPath id="iconClip"><rect x="%d" y="%d" width="%d" height="%d" rx="%.1f"/></clipPath>' % (
        m, m, size, size, r)
    body = ['<rect x="%d" y="%d" width="%d" height="%d" rx="%.1f" fill="url(#iconSky)"/>' % (m, m, size, size, r)]
    if not small:
        scenery = [circle(405, 112, 110, fill="url(#iconSun)"), circle(405, 112, 52, fill="#FFD23A"),
                   circle(405, 112, 44, fill="#FFE36E"),
                   ellipse(390, 96, 15, 10, fill="#FFFFFF", opacity="0.6"),
                   cloud_shape(118, 128, 150, 56, seed=3),
                   ellipse(256, 560, 330, 130, fill="#8EDB7E"), ellipse(256, 590, 360, 140, fill="#6CCB58")]
        body.append('<g clip-path="url(#iconClip)">%s</g>' % "".join(scenery))
    # A dark rim keeps the tile's edge on light and dark panels alike.
    body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="%.1f" fill="none" stroke="%s" '
                'stroke-width="%d"/>' % (m, m, size, size, r, SKY["edge"], 28 if small else 10))
    return defs, "".join(body), m, size


def _family(table):
    return table["families"][next(e["colour"] for e in table["letters"] if e["letter"] == "A")]


def icon_svg(table, small=False):
    fam = _family(table)
    defs, tile, m, size = _tile(small)
    pad = size * (0.06 if small else 0.1)
    box = (m + pad, m + pad, size - 2 * pad, size - 2 * pad)
    return doc(VIEW, VIEW, tile + _letter(fam, box, small), defs)


def run(table):
    util.log("icons")
    code = [util.file_digest(f) for f in (__file__, letters.__file__, letters.GLYPH_FONT,
                                           os.path.join(os.path.dirname(__file__), "svg.py"))]
    key = util.digest("icon", code, _family(table))
    big = icon_svg(table)
    util.build(os.path.join(OUT_DIR, "quibo-abc.svg"), util.digest(key, "svg"),
               lambda tmp: _write(tmp, big))
    for n in SIZES:
        svg = icon_svg(table, small=n <= SMALL)
        util.build(os.path.join(OUT_DIR, "quibo-abc-%d.png" % n), util.digest(key, n),
                   lambda tmp, svg=svg, n=n: util.svg_to_png(svg, tmp, width=n, height=n))
    return {"sizes": SIZES}


def _write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
