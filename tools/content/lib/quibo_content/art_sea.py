# The loading cover's sea world: the sea and its waves, the little rowing bot with its five boat skins,
# the splash, the sea threats (fin, hungry shark, tentacle), their tintable water chunks, and the
# plain circles the flash transition tints.
import math
import random

from .svg import catmull, circle, doc, ellipse, lin, path, rad, rounded_rect

INK = "#23304F"

# (hull, stripe, rim) for Boat_1 .. Boat_5.
BOAT_SKINS = [
    ("#FF5E62", "#FFFFFF", "#B0253A"),
    ("#4DA9FF", "#FFD23A", "#1F5FB8"),
    ("#6CD65A", "#FF9B2F", "#2E8A2C"),
    ("#A97DFF", "#FF74B8", "#5A34A8"),
    ("#FFD23A", "#2FD3C4", "#B07C00"),
]


def sea():
    w, h = 2048, 1536
    defs = lin("water", [(0, "#6FD3FF"), (0.35, "#3BB0F0"), (1, "#1A73C9")])
    parts = ['<rect width="%d" height="%d" fill="url(#water)"/>' % (w, h)]
    rnd = random.Random(5)
    for row in range(11):
        y = 90 + row * 135
        amp = 10 + row * 1.4
        period = 170 + row * 14
        off = rnd.random() * period
        pts = [(x, y + amp * math.sin((x + off) * 2 * math.pi / period)) for x in range(-40, w + 60, 20)]
        parts.append(path("M" + "L".join("%.1f %.1f" % p for p in pts), fill="none", stroke="#FFFFFF",
                          stroke_width=6 + row * 0.6, stroke_linecap="round", opacity="%.2f" % (0.22 - row * 0.012),
                          stroke_dasharray="%d %d" % (120 + rnd.randint(0, 120), 60 + rnd.randint(0, 90))))
    for _ in range(40):
        x, y = rnd.random() * w, rnd.random() * h
        r = 4 + rnd.random() * 6
        parts.append(path("M%.1f %.1fl%.1f %.1fl%.1f %.1fl%.1f %.1fz" % (x, y - r * 2, r * 0.5, r * 1.5, r * 1.5,
                                                                          r * 0.5, -r * 1.5, r * 0.5),
                          fill="#FFFFFF", opacity="0.5"))
    return doc(w, h, "".join(parts), defs)


def waves():
    """A foreground strip of waves that tiles left to right (its period divides the width)."""
    w, h = 2048, 260
    period = 256.0
    defs = lin("wv", [(0, "#7FDBFF"), (1, "#2C8FE0")])
    crest = [(x, 70 + 26 * math.sin(x * 2 * math.pi / period)) for x in range(0, w + 1, 16)]
    d = "M" + "L".join("%.1f %.1f" % p for p in crest) + "L%d %dL0 %dZ" % (w, h, h)
    foam = [(x, 62 + 26 * math.sin(x * 2 * math.pi / period)) for x in range(0, w + 1, 16)]
    body = (path(d, fill="url(#wv)")
            + path("M" + "L".join("%.1f %.1f" % p for p in foam), fill="none", stroke="#FFFFFF", stroke_width=16,
                   stroke_linecap="round", opacity="0.85")
            + "".join(circle(x + period * 0.25, 40 + 26 * math.sin((x + period * 0.25) * 2 * math.pi / period) - 6,
                             9, fill="#FFFFFF", opacity="0.8") for x in range(0, w, int(period))))
    return doc(w, h, body, defs)


def boat(colours):
    hull, stripe, rim = colours
    w, h = 640, 320
    hull_d = "M30 120Q320 150 610 120Q590 250 470 292Q320 318 170 292Q50 250 30 120Z"
    body = (path(hull_d, fill=rim, stroke=rim, stroke_width=22, stroke_linejoin="round")
            + path(hull_d, fill=hull)
            + '<clipPath id="hc"><path d="%s"/></clipPath>' % hull_d
            + '<g clip-path="url(#hc)">'
            + path("M0 178Q320 212 640 178L640 214Q320 250 0 214Z", fill=stripe)
            + path("M0 250Q320 290 640 250L640 330L0 330Z", fill="#000000", opacity="0.12")
            + "</g>"
            + rounded_rect(16, 100, 608, 36, 18, fill=rim)
            + rounded_rect(26, 104, 588, 16, 8, fill="#FFFFFF", opacity="0.35")
            + circle(170, 205, 14, fill="#FFFFFF", stroke=rim, stroke_width=7)
            + circle(470, 205, 14, fill="#FFFFFF", stroke=rim, stroke_width=7))
    return doc(w, h, body)


