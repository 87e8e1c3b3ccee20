# Small raster helpers in plain Python: distance to the edge of a shape and contour tracing.
# They let the generator place faces inside letters and draw dashed outlines around any shape.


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
