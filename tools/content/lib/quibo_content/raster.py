# Small raster helpers in plain Python: distance to the edge of a shape and contour tracing.
# They let the generator place faces inside letters and draw dashed outlines around any shape, find
# what a picture really draws, and crop a canvas to it without moving the picture.
import os


def binary(rows, threshold=128):
    return [[1 if v >= threshold else 0 for v in row] for row in rows]


def distance_inside(mask):
    """Chamfer (3-4) distance from each inside cell to the nearest outside cell, in cells."""
    h = len(mask)
    w = len(mask[0])
    big = 10 ** 9
    d = [[(big if mask[y][x] else 0) for x in range(w)] for y in range(h)]
    for y in range(h):
        row = d[y]
        up = d[y - 1] if y else None
        for x in range(w):
            if not row[x]:
                continue
            best = row[x]
            if x == 0 or y == 0 or x == w - 1 or y == h - 1:
                best = 3
            else:
                best = min(best, row[x - 1] + 3, up[x] + 3, up[x - 1] + 4, up[x + 1] + 4)
            row[x] = best
    for y in range(h - 1, -1, -1):
        row = d[y]
        down = d[y + 1] if y < h - 1 else None
        for x in range(w - 1, -1, -1):
            if not row[x] or down is None or x == w - 1 or x == 0:
                continue
            row[x] = min(row[x], row[x + 1] + 3, down[x] + 3, down[x + 1] + 4, down[x - 1] + 4)
    return [[v / 3.0 for v in row] for row in d]


def trace_contours(mask):
    """Marching squares over a 0/1 grid; returns closed loops of (x, y) points in cell units.

    Cell (x, y) covers [x, x+1) x [y, y+1); the loops run along the boundary between inside and
    outside cells, through edge midpoints, so a traced loop is smooth enough to stroke after a
    little simplification."""
    h = len(mask)
    w = len(mask[0])

    def at(x, y):
        if 0 <= x < w and 0 <= y < h:
            return mask[y][x]
        return 0

    # Each square contributes directed edges that keep the inside on the same side of travel, so the
    # pieces chain into loops unambiguously (saddles are split so their two inside corners part).
    pairs = {
        1: [("l", "b")], 2: [("b", "r")], 3: [("l", "r")], 4: [("r", "t")], 5: [("l", "t"), ("r", "b")],
        6: [("b", "t")], 7: [("l", "t")], 8: [("t", "l")], 9: [("t", "b")], 10: [("t", "r"), ("b", "l")],
        11: [("t", "r")], 12: [("r", "l")], 13: [("r", "b")], 14: [("b", "l")],
    }
    nxt = {}
    for y in range(-1, h):
        for x in range(-1, w):
            corners = ((at(x, y), -0.5, -0.5), (at(x + 1, y), 0.5, -0.5), (at(x + 1, y + 1), 0.5, 0.5),
                       (at(x, y + 1), -0.5, 0.5))
            code = corners[0][0] * 8 + corners[1][0] * 4 + corners[2][0] * 2 + corners[3][0]
            if code in (0, 15):
                continue
            cx, cy = x + 1.0, y + 1.0
            mid = {"t": (cx, cy - 0.5), "r": (cx + 0.5, cy), "b": (cx, cy + 0.5), "l": (cx - 0.5, cy)}
            for s_name, e_name in pairs[code]:
                s, e = mid[s_name], mid[e_name]
                mx, my = (s[0] + e[0]) / 2 - cx, (s[1] + e[1]) / 2 - cy
                ds = sorted(((ox - mx) ** 2 + (oy - my) ** 2, i) for i, (_, ox, oy) in enumerate(corners))
                ref = ds[0][1] if ds[0][0] < ds[1][0] - 1e-9 else 0
                inside, ox, oy = corners[ref]
                cross = (e[0] - s[0]) * (cy + oy - s[1]) - (e[1] - s[1]) * (cx + ox - s[0])
                if (cross > 0) != bool(inside):
                    s, e = e, s
                nxt[s] = e
    loops = []
    while nxt:
        start, e = nxt.popitem()
        loop = [start]
        cur = e
        while cur != start and cur in nxt:
            loop.append(cur)
            cur = nxt.pop(cur)
        if len(loop) > 4:
            loops.append(loop)
    return loops


