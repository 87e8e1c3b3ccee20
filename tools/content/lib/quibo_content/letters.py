# Draws the letter characters: Andika glyphs turned into chunky, outlined, smiling characters with a
# flip-book wiggle, a blink, a face-less body for the menu's animated eyes, and a dashed frame.
import inspect
import json
import math
import os

from . import raster, util
from .ttf import Font


CAP_PX = 560           # height of a capital on the sprite; see the manifest for how it maps to the screen
FATTEN = 6             # the glyph is grown by this much on each side: chunkier, friendlier shapes
OUTLINE = 11           # dark outline outside the grown glyph
DEPTH = 9              # the outline is repeated this far below: a little candy thickness
FRAME_GAP = 5          # the dashed frame runs this far outside the piece's outline
EYE_INK = "#2E2236"    # eyes are the same on every letter, so the menu's eye sprites fit them all
MASK_STEP = 4          # face placement works on a grid of this many pixels per cell
TRACE_STEP = 2         # frame outlines are traced at this many pixels per cell
# The characters are drawn on a CAP_PX canvas but rendered smaller: a capital is at most about 420
# reference units tall on screen (560 while the lesson's letter takes the stage), and the screens we
# run on show the 2048-unit reference at 1600 pixels or fewer. The dashed frame is soft and
# half-transparent, so it keeps even less. Pixels per unit follow, so world sizes do not change.
RENDER_SCALE = 0.64
FRAME_RENDER_SCALE = 0.5
# The lesson draws a frame at half its piece's scale and sets the piece over it with the piece's centre
# half the piece's height above the frame's origin. So a frame is twice its piece's world size, and its
# canvas centre stands above its pivot by the piece's height (in the frame's own units), which puts the
# dashed outline exactly under the piece that belongs in it.
FRAME_GROW = 2.0

# The wiggle: (squash, lean in degrees). Frame 0 is the resting look; the flip-book sequence below
# visits these poses so the letter bounces down and up with a little sway.
POSES = [(0.0, 0.0), (0.045, -2.0), (0.085, -3.5), (-0.045, 2.0), (-0.085, 3.5)]
FLIPBOOK = [0, 0, 1, 1, 2, 2, 1, 1, 0, 0, 3, 3, 4, 4, 3, 3]

GAP = 2.2       # eye centres apart, in eye radii
MOUTH_DY = 1.45  # smile below the eyes, in eye radii

GLYPH_FONT = os.path.join(util.FONT_DIR, "Andika-Bold.ttf")


def sprite_name(char):
    return ("Upper_" if char.isupper() else "Lower_") + char


class Geometry:
    """Shared vertical metrics so every character sits on the same baseline in the same-height canvas."""

    def __init__(self, font, chars):
        ref = font.bounds(font.glyph_id("H"))
        self.scale = CAP_PX / float(ref[3] - ref[1])
        tops, bottoms = [], []
        for ch in chars:
            b = font.bounds(font.glyph_id(ch))
            tops.append(b[3])
            bottoms.append(b[1])
        pad = FATTEN + OUTLINE + DEPTH + FRAME_GAP + 14
        # Stretching poses lift the top by up to POSES' squash of the glyph's height.
        stretch = max(-p[0] for p in POSES)
        self.top_pad = pad + int(stretch * (max(tops) - min(bottoms)) * self.scale) + 6
        self.bottom_pad = pad
        self.baseline = self.top_pad + int(math.ceil(max(tops) * self.scale))
        self.height = self.baseline + int(math.ceil(-min(bottoms) * self.scale)) + self.bottom_pad
        self.height += self.height % 2


