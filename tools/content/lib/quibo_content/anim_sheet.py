# Poses the generated skeletons from their files and draws a few frames of each animation with
# ImageMagick, for the contact sheets: the same maths the engine uses (setup pose plus keyed values,
# parent x translate x rotate x scale), read back from the written .skel.json files.
import json
import math
import os

from . import raster, util

FRAME_W, FRAME_H = 512, 384  # the 2048 x 1536 reference screen at a quarter
UNITS_TO_PX = FRAME_W / 2048.0
FRAMES = 4
STORY_FRAMES = 6  # a story's beginning, its middle and its held last pose


def _bezier_y(c, s):
    """y of a CSS-style cubic-bezier at x = s, by bisection on the curve parameter."""
    x1, y1, x2, y2 = c

    def at(p, a, b):
        return 3 * (1 - p) ** 2 * p * a + 3 * (1 - p) * p * p * b + p ** 3

    lo, hi = 0.0, 1.0
    for _ in range(40):
        mid = (lo + hi) / 2
        if at(mid, x1, x2) < s:
            lo = mid
        else:
            hi = mid
    return at((lo + hi) / 2, y1, y2)


def _sample(keys, t, fields, defaults):
    """The keyed value at time t, or None before the first key (the setup pose holds)."""
    if not keys or t < keys[0]["time"]:
        return None
    val = lambda k: [k.get(f, d) for f, d in zip(fields, defaults)]
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= t < b["time"]:
            curve = a.get("curve", "linear")
            if curve == "stepped":
                return val(a)
            s = (t - a["time"]) / (b["time"] - a["time"])
            if isinstance(curve, list):
                s = _bezier_y(curve, s)
            return [va + (vb - va) * s for va, vb in zip(val(a), val(b))]
    return val(keys[-1])


def _colour(c):
    if isinstance(c, list):
        return (list(c) + [1.0])[:4]
    c = c.lstrip("#")
    vals = [int(c[i:i + 2], 16) / 255.0 for i in range(0, len(c), 2)]
    return (vals + [1.0])[:4]


def _mul(m, n):
    a, b, c, d, x, y = m
    e, f, g, h, u, v = n
    return (a * e + b * g, a * f + b * h, c * e + d * g, c * f + d * h, a * u + b * v + x, c * u + d * v + y)


def _trs(x, y, rot, sx, sy):
    r = math.radians(rot)
    co, si = math.cos(r), math.sin(r)
    return (co * sx, -si * sy, si * sx, co * sy, x, y)


def pose(doc, anim_name, t, skin=None):
    """The draws of one frame, back to front: (sprite path, affine from sprite pixels to frame pixels, rgba)."""
    anim = doc.get("animations", {}).get(anim_name, {})
    bone_tl = anim.get("bones", {})
    world = {}
    for b in doc.get("bones", []):
        tl = bone_tl.get(b["name"], {})
        dx, dy = _sample(tl.get("translate"), t, "xy", (0, 0)) or (0, 0)
        (dr,) = _sample(tl.get("rotate"), t, ["angle"], [0]) or (0,)
        mx, my = _sample(tl.get("scale"), t, "xy", (1, 1)) or (1, 1)
        local = _trs(b.get("x", 0) + dx, b.get("y", 0) + dy, b.get("rotation", 0) + dr,
                     b.get("scaleX", 1) * mx, b.get("scaleY", 1) * my)
        parent = world.get(b.get("parent"))
        world[b["name"]] = _mul(parent, local) if parent else local
    skins = doc.get("skins", {})
    slot_tl = anim.get("slots", {})
    draws = []
    for s in doc.get("slots", []):
        tl = slot_tl.get(s["name"], {})
        name = s.get("attachment")
        for k in tl.get("attachment", []):
            if k["time"] <= t:
                name = k["name"]
        if not name:
            continue
        att = (skins.get(skin, {}) if skin else {}).get(s["name"], {}).get(name) \
            or skins.get("default", {}).get(s["name"], {}).get(name)
        if not att:
            continue
        colour = _colour(s.get("color", "#ffffffff"))
        keyed = tl.get("color")
        if keyed and t >= keyed[0]["time"]:
            ks = [dict(k, rgba=_colour(k["color"])) for k in keyed]
            colour = _sample([dict(time=k["time"], curve=k.get("curve", "linear"), **{str(i): v for i, v in
                                                                                      enumerate(k["rgba"])})
                              for k in ks], t, "0123", colour)
        colour = [a * b for a, b in zip(colour, _colour(att.get("color", "#ffffffff")))]
        png = util.res_path(att.get("sprite", name) + ".png")
        side = raster.read_sidecar(png)
        w, h = side["sizePx"]
        ppu = side["pixelsPerUnit"]
        px, py = side["pivot"][0] * w, (1 - side["pivot"][1]) * h
        sw = att.get("width", w / ppu) / (w / ppu) * att.get("scaleX", 1)
        sh = att.get("height", h / ppu) / (h / ppu) * att.get("scaleY", 1)
        m = _mul(world[s["bone"]], _trs(att.get("x", 0), att.get("y", 0), att.get("rotation", 0), sw, sh))
        # Sprite pixels (u down from the top) to skeleton units around the pivot, then to frame pixels.
        m = _mul(m, (1 / ppu, 0, 0, -1 / ppu, -px / ppu, py / ppu))
        k = UNITS_TO_PX
        frame = (k * m[0], k * m[1], -k * m[2], -k * m[3], FRAME_W / 2 + k * m[4], FRAME_H / 2 - k * m[5])
        draws.append((png, frame, colour))
    return draws


