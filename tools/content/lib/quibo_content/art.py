# The art stage: lists every drawing (egg, balloons, wheel, effects, backgrounds, sea, transition, UI)
# with its output path, and renders the stale ones through the pool.
import importlib
import os
import shutil

from . import raster, util

HERE = os.path.dirname(os.path.abspath(__file__))


def _code_key(module):
    files = [os.path.join(HERE, module + ".py"), os.path.join(HERE, "svg.py")]
    return [util.file_digest(f) for f in files]


def jobs(table):
    fams = table["families"]
    j = []

    def add(rel, module, func, **kw):
        j.append((rel, module, func, kw))

    o = "art_objects"
    add("Sprites/Egg/Egg_Whole.png", o, "egg_whole")
    for i in range(7):
        add("Sprites/Egg/Egg_Crack_%d.png" % (i + 1), o, "egg_crack", index=i)
    add("Sprites/Egg/Egg_Top.png", o, "egg_half", which="top")
    add("Sprites/Egg/Egg_Bottom.png", o, "egg_half", which="bottom")
    for i in range(1, 5):
        add("Sprites/Egg/Egg_Decor_%d.png" % i, o, "egg_decor", index=i)
    add("Sprites/Egg/Egg_Shadow.png", o, "egg_shadow")
    for i in range(1, 4):
        add("Sprites/Egg/Egg_Chip_%d.png" % i, o, "egg_chip", index=i)
    for name, fam in sorted(fams.items()):
        cap = name.capitalize()
        add("Sprites/Menu/Balloon_%s.png" % cap, o, "balloon", family=fam)
        add("Sprites/Menu/Balloon_Burst_%s.png" % cap, o, "balloon_burst", family=fam)
    add("Sprites/Menu/Wheel.png", o, "wheel", places=len(table["letters"]))
    add("Sprites/Menu/Wheel_Slot.png", o, "wheel_slot")
    add("Sprites/Effects/Halo.png", o, "halo")
    add("Sprites/Effects/Sparkle.png", o, "sparkle", colour="#FFFFFF")
    add("Sprites/Effects/Sparkle_Gold.png", o, "sparkle", colour="#FFD23A")
    add("Sprites/Effects/Star.png", o, "star")
    add("Sprites/Effects/Heart.png", o, "heart")
    add("Sprites/Effects/Particle_Circle.png", o, "particle_circle")
    add("Sprites/Effects/Particle_Star.png", o, "particle_star")
    add("Sprites/Effects/Particle_Sparkle.png", o, "sparkle", colour="#FFFFFF", size=128, glow=False)
    add("Sprites/Effects/Ring.png", o, "ring")
    add("Sprites/Effects/Poof.png", o, "poof")
    for i, (name, fam) in enumerate(sorted(fams.items())):
        add("Sprites/Effects/Confetti_%s.png" % name.capitalize(), o, "confetti", colour=fam["fill"], shape=i % 4)

    w = "art_world"
    for scene in ("Intro", "Menu", "Lesson"):
        add("Sprites/Backgrounds/BG_%s.png" % scene, w, "background", scene=scene)
    add("Sprites/Backgrounds/Cloud_1.png", w, "cloud_sprite", seed=1)
    add("Sprites/Backgrounds/Cloud_2.png", w, "cloud_sprite", seed=2)
    add("Sprites/Backgrounds/Sun.png", w, "sun_sprite")
    add("Sprites/Backgrounds/Title_ABC.png", w, "title", table=table)
    add("Sprites/Backgrounds/Logo_Quibo.png", w, "logo", table=table)

    s = "art_sea"
    add("Sprites/Transition/Sea.png", s, "sea")
    add("Sprites/Transition/Sea_Waves.png", s, "waves")
    for i, colour in enumerate(s_boat_colours(), start=1):
        add("Sprites/Transition/Boat_%d.png" % i, s, "boat", colours=colour)
    for part in ("Body", "Head", "Arm_Left", "Arm_Right", "Oar", "Eyes", "Eyes_Scared", "Mouth", "Mouth_Scared"):
        add("Sprites/Transition/Bot_%s.png" % part, s, "bot_part", part=part)
    add("Sprites/Transition/Effect_Nuoc2.png", s, "splash")
    add("Sprites/Transition/Threat_DorsalFin.png", s, "dorsal_fin")
    add("Sprites/Transition/Threat_HungryShark.png", s, "hungry_shark")
    add("Sprites/Transition/Threat_Tentacle.png", s, "tentacle")
    add("Sprites/Transition/WaterChunk.png", s, "water_chunk")
    add("Sprites/Transition/WaterCover.png", s, "water_cover")
    add("Sprites/Transition/Circle.png", s, "flash_circle", soft=False)
    add("Sprites/Transition/Windscreen_Glass.png", s, "windscreen_glass")
    add("Sprites/Transition/Windscreen_Wiper.png", s, "windscreen_wiper")
    add("Sprites/Transition/Windscreen_Hub.png", s, "windscreen_hub")
    add("Sprites/Transition/Circle_Fade.png", s, "flash_circle", soft=True)

    add("Sprites/Stories/Ground.png", "art_story", "story_ground")
    add("Sprites/Stories/Hand_Wave.png", "art_story", "wave_hand")
    # The stories' second things and places, from the letter table.
    for name, picture in sorted(table.get("things", {}).items()):
        add("Sprites/Stories/Thing_%s.png" % name, "art_story", "thing", picture=picture)
    from . import art_story
    for kind in sorted(art_story.PLACE_SIZES):
        add("Sprites/Stories/Place_%s.png" % kind.capitalize(), "art_story", "place", kind=kind)

    u = "art_ui"
    for icon in ("Home_1", "Home_2", "Menu", "Play", "Again", "Previous", "Next", "Close", "Gate", "Apps", "More",
                 "Answer", "Progress", "Settings", "Leave"):
        add("Sprites/UI/Button_%s.png" % icon, u, "button", icon=icon)
    add("Sprites/UI/Panel_Corner.png", u, "corner_panel")
    for kind in ("Wide", "Chip", "Cell"):
        add("Sprites/UI/Shape_%s.png" % kind, u, "shape", kind=kind)
    for panel in ("EndGame", "Gate", "Notice", "InGame"):
        add("Sprites/UI/Panel_%s.png" % panel, u, "panel", kind=panel)
    add("Sprites/UI/Banner_Frame.png", u, "banner_frame")
    add("Sprites/UI/Dim.png", u, "dim")
    # The fade screen loads its sprite by the bare name "FadeScreen", from the resource root.
    add("FadeScreen.png", u, "fade_screen")
    return j


