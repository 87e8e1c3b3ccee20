# Two checks over every generated picture: nothing is cut off at its canvas edge (a drawing that
# reaches the outermost pixel row or column was clipped there), and a report of the largest size each
# picture is drawn at against its pixels, so no canvas is far bigger, or smaller, than its use.
import fnmatch
import json
import os

from . import raster, util

# Pictures that are meant to meet their edge: full-screen backdrops and screen covers, strips that
# tile side by side, and water shapes whose bottom is hidden in the sea they rise from.
EDGE_OK = {
    "Sprites/Backgrounds/BG_*.png": "full-screen background",
    "Sprites/Transition/Sea.png": "full-screen background",
    "Sprites/Transition/Sea@half.png": "full-screen background",
    "Sprites/Transition/Sea_Waves.png": "tiles left to right and runs off the screen's bottom",
    "Sprites/Transition/WaterChunk.png": "a hump of water standing on the sea",
    "Sprites/Transition/WaterCover.png": "foam standing on the sea",
    "Sprites/Transition/Threat_Tentacle.png": "rises out of the water; its foot is under the foam",
    "Sprites/Transition/Windscreen_Glass.png": "the cover's glass, stretched past the screen",
    "Sprites/UI/Dim.png": "stretched over the whole screen",
    "FadeScreen.png": "stretched over the whole screen",
}

# Where sprites are drawn larger than any scene or skeleton file says: the game's code scales them at
# run time. Reference-screen units per unit of the sprite's own world size.
RUNTIME_SCALE = {
    # The lesson's letter comes to the centre at 0.8 (pieces stand at 0.6): its capital about 560 units.
    "Sprites/Letters/Upper_*.png": (1.0, "the lesson's letter at the centre of phase two"),
    "Sprites/Letters/Lower_*.png": (1.0, "the lesson's letter at the centre of phase two"),
    "Sprites/Letters/*_Frame.png": (0.75, "a frame at its piece's size"),
    "Sprites/Letters/Eye_*.png": (1.0, "the menu characters' eyes at the letter's largest"),
    # A hatched picture rests at scale 0.35; stories show it 430 units wide, squashed up to 1.34.
    "Sprites/Pictures/*.png": (0.6, "the story picture at its biggest squash"),
}


def _matches(rel, table):
    return next((v for pattern, v in table.items() if fnmatch.fnmatch(rel, pattern)), None)


def pictures():
    out = []
    for dirpath, _, files in os.walk(util.res_path("Sprites")):
        out += [os.path.join(dirpath, n) for n in files if n.endswith(".png")]
    out.append(util.res_path("FadeScreen.png"))
    return sorted(p for p in out if os.path.exists(p))


def rel_of(png):
    return os.path.relpath(png, util.RES)


def check_edges(pngs):
    """Fails the build naming every picture cut off at its canvas edge."""
    cut = [rel_of(p) for p in pngs if not _matches(rel_of(p), EDGE_OK) and raster.touches_edge(p)]
    if cut:
        raise SystemExit("drawings cut off at their canvas edge (draw them smaller or give them a bigger "
                         "canvas):\n  " + "\n  ".join(cut))
    util.log("  edge check: %d pictures, none cut off" % len(pngs))


# ---- largest drawn sizes ------------------------------------------------------------------------

def _skeleton_uses(uses):
    """Each attachment's largest size: its own size times the largest scale its bones ever reach."""
    root = util.res_path("Animations")
    for dirpath, _, files in os.walk(root):
        for name in files:
            if not name.endswith(".skel.json"):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
            peak = {}
            for anim in doc.get("animations", {}).values():
                for bone, tl in anim.get("bones", {}).items():
                    for k in tl.get("scale", []):
                        peak[bone] = max(peak.get(bone, 1.0), abs(k.get("x", 1)), abs(k.get("y", 1)))
            bones = {b["name"]: b for b in doc.get("bones", [])}

            def scale(bone):
                s = 1.0
                while bone:
                    b = bones[bone]
                    s *= max(abs(b.get("scaleX", 1)), abs(b.get("scaleY", 1))) * peak.get(bone, 1.0)
                    bone = b.get("parent")
                return s

            slot_bone = {s["name"]: s["bone"] for s in doc.get("slots", [])}
            for skin in doc.get("skins", {}).values():
                for slot, atts in skin.items():
                    for att in atts.values():
                        png = util.res_path(att["sprite"] + ".png")
                        if not os.path.exists(png):
                            continue
                        side = raster.read_sidecar(png)
                        w, h = side["sizePx"]
                        ppu = side["pixelsPerUnit"]
                        k = scale(slot_bone.get(slot)) * max(abs(att.get("scaleX", 1)), abs(att.get("scaleY", 1)))
                        drawn = max(att.get("width", w / ppu) * k, att.get("height", h / ppu) * k)
                        _note(uses, png, drawn / max(w / ppu, h / ppu), os.path.relpath(path, util.RES))