class Character:
    def __init__(self, font, geo, char, family):
        self.char = char
        self.family = family
        self.gid = font.glyph_id(char)
        x0, y0, x1, y1 = font.bounds(self.gid)
        s = geo.scale
        glyph_w = (x1 - x0) * s
        lean = max(abs(p[1]) for p in POSES)
        widen = max(p[0] for p in POSES)
        glyph_h = (y1 - y0) * s
        side = FATTEN + OUTLINE + FRAME_GAP + 16 + glyph_h * math.tan(math.radians(lean)) + glyph_w * widen / 2
        self.width = int(math.ceil(glyph_w + 2 * side))
        self.width += self.width % 2
        self.height = geo.height
        self.origin_x = side - x0 * s
        self.baseline = geo.baseline
        self.path = font.svg_path(self.gid, s, self.origin_x, self.baseline)
        self.top = self.baseline - y1 * s
        self.bottom = self.baseline - y0 * s
        self.left = self.origin_x + x0 * s
        self.right = self.origin_x + x1 * s
        self.is_upper = char.isupper()
        self.face = None
        self.frame_path = None

    # ---- shapes -------------------------------------------------------------------------------

    def _svg(self, body, defs=""):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                '<defs>%s</defs>%s</svg>' % (self.width, self.height, self.width, self.height, defs, body))

    def _shape(self, grow, fill):
        return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%.1f" stroke-linejoin="round" '
                'stroke-linecap="round"/>' % (self.path, fill, fill, 2 * grow))

    def mask_svg(self, grow):
        return self._svg(self._shape(grow, "#000"))

    # ---- analysis -----------------------------------------------------------------------------

    def analyse(self, work):
        """Finds where the face fits and traces the outline the frame follows."""
        mask_png = os.path.join(work, "mask_%s.png" % sprite_name(self.char))
        util.svg_to_png(self.mask_svg(FATTEN), mask_png, quantize=False)
        w, h, rows = util.read_gray(mask_png, (self.width // MASK_STEP, self.height // MASK_STEP))
        dist = raster.distance_inside(raster.binary(rows))
        self.face = self._place_face(dist, w, h)
        frame_png = os.path.join(work, "frame_%s.png" % sprite_name(self.char))
        util.svg_to_png(self.mask_svg(FATTEN + OUTLINE + FRAME_GAP), frame_png, quantize=False)
        tw, th, trows = util.read_gray(frame_png, (self.width // TRACE_STEP, self.height // TRACE_STEP))
        loops = raster.trace_contours(raster.binary(trows))
        loops = [raster.chaikin(raster.simplify(l, 0.6), 2) for l in loops]
        self.frame_path = raster.loops_to_path(loops, TRACE_STEP)

    def _place_face(self, dist, w, h):
        """Picks the spot where two eyes and a smile sit on the letter with the most room.

        Distances are in grid cells; a footprint circle of radius r fits at q when dist(q) >= r. The
        smile must lie wholly inside; the eyes are stick-on eyes and may stand proud of a thin stroke,
        but their centres stay well inside. Higher spots win (faces read best near the top), then
        roomier ones, then central ones; the eyes shrink a little before a face is left out."""
        base_r = 0.105 * CAP_PX * (1.0 if self.is_upper else 0.93)
        cell = float(MASK_STEP)
        top_c = self.top / cell
        span = max(1.0, (self.bottom - self.top) / cell)
        mid_x = (self.left + self.right) / 2 / cell
        width_c = max(1.0, (self.right - self.left) / cell)
        best = None
        for shrink, eye_in in ((1.0, 0.2), (0.88, 0.2), (0.76, 0.15), (0.66, 0.05)):
            r = base_r * shrink / cell
            gap = r * GAP
            mouth_dy = r * MOUTH_DY

            def fits(cx, cy):
                my = cy + mouth_dy
                need = ((cx - gap / 2.0, cy, r * eye_in), (cx + gap / 2.0, cy, r * eye_in),
                        (cx, my, r * 0.75), (cx - r * 0.55, my - r * 0.1, r * 0.5),
                        (cx + r * 0.55, my - r * 0.1, r * 0.5), (cx, cy, r * 0.3))
                clear = 1e9
                for px, py, pr in need:
                    ix, iy = int(round(px)), int(round(py))
                    if not (0 <= ix < w and 0 <= iy < h):
                        return -1.0
                    clear = min(clear, dist[iy][ix] - pr)
                    if clear < 0:
                        return clear
                return clear

            for cy in range(1, h - 1):
                height_frac = (cy - top_c) / span
                for cx in range(1, w - 1):
                    clear = fits(cx, cy)
                    if clear < 0:
                        continue
                    # Bigger faces first, then high ones, then roomy and central ones.
                    score = (1.2 * shrink + 0.08 * min(clear, 2.5) - 5.0 * max(0.0, height_frac - 0.22)
                             - 1.6 * abs(cx - mid_x) / width_c)
                    if best is None or score > best[0]:
                        best = (score, cx, cy, r)
        if best is not None:
            _, cx, cy, r = best
            return {"x": cx * cell + cell / 2, "y": cy * cell + cell / 2, "r": r * cell}
        raise RuntimeError("no room for a face on %r" % self.char)

    # ---- drawing ------------------------------------------------------------------------------

    def _defs(self, uid):
        f = self.family
        return ('<linearGradient id="g%s" gradientUnits="userSpaceOnUse" x1="0" y1="%.1f" x2="0" y2="%.1f">'
                '<stop offset="0" stop-color="%s"/><stop offset="0.45" stop-color="%s"/>'
                '<stop offset="1" stop-color="%s"/></linearGradient>'
                '<mask id="m%s"><rect width="100%%" height="100%%" fill="#000"/>%s</mask>'
                % (uid, self.top - FATTEN, self.bottom + FATTEN, f["light"], f["fill"], f["shade"], uid,
                   self._shape(FATTEN, "#fff")))

    def body(self, uid, eyes="open", with_face=True):
        f = self.family
        out = []
        # Candy thickness, then the outline, then the body with a light rim along its top edges.
        out.append('<g transform="translate(0 %d)">%s</g>' % (DEPTH, self._shape(FATTEN + OUTLINE, f["outline"])))
        out.append(self._shape(FATTEN + OUTLINE, f["outline"]))
        out.append(self._shape(FATTEN, f["light"]))
        rim = 0.022 * CAP_PX
        out.append('<g mask="url(#m%s)"><g transform="translate(0 %.1f)">%s</g></g>'
                   % (uid, rim, self._shape(FATTEN, "url(#g%s)" % uid)))
        if with_face:
            out.append(self.face_svg(uid, eyes))
        return "".join(out)

    def face_svg(self, uid, eyes):
        f = self.family
        fx, fy, r = self.face["x"], self.face["y"], self.face["r"]
        gap = r * GAP
        parts = []
        # Painted-on parts (cheeks, smile) stay inside the letter; eyes may stand proud of it.
        cheek_y = fy + r * 1.2
        skin = []
        for sx in (-1, 1):
            skin.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#FF6F91" opacity="0.45"/>'
                        % (fx + sx * gap * 0.78, cheek_y, r * 0.52, r * 0.32))
        mw = r * 0.8
        my = fy + r * MOUTH_DY - r * 0.3
        # An open, happy smile: a wide top lip and a round bottom.
        skin.append('<path d="M%.1f %.1fC%.1f %.1f %.1f %.1f %.1f %.1fC%.1f %.1f %.1f %.1f %.1f %.1fZ" '
                    'fill="#7A1F33" stroke="%s" stroke-width="%.1f" stroke-linejoin="round"/>'
                    % (fx - mw, my, fx - mw * 0.9, my + r * 1.0, fx + mw * 0.9, my + r * 1.0, fx + mw, my,
                       fx + mw * 0.5, my + r * 0.12, fx - mw * 0.5, my + r * 0.12, fx - mw, my,
                       f["outline"], r * 0.14))
        skin.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#FF8FA8"/>'
                    % (fx, my + r * 0.6, mw * 0.42, r * 0.16))
        parts.append('<g mask="url(#m%s)">%s</g>' % (uid, "".join(skin)))
        if eyes:
            for sx in (-1, 1):
                parts.append(eye_svg(fx + sx * gap / 2, fy, r, eyes, look=sx * -0.08))
        return "".join(parts)

    def pose_transform(self, pose):
        squash, lean = pose
        sx = 1.0 + squash
        sy = 1.0 - squash
        ax = (self.left + self.right) / 2
        ay = self.bottom + FATTEN
        return ("translate(%.2f %.2f) skewX(%.2f) scale(%.4f %.4f) translate(%.2f %.2f)"
                % (ax, ay, lean, sx, sy, -ax, -ay))

    def character_svg(self, pose=(0.0, 0.0), eyes="open", with_face=True, uid="c"):
        return self._svg('<g transform="%s">%s</g>' % (self.pose_transform(pose),
                                                       self.body(uid, eyes, with_face)), self._defs(uid))

    def frame_svg(self):
        f = self.family
        return self._svg(
            '<path d="%s" fill="#FFFFFF" fill-opacity="0.55" fill-rule="evenodd" stroke="%s" stroke-opacity="0.7" '
            'stroke-width="11" stroke-dasharray="26 19" stroke-linecap="round" stroke-linejoin="round"/>'
            % (self.frame_path, f["outline"]))


def eye_svg(x, y, r, state, look=0.0):
    if state == "closed":
        return ('<path d="M%.1f %.1fQ%.1f %.1f %.1f %.1f" fill="none" stroke="%s" stroke-width="%.1f" '
                'stroke-linecap="round"/>' % (x - r * 0.85, y, x, y + r * 0.75, x + r * 0.85, y, EYE_INK, r * 0.26))
    px = x + look * r
    py = y + r * 0.12
    return ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#FFFFFF" stroke="%s" stroke-width="%.1f"/>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFFFFF"/>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFFFFF" opacity="0.8"/>'
            % (x, y, r * 0.92, r, EYE_INK, r * 0.17, px, py, r * 0.55, EYE_INK,
               px + r * 0.2, py - r * 0.22, r * 0.19, px - r * 0.2, py + r * 0.22, r * 0.08))


def eye_sprite_svg(state, r):
    size = int(math.ceil(r * 2.6))
    size += size % 2
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>'
            % (size, size, eye_svg(size / 2.0, size / 2.0, r, state)))


