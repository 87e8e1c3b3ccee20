# The overlay interface: big round buttons with picture icons (the players cannot read), panels,
# the notice board, the promotion banner's frame and the plain full-screen sprites.
import math

from .svg import circle, doc, lin, mix, path, rounded_rect, star_path

INK = "#2E2236"

# icon: (fill, dark rim)
BUTTON_COLOURS = {
    "Home_1": ("#FF9B2F", "#C25B00"), "Home_2": ("#FFD23A", "#C98A00"), "Menu": ("#A97DFF", "#6A3FC8"),
    "Play": ("#6CD65A", "#2F9A2A"), "Again": ("#4DA9FF", "#1F66C4"), "Previous": ("#2FD3C4", "#0E8C84"),
    "Next": ("#2FD3C4", "#0E8C84"), "Close": ("#FF5E62", "#B8263A"), "Gate": ("#FFD23A", "#C98A00"),
    "Apps": ("#FF74B8", "#C2307A"), "More": ("#A97DFF", "#6A3FC8"), "Answer": ("#FFF8EC", "#D9B98A"),
    # The grown-ups' corner: softer colours than the child's buttons.
    "Progress": ("#5CBF7A", "#2E8A4E"), "Settings": ("#5B9BD9", "#2D63A3"), "Leave": ("#E88466", "#B04E33"),
}