def s_boat_colours():
    from . import art_sea
    return art_sea.BOAT_SKINS


# Drawings whose canvas is far bigger than they are ever shown: rendered at this scale and cropped to
# what they draw (their sidecar keeps the pivot and the world size). The logo is at most 1245 x 1.15
# units wide on screen; the halo is a soft sunburst, at most about 830 units across. (The intro's layout
# reads the title's attachment as a centred canvas, so the title keeps its whole canvas.)
SCALED = {"Sprites/Backgrounds/Logo_Quibo.png": 0.6, "Sprites/Effects/Halo.png": 0.5}


# Full-screen pictures the game also finds at half their size beside them (`<name>@half.png`): a 4:3
# screen of 1024 x 768 or smaller decodes that copy instead of averaging the whole one down each run.
# The copy is that same average, 2 x 2 pixels to one, palettised like every picture: a palette PNG
# decodes in about a third of the time of a full-colour one, and differs from the exact average far
# less (52-61 dB PSNR) than the average differs from the whole picture sampled (37-44 dB).
HALF_COPIES = ("Sprites/Backgrounds/BG_Intro.png", "Sprites/Backgrounds/BG_Menu.png",
               "Sprites/Backgrounds/BG_Lesson.png", "Sprites/Transition/Sea.png")
HALF_SUFFIX = "@half"


def half_copy_path(rel):
    root, ext = os.path.splitext(rel)
    return root + HALF_SUFFIX + ext


def _make_half(src, tmp):
    w, h = util.png_size(src)
    work = util.tmpdir()
    try:
        raw = os.path.join(work, "half.png")
        # Box filter at exactly half: each pixel the plain mean of the four it covers.
        util.run([util.CONVERT, src, "-filter", "Box", "-resize", "%dx%d!" % ((w + 1) // 2, (h + 1) // 2),
                  "PNG32:" + raw])
        util.finish_png(raw, tmp)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def _render(job):
    rel, module, func, kw = job
    mod = importlib.import_module("quibo_content." + module)
    out = util.res_path(rel)
    key = util.digest("art", rel, func, kw, _code_key(module), SCALED.get(rel))
    quantize = not rel.endswith("FadeScreen.png")
    if rel in SCALED:
        raster.build_cropped([(out, lambda: getattr(mod, func)(**kw))], key, SCALED[rel], quantize=quantize)
        side = raster.read_sidecar(out)
        scale = side["pixelsPerUnit"]
        return rel, [int(round(side["canvas"][0] / scale)), int(round(side["canvas"][1] / scale))]
    util.build(out, key, lambda tmp: util.svg_to_png(getattr(mod, func)(**kw), tmp, quantize=quantize))
    if rel in HALF_COPIES:
        half_key = util.digest("art-half", util.file_digest(out), util.file_digest(os.path.abspath(__file__)))
        util.build(util.res_path(half_copy_path(rel)), half_key, lambda tmp: _make_half(out, tmp))
    w, h = util.png_size(out)
    return rel, [w, h]


def run(table, pool):
    util.log("art")
    return dict(pool.map(_render, jobs(table)))
