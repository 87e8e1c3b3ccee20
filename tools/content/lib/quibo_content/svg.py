# Tiny SVG vocabulary shared by the drawings: documents, gradients, stars, blobs and soft shadows.
import math
import random


def doc(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d"><defs>%s</defs>%s</svg>' % (w, h, w, h, defs, body))


def lin(id_, stops, x1=0, y1=0, x2=0, y2=1, user=None):
    """Linear gradient; stops are (offset, colour[, opacity]). user=(x1,y1,x2,y2) uses user space."""
    if user:
        head = ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f">'
                % ((id_,) + tuple(user)))
    else:
        head = '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">' % (id_, x1, y1, x2, y2)
    return head + "".join(_stop(s) for s in stops) + "</linearGradient>"


def rad(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
    units = ' gradientUnits="userSpaceOnUse"' if user else ""
    focus = ""
    if fx is not None:
        focus = ' fx="%s" fy="%s"' % (fx, fy)
    return ('<radialGradient id="%s"%s cx="%s" cy="%s" r="%s"%s>' % (id_, units, cx, cy, r, focus)
            + "".join(_stop(s) for s in stops) + "</radialGradient>")


def _stop(s):
    if len(s) == 3:
        return '<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % s
    return '<stop offset="%s" stop-color="%s"/>' % s


def blur(id_, sd, extra=20):
    return ('<filter id="%s" x="-%d%%" y="-%d%%" width="%d%%" height="%d%%"><feGaussianBlur stdDeviation="%s"/>'
            '</filter>' % (id_, extra, extra, 100 + 2 * extra, 100 + 2 * extra, sd))


def star_path(cx, cy, r_out, r_in, points=5, rot=-90.0, round_=0.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if round_ <= 0:
        return "M" + "L".join("%.1f %.1f" % p for p in pts) + "Z"
    return smooth_closed(pts, round_)


def smooth_closed(pts, k=0.5):
    """A closed curve through pts: each corner rounded with quadratic curves (k in 0..1)."""
    n = len(pts)
    out = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = (p1[0] + (p0[0] - p1[0]) * k / 2, p1[1] + (p0[1] - p1[1]) * k / 2)
        b = (p1[0] + (p2[0] - p1[0]) * k / 2, p1[1] + (p2[1] - p1[1]) * k / 2)
        out.append(("L" if out else "M") + "%.1f %.1f" % a)
        out.append("Q%.1f %.1f %.1f %.1f" % (p1[0], p1[1], b[0], b[1]))
    return "".join(out) + "Z"


def catmull(pts, closed=True):
    """Smooth curve through points (Catmull-Rom as cubic Béziers)."""
    n = len(pts)
    if n < 3:
        return "M" + "L".join("%.1f %.1f" % p for p in pts)
    segs = ["M%.1f %.1f" % pts[0]]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        segs.append("C%.1f %.1f %.1f %.1f %.1f %.1f" % (c1 + c2 + p2))
    return "".join(segs) + ("Z" if closed else "")


def cloud(cx, cy, w, h, seed=1):
    """A puffy cloud: a flat bottom and a row of bumps along the top."""
    rnd = random.Random(seed)
    bumps = 4 + rnd.randint(0, 2)
    pts = [(cx + w / 2, cy + h / 2)]
    pts.append((cx - w / 2, cy + h / 2))
    for i in range(bumps + 1):
        t = i / float(bumps)
        x = cx - w / 2 + t * w
        bump = h * (0.55 + 0.45 * math.sin(math.pi * t)) * (0.85 + 0.3 * rnd.random())
        pts.append((x, cy + h / 2 - bump))
    return catmull(pts)


def cloud_shape(cx, cy, w, h, seed=1, fill="#FFFFFF", shade="#E3F1FF"):
    rnd = random.Random(seed)
    circles = []
    n = 5
    for i in range(n):
        t = (i + 0.5) / n
        r = h * (0.42 + 0.4 * math.sin(math.pi * t)) * (0.85 + 0.3 * rnd.random())
        x = cx - w / 2 + t * w
        y = cy + h * 0.22 - r * 0.72
        circles.append((x, y, r))
    base = ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f"/>'
            % (cx - w / 2, cy - h * 0.05, w, h * 0.45, h * 0.22))
    body = base + "".join('<circle cx="%.1f" cy="%.1f" r="%.1f"/>' % c for c in circles)
    shadow = ('<g fill="%s" transform="translate(0 %.1f)">%s</g>' % (shade, h * 0.1, body))
    return shadow + '<g fill="%s">%s</g>' % (fill, body)


def rounded_rect(x, y, w, h, r, **attrs):
    extra = "".join(' %s="%s"' % (k.replace("_", "-"), v) for k, v in attrs.items())
    return '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f"%s/>' % (x, y, w, h, r, extra)


def circle(cx, cy, r, **attrs):
    extra = "".join(' %s="%s"' % (k.replace("_", "-"), v) for k, v in attrs.items())
    return '<circle cx="%.1f" cy="%.1f" r="%.1f"%s/>' % (cx, cy, r, extra)


def ellipse(cx, cy, rx, ry, **attrs):
    extra = "".join(' %s="%s"' % (k.replace("_", "-"), v) for k, v in attrs.items())
    return '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f"%s/>' % (cx, cy, rx, ry, extra)


def path(d, **attrs):
    extra = "".join(' %s="%s"' % (k.replace("_", "-"), v) for k, v in attrs.items())
    return '<path d="%s"%s/>' % (d, extra)


def mix(c1, c2, t):
    """Blend two #RRGGBB colours."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))
