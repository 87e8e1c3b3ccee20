# Drawings of the lesson's and menu's objects: the egg with its cracks, halves and decorations,
# balloons and their bursts, the letter wheel, and small effect sprites (halo, sparkles, particles).
import math
import random

from .svg import catmull, circle, doc, ellipse, path, rad, rounded_rect, star_path

# ---- egg --------------------------------------------------------------------------------------

EGG_W, EGG_H = 640, 800
EGG_CX = EGG_W / 2.0
EGG_TOP, EGG_BOTTOM = 40.0, 770.0
BREAK_Y = 410.0  # the crack that splits the shell runs about here
SHELL = {"fill": "#FFF7E8", "shade": "#F2D9AE", "outline": "#C2935A", "light": "#FFFFFF"}


def egg_points(n=48, grow=0.0):
    """Points around an egg: round, wider below its middle, pointier on top."""
    pts = []
    height = EGG_BOTTOM - EGG_TOP
    cy = EGG_TOP + height * 0.56
    for i in range(n):
        t = 2 * math.pi * i / n
        y = -math.cos(t)  # -1 top .. 1 bottom
        x = math.sin(t)
        ry = height * (0.56 if y < 0 else 0.44)
        rx = (EGG_W * 0.44) * (1.0 - 0.14 * max(0.0, -y) ** 1.6)
        pts.append((EGG_CX + x * (rx + grow), cy + y * (ry + grow)))
    return pts


def egg_path(grow=0.0):
    return catmull(egg_points(grow=grow))


def _egg_defs():
    return (rad("eggFill", [(0, SHELL["light"]), (0.45, SHELL["fill"]), (1, SHELL["shade"])],
                cx=0.38, cy=0.32, r=0.78)
            + '<clipPath id="eggClip"><path d="%s"/></clipPath>' % egg_path())


def egg_body():
    return (path(egg_path(9), fill=SHELL["outline"])
            + path(egg_path(), fill="url(#eggFill)")
            + ellipse(EGG_CX - 120, EGG_TOP + 200, 58, 100, fill="#FFFFFF", opacity="0.75",
                      transform="rotate(-24 %.0f %.0f)" % (EGG_CX - 120, EGG_TOP + 200))
            + ellipse(EGG_CX - 70, EGG_TOP + 95, 18, 26, fill="#FFFFFF", opacity="0.8"))


def egg_whole():
    return doc(EGG_W, EGG_H, egg_body(), _egg_defs())


def _zigzag(points, width, colour="#7A4E2A"):
    d = "M" + "L".join("%.1f %.1f" % p for p in points)
    return (path(d, fill="none", stroke="#FFFFFF", stroke_width=width + 7, stroke_linejoin="round",
                 stroke_linecap="round", opacity="0.7", transform="translate(0 4)")
            + path(d, fill="none", stroke=colour, stroke_width=width, stroke_linejoin="round",
                   stroke_linecap="round"))


def _walk(x, y, angle, steps, step, jitter, seed):
    """A zigzag crack heading along angle (degrees), swinging across its heading at each step."""
    rnd = random.Random(seed)
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    px, py = -uy, ux
    pts = [(x, y)]
    for i in range(steps):
        along = step * (0.8 + 0.4 * rnd.random())
        side = jitter * (1 if i % 2 == 0 else -1) * (0.6 + 0.8 * rnd.random())
        x += ux * along + px * side
        y += uy * along + py * side
        pts.append((x, y))
    return pts


# Each overlay adds to the ones before it; together they end in a crack right across the egg
# (start, heading, steps, step length, zigzag, seed).
CRACKS = [
    [((320, BREAK_Y), 0, 2, 44, 22, 1), ((320, BREAK_Y), 180, 2, 44, 22, 2)],
    [((406, BREAK_Y + 4), 0, 2, 44, 24, 3)],
    [((234, BREAK_Y - 2), 180, 2, 44, 24, 4)],
    [((350, BREAK_Y - 14), -65, 2, 40, 12, 5)],
    [((492, BREAK_Y + 6), 0, 3, 44, 24, 6), ((148, BREAK_Y + 2), 180, 3, 44, 24, 7)],
    [((276, BREAK_Y + 14), 115, 2, 40, 12, 8), ((520, BREAK_Y), -55, 2, 38, 12, 9)],
    [((600, BREAK_Y + 6), 0, 2, 44, 22, 10), ((40, BREAK_Y), 180, 2, 44, 22, 11),
     ((170, BREAK_Y - 10), -120, 2, 40, 12, 12), ((430, BREAK_Y + 16), 70, 2, 38, 12, 13)],
]