def bot_part(part):
    """The rowing bot: a round little sailor. Parts share one look so the skeleton can pose them."""
    skin = "#FFC98B"
    if part == "Body":
        w, h = 300, 300
        d = "M40 280Q20 120 150 100Q280 120 260 280Z"
        stripes = "".join(rounded_rect(0, y, 300, 22, 0, fill="#1F5FB8") for y in (140, 186, 232))
        body = (path(d, fill=INK, stroke=INK, stroke_width=18, stroke_linejoin="round") + path(d, fill="#FFFFFF")
                + '<clipPath id="bc"><path d="%s"/></clipPath><g clip-path="url(#bc)">%s</g>' % (d, stripes))
    elif part == "Head":
        w, h = 360, 360
        body = (circle(180, 196, 142, fill=INK) + circle(180, 196, 132, fill=skin)
                + ellipse(120, 236, 30, 18, fill="#FF8FA8", opacity="0.6") + ellipse(240, 236, 30, 18, fill="#FF8FA8",
                                                                                       opacity="0.6")
                # Bandana with white dots and its knot at the side.
                + path("M52 170Q60 48 180 44Q300 48 308 170Q180 128 52 170Z", fill="#E8374A", stroke=INK,
                       stroke_width=10, stroke_linejoin="round")
                + "".join(circle(x, y, 9, fill="#FFFFFF") for x, y in ((120, 96), (180, 78), (240, 96), (150, 130),
                                                                        (214, 128)))
                + path("M300 150q42 -6 52 24q-30 8 -48 -6z", fill="#E8374A", stroke=INK, stroke_width=8,
                       stroke_linejoin="round")
                + path("M302 158q30 20 30 52q-28 -10 -36 -40z", fill="#E8374A", stroke=INK, stroke_width=8,
                       stroke_linejoin="round"))
    elif part in ("Arm_Left", "Arm_Right"):
        w, h = 200, 100
        body = (rounded_rect(10, 30, 150, 44, 22, fill=INK) + rounded_rect(16, 36, 138, 32, 16, fill="#FFFFFF")
                + circle(160, 52, 34, fill=INK) + circle(160, 52, 26, fill=skin))
        if part == "Arm_Left":
            body = '<g transform="translate(200 0) scale(-1 1)">%s</g>' % body
    elif part == "Oar":
        w, h = 520, 120
        body = (rounded_rect(20, 50, 360, 22, 11, fill="#A0683A", stroke=INK, stroke_width=6)
                + path("M370 60Q420 8 500 30Q512 60 500 90Q420 112 370 60Z", fill="#C98D4E", stroke=INK,
                       stroke_width=8, stroke_linejoin="round"))
    elif part in ("Eyes", "Eyes_Scared"):
        w, h = 240, 120
        if part == "Eyes":
            body = "".join(ellipse(x, 62, 30, 36, fill="#FFFFFF", stroke=INK, stroke_width=7)
                           + circle(x + 4, 68, 17, fill=INK) + circle(x + 10, 60, 6, fill="#FFFFFF")
                           for x in (70, 170))
        else:
            body = "".join(ellipse(x, 70, 38, 42, fill="#FFFFFF", stroke=INK, stroke_width=7)
                           + circle(x, 74, 9, fill=INK)
                           + path("M%d 20Q%d 6 %d 22" % (x - 30, x, x + 30), fill="none", stroke=INK,
                                  stroke_width=8, stroke_linecap="round")
                           for x in (70, 170))
    else:  # Mouth, Mouth_Scared
        w, h = 160, 100
        if part == "Mouth":
            body = (path("M30 30Q80 40 130 30Q120 86 80 88Q40 86 30 30Z", fill="#8A1A2C", stroke=INK,
                         stroke_width=7, stroke_linejoin="round")
                    + ellipse(80, 70, 24, 11, fill="#FF8FA8"))
        else:
            body = (ellipse(80, 54, 34, 40, fill="#8A1A2C", stroke=INK, stroke_width=7)
                    + ellipse(80, 74, 18, 10, fill="#FF8FA8")
                    + path("M58 32Q80 22 102 32", fill="none", stroke="#FFFFFF", stroke_width=6,
                           stroke_linecap="round", opacity="0.8"))
    return doc(w, h, body)