def _icon(icon, c, s):
    """White icon shapes centred on (c, c), s = icon scale (1 = 100 px half-size)."""
    white = "#FFFFFF"
    if icon in ("Home_1", "Home_2"):
        return (path("M%.1f %.1fL%.1f %.1fL%.1f %.1fZ" % (c - 78 * s, c - 4 * s, c, c - 78 * s, c + 78 * s, c - 4 * s),
                     fill=white, stroke=white, stroke_width=18 * s, stroke_linejoin="round")
                + rounded_rect(c - 56 * s, c - 14 * s, 112 * s, 84 * s, 10 * s, fill=white)
                + rounded_rect(c - 16 * s, c + 22 * s, 32 * s, 48 * s, 8 * s, fill="url(#btn)")
                + rounded_rect(c + 34 * s, c - 76 * s, 20 * s, 44 * s, 4 * s, fill=white))
    if icon == "Menu":
        return "".join(rounded_rect(c + dx * s - 30 * s, c + dy * s - 30 * s, 60 * s, 60 * s, 14 * s, fill=white)
                       for dx in (-38, 38) for dy in (-38, 38))
    if icon == "Play":
        return path("M%.1f %.1fL%.1f %.1fL%.1f %.1fZ" % (c - 34 * s, c - 62 * s, c + 62 * s, c, c - 34 * s, c + 62 * s),
                    fill=white, stroke=white, stroke_width=26 * s, stroke_linejoin="round")
    if icon == "Again":
        r = 54 * s
        a0, a1 = math.radians(-60), math.radians(220)
        arc = "M%.1f %.1fA%.1f %.1f 0 1 1 %.1f %.1f" % (c + r * math.cos(a0), c + r * math.sin(a0), r, r,
                                                         c + r * math.cos(a1), c + r * math.sin(a1))
        hx, hy = c + r * math.cos(a0), c + r * math.sin(a0)
        head = "M%.1f %.1fL%.1f %.1fL%.1f %.1fZ" % (hx + 34 * s, hy - 4 * s, hx - 6 * s, hy - 40 * s, hx - 14 * s,
                                                    hy + 14 * s)
        return (path(arc, fill="none", stroke=white, stroke_width=26 * s, stroke_linecap="round")
                + path(head, fill=white, stroke=white, stroke_width=10 * s, stroke_linejoin="round"))
    if icon in ("Previous", "Next"):
        d = ("M%.1f %.1fL%.1f %.1fL%.1f %.1fL%.1f %.1fL%.1f %.1fL%.1f %.1fL%.1f %.1fZ"
             % (c - 60 * s, c - 20 * s, c + 4 * s, c - 20 * s, c + 4 * s, c - 58 * s, c + 66 * s, c,
                c + 4 * s, c + 58 * s, c + 4 * s, c + 20 * s, c - 60 * s, c + 20 * s))
        g = path(d, fill=white, stroke=white, stroke_width=16 * s, stroke_linejoin="round")
        if icon == "Previous":
            g = '<g transform="translate(%.1f 0) scale(-1 1)">%s</g>' % (2 * c, g)
        return g
    if icon == "Close":
        return (path("M%.1f %.1fL%.1f %.1fM%.1f %.1fL%.1f %.1f" % (c - 46 * s, c - 46 * s, c + 46 * s, c + 46 * s,
                                                                   c + 46 * s, c - 46 * s, c - 46 * s, c + 46 * s),
                     stroke=white, stroke_width=30 * s, stroke_linecap="round"))
    if icon == "Gate":
        return (path("M%.1f %.1fV%.1fA%.1f %.1f 0 0 1 %.1f %.1fV%.1f" % (c - 34 * s, c - 4 * s, c - 30 * s, 34 * s,
                                                                        34 * s, c + 34 * s, c - 30 * s, c - 4 * s),
                     fill="none", stroke=white, stroke_width=20 * s, stroke_linecap="round")
                + rounded_rect(c - 60 * s, c - 10 * s, 120 * s, 90 * s, 18 * s, fill=white)
                + circle(c, c + 28 * s, 13 * s, fill="url(#btn)")
                + rounded_rect(c - 6 * s, c + 32 * s, 12 * s, 28 * s, 6 * s, fill="url(#btn)"))
    if icon == "Apps":
        cols = ["#FF5E62", "#FFD23A", "#4DA9FF", "#6CD65A"]
        tiles = ((-38, -38), (38, -38), (-38, 38), (38, 38))
        return "".join(rounded_rect(c + dx * s - 30 * s, c + dy * s - 30 * s, 60 * s, 60 * s, 16 * s, fill=white)
                       + circle(c + dx * s, c + dy * s, 14 * s, fill=cols[i]) for i, (dx, dy) in enumerate(tiles))
    if icon == "More":
        return "".join(circle(c + dx * s, c, 20 * s, fill=white) for dx in (-52, 0, 52))
    if icon == "Progress":
        # Three rising bars with a star over the tallest.
        bars = "".join(rounded_rect(c + dx * s - 17 * s, c + 62 * s - h * s, 34 * s, h * s, 9 * s, fill=white)
                       for dx, h in ((-44, 50), (0, 82), (44, 112)))
        return bars + path(star_path(c - 40 * s, c - 52 * s, 26 * s, 11 * s, 5, round_=0.4), fill=white)
    if icon == "Settings":
        # Three sliders with their knobs at different places.
        rows = ""
        for dy, kx in ((-48, -26), (0, 30), (48, -4)):
            rows += path("M%.1f %.1fH%.1f" % (c - 62 * s, c + dy * s, c + 62 * s), stroke=white,
                         stroke_width=12 * s, stroke_linecap="round")
            rows += circle(c + kx * s, c + dy * s, 18 * s, fill=white)
        return rows
    if icon == "Leave":
        # A door standing open with an arrow going out of it.
        door = (path("M%.1f %.1fV%.1fH%.1fV%.1f" % (c - 10 * s, c - 36 * s, c - 66 * s, c - 66 * s, c + 66 * s),
                     fill="none", stroke=white, stroke_width=14 * s, stroke_linejoin="round",
                     stroke_linecap="round")
                + path("M%.1f %.1fH%.1fV%.1f" % (c - 66 * s, c + 66 * s, c - 10 * s, c + 36 * s), fill="none",
                       stroke=white, stroke_width=14 * s, stroke_linejoin="round", stroke_linecap="round"))
        arrow = (path("M%.1f %.1fH%.1f" % (c - 24 * s, c, c + 46 * s), stroke=white, stroke_width=18 * s,
                      stroke_linecap="round")
                 + path("M%.1f %.1fL%.1f %.1fL%.1f %.1fZ" % (c + 36 * s, c - 30 * s, c + 70 * s, c, c + 36 * s,
                                                           c + 30 * s),
                        fill=white, stroke=white, stroke_width=8 * s, stroke_linejoin="round"))
        return door + arrow
    return ""  # Answer: a blank face for the gate's number