# ---- the stage --------------------------------------------------------------------------------

OUT = "Sprites/Letters"
EYE_R = 0.105 * CAP_PX  # radius the shared eye sprites are drawn at; smaller faces scale them down


def _char_jobs(table):
    fams = table["families"]
    jobs = []
    for entry in table["letters"]:
        fam = fams[entry["colour"]]
        for ch in (entry["letter"].upper(), entry["letter"].lower()):
            jobs.append((ch, fam))
    return jobs


def _analysis(font_sha, geo_key, char, family, font, geo):
    """Face spot and frame outline, cached: they cost seconds and change only with the drawing."""
    code = [inspect.getsource(Character._place_face), inspect.getsource(Character.analyse),
            inspect.getsource(Character.mask_svg), util.file_digest(raster.__file__)]
    key = util.digest("analysis", code, font_sha, geo_key, char, FATTEN, OUTLINE, FRAME_GAP, GAP, MOUTH_DY,
                      CAP_PX, POSES)
    path = os.path.join(util.CACHE, "letters", "%s-%s.json" % (sprite_name(char), key[:16]))
    c = Character(font, geo, char, family)
    if os.path.exists(path):
        with open(path) as f:
            saved = json.load(f)
        c.face, c.frame_path = saved["face"], saved["frame"]
        return c
    work = util.tmpdir()
    try:
        c.analyse(work)
    finally:
        import shutil
        shutil.rmtree(work, ignore_errors=True)
    util.ensure_dir(os.path.dirname(path))
    with open(path + ".tmp", "w") as f:
        json.dump({"face": c.face, "frame": c.frame_path}, f)
    os.replace(path + ".tmp", path)
    return c