def simplify(points, eps):
    """Ramer-Douglas-Peucker on a closed loop."""
    if len(points) < 4:
        return points

    def rdp(pts):
        if len(pts) < 3:
            return pts
        (x1, y1), (x2, y2) = pts[0], pts[-1]
        dx, dy = x2 - x1, y2 - y1
        norm = (dx * dx + dy * dy) ** 0.5 or 1e-9
        best, idx = -1.0, 0
        for i in range(1, len(pts) - 1):
            px, py = pts[i]
            dist = abs(dy * (px - x1) - dx * (py - y1)) / norm
            if dist > best:
                best, idx = dist, i
        if best <= eps:
            return [pts[0], pts[-1]]
        return rdp(pts[:idx + 1])[:-1] + rdp(pts[idx:])

    # Split the loop at its farthest point from the start so RDP sees two open chains.
    x0, y0 = points[0]
    far = max(range(len(points)), key=lambda i: (points[i][0] - x0) ** 2 + (points[i][1] - y0) ** 2)
    a = rdp(points[:far + 1])
    b = rdp(points[far:] + [points[0]])
    return a[:-1] + b[:-1]


def chaikin(points, rounds=2):
    for _ in range(rounds):
        out = []
        n = len(points)
        for i in range(n):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
            out.append((0.75 * x1 + 0.25 * x2, 0.75 * y1 + 0.25 * y2))
            out.append((0.25 * x1 + 0.75 * x2, 0.25 * y1 + 0.75 * y2))
        points = out
    return points


def loops_to_path(loops, scale, ox=0.0, oy=0.0):
    parts = []
    for loop in loops:
        pts = ["%.1f %.1f" % (ox + x * scale, oy + y * scale) for x, y in loop]
        parts.append("M" + pts[0] + "L" + "L".join(pts[1:]) + "Z")
    return "".join(parts)


# ---- drawn extent, cropping and sprite sidecars -------------------------------------------------

ALPHA_FLOOR = "1%"  # alpha below this is rasteriser dust, not drawing


def drawn_box(png):
    """(x, y, w, h) of the pixels that are drawn (alpha above the floor), or None for an empty picture."""
    from . import util
    out, _ = util.run([util.CONVERT, png, "-alpha", "extract", "-threshold", ALPHA_FLOOR, "-format",
                       "%@ %w %h %[fx:mean]", "info:"], capture=True)
    box, w, h, mean = out.decode().split()
    bw, rest = box.split("x", 1)
    bh, bx, by = rest.replace("+", " ").replace("-", " -").split()
    bw, bh, bx, by = int(bw), int(bh), int(bx), int(by)
    if bw == 0 or bh == 0:
        # Nothing differs from the corners: the picture is all drawn or all empty.
        return (0, 0, int(w), int(h)) if float(mean) > 0.5 else None
    return bx, by, bw, bh


def touches_edge(png):
    """True when the drawing reaches the outermost row or column of its canvas: it is cut off there."""
    from . import util
    box = drawn_box(png)
    if box is None:
        return False
    w, h = util.png_size(png)
    x, y, bw, bh = box
    return x <= 0 or y <= 0 or x + bw >= w or y + bh >= h


def sidecar(canvas_px, box, scale, grow=1.0, lift=0.0):
    """The sprite data that keeps a cropped picture where its whole canvas was: the pivot stays on the
    canvas centre, and pixels per unit follow the render scale so the picture keeps its world size.
    `grow` makes the world size that many times the canvas (a picture drawn at a fraction of its
    neighbour's scale), and `lift` puts the canvas centre that many world units above the pivot.
    `canvas` is the uncropped canvas in this texture's pixels, for attachments sized by the canvas."""
    cw, ch = canvas_px
    x, y, w, h = box
    ppu = scale / grow
    return {"pivot": [round((cw / 2.0 - x) / w, 5), round((y + h - ch / 2.0 - lift * ppu) / h, 5)],
            "pixelsPerUnit": round(ppu, 5), "canvas": [cw, ch]}


def sidecar_path(png):
    return png[:-4] + ".sprite.json"


def build_cropped(items, key, scale, margin=4, quantize=True, grow=1.0, lift=0.0):
    """Renders drawings that share one canvas at `scale`, crops them all to the box their drawings fill
    together (so poses of one character stay in register) and writes each picture's sprite sidecar.
    items: [(output png, function returning the SVG text)]; `grow` and `lift` as in sidecar()."""
    build_registered([(out, fn, scale, grow, lift) for out, fn in items], key, margin, quantize)