def splash():
    w, h = 420, 320
    rnd = random.Random(3)
    drops = []
    for i in range(9):
        a = math.radians(200 + i * 140 / 8.0)
        d = 120 + rnd.random() * 60
        x, y = 210 + d * math.cos(a), 250 + d * math.sin(a) * 1.1
        r = 12 + rnd.random() * 12
        drops.append(path("M%.1f %.1fq%.1f %.1f 0 %.1fq%.1f %.1f 0 %.1fz" % (x, y - r * 1.6, r * 1.2, r * 1.8, r * 2.4,
                                                                             -r * 1.2, -r * 0.6, -r * 2.4),
                          fill="#FFFFFF", stroke="#7FC9FF", stroke_width=4))
    crown = ("M60 290Q80 200 110 230Q130 140 165 210Q190 110 210 200Q230 110 255 210Q290 140 310 230Q340 200 360 290Z")
    body = (path(crown, fill="#D9F1FF", stroke="#7FC9FF", stroke_width=8, stroke_linejoin="round")
            + path("M95 280Q120 230 150 250Q180 200 210 245Q240 200 270 250Q300 230 325 280Z", fill="#FFFFFF")
            + ellipse(210, 292, 170, 22, fill="#FFFFFF", stroke="#7FC9FF", stroke_width=6)
            + "".join(drops))
    return doc(w, h, body)


def dorsal_fin():
    w, h = 320, 260
    # Convex leading edge, concave trailing edge: the fin leans back as if it cuts through the water.
    d = "M20 250Q90 210 150 110Q196 30 250 14Q226 90 236 160Q244 216 300 250Z"
    body = (path(d, fill="#3E5A86", stroke=INK, stroke_width=12, stroke_linejoin="round")
            + path("M250 14Q226 90 236 160Q244 216 300 250L240 250Q206 200 212 140Q216 70 250 14Z", fill="#2C4670")
            + path("M86 200Q140 130 176 70", fill="none", stroke="#FFFFFF", stroke_width=12, opacity="0.3",
                   stroke_linecap="round"))
    return doc(w, h, body)


def hungry_shark():
    w, h = 680, 440
    body_d = ("M40 230Q120 90 330 80Q520 76 640 170Q600 200 560 206Q600 250 640 280Q520 380 330 372"
              "Q120 364 40 230Z")
    belly = "M80 240Q200 300 330 306Q480 306 600 266Q520 360 330 364Q140 360 80 240Z"
    mouth = "M430 200Q540 196 610 214Q560 290 470 288Q420 262 430 200Z"
    teeth = "".join(path("M%d %dl12 24l12 -24z" % (x, y), fill="#FFFFFF", stroke=INK, stroke_width=3,
                         stroke_linejoin="round") for x, y in ((450, 206), (476, 206), (502, 207), (528, 209),
                                                               (554, 211), (580, 213)))
    body = (path("M330 86Q362 24 418 14Q402 64 410 92Z", fill="#3E5A86", stroke=INK, stroke_width=10,
                 stroke_linejoin="round")
            + path("M46 230Q0 170 10 120Q60 170 80 210Q60 260 10 330Q0 280 46 230Z", fill="#3E5A86", stroke=INK,
                   stroke_width=10, stroke_linejoin="round")
            + path(body_d, fill="#5C7DB0", stroke=INK, stroke_width=12, stroke_linejoin="round")
            + path(belly, fill="#E3ECF7")
            + path(mouth, fill="#8A1A2C", stroke=INK, stroke_width=8, stroke_linejoin="round") + teeth
            + ellipse(500, 160, 30, 34, fill="#FFFFFF", stroke=INK, stroke_width=7) + circle(508, 164, 15, fill=INK)
            + circle(514, 156, 5, fill="#FFFFFF")
            + path("M470 118Q500 104 532 122", fill="none", stroke=INK, stroke_width=9, stroke_linecap="round")
            + path("M300 240Q330 280 300 320", fill="none", stroke="#3E5A86", stroke_width=10, stroke_linecap="round")
            + "".join(path("M%d 150q10 30 0 60" % x, fill="none", stroke="#3E5A86", stroke_width=7,
                           stroke_linecap="round") for x in (380, 400, 420)))
    return doc(w, h, body)