def egg_crack(index):
    body = "".join(_zigzag(_walk(x, y, ang, steps, step, amp, seed), 12 if index < 4 else 14)
                   for (x, y), ang, steps, step, amp, seed in CRACKS[index])
    return doc(EGG_W, EGG_H, '<g clip-path="url(#eggClip)">%s</g>' % body, _egg_defs())


def _break_line():
    rnd = random.Random(42)
    pts = []
    n = 14
    for i in range(n + 1):
        x = -20 + i * (EGG_W + 40) / n
        y = BREAK_Y + (24 if i % 2 else -24) * (0.7 + 0.5 * rnd.random())
        pts.append((x, y))
    return pts


def egg_half(which):
    line = _break_line()
    zig = "L".join("%.1f %.1f" % p for p in line)
    if which == "top":
        region = "M-20 -20L%.1f -20L%s Z" % (EGG_W + 20, "L".join("%.1f %.1f" % p for p in reversed(line)))
        inner = ""
    else:
        region = "M-20 %.1fL%sL%.1f %.1fZ" % (EGG_H + 20, zig, EGG_W + 20, EGG_H + 20)
        # The inside of the cup shows behind the jagged rim.
        inner = ('<g clip-path="url(#eggClip)">%s</g>'
                 % ellipse(EGG_CX, BREAK_Y + 14, EGG_W * 0.44, 46, fill="#E9C48E"))
    defs = _egg_defs() + '<clipPath id="half"><path d="%s"/></clipPath>' % region
    edge = path("M" + zig, fill="none", stroke=SHELL["outline"], stroke_width=9, stroke_linejoin="round")
    body = ('<g clip-path="url(#half)">%s%s<g clip-path="url(#eggClip)">%s</g></g>'
            % (egg_body(), inner, edge))
    return doc(EGG_W, EGG_H, body, defs)


def egg_decor(index):
    """Decorations 1 and 2 dress the top half, 3 and 4 the bottom half (they move with their half)."""
    rnd = random.Random(100 + index)
    parts = []
    if index == 1:
        # A garland of little hearts and dots around the top.
        for i in range(7):
            x = 130 + i * 63
            y = 290 - 55 * math.sin(math.pi * (i / 6.0))
            if i % 2 == 0:
                parts.append(path(_heart(x, y, 26), fill="#FF7AB6"))
            else:
                parts.append(circle(x, y, 12, fill="#FFC83D"))
        parts.append(path(star_path(EGG_CX, 130, 34, 15, 5, round_=0.4), fill="#FFC83D"))
    elif index == 2:
        for i in range(9):
            x = 110 + rnd.random() * 420
            y = 120 + rnd.random() * 230
            col = ["#4DA9FF", "#A97DFF", "#6CD65A", "#FF9B2F"][i % 4]
            parts.append(path(star_path(x, y, 24 + rnd.random() * 10, 11, 5, rot=-90 + rnd.random() * 40,
                                        round_=0.4), fill=col))
    elif index == 3:
        # A wavy ribbon round the middle of the bottom half, with dots under it.
        wave = [(x, 560 + 22 * math.sin(x / 45.0)) for x in range(-20, EGG_W + 40, 20)]
        top = "M" + "L".join("%.1f %.1f" % p for p in wave)
        bottom = "L".join("%.1f %.1f" % (x, y + 46) for x, y in reversed(wave))
        parts.append(path(top + "L" + bottom + "Z", fill="#4DA9FF"))
        parts.append(path(top, fill="none", stroke="#FFFFFF", stroke_width=7, stroke_dasharray="2 18",
                          stroke_linecap="round", transform="translate(0 23)"))
        for i in range(6):
            parts.append(circle(120 + i * 80, 660 + (i % 2) * 22, 14, fill="#FF74B8"))
    else:
        for i in range(7):
            x = 120 + rnd.random() * 400
            y = 500 + rnd.random() * 210
            parts.append(_flower(x, y, 26 + rnd.random() * 8, ["#FF5E62", "#A97DFF", "#2FD3C4"][i % 3]))
    return doc(EGG_W, EGG_H, '<g clip-path="url(#eggClip)">%s</g>' % "".join(parts), _egg_defs())


