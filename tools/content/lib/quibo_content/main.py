# Runs the content stages in order, checks the letter table first and prunes outputs nothing makes any more.
import json
import os
import shutil
import time

from . import util

STAGES = ["fonts", "letters", "pictures", "art", "icons", "voices", "effects", "animations", "manifest", "credits",
          "voices-check"]

# Folders whose every file the generator owns: anything in them that no stage made is stale.
OWNED = ["Sprites", "Audio", "Fonts", "Content", "Animations"]
# In these folders only files of this kind are ours: the animator clips beside the skeletons are hand-made.
OWNED_KINDS = {"Animations": ".skel.json"}

# Spellings the game's word layout depends on; the table must keep them exactly.
FIXED_WORDS = {
    "I": ["Inkpot"], "J": ["Jellyfish"], "K": ["Kangaroo", "King"], "L": ["Leaf", "Lion"],
    "O": ["Orange", "Owl"], "P": ["Pig"], "R": ["Rabbit", "Rain"], "S": ["Sheep"], "T": ["Tomato", "Tiger"],
    "U": ["Umbrella", "Unicorn"], "V": ["Vase", "Veggie"], "W": ["Water", "Wolf"], "X": ["Xmas", "Xylophone"],
    "Y": ["Yarn", "Yoyo"], "Z": ["Zebra", "Zipper"],
}


def load_table():
    path = os.path.join(util.TOOLS, "letters.json")
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    check_table(table)
    return table


def check_table(table):
    """Rejects a table the game could not use, naming the letter and the field at fault."""
    problems = []
    letters = table.get("letters", [])
    fams = table.get("families", {})
    for fam, colours in fams.items():
        for key in ("fill", "light", "shade", "outline"):
            value = colours.get(key, "")
            if not (len(value) == 7 and value.startswith("#")):
                problems.append("family %s: %s must be #RRGGBB" % (fam, key))
    if [e.get("letter") for e in letters] != [chr(c) for c in range(65, 91)]:
        problems.append("letters must be A to Z, in order, once each")
    seen_words = {}
    for e in letters:
        L = e.get("letter", "?")
        if e.get("colour") not in fams:
            problems.append("%s: colour %r is not a family" % (L, e.get("colour")))
        short = e.get("shortWord", "")
        if not (3 <= len(short) <= 5 and short.isalpha() and short[0] == L):
            problems.append("%s: shortWord must be 3-5 letters starting with %s" % (L, L))
        elif L.lower() in short[1:].lower():
            # Two pieces of the lesson's letter would both claim to be the main character.
            problems.append("%s: shortWord %r holds its letter twice" % (L, short))
        if not e.get("name") or not e.get("sound", {}).get("phones"):
            problems.append("%s: needs name and sound phones" % L)
        words = e.get("words", [])
        if len(words) != 2:
            problems.append("%s: needs exactly two words" % L)
        for w in words:
            word = w.get("word", "")
            if not word or not word[0] == L or not word.isalpha():
                problems.append("%s: word %r must start with %s and hold only letters" % (L, word, L))
            if word.lower() in seen_words:
                problems.append("%s: word %r is used twice" % (L, word))
            seen_words[word.lower()] = L
            pic = w.get("picture", {})
            if not (pic.get("emoji") or pic.get("svg")):
                problems.append("%s: word %r needs a picture (emoji or svg)" % (L, word))
            if not w.get("story"):
                problems.append("%s: word %r needs a story line" % (L, word))
            problems += _scene_problems(L, word, w.get("scene", {}), table.get("things", {}))
        for fixed in FIXED_WORDS.get(L, []):
            if fixed not in [w.get("word") for w in words]:
                problems.append("%s: must keep the word %r spelt exactly so" % (L, fixed))
    if problems:
        raise SystemExit("letters.json:\n  " + "\n  ".join(problems))


def _scene_problems(L, word, scene, things):
    """A story's scene names only things the table draws, a place and a sound the pipeline makes."""
    from . import art_story, effects
    out = []
    for t in scene.get("with", []):
        if t.get("thing") not in things:
            out.append("%s: word %r: the story's thing %r is not in things" % (L, word, t.get("thing")))
    if scene.get("actor") and scene["actor"] not in things:
        out.append("%s: word %r: the story's actor %r is not in things" % (L, word, scene["actor"]))
    if scene.get("place", "ground") not in list(art_story.PLACE_SIZES) + ["ground"]:
        out.append("%s: word %r: no place %r" % (L, word, scene.get("place")))
    if scene.get("sound") not in effects.STORY_SOUNDS:
        out.append("%s: word %r: the story needs a sound, one of %s" % (L, word, ", ".join(effects.STORY_SOUNDS)))
    return out