def tentacle():
    w, h = 300, 560
    spine = [(150, 540), (110, 430), (170, 320), (120, 220), (165, 130), (210, 80), (190, 40)]
    widths = [60, 54, 46, 38, 28, 18, 10]
    left, right = [], []
    for i, (x, y) in enumerate(spine):
        nx = spine[min(i + 1, len(spine) - 1)][0] - spine[max(i - 1, 0)][0]
        ny = spine[min(i + 1, len(spine) - 1)][1] - spine[max(i - 1, 0)][1]
        n = math.hypot(nx, ny) or 1
        px, py = -ny / n, nx / n
        left.append((x + px * widths[i], y + py * widths[i]))
        right.append((x - px * widths[i], y - py * widths[i]))
    outline = catmull(left + list(reversed(right)))
    under = catmull([((lx + x) / 2, (ly + y) / 2) for (lx, ly), (x, y) in zip(left, spine)]
                    + list(reversed(right)))
    suckers = "".join(ellipse((x + rx) / 2, (y + ry) / 2, widths[i] * 0.34, widths[i] * 0.26, fill="#FFD0F0",
                              stroke="#B0489A", stroke_width=4)
                      for i, ((x, y), (rx, ry)) in enumerate(zip(spine, right)) if i < 6)
    body = (path(outline, fill="#C45BB8", stroke=INK, stroke_width=12, stroke_linejoin="round")
            + path(under, fill="#E07FD3", opacity="0.8") + suckers)
    return doc(w, h, body)


def water_chunk():
    """A hump of water pushed by a threat; drawn in whites and greys so the transition colour tints it."""
    w, h = 440, 170
    d = "M0 170Q40 150 70 110Q120 40 220 36Q320 40 370 110Q400 150 440 170Z"
    body = (path(d, fill="#FFFFFF")
            + path("M70 120Q130 60 220 58Q310 60 370 120", fill="none", stroke="#D8D8D8", stroke_width=14,
                   stroke_linecap="round")
            + path("M120 150Q170 110 220 108Q270 110 320 150", fill="none", stroke="#C4C4C4", stroke_width=12,
                   stroke_linecap="round"))
    return doc(w, h, body)


def water_cover():
    """The foam in front of a threat, hiding where it meets the water; tinted like the chunk."""
    w, h = 440, 120
    crest = [(x, 40 + 12 * math.sin(x / 22.0)) for x in range(0, w + 1, 10)]
    d = "M" + "L".join("%.1f %.1f" % p for p in crest) + "L%d %dL0 %dZ" % (w, h, h)
    body = (path(d, fill="#F2F2F2")
            + path("M" + "L".join("%.1f %.1f" % (x, y + 4) for x, y in crest), fill="none", stroke="#FFFFFF",
                   stroke_width=14, stroke_linecap="round")
            + "".join(circle(x, 80 + 10 * math.sin(x), 8, fill="#FFFFFF") for x in range(30, w, 70)))
    return doc(w, h, body)


def flash_circle(soft):
    size = 512
    if soft:
        defs = rad("cf", [(0, "#FFFFFF", 1), (0.7, "#FFFFFF", 0.6), (1, "#FFFFFF", 0)])
        return doc(size, size, circle(256, 256, 256, fill="url(#cf)"), defs)
    return doc(size, size, circle(256, 256, 252, fill="#FFFFFF"))


# ---- the windscreen cover -----------------------------------------------------------------------
# The cover is wiped glass: squares that turn about the wiper's hub at the screen's bottom centre, the
# hub in each square's top-left corner. Everything on the glass is drawn round that corner, so the
# picture holds still while the squares turn; the wiper lies along the sweeping square's top edge.

GLASS = 1024


