# The story stage's own small scenery: a soft grassy mound the word's picture stands on, drawn flat and
# light so it sits on any background.
import math
import random

from .svg import circle, doc, ellipse, path, rad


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