def _heart(x, y, s):
    return ("M%.1f %.1fC%.1f %.1f %.1f %.1f %.1f %.1fC%.1f %.1f %.1f %.1f %.1f %.1fZ"
            % (x, y + s * 0.9, x - s * 1.4, y, x - s * 0.6, y - s * 0.9, x, y - s * 0.3,
               x + s * 0.6, y - s * 0.9, x + s * 1.4, y, x, y + s * 0.9))


def _flower(x, y, r, colour):
    petals = "".join(circle(x + r * 0.62 * math.cos(a), y + r * 0.62 * math.sin(a), r * 0.45, fill=colour)
                     for a in [i * 2 * math.pi / 5 - math.pi / 2 for i in range(5)])
    return petals + circle(x, y, r * 0.36, fill="#FFD23A")


def egg_shadow():
    defs = rad("sh", [(0, "#2A3A5A", 0.35), (1, "#2A3A5A", 0)])
    return doc(520, 120, ellipse(260, 60, 250, 55, fill="url(#sh)"), defs)


def egg_chip(index):
    rnd = random.Random(200 + index)
    pts = []
    n = 5 + index
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 40 + rnd.random() * 36
        pts.append((80 + r * math.cos(a), 80 + r * math.sin(a)))
    d = "M" + "L".join("%.1f %.1f" % p for p in pts) + "Z"
    return doc(160, 160, path(d, fill=SHELL["fill"], stroke=SHELL["outline"], stroke_width=6,
                              stroke_linejoin="round"))


# ---- balloons ---------------------------------------------------------------------------------

BAL_W, BAL_H = 360, 470


def balloon_path():
    cx, top, bottom = BAL_W / 2.0, 18.0, 400.0
    pts = [(cx, top), (cx + 120, top + 40), (cx + 160, top + 160), (cx + 118, top + 300), (cx + 34, bottom - 14),
           (cx, bottom), (cx - 34, bottom - 14), (cx - 118, top + 300), (cx - 160, top + 160), (cx - 120, top + 40)]
    return catmull(pts)


def balloon(family):
    defs = rad("bf", [(0, family["light"]), (0.5, family["fill"]), (1, family["shade"])], cx=0.36, cy=0.3, r=0.75)
    cx = BAL_W / 2.0
    knot = "M%.1f 398L%.1f 428Q%.1f 436 %.1f 428L%.1f 398Z" % (cx - 6, cx - 20, cx, cx + 20, cx + 6)
    body = (path(balloon_path(), fill=family["outline"], stroke=family["outline"], stroke_width=14,
                 stroke_linejoin="round")
            + path(knot, fill=family["shade"], stroke=family["outline"], stroke_width=6, stroke_linejoin="round")
            + path(balloon_path(), fill="url(#bf)")
            + path("M%.1f 92Q%.1f 72 %.1f 120Q%.1f 160 %.1f 150Q%.1f 118 %.1f 92Z"
                   % (cx - 92, cx - 50, cx - 40, cx - 80, cx - 104, cx - 110, cx - 92), fill="#FFFFFF",
                   opacity="0.7")
            + ellipse(cx - 112, 182, 9, 14, fill="#FFFFFF", opacity="0.7"))
    return doc(BAL_W, BAL_H, body, defs)