def button(icon):
    size = 260
    c = size / 2.0
    fill, rim = BUTTON_COLOURS[icon]
    light = "#FFFFFF"
    defs = (lin("btn", [(0, _lighten(fill, 0.35)), (0.55, fill), (1, _darken(fill, 0.12))])
            + lin("gloss", [(0, light, 0.7), (1, light, 0)]))
    r = 108
    parts = [circle(c, c + 9, r + 10, fill=_darken(rim, 0.25), opacity="0.55"),
             circle(c, c + 6, r + 6, fill=rim),
             circle(c, c, r + 6, fill="#FFFFFF"),
             circle(c, c, r - 6, fill="url(#btn)"),
             path("M%.1f %.1fA%.1f %.1f 0 0 1 %.1f %.1fQ%.1f %.1f %.1f %.1fZ"
                  % (c - 80, c - 30, 84, 84, c + 80, c - 30, c, c - 10, c - 80, c - 30), fill="url(#gloss)",
                  opacity="0.55")]
    if icon == "Home_2":
        # Waiting for the second press: a bright ring and little stars say "again!".
        parts.insert(0, circle(c, c, r + 12, fill="none", stroke="#FFF3A0", stroke_width=9))
        parts += [path(star_path(c + dx, c + dy, 18, 8, 5, round_=0.4), fill="#FFFFFF")
                  for dx, dy in ((-92, -70), (94, -64), (88, 80))]
    if icon == "Answer":
        parts[3] = circle(c, c, r - 6, fill="#FFF8EC")
    icon_svg = _icon(icon, c, 1.0 if icon != "Play" else 1.1)
    if icon_svg:
        parts.append('<g transform="translate(0 5)" opacity="0.25">%s</g>' % icon_svg.replace("#FFFFFF", INK))
        parts.append(icon_svg)
    return doc(size, size, "".join(parts), defs)


def _lighten(c, t):
    return mix(c, "#FFFFFF", t)


def _darken(c, t):
    return mix(c, "#000000", t)


PANELS = {
    "EndGame": (1280, 760, "#FFF8EC", "#FF9B2F"),
    "Gate": (1200, 860, "#FFFFFF", "#4DA9FF"),
    "Notice": (1100, 640, "#FFF6D6", "#FFC83D"),
    "InGame": (1000, 220, "#FFFFFF", "#A97DFF"),
}


def panel(kind):
    w, h, fill, border = PANELS[kind]
    pad = 24
    parts = [rounded_rect(pad, pad + 14, w - 2 * pad, h - 2 * pad, 70, fill=_darken(border, 0.35), opacity="0.35"),
             rounded_rect(pad, pad, w - 2 * pad, h - 2 * pad, 70, fill=border),
             rounded_rect(pad + 22, pad + 22, w - 2 * pad - 44, h - 2 * pad - 44, 52, fill=fill)]
    if kind == "InGame":
        parts[2] = rounded_rect(pad + 16, pad + 16, w - 2 * pad - 32, h - 2 * pad - 32, 56, fill=fill, opacity="0.75")
    else:
        # A row of dots stitched round the edge, picture-book style.
        parts.append(rounded_rect(pad + 40, pad + 40, w - 2 * pad - 80, h - 2 * pad - 80, 40, fill="none",
                                  stroke=_lighten(border, 0.3), stroke_width=8, stroke_dasharray="2 22",
                                  stroke_linecap="round"))
    if kind == "EndGame":
        # Three stars on the top edge, the middle one biggest; its points stay inside the canvas.
        for i, (dx, r) in enumerate(((-170, 62), (0, 86), (170, 62))):
            parts.append(path(star_path(w / 2 + dx, 100 if i == 1 else 84, r, r * 0.47, 5, round_=0.35),
                              fill="#FFD23A", stroke="#E39A00", stroke_width=10, stroke_linejoin="round"))
    if kind == "Gate":
        badge_y = pad + 120
        parts.append(circle(w / 2, badge_y, 76, fill=border))
        parts.append('<g transform="translate(0 %.1f)">%s</g>'
                     % (badge_y - w / 2, _icon("Gate", w / 2, 0.62).replace("url(#btn)", border)))
    return doc(w, h, "".join(parts))