def prune():
    """Deletes outputs an earlier run made that no stage makes any more (a renamed word's picture and
    voice, say). Files the generator never made are left alone, and only reported."""
    st = util.stamps()
    removed = 0
    for folder in OWNED:
        root = util.res_path(folder)
        for dirpath, _, files in os.walk(root):
            for name in files:
                if not name.endswith(OWNED_KINDS.get(folder, "")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, util.REPO)
                if rel in st.touched:
                    continue
                if rel in st.data:
                    os.unlink(path)
                    del st.data[rel]
                    removed += 1
                    util.log("  removed stale " + rel)
                else:
                    util.log("  note: %s was not made by the generator; left alone" % rel)
        for dirpath, dirs, files in sorted(os.walk(root), key=lambda t: -len(t[0])):
            if not dirs and not files and dirpath != root:
                os.rmdir(dirpath)
    return removed


TOOLS_NEEDED = {
    "rsvg-convert": "librsvg2-bin", "pngquant": "pngquant", "sox": "sox", "oggenc": "vorbis-tools",
    "festival": "festival", "espeak-ng": "espeak-ng", "npm": "npm",
}
# The drawing stages need no sound tools, so the icons can be remade on a machine without them.
DRAWING_STAGES = {"icons"}
DRAWING_TOOLS = {"rsvg-convert", "pngquant"}


def preflight(stages):
    drawing_only = set(stages) <= DRAWING_STAGES
    needed = {cmd: pkg for cmd, pkg in TOOLS_NEEDED.items() if not drawing_only or cmd in DRAWING_TOOLS}
    missing = sorted({pkg for cmd, pkg in needed.items() if shutil.which(cmd) is None})
    if not os.path.exists(util.CONVERT) and shutil.which("convert") is None:
        missing.append("imagemagick")
    if not os.path.isdir(util.FONT_DIR):
        missing.append("fonts-sil-andika")
    if not drawing_only and not os.path.isdir("/usr/share/festival/voices/us/cmu_us_slt_arctic_hts"):
        missing.append("festvox-us-slt-hts")
    if "voices-check" in stages:
        from . import recognise
        if not os.path.isdir(recognise.MODEL):
            missing.append("pocketsphinx-en-us")
        if recognise.python_with_pocketsphinx() is None:
            missing += ["pocketsphinx", "python3-pocketsphinx"]
    if missing:
        raise SystemExit("make-content needs these Debian packages: apt-get install -y " + " ".join(missing))
    if {"pictures", "manifest", "credits"} & set(stages) and not os.path.isdir(util.EMOJI):
        # The picture source comes from npm, pinned and checked by the lockfile's integrity hash.
        util.log("installing the picture source (npm ci in tools/content)")
        util.run(["npm", "ci", "--no-audit", "--no-fund", "--ignore-scripts"], cwd=util.TOOLS)


def main(args):
    util.FORCE = args.force
    started = time.time()
    table = load_table()
    stages = args.only or STAGES
    for s in stages:
        if s not in STAGES and s != "sheet":
            raise SystemExit("unknown stage %r; stages: %s" % (s, ", ".join(STAGES)))
    preflight(stages)
    from . import (animations, art, canvas_checks, credits, effects, fonts, icons, letters, manifest, pictures,
                   recognise, voices)
    pool = util.Pool(max(1, min(args.jobs, 2)))
    facts = {}
    try:
        if "fonts" in stages:
            fonts.run()
        if "letters" in stages or "manifest" in stages:
            facts["letters"] = letters.run(table, pool)
        if "pictures" in stages or "manifest" in stages:
            facts["pictures"] = pictures.run(table, pool)
        if "art" in stages or "manifest" in stages:
            facts["art"] = art.run(table, pool)
        if "icons" in stages:
            icons.run(table)
        # Story lengths follow their voice lines, so the animations need the voices' facts.
        if {"voices", "animations", "manifest"} & set(stages):
            facts["voices"] = voices.run(table, pool)
        if "effects" in stages or "manifest" in stages:
            facts["effects"] = effects.run(pool)
        if "animations" in stages or "manifest" in stages:
            facts["animations"] = animations.run(table, facts["voices"])
        if "manifest" in stages:
            manifest.run(table, facts)
        if "credits" in stages:
            credits.run(table)
        if "voices-check" in stages:
            # Last, so a failing check still leaves the clips it judged on disk to be listened to.
            from . import audio
            t = time.time()
            n = audio.check_clicks()
            util.log("  no clicks in %d clips (%.1f s)" % (n, time.time() - t))
            recognise.run(table)
        if not args.only:
            prune()
        if {"letters", "pictures", "art", "animations"} & set(stages):
            # After the skeletons (and the prune), so the checks see every picture and every place it is drawn.
            canvas_checks.run()
    finally:
        pool.close()
        util.stamps().save()
        shutil.rmtree(os.path.join(util.CACHE, "tmp"), ignore_errors=True)
    if args.sheet:
        from . import sheet
        sheet.run(table)
    util.log("content ready in %.0f s; assets/ is %.1f MB" % (time.time() - started, assets_mb()))
    return 0


def assets_mb():
    total = 0
    for dirpath, _, files in os.walk(util.ASSETS):
        for name in files:
            total += os.path.getsize(os.path.join(dirpath, name))
    return total / (1024.0 * 1024.0)