def balloon_burst(family):
    cx, cy = BAL_W / 2.0, 200.0
    rnd = random.Random(7)
    pts = []
    n = 14
    for i in range(n * 2):
        a = 2 * math.pi * i / (2 * n)
        r = (150 + rnd.random() * 30) if i % 2 == 0 else (70 + rnd.random() * 20)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = "M" + "L".join("%.1f %.1f" % p for p in pts) + "Z"
    shreds = []
    for i in range(6):
        a = 2 * math.pi * (i + 0.3) / 6
        x, y = cx + 165 * math.cos(a), cy + 165 * math.sin(a)
        shreds.append(path("M%.1f %.1fq14 -10 24 4q-10 16 -26 8z" % (x, y), fill=family["fill"],
                           stroke=family["outline"], stroke_width=4,
                           transform="rotate(%.0f %.1f %.1f)" % (math.degrees(a), x, y)))
    lines = "".join(path("M%.1f %.1fL%.1f %.1f" % (cx + 60 * math.cos(a), cy + 60 * math.sin(a),
                                                   cx + 110 * math.cos(a), cy + 110 * math.sin(a)),
                         stroke="#FFFFFF", stroke_width=10, stroke_linecap="round")
                    for a in [2 * math.pi * (i + 0.5) / 8 for i in range(8)])
    body = (path(d, fill=family["fill"], stroke=family["outline"], stroke_width=8, stroke_linejoin="round")
            + path(d, fill=family["light"], opacity="0.6", transform="translate(%.1f %.1f) scale(0.55) "
                   "translate(%.1f %.1f)" % (cx, cy, -cx, -cy))
            + lines + "".join(shreds))
    # The burst and its flying shreds are drawn a little smaller than the balloon's width, so the
    # outermost droplets keep their rounded ends inside the canvas.
    return doc(BAL_W, BAL_H, '<g transform="translate(%.1f %.1f) scale(0.84) translate(%.1f %.1f)">%s</g>'
               % (cx, cy, -cx, -cy, body))


# ---- the letter wheel -------------------------------------------------------------------------

WHEEL = 1600


def wheel(places=26):
    """A round little world the letters stand on: grass with flowers round the rim, soft earth inside."""
    c = WHEEL / 2.0
    r_out = c - 20
    defs = (rad("soil", [(0, "#F7D9A8"), (0.7, "#E8B97A"), (1, "#D69E5C")])
            + rad("grass", [(0.8, "#8EE26B"), (1, "#5CC548")]))
    bumps = []
    n = 78
    for i in range(n):
        a = 2 * math.pi * i / n
        bumps.append((c + r_out * math.cos(a), c + r_out * math.sin(a)))
        a2 = 2 * math.pi * (i + 0.5) / n
        bumps.append((c + (r_out - 26) * math.cos(a2), c + (r_out - 26) * math.sin(a2)))
    scallop = catmull(bumps)
    rings = "".join(circle(c, c, r, fill="none", stroke="#FFFFFF", stroke_width=10, opacity="0.22")
                    for r in (r_out - 190, r_out - 330, r_out - 470))
    pebbles = []
    rnd = random.Random(9)
    for i in range(70):
        a = rnd.random() * 2 * math.pi
        r = rnd.random() * (r_out - 150)
        pebbles.append(ellipse(c + r * math.cos(a), c + r * math.sin(a), 10 + rnd.random() * 16,
                               7 + rnd.random() * 10, fill="#C98D4E", opacity="0.35"))
    flowers = []
    for k in range(places * 2):
        # Flowers sit between the letters' places so they never hide a letter's feet.
        a = math.radians(-90 + (k + 0.5) * 360.0 / (places * 2))
        x, y = c + (r_out - 40) * math.cos(a), c + (r_out - 40) * math.sin(a)
        col = ["#FF74B8", "#FFD23A", "#A97DFF", "#FFFFFF"][k % 4]
        flowers.append(_flower(x, y, 22, col))
    body = (circle(c, c, r_out + 10, fill="#3C9A35")
            + path(scallop, fill="url(#grass)", stroke="#3C9A35", stroke_width=10, stroke_linejoin="round")
            + circle(c, c, r_out - 62, fill="#B77A3E")
            + circle(c, c, r_out - 70, fill="url(#soil)")
            + rings + "".join(pebbles) + "".join(flowers))
    return doc(WHEEL, WHEEL, body, defs)


def wheel_slot():
    """A soft spotlight put behind the letter standing in the wheel's centre slot."""
    defs = rad("spot", [(0, "#FFFFFF", 0.85), (0.55, "#FFF3B0", 0.55), (1, "#FFF3B0", 0)])
    return doc(600, 600, circle(300, 300, 300, fill="url(#spot)"), defs)


# ---- effects ----------------------------------------------------------------------------------