def build_registered(items, key, margin=4, quantize=True):
    """Like build_cropped, for drawings of one canvas rendered at scales of their own: all are cropped to
    one box of the canvas, the box every drawing fills together with `margin` pixels of the coarsest
    texture around it. Pictures that the game lays over each other (a piece and its frame) then share
    their size and their centre as well as the canvas centre. items: [(output png, SVG function, scale, grow, lift)]; `lift` as in sidecar(), or a function
    of the first item's cropped world height (the piece a frame is lifted by)."""
    import json
    import math
    import shutil

    from . import util
    st = util.stamps()
    outs = [(item[0], sidecar_path(item[0])) for item in items]
    if not util.FORCE and all(st.fresh(o, util.digest(key, "png", o)) and st.fresh(s, util.digest(key, "side", s))
                              for o, s in outs):
        return
    work = util.tmpdir()
    try:
        raws = []
        for i, (out, svg_fn, scale, _, _) in enumerate(items):
            svg_file, raw = os.path.join(work, "%d.svg" % i), os.path.join(work, "%d.png" % i)
            with open(svg_file, "w") as f:
                f.write(svg_fn())
            util.run(["rsvg-convert", "-z", "%.5f" % scale, "-f", "png", "-o", raw, svg_file], cwd=work)
            raws.append(raw)
        canvases = [util.png_size(r) for r in raws]
        scales = [item[2] for item in items]
        # A canvas rendered at two scales differs by the rounding of its size to whole pixels.
        sizes = [(w / s, h / s) for (w, h), s in zip(canvases, scales)]
        if max(abs(a - b) for size in sizes for a, b in zip(size, sizes[0])) > 1.0 / min(scales):
            raise RuntimeError("pictures cropped together must share a canvas: %s" % [o for o, _ in outs])
        # The union of what is drawn, in canvas units.
        drawn = [(b[0] / s, b[1] / s, (b[0] + b[2]) / s, (b[1] + b[3]) / s)
                 for b, s in ((drawn_box(r), s) for r, s in zip(raws, scales)) if b]
        pad = margin / min(scales)
        if drawn:
            # Whole pixels of the coarsest texture, so at least that one keeps the box exactly; the others
            # take their nearest pixels, less than half a pixel of theirs away.
            grid = min(scales)
            box = (math.floor((min(b[0] for b in drawn) - pad) * grid + 1e-6) / grid,
                   math.floor((min(b[1] for b in drawn) - pad) * grid + 1e-6) / grid,
                   math.ceil((max(b[2] for b in drawn) + pad) * grid - 1e-6) / grid,
                   math.ceil((max(b[3] for b in drawn) + pad) * grid - 1e-6) / grid)
        first_height = None
        for raw, (cw, ch), (out, side), (_, _, scale, grow, lift) in zip(raws, canvases, outs, items):
            if drawn:
                x0, y0 = (max(0, int(round(v * scale))) for v in box[:2])
                x1, y1 = min(cw, int(round(box[2] * scale))), min(ch, int(round(box[3] * scale)))
                px = (x0, y0, x1 - x0, y1 - y0)
            else:
                px = (0, 0, cw, ch)
            if first_height is None:
                first_height = px[3] * grow / scale
            if callable(lift):
                lift = lift(first_height)
            data = json.dumps(sidecar((cw, ch), px, scale, grow, lift), sort_keys=True) + "\n"
            cropped = raw[:-4] + "-crop.png"
            util.run([util.CONVERT, raw, "-crop", "%dx%d+%d+%d" % (px[2], px[3], px[0], px[1]), "+repage",
                      cropped])
            util.build(out, util.digest(key, "png", out), lambda tmp, c=cropped: util.finish_png(c, tmp, quantize))

            def write(tmp, data=data):
                with open(tmp, "w") as f:
                    f.write(data)
            util.build(side, util.digest(key, "side", side), write)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def read_sidecar(png):
    """The sidecar of a generated sprite, or the defaults an uncropped sprite has."""
    import json

    from . import util
    w, h = util.png_size(png)
    try:
        with open(sidecar_path(png), encoding="utf-8") as f:
            data = json.load(f)
    except OSError:
        data = {}
    return {"pivot": data.get("pivot", [0.5, 0.5]), "pixelsPerUnit": data.get("pixelsPerUnit", 1.0),
            "canvas": data.get("canvas", [w, h]), "sizePx": [w, h]}
