# The picture-book world: full-screen backgrounds for the intro, menu and lesson (2048 x 1536), loose
# clouds and sun, and the title and logo pictures made of the letter characters.
import math
import random

from . import letters
from .svg import catmull, circle, cloud_shape, doc, ellipse, lin, path, rad, star_path

W, H = 2048, 1536


def _hill(y_base, amp, waves, phase, colour, seed, bottom=H + 10):
    rnd = random.Random(seed)
    pts = []
    n = 12
    for i in range(n + 1):
        x = -60 + i * (W + 120) / n
        y = y_base - amp * (0.6 + 0.4 * math.sin(phase + i * waves * math.pi / n)) * (0.85 + 0.3 * rnd.random())
        pts.append((x, y))
    top = catmull(pts, closed=False)
    return path(top + "L%d %dL-60 %dZ" % (W + 60, bottom, bottom), fill=colour)


def _tree(x, y, s, crown="#5CC548", dark="#3FA33A"):
    trunk = path("M%.1f %.1fQ%.1f %.1f %.1f %.1fL%.1f %.1fQ%.1f %.1f %.1f %.1fZ"
                 % (x - 14 * s, y, x - 8 * s, y - 90 * s, x - 10 * s, y - 150 * s, x + 10 * s, y - 150 * s,
                    x + 8 * s, y - 90 * s, x + 14 * s, y), fill="#A0683A")
    blob = "".join(circle(x + dx * s, y - 190 * s + dy * s, r * s, fill=crown)
                   for dx, dy, r in ((-55, 10, 70), (50, 5, 72), (0, -45, 85), (0, 30, 70)))
    shade = "".join(circle(x + dx * s, y - 190 * s + dy * s, r * s, fill=dark)
                    for dx, dy, r in ((40, 40, 55), (-40, 45, 45)))
    shine = ellipse(x - 35 * s, y - 250 * s, 28 * s, 18 * s, fill="#FFFFFF", opacity="0.35",
                    transform="rotate(-25 %.1f %.1f)" % (x - 35 * s, y - 250 * s))
    return trunk + shade + blob + shine


def _flowers(y0, y1, count, seed, size=1.0):
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        x = rnd.random() * W
        y = y0 + rnd.random() * (y1 - y0)
        r = (9 + rnd.random() * 7) * size * (0.6 + 0.6 * (y - y0) / max(1.0, y1 - y0))
        col = rnd.choice(["#FFFFFF", "#FFD23A", "#FF74B8", "#A97DFF", "#FF9B2F"])
        petals = "".join(circle(x + r * 0.8 * math.cos(a), y + r * 0.8 * math.sin(a), r * 0.55, fill=col)
                         for a in [k * 2 * math.pi / 5 for k in range(5)])
        out.append(petals + circle(x, y, r * 0.45, fill="#FFB000" if col != "#FFD23A" else "#FF9B2F"))
    return "".join(out)


def _grass_tufts(y0, y1, count, seed, colour="#3FA33A"):
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        x = rnd.random() * W
        y = y0 + rnd.random() * (y1 - y0)
        s = 0.7 + rnd.random() * 0.6
        out.append(path("M%.1f %.1fq%.1f %.1f %.1f %.1fq%.1f %.1f %.1f %.1fq%.1f %.1f %.1f %.1fz"
                        % (x, y, 6 * s, -30 * s, 14 * s, -34 * s, -2 * s, 20 * s, 6 * s, 32 * s, 8 * s, -26 * s,
                           18 * s, -22 * s), fill=colour))
    return "".join(out)


def _sun(x, y, r):
    rays = []
    for i in range(16):
        a = 2 * math.pi * i / 16
        rays.append("M%.1f %.1fL%.1f %.1fL%.1f %.1fZ" % (
            x + r * 1.15 * math.cos(a - 0.09), y + r * 1.15 * math.sin(a - 0.09),
            x + r * 1.75 * math.cos(a), y + r * 1.75 * math.sin(a),
            x + r * 1.15 * math.cos(a + 0.09), y + r * 1.15 * math.sin(a + 0.09)))
    return (circle(x, y, r * 2.4, fill="url(#sunGlow)") + path("".join(rays), fill="#FFE066", opacity="0.8")
            + circle(x, y, r, fill="#FFD23A") + circle(x, y, r * 0.86, fill="#FFE36E")
            + ellipse(x - r * 0.3, y - r * 0.35, r * 0.28, r * 0.18, fill="#FFFFFF", opacity="0.6"))


def _sky(top, mid, bottom, horizon=0.7):
    return lin("sky", [(0, top), (0.5, mid), (horizon, bottom), (1, bottom)])


def _rainbow(cx, cy, r, width):
    colours = ["#FF7A7A", "#FFB36B", "#FFE37A", "#8EE27F", "#7CC8FF", "#B69CFF"]
    band = width / len(colours)
    return "".join(circle(cx, cy, r - i * band, fill="none", stroke=c, stroke_width=band + 1, opacity="0.8")
                   for i, c in enumerate(colours))