def halo(rays=12):
    """Warm sunburst behind a hatched picture; it turns, so the rays must read clearly."""
    c = 512.0
    defs = (rad("hg", [(0, "#FFFFFF", 1), (0.4, "#FFF2A8", 0.9), (0.75, "#FFE36E", 0.45), (1, "#FFE36E", 0)])
            + rad("hc", [(0, "#FFFFFF", 0.95), (0.6, "#FFF6C8", 0.6), (1, "#FFF6C8", 0)]))
    wedges = []
    width = math.pi / rays  # rays fill half the turn, gaps the other half
    for i in range(rays):
        a1 = 2 * math.pi * i / rays
        a2 = a1 + width
        wedges.append("M%.1f %.1fL%.1f %.1fQ%.1f %.1f %.1f %.1fZ" % (
            c, c, c + 488 * math.cos(a1), c + 488 * math.sin(a1),
            c + 514 * math.cos((a1 + a2) / 2), c + 514 * math.sin((a1 + a2) / 2),
            c + 488 * math.cos(a2), c + 488 * math.sin(a2)))
    body = path("".join(wedges), fill="url(#hg)") + circle(c, c, 330, fill="url(#hc)")
    return doc(1024, 1024, body, defs)


def sparkle(colour="#FFFFFF", size=256, glow=True):
    c = size / 2.0
    # Four-pointed star: curved sides pulled to the centre.
    s = size
    d = ("M%.1f %.1fQ%.1f %.1f %.1f %.1fQ%.1f %.1f %.1f %.1fQ%.1f %.1f %.1f %.1fQ%.1f %.1f %.1f %.1fZ"
         % (c, s * 0.04, c + s * 0.07, c - s * 0.07, s * 0.96, c, c + s * 0.07, c + s * 0.07, c, s * 0.96,
            c - s * 0.07, c + s * 0.07, s * 0.04, c, c - s * 0.07, c - s * 0.07, c, s * 0.04))
    defs = rad("sg", [(0, colour, 0.8), (1, colour, 0)])
    body = (circle(c, c, s * 0.3, fill="url(#sg)") if glow else "") + path(d, fill=colour)
    return doc(size, size, body, defs)


def star(fill="#FFD23A", outline="#E39A00", size=256):
    c = size / 2.0
    d = star_path(c, c * 1.05, size * 0.46, size * 0.2, 5, round_=0.35)
    body = (path(d, fill=outline, stroke=outline, stroke_width=size * 0.05, stroke_linejoin="round")
            + path(d, fill=fill)
            + path(star_path(c - size * 0.06, c * 0.95, size * 0.13, size * 0.06, 5, round_=0.4), fill="#FFFFFF",
                   opacity="0.6"))
    return doc(size, size, body)


def particle_circle(size=64):
    defs = rad("pc", [(0, "#FFFFFF", 1), (0.6, "#FFFFFF", 0.85), (1, "#FFFFFF", 0)])
    return doc(size, size, circle(size / 2.0, size / 2.0, size / 2.0 - 2, fill="url(#pc)"), defs)


def particle_star(size=128):
    c = size / 2.0
    return doc(size, size, path(star_path(c, c * 1.04, size * 0.47, size * 0.21, 5, round_=0.35), fill="#FFFFFF"))


def confetti(colour, shape, size=64):
    c = size / 2.0
    if shape == 0:
        body = rounded_rect(c - 12, c - 24, 24, 48, 5, fill=colour, transform="rotate(20 %s %s)" % (c, c))
    elif shape == 1:
        body = circle(c, c, 18, fill=colour)
    elif shape == 2:
        body = path("M8 40Q20 10 32 34T56 26", fill="none", stroke=colour, stroke_width=10, stroke_linecap="round")
    else:
        body = path(star_path(c, c, 26, 11, 5, round_=0.4), fill=colour)
    return doc(size, size, body)


def heart(size=256):
    c = size / 2.0
    d = _heart(c, c * 0.95, size * 0.32)
    return doc(size, size, path(d, fill="#E8375A", stroke="#E8375A", stroke_width=size * 0.05,
                                stroke_linejoin="round") + path(d, fill="#FF6F91")
               + ellipse(c - size * 0.17, c * 0.72, size * 0.07, size * 0.1, fill="#FFFFFF", opacity="0.7"))


def ring(size=256):
    c = size / 2.0
    return doc(size, size, circle(c, c, c - 14, fill="none", stroke="#FFFFFF", stroke_width=16))


def poof(size=256):
    c = size / 2.0
    puffs = "".join(circle(c + 60 * math.cos(a), c + 60 * math.sin(a), 46, fill="#FFFFFF")
                    for a in [i * 2 * math.pi / 7 for i in range(7)])
    return doc(size, size, '<g opacity="0.92">%s%s</g>' % (puffs, circle(c, c, 70, fill="#FFFFFF")))