def windscreen_glass():
    c = 0.0  # the hub: the square's top-left corner
    defs = (rad("glass", [(0, "#D4F0FF"), (0.35, "#A8DEFA"), (0.75, "#8CCFF2"), (1, "#7CC3EC")],
                cx=c, cy=c, r=GLASS * 1.42, user=True)
            + rad("shine", [(0, "#FFFFFF", 0), (0.62, "#FFFFFF", 0), (0.7, "#FFFFFF", 0.35), (0.78, "#FFFFFF", 0)],
                  cx=c, cy=c, r=GLASS * 1.1, user=True))
    body = ['<rect width="%d" height="%d" fill="url(#glass)"/>' % (GLASS, GLASS),
            '<rect width="%d" height="%d" fill="url(#shine)"/>' % (GLASS, GLASS)]
    # Faint arcs the rubber leaves behind as it wipes, at the radii where it presses hardest.
    rnd = random.Random(11)
    r = 120.0
    while r < GLASS * 1.42:
        body.append(circle(c, c, r, fill="none", stroke="#FFFFFF", stroke_width=2 + rnd.random() * 5,
                           opacity="%.2f" % (0.1 + rnd.random() * 0.16)))
        r += 40 + rnd.random() * 70
    return doc(GLASS, GLASS, "".join(body), defs)


ARM_UNITS = (1900, 90)   # the wiper's size on the reference screen, from the hub outwards
ARM_SCALE = 0.75          # pixels per unit: a UI image is stretched to its rectangle, so keep the shape


def windscreen_wiper():
    """The wiper along the sweeping edge: a dark metal arm from the hub, and a long rubber blade on
    its outer part, held by three clips."""
    w, h = ARM_UNITS
    mid = h / 2.0
    defs = (lin("arm", [(0, "#6B7890"), (0.45, "#3A465E"), (1, "#202A3E")])
            + lin("frame", [(0, "#56627A"), (1, "#2A3449")]))
    arm = path("M14 %.1fQ14 %.1f 40 %.1fL%d %.1fQ%d %.1f %d %.1fL40 %.1fQ14 %.1f 14 %.1fZ"
               % (mid, mid - 14, mid - 14, w - 60, mid - 9, w - 40, mid - 9, w - 40, mid, mid + 14, mid + 14, mid),
               fill="url(#arm)", stroke="#141B2B", stroke_width=4)
    highlight = path("M40 %.1fL%d %.1f" % (mid - 8, w - 70, mid - 5), stroke="#FFFFFF", stroke_width=3,
                     opacity="0.45", stroke_linecap="round")
    x0, x1 = 620, w - 24
    frame = rounded_rect(x0, mid + 6, x1 - x0, 16, 8, fill="url(#frame)", stroke="#141B2B", stroke_width=3)
    rubber = rounded_rect(x0 + 10, mid + 20, x1 - x0 - 20, 12, 6, fill="#11161F")
    clips = "".join(rounded_rect(x - 18, mid - 12, 36, 36, 8, fill="#2A3449", stroke="#141B2B", stroke_width=3)
                    for x in (x0 + 180, (x0 + x1) / 2.0, x1 - 180))
    body = frame + rubber + arm + highlight + clips
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"><defs>%s</defs>%s'
            '</svg>' % (round(w * ARM_SCALE), round(h * ARM_SCALE), w, h, defs, body))


def windscreen_hub():
    size = 200
    c = size / 2.0
    defs = rad("hub", [(0, "#8A96AE"), (0.6, "#4A5670"), (1, "#2A3449")], cx=0.4, cy=0.35, r=0.7)
    nut = " ".join("%.1f,%.1f" % (c + 34 * math.cos(math.radians(60 * i + 30)), c + 34 * math.sin(math.radians(60 * i + 30)))
                   for i in range(6))
    body = (circle(c, c + 6, 88, fill="#141B2B", opacity="0.35") + circle(c, c, 88, fill="#202A3E")
            + circle(c, c, 80, fill="url(#hub)") + circle(c, c, 52, fill="#2A3449")
            + '<polygon points="%s" fill="#9AA6BE" stroke="#202A3E" stroke-width="5" stroke-linejoin="round"/>' % nut
            + circle(c, c, 12, fill="#202A3E") + ellipse(c - 30, c - 40, 22, 12, fill="#FFFFFF", opacity="0.35",
                                                         transform="rotate(-35 %.1f %.1f)" % (c - 30, c - 40)))
    return doc(size, size, body, defs)