def _scene_uses(uses):
    """Sprites the scenes and templates draw, at their objects' scale (parents included)."""
    files = []
    for top in (os.path.join(util.ASSETS, "Scenes"), util.res_path("Prefabs")):
        for dirpath, _, names in os.walk(top):
            files += [os.path.join(dirpath, n) for n in names if n.endswith(".json")]

    def walk(obj, scale, where):
        t = obj.get("transform", {})
        s = t.get("scale", 1.0)
        s = max(abs(v) for v in s[:2]) if isinstance(s, list) else abs(s)
        scale *= s
        for c in obj.get("components", []):
            sprite = c.get("m_Sprite") or c.get("sprite")
            if isinstance(sprite, dict) and "sprite" in sprite:
                png = util.res_path(sprite["sprite"] + ".png")
                if os.path.exists(png):
                    _note(uses, png, scale, where)
        for child in obj.get("children", []):
            walk(child, scale, where)

    for path in files:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        roots = doc.get("objects") if isinstance(doc, dict) and "objects" in doc else [doc]
        for obj in roots:
            if isinstance(obj, dict):
                walk(obj, 1.0, os.path.relpath(path, util.ASSETS))


def _note(uses, png, factor, where):
    best = uses.get(png)
    if best is None or factor > best[0]:
        uses[png] = (factor, where)


def size_report(pngs, path):
    """Writes, for every picture, its pixels, its world size and the largest size it is drawn at, and
    logs the pictures with far more (over 1.6) or far fewer (under 0.5) pixels than reference units."""
    uses = {}
    _skeleton_uses(uses)
    _scene_uses(uses)
    for png in pngs:
        runtime = _matches(rel_of(png), RUNTIME_SCALE)
        if runtime:
            _note(uses, png, runtime[0], "game code: " + runtime[1])
    lines = ["# picture | texture px | world units | largest drawn (reference units) | px per drawn unit | where"]
    flagged, decoded = [], 0
    for png in pngs:
        side = raster.read_sidecar(png)
        w, h = side["sizePx"]
        decoded += w * h * 4
        ppu = side["pixelsPerUnit"]
        ww, wh = w / ppu, h / ppu
        use = uses.get(png)
        if use is None:
            lines.append("%s | %dx%d | %.0fx%.0f | - | - | no use found in scenes or skeletons"
                         % (rel_of(png), w, h, ww, wh))
            continue
        factor, where = use
        density = ppu / factor
        lines.append("%s | %dx%d | %.0fx%.0f | %.0fx%.0f | %.2f | %s"
                     % (rel_of(png), w, h, ww, wh, ww * factor, wh * factor, density, where))
        # Tiny pictures are stretched on purpose (fills, dims); only sizeable ones are worth a note.
        if max(w, h) > 64 and (density > 1.6 or density < 0.5):
            flagged.append("%s: %.2f px per unit at its largest (%s)" % (rel_of(png), density, where))
    util.ensure_dir(os.path.dirname(path))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    util.log("  size report: %d pictures, %.0f MB decoded; %s" % (len(pngs), decoded / 1e6,
                                                                  os.path.relpath(path, util.REPO)))
    for line in flagged:
        util.log("    " + line)


def run():
    util.log("picture checks")
    pngs = pictures()
    check_edges(pngs)
    size_report(pngs, os.path.join(util.REPO, "build", "content-sizes.txt"))