def background(scene):
    defs = rad("sunGlow", [(0, "#FFF6B0", 0.7), (1, "#FFF6B0", 0)])
    parts = []
    if scene == "Intro":
        defs += _sky("#6EC6FF", "#A9DEFF", "#E8F8FF", 0.62)
        parts.append('<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H))
        parts.append(_sun(1720, 250, 120))
        for cx, cy, w, h, seed in ((360, 230, 420, 150, 1), (980, 140, 300, 110, 2), (1300, 380, 360, 120, 3)):
            parts.append(cloud_shape(cx, cy, w, h, seed))
        parts.append(_hill(1020, 150, 2.2, 0.3, "#B7EBAA", 11))
        parts.append(_hill(1130, 120, 2.6, 1.7, "#8EDB7E", 12))
        parts.append(_tree(250, 1130, 1.25))
        parts.append(_tree(1830, 1150, 1.1, crown="#6CD65A", dark="#48B43F"))
        parts.append(_hill(1290, 110, 1.8, 2.4, "#6CCB58", 13))
        parts.append(_grass_tufts(1300, 1520, 60, 21))
        parts.append(_flowers(1290, 1520, 80, 31, 1.2))
    elif scene == "Menu":
        defs += _sky("#8ED4FF", "#C2E9FF", "#FFF1F6", 0.75)
        parts.append('<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H))
        parts.append(_rainbow(W / 2, 1500, 1180, 260))
        parts.append(_sun(260, 220, 95))
        for cx, cy, w, h, seed in ((1700, 200, 400, 140, 4), (600, 320, 300, 100, 5), (1450, 520, 260, 90, 6),
                                   (270, 1080, 360, 120, 7), (1800, 1000, 360, 120, 8)):
            parts.append(cloud_shape(cx, cy, w, h, seed))
        parts.append(_hill(1300, 110, 2.4, 0.9, "#B7EBAA", 14))
        parts.append(_hill(1420, 90, 3.0, 2.1, "#8EDB7E", 15))
        parts.append(_flowers(1420, 1530, 40, 32))
    else:
        defs += _sky("#BFE6FF", "#DDF2FF", "#F6FCFF", 0.7)
        parts.append('<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H))
        parts.append(_sun(1860, 170, 80))
        for cx, cy, w, h, seed in ((300, 180, 340, 110, 9), (1250, 120, 260, 90, 10)):
            parts.append('<g opacity="0.85">%s</g>' % cloud_shape(cx, cy, w, h, seed))
        parts.append(_hill(1330, 90, 2.0, 0.5, "#D2F2C8", 16))
        parts.append(_hill(1420, 70, 2.6, 1.9, "#B4E8A6", 17))
        parts.append(_grass_tufts(1440, 1530, 30, 22, "#8FD481"))
        parts.append(_flowers(1445, 1530, 26, 33, 0.9))
    return doc(W, H, "".join(parts), defs)


def cloud_sprite(seed):
    # The puffs rise well above the cloud's flat base and spill past its ends: the canvas holds them all.
    return doc(740, 420, cloud_shape(370, 280, 560, 200, seed))


def sun_sprite():
    defs = rad("sunGlow", [(0, "#FFF6B0", 0.7), (1, "#FFF6B0", 0)])
    return doc(520, 520, _sun(260, 260, 100), defs)


def _characters(word, table, spacing=0.92, tilt=6.0, bob=26.0):
    """Nested letter characters side by side, each with its own colour family."""
    fams = table["families"]
    colour_of = {e["letter"]: fams[e["colour"]] for e in table["letters"]}
    parts, x = [], 0.0
    height = 0
    for i, ch in enumerate(word):
        c = letters.load_character(ch, colour_of[ch.upper()])
        svg = c.character_svg(uid="t%d" % i)
        inner = svg[svg.index(">") + 1:svg.rindex("</svg>")]
        angle = tilt * (1 if i % 2 == 0 else -1)
        dy = bob * (1 if i % 2 else -1)
        parts.append('<g transform="translate(%.1f %.1f) rotate(%.1f %.1f %.1f)">'
                     '<svg width="%d" height="%d">%s</svg></g>'
                     % (x, dy, angle, c.width / 2.0, c.height / 2.0, c.width, c.height, inner))
        x += c.width * spacing
        height = max(height, c.height)
        last_w = c.width
    return parts, x - last_w * spacing + last_w, height


def title(table):
    parts, w, h = _characters("ABC", table)
    pad = 60
    stars = "".join(path(star_path(x, y, r, r * 0.45, 5, round_=0.4), fill=col)
                    for x, y, r, col in ((pad + 30, 140, 40, "#FFD23A"), (w + pad - 20, 120, 34, "#FF74B8"),
                                         (w + pad + 10, h - 120, 28, "#4DA9FF"), (pad + 10, h - 140, 26, "#6CD65A")))
    body = '<g transform="translate(%d 0)">%s</g>%s' % (pad, "".join(parts), stars)
    return doc(int(w + 2 * pad), int(h), body)


def logo(table):
    parts, w, h = _characters("Quibo", table, spacing=0.86, tilt=4.0, bob=14.0)
    pad = 40
    body = '<g transform="translate(%d 0)">%s</g>' % (pad, "".join(parts))
    return doc(int(w + 2 * pad), int(h), body)