def render_frame(job):
    """job: (skel file, animation, skin, time, background png or None, out png)."""
    path, anim, skin, t, background, out = job
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    cmd = [util.CONVERT]
    if background:
        cmd += [background, "-resize", "%dx%d!" % (FRAME_W, FRAME_H)]
    else:
        cmd += ["-size", "%dx%d" % (FRAME_W, FRAME_H), "xc:#D7ECFF"]
    for png, (a, b, c, d, x, y), (r, g, bl, al) in pose(doc, anim, t, skin):
        if al <= 0.004 or abs(a * d - b * c) < 1e-6:
            continue
        layer = ["(", png, "-alpha", "set", "-virtual-pixel", "transparent"]
        if (r, g, bl) != (1, 1, 1):
            layer += ["-channel", "R", "-evaluate", "multiply", "%.3f" % r, "-channel", "G", "-evaluate",
                      "multiply", "%.3f" % g, "-channel", "B", "-evaluate", "multiply", "%.3f" % bl]
        if al < 1:
            layer += ["-channel", "A", "-evaluate", "multiply", "%.3f" % al]
        # AffineProjection takes sx,rx,ry,sy,tx,ty: X = sx*u + ry*v + tx, Y = rx*u + sy*v + ty.
        layer += ["+channel", "+distort", "AffineProjection", "%.5f,%.5f,%.5f,%.5f,%.3f,%.3f" % (a, c, b, d, x, y),
                  ")", "-compose", "over", "-flatten"]
        cmd += layer
    util.run(cmd + ["-crop", "%dx%d+0+0" % (FRAME_W, FRAME_H), "+repage", out])
    return out


def frame_times(group, seconds):
    """Four frames spread over an animation; a story's six run from its beginning (things popping in)
    through its middle to its very end, so the sheet shows the pose the end panel comes over."""
    if group != "stories":
        return [seconds * (i + 0.5) / FRAMES for i in range(FRAMES)]
    return [0.5, 1.2] + [1.2 + (seconds - 2.4) * k / 3.0 for k in (1, 2)] + [seconds - 0.9, seconds - 0.01]


def frame_jobs(facts, work):
    """Four frames of each animation the manifest lists, spread over its duration, with a fitting backdrop."""
    bg = {"Loading_Zintaro": "Sprites/Transition/Sea", "Threat": "Sprites/Transition/Sea",
          "Logo": "Sprites/Backgrounds/BG_Intro", "Intro": "Sprites/Backgrounds/BG_Intro",
          "Menu": "Sprites/Backgrounds/BG_Menu"}
    rows = []
    for name, entry in facts.items():
        if name in ("stories", "note"):
            continue
        back = next((v for k, v in bg.items() if name.startswith(k)), "Sprites/Backgrounds/BG_Lesson")
        skin = entry["skins"][1] if entry["skins"] else None
        for anim, info in entry["animations"].items():
            rows.append(("scenes", name, entry["path"], anim, skin, info["seconds"], back))
    for word, entry in facts["stories"].items():
        rows.append(("stories", word, entry["path"], entry["animation"], None, entry["seconds"],
                     "Sprites/Backgrounds/BG_Lesson"))
    jobs, labels = [], []
    for group, name, path, anim, skin, seconds, back in rows:
        for i, t in enumerate(frame_times(group, seconds)):
            out = os.path.join(work, "%s-%s-%s-%d.png" % (group, name, anim, i))
            jobs.append((util.res_path(path + ".skel.json"), anim, skin, t, util.res_path(back + ".png"), out))
            label = "%s %s %.2fs" % (name, anim, t)
            if group == "stories":
                # The line the story must show, beside its first frame, and its length beside the last.
                line = facts["stories"][name]["events"]["Text"]["string"]
                label = "%s: %s" % (name, line) if i == 0 else "%.1fs of %.1fs" % (t, seconds)
            labels.append((group, label, out))
    return jobs, labels