def load_character(char, family):
    """A drawn character for other pictures (title, logo) to reuse."""
    font = Font(GLYPH_FONT)
    chars = [chr(c) for c in range(65, 91)] + [chr(c) for c in range(97, 123)]
    geo = Geometry(font, chars)
    return _analysis(util.file_digest(GLYPH_FONT), (geo.height, geo.baseline, geo.scale), char, family, font, geo)


def _make_char(args):
    char, family, table_key = args
    font = Font(GLYPH_FONT)
    chars = [chr(c) for c in range(65, 91)] + [chr(c) for c in range(97, 123)]
    geo = Geometry(font, chars)
    font_sha = util.file_digest(GLYPH_FONT)
    geo_key = (geo.height, geo.baseline, geo.scale)
    c = _analysis(font_sha, geo_key, char, family, font, geo)
    name = sprite_name(char)
    base = util.digest("letter", util.file_digest(__file__), font_sha, geo_key, char, family, c.face)
    # The poses and the frame share one crop of the canvas: the flip-book stays in register, and a piece
    # that locks into its frame (set by the two pictures' widths and its height) lands where the frame
    # is drawn. The frame is lifted by the piece's height as cropped.
    poses = [("", lambda: c.character_svg(POSES[0]))]
    poses += [("_Wiggle%d" % i, lambda pose=pose: c.character_svg(pose)) for i, pose in enumerate(POSES[1:], start=1)]
    poses += [("_Blink", lambda: c.character_svg(POSES[0], eyes="closed")),
              ("_Body", lambda: c.character_svg(POSES[0], eyes=None))]
    out = lambda suffix: util.res_path("%s/%s%s.png" % (OUT, name, suffix))
    items = [(out(sfx), fn, RENDER_SCALE, 1.0, 0.0) for sfx, fn in poses]
    items.append((out("_Frame"), c.frame_svg, FRAME_RENDER_SCALE, FRAME_GROW, lambda piece_height: piece_height))
    raster.build_registered(items, util.digest(base, "poses+frame", util.file_digest(raster.__file__), RENDER_SCALE,
                                               FRAME_RENDER_SCALE, FRAME_GROW))
    gap = c.face["r"] * GAP
    return {
        "char": char, "name": name, "width": c.width, "height": c.height, "baseline": c.baseline,
        "glyphBox": [round(c.left, 1), round(c.top, 1), round(c.right, 1), round(c.bottom, 1)],
        "eyes": [[round(c.face["x"] - gap / 2, 1), round(c.face["y"], 1)],
                 [round(c.face["x"] + gap / 2, 1), round(c.face["y"], 1)]],
        "eyeScale": round(c.face["r"] / EYE_R, 4),
    }


def run(table, pool):
    """Draws every character; returns per-character facts the manifest publishes."""
    util.log("letters")
    jobs = [(ch, fam, None) for ch, fam in _char_jobs(table)]
    results = list(pool.map(_make_char, jobs))
    for state in ("open", "closed"):
        out = util.res_path("%s/Eye_%s.png" % (OUT, state.capitalize()))
        util.build(out, util.digest("eye", util.file_digest(__file__), state, EYE_R),
                   lambda tmp, state=state: util.svg_to_png(eye_sprite_svg(state, EYE_R), tmp))
    return {r["char"]: r for r in results}
