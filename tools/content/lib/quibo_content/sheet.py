# Contact sheets: every generated picture laid out on labelled pages in build/content-sheet/, for review.
import os
import shutil

from . import util

SHEETS = os.path.join(util.REPO, "build", "content-sheet")
BACKDROP = "#D7ECFF"


def _montage(files, out, tile, cell, label=True, background=BACKDROP):
    if not files:
        return
    cmd = [util.MONTAGE, "-background", background, "-fill", "#333344", "-pointsize", "15",
           "-font", os.path.join(util.FONT_DIR, "Andika-Regular.ttf"),
           "-geometry", "%dx%d+8+8" % (cell, cell), "-tile", tile]
    for f in files:
        if label:
            cmd += ["-label", os.path.splitext(os.path.basename(f))[0]]
        cmd.append(f)
    util.run(cmd + [out])
    util.log("  sheet " + os.path.relpath(out, util.REPO))


def _files(folder, pred=lambda n: True):
    root = util.res_path(folder)
    if not os.path.isdir(root):
        return []
    return [os.path.join(root, n) for n in sorted(os.listdir(root)) if n.endswith(".png") and pred(n)]


def run(table):
    util.log("contact sheets")
    if os.path.isdir(SHEETS):
        shutil.rmtree(SHEETS)
    os.makedirs(SHEETS)
    letters = "Sprites/Letters"
    upper = [e["letter"] for e in table["letters"]]
    # One page per half alphabet and case: rest pose, wiggle poses, blink, body, frame side by side.
    for case, chars in (("upper", upper), ("lower", [c.lower() for c in upper])):
        for half, part in ((1, chars[:13]), (2, chars[13:])):
            files = []
            for ch in part:
                name = ("Upper_" if ch.isupper() else "Lower_") + ch
                files += [util.res_path("%s/%s%s.png" % (letters, name, s)) for s in
                          ("", "_Wiggle1", "_Wiggle2", "_Wiggle3", "_Wiggle4", "_Blink", "_Body", "_Frame")]
            _montage([f for f in files if os.path.exists(f)],
                     os.path.join(SHEETS, "letters-%s-%d.png" % (case, half)), "8x", 220)
    _montage(_files(letters, lambda n: n.startswith("Eye_")), os.path.join(SHEETS, "letters-eyes.png"), "4x", 120)
    pics = _files("Sprites/Pictures")
    _montage(pics[:26], os.path.join(SHEETS, "pictures-1.png"), "6x", 240)
    _montage(pics[26:], os.path.join(SHEETS, "pictures-2.png"), "6x", 240)
    for folder, cell, tile in (("Sprites/Egg", 260, "6x"), ("Sprites/Menu", 260, "6x"), ("Sprites/Effects", 200, "6x"),
                               ("Sprites/UI", 220, "6x"), ("Sprites/Transition", 260, "6x"),
                               ("Sprites/Stories", 260, "6x")):
        _montage(_files(folder), os.path.join(SHEETS, folder.split("/")[-1].lower() + ".png"), tile, cell)
    _montage(_files("Sprites/Backgrounds"), os.path.join(SHEETS, "backgrounds.png"), "2x", 900)
    # A word laid out the way phase one lays it: the pieces of each short word on one line.
    words = []
    for e in table["letters"]:
        row = [util.res_path("%s/%s.png" % (letters, ("Upper_" if c.isupper() else "Lower_") + c))
               for c in e["shortWord"]]
        out = os.path.join(util.CACHE, "sheet-word-%s.png" % e["letter"])
        util.run([util.CONVERT, "-background", "none"] + row + ["+append", "-resize", "x200", out])
        words.append(out)
    _montage(words, os.path.join(SHEETS, "short-words.png"), "4x", 560, label=False)
    for w in words:
        os.unlink(w)
    _animation_sheets()
    util.log("sheets in " + os.path.relpath(SHEETS, util.REPO))


def _animation_sheets():
    """Four posed frames of every skeleton animation, one animation per row."""
    import concurrent.futures
    import json

    from . import anim_sheet
    manifest = util.res_path("Content/letters.json")
    with open(manifest, encoding="utf-8") as f:
        facts = json.load(f).get("animations")
    if not facts:
        return
    work = util.tmpdir()
    try:
        jobs, labels = anim_sheet.frame_jobs(facts, work)
        with concurrent.futures.ThreadPoolExecutor(2) as ex:  # the machine's two cores are shared
            list(ex.map(anim_sheet.render_frame, jobs))
        scenes = [(label, out) for group, label, out in labels if group == "scenes"]
        stories = [(label, out) for group, label, out in labels if group == "stories"]
        pages = [("animations-scenes", scenes)]
        per_page = 13 * anim_sheet.STORY_FRAMES
        for i in range(0, len(stories), per_page):
            pages.append(("animations-stories-%d" % (i // per_page + 1), stories[i:i + per_page]))
        for name, frames in pages:
            across = anim_sheet.STORY_FRAMES if "stories" in name else anim_sheet.FRAMES
            cmd = [util.MONTAGE, "-background", BACKDROP, "-fill", "#333344", "-pointsize", "12",
                   "-font", os.path.join(util.FONT_DIR, "Andika-Regular.ttf"),
                   "-geometry", "256x192+4+4", "-tile", "%dx" % across]
            for label, out in frames:
                cmd += ["-label", label, out]
            util.run(cmd + [os.path.join(SHEETS, name + ".png")])
            util.log("  sheet build/content-sheet/%s.png" % name)
    finally:
        shutil.rmtree(work, ignore_errors=True)