def corner_panel():
    """The grown-ups' board: a calm, quiet card with a thin stitched edge, nothing to look at but what
    it holds."""
    w, h, pad = 1760, 1360, 24
    fill, border = "#FBF8F1", "#8FB3C9"
    parts = [rounded_rect(pad, pad + 14, w - 2 * pad, h - 2 * pad, 70, fill=_darken(border, 0.4), opacity="0.3"),
             rounded_rect(pad, pad, w - 2 * pad, h - 2 * pad, 70, fill=border),
             rounded_rect(pad + 18, pad + 18, w - 2 * pad - 36, h - 2 * pad - 36, 54, fill=fill),
             rounded_rect(pad + 36, pad + 36, w - 2 * pad - 72, h - 2 * pad - 72, 40, fill="none",
                          stroke=_lighten(border, 0.45), stroke_width=6, stroke_dasharray="2 20",
                          stroke_linecap="round")]
    return doc(w, h, "".join(parts))


# Plain shapes for the corner, near-white so that the scene tints each as it needs (a tint multiplies).
SHAPES = {"Wide": (1100, 200, 100), "Chip": (300, 150, 60), "Cell": (200, 200, 44)}


def shape(kind):
    w, h, r = SHAPES[kind]
    pad = 8
    parts = [rounded_rect(pad, pad + 8, w - 2 * pad, h - 2 * pad - 8, r - pad, fill="#9A9A9A", opacity="0.45"),
             rounded_rect(pad, pad, w - 2 * pad, h - 2 * pad - 8, r - pad, fill="#C8C8C8"),
             rounded_rect(pad + 7, pad + 7, w - 2 * pad - 14, h - 2 * pad - 22, r - pad - 7, fill="#FFFFFF")]
    return doc(w, h, "".join(parts))


def banner_frame():
    w, h = 1160, 440
    pad = 20
    frame = ("M0 0H%dV%dH0Z M%d %dH%dV%dH%dZ" % (w, h, pad + 30, pad + 30, w - pad - 30, h - pad - 30, pad + 30))
    parts = ['<clipPath id="edge"><rect x="%d" y="%d" width="%d" height="%d" rx="60"/></clipPath>'
             % (pad, pad, w - 2 * pad, h - 2 * pad),
             '<g clip-path="url(#edge)">'
             + path(frame, fill="#FF74B8", fill_rule="evenodd") + "</g>",
             rounded_rect(pad + 30, pad + 30, w - 2 * pad - 60, h - 2 * pad - 60, 36, fill="none",
                          stroke="#FFFFFF", stroke_width=10)]
    cols = ["#FFD23A", "#4DA9FF", "#6CD65A", "#A97DFF"]
    k = 0
    for x in range(70, w - 40, 110):
        for y in (pad + 15, h - pad - 15):
            parts.append(path(star_path(x, y, 14, 6, 5, round_=0.4), fill=cols[k % 4]))
            k += 1
    return doc(w, h, "".join(parts))


def dim():
    return doc(16, 16, '<rect width="16" height="16" fill="#1B1530" opacity="0.55"/>')


def fade_screen():
    # A plain opaque white square: the fade screen scales it over the whole view and tints its alpha.
    return doc(16, 16, '<rect width="16" height="16" fill="#FFFFFF"/>')

