# The story stage's own small scenery: a soft grassy mound the word's picture stands on, drawn flat and
# light so it sits on any background.
import math
import random

from .svg import circle, doc, ellipse, lin, path, rad


def story_ground():
    w, h = 760, 220
    rnd = random.Random(4)
    defs = rad("gg", [(0, "#B6EC8C"), (0.7, "#8FDA63"), (1, "#6CC44A")], cy=0.35, r=0.65)
    body = (ellipse(380, 128, 372, 88, fill="#5BB23F")
            + ellipse(380, 118, 360, 80, fill="url(#gg)")
            + ellipse(330, 92, 210, 30, fill="#FFFFFF", opacity="0.28"))
    # A few tufts and flowers along the rim, away from the middle where the picture's feet land.
    for i in range(9):
        a = math.pi * (0.1 + 0.8 * i / 8.0)
        x = 380 - 330 * math.cos(a) + rnd.uniform(-12, 12)
        y = 128 + 62 * math.sin(a) * 0.9 - 10
        if abs(x - 380) < 120:
            continue
        s = 0.9 + rnd.random() * 0.4
        body += path("M%.1f %.1fq%.1f %.1f %.1f %.1fq%.1f %.1f %.1f %.1fq%.1f %.1f %.1f %.1fz"
                     % (x, y, 6 * s, -30 * s, 14 * s, -34 * s, -2 * s, 20 * s, 6 * s, 32 * s, 8 * s, -26 * s,
                        18 * s, -22 * s), fill="#3FA33A")
    for x, y, col in ((150, 150, "#FF74B8"), (612, 146, "#FFD23A"), (250, 178, "#FFFFFF"), (520, 182, "#A97DFF")):
        r = 11
        body += "".join(circle(x + r * 0.8 * math.cos(k * 2 * math.pi / 5), y + r * 0.8 * math.sin(k * 2 * math.pi / 5),
                               r * 0.55, fill=col) for k in range(5))
        body += circle(x, y, r * 0.45, fill="#FFB000" if col != "#FFD23A" else "#FF9B2F")
    return doc(w, h, body, defs)


WAVE_EMOJI = "waving-hand-default"


def wave_hand():
    """The hand a story character waves hello with: the emoji as a sticker, like the pictures."""
    from . import pictures
    body, _ = pictures.source({"emoji": WAVE_EMOJI})
    return pictures.sticker_svg(body, size=256)


def thing(picture, size=512):
    """A second thing of a story (a tree, a log, the moon...): an emoji or our own drawing, as a sticker
    like the vocabulary pictures, so the story's two things look as if they belong together."""
    from . import pictures
    body, _ = pictures.source(picture)
    return pictures.sticker_svg(body, size=size)


# Where a story happens, drawn under (or behind) the picture: the sizes are the canvas in pixels, one
# pixel a world unit, and the skeleton places them by these sizes.
PLACE_SIZES = {"sea": (1000, 400), "night": (1160, 760), "mud": (640, 130), "puddle": (560, 130),
               "ice": (760, 150)}


def place(kind):
    w, h = PLACE_SIZES[kind]
    if kind == "sea":
        # A round pool of sea with a wavy top, deep at the bottom, and a few bubbles.
        defs = lin("sea", [(0, "#7FD6FF"), (0.5, "#2FA6F0"), (1, "#1667C9")])
        top = 70
        d = "M20 %d" % top
        for i in range(10):
            x0 = 20 + i * 96
            d += "q24 -26 48 0q24 26 48 0"
        d += "L980 %d Q980 %d 500 %d Q20 %d 20 %dz" % (h - 150, h - 20, h - 12, h - 20, h - 150)
        body = path(d, fill="url(#sea)")
        body += path(d, fill="none", stroke="#FFFFFF", **{"stroke-width": "8", "stroke-opacity": "0.7"})
        for x, y, r in ((180, 200, 18), (230, 270, 11), (760, 180, 15), (820, 250, 9), (520, 320, 12)):
            body += circle(x, y, r, fill="none", stroke="#E6F7FF", **{"stroke-width": "5"})
        return doc(w, h, body, defs)
    if kind == "night":
        # A soft night sky behind the story: deep blue, rounded, sprinkled with little stars.
        defs = rad("night", [(0, "#3B4FA8"), (0.75, "#23306E"), (1, "#1B2458", 0.0)], r=0.55)
        body = ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, fill="url(#night)")
        rnd = random.Random(7)
        for _ in range(26):
            a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(0.1, 0.82)
            x, y = w / 2 + r * (w / 2) * math.cos(a), h / 2 + r * (h / 2) * math.sin(a) * 0.9
            body += circle(x, y, rnd.uniform(3, 7), fill="#FFF6C8", opacity="%.2f" % rnd.uniform(0.6, 1))
        return doc(w, h, body, defs)
    colours = {"mud": ("#6B4220", "#8A5A2E", "#A8773F"), "puddle": ("#2F86D6", "#5DB4F5", "#CDEBFF"),
               "ice": ("#8FC4E8", "#CFEAFB", "#FFFFFF")}
    if kind in colours:
        dark, mid, light = colours[kind]
        rnd = random.Random(len(kind))
        pts = []
        for i in range(14):
            a = 2 * math.pi * i / 14
            k = rnd.uniform(0.88, 1.0)
            pts.append((w / 2 + (w / 2 - 8) * k * math.cos(a), h / 2 + (h / 2 - 8) * k * math.sin(a)))
        from .svg import smooth_closed
        body = path(smooth_closed(pts, 0.9), fill=dark)
        inner = [(w / 2 + (x - w / 2) * 0.9, h / 2 - 4 + (y - h / 2) * 0.8) for x, y in pts]
        body += path(smooth_closed(inner, 0.9), fill=mid)
        body += ellipse(w * 0.38, h * 0.38, w * 0.16, h * 0.1, fill=light, opacity="0.7")
        if kind == "mud":
            for x, y, r in ((w * 0.7, h * 0.45, 10), (w * 0.25, h * 0.6, 7), (w * 0.6, h * 0.7, 6)):
                body += circle(x, y, r, fill=light, opacity="0.8")
        return doc(w, h, body)
    raise KeyError(kind)
