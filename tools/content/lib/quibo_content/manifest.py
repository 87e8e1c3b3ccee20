# Writes Resources/Content/letters.json, the manifest the scene generator reads: per letter its index,
# colours, option sets (pieces with sprites and clips) and words (picture, clips, story text), plus the
# character sprite facts and the paths of every other generated sprite and sound.
import json
import os

from . import effects, letters, util

OUT = "Content/letters.json"

# The lesson and menu sound table's effect names and the clip each plays.
SOUND_TABLE = {
    "EEggAppear": "Egg-Appear", "EEggCrack": "Egg-Crack", "EFrameAppear": "Frame-Appear", "EImageJump": "Image-Jump",
    "EImageLight": "Image-Light", "EExactly": "Exactly", "EFinish": "Finish-Game", "EMiss": "Miss",
    "EQuestion": "Question", "EBallonPop": "Balloon-Pop",
}
# The persistent sound table's effects.
SOUND_MANAGER_TABLE = {
    "EGG_APPEAR": "Egg-Appear", "EGG_CRACK": "Egg-Crack", "FRAME_APPEAR": "Frame-Appear", "QUESTION": "Question",
    "IMAGE_LIGHT": "Image-Light", "IMAGE_JUMP": "Image-Jump", "BUTTON_CLICK": "Button-Click", "EXACTLY": "Exactly",
    "FINISH_GAME": "Finish-Game", "MISS": "Miss", "BALLONPOP": "Balloon-Pop", "FALL": "Fall",
    "BACKGROUND": "Menu-Music",
}

# How big the drawings are meant to look. A letter sprite drawn at 0.8 pixels per world unit, at the
# pair's piece scale of 0.6, shows its capital about 420 units tall on the 2048 x 1536 screen; a frame
# at half that density is the same size as its piece at the frame scale (half the piece scale).
LETTER_PPU = 0.8

ANIMATIONS_NOTE = ("Skeletons load by path (Resources::Load<SkeletonData>, or {\"skeleton\": path}); seconds "
                   "are each animation's duration. Stories are about 900 x 900 units around their origin, the "
                   "picture standing on y = -250; each raises Sound (its string is the story clip) at 0.2 s and "
                   "Text (its string is the caption) at 0.5 s, and AUDIO_<name> for its own sound (storySound: the name, "
                   "the event and the clip) on the motion's beats; its last pose holds still for 0.9 s.")
FRAME_PPU = 0.4


def rgba(hex_colour, alpha=1.0):
    return [round(int(hex_colour[i:i + 2], 16) / 255.0, 4) for i in (1, 3, 5)] + [alpha]


def colours(fam_name, fam):
    return {"family": fam_name, "hex": dict(fam), **{k: rgba(v) for k, v in fam.items()}}


def character(ch, facts):
    f = facts[ch]
    name = f["name"]
    base = letters.OUT + "/" + name
    wiggle = [base] + ["%s_Wiggle%d" % (base, i) for i in range(1, len(letters.POSES))]
    return {
        "char": ch, "sprite": base, "frame": base + "_Frame", "blink": base + "_Blink", "body": base + "_Body",
        "poses": wiggle, "flipbook": [wiggle[i] for i in letters.FLIPBOOK],
        "sizePx": [f["width"], f["height"]], "baselinePx": f["baseline"], "glyphBoxPx": f["glyphBox"],
        "eyesPx": f["eyes"], "eyeScale": f["eyeScale"],
    }


def piece(ch, lesson_letter, entry_of):
    """One draggable piece: its object name is the character itself, the key of its sounds."""
    up = ch.upper()
    return {
        "char": ch, "objectName": ch, "charName": "QuiboABC_" + up, "isLessonLetter": up == lesson_letter,
        "sprite": letters.OUT + "/" + letters.sprite_name(ch), "frame": letters.OUT + "/" + letters.sprite_name(ch)
        + "_Frame", "letterNameClip": "Letter-" + up, "letterSoundClip": up,
        "patchColour": rgba(entry_of[up]["fill"]),
    }


def run(table, facts):
    util.log("manifest")
    fams = table["families"]
    entry_fam = {e["letter"]: fams[e["colour"]] for e in table["letters"]}
    voices, pictures, art = facts["voices"], facts["pictures"], facts["art"]
    out_letters = []
    for i, e in enumerate(table["letters"]):
        L = e["letter"]
        fam = fams[e["colour"]]

        def clip(name):
            v = voices[name]
            return {"clip": name, "path": v["path"], "seconds": round(v["length"], 3)}

        words = []
        for w in e["words"]:
            word = w["word"]
            words.append({
                "word": word, "itemName": word, "soundName": "Word-" + word,
                "picture": pictures[word]["path"], "pictureSizePx": pictures[word]["size"],
                "pictureSource": pictures[word]["source"],
                "wordClip": clip("Word-" + word), "storyClip": clip("Story-" + word), "storyText": w["story"],
                "storySkeleton": facts["animations"]["stories"][word]["path"],
                "storySound": facts["animations"]["stories"][word]["effect"],
            })
        out_letters.append({
            "index": i, "letter": L, "upper": L, "lower": L.lower(), "sceneName": "QuiboABC_" + L,
            "colours": colours(e["colour"], fam),
            "balloon": "Sprites/Menu/Balloon_" + e["colour"].capitalize(),
            "balloonBurst": "Sprites/Menu/Balloon_Burst_" + e["colour"].capitalize(),
            "confetti": "Sprites/Effects/Confetti_" + e["colour"].capitalize(),
            "letterName": clip("Letter-" + L), "letterSound": dict(clip(L), loop=True),
            "optionSets": [
                {"kind": "pair", "text": L + L.lower(), "pieces": [piece(c, L, entry_fam) for c in L + L.lower()]},
                {"kind": "word", "text": e["shortWord"],
                 "pieces": [piece(c, L, entry_fam) for c in e["shortWord"]]},
            ],
            "words": words,
        })
    chars = {}
    for e in table["letters"]:
        for ch in (e["letter"], e["letter"].lower()):
            chars[ch] = character(ch, facts["letters"])
    sound_effects = {n: v["path"] for n, v in facts["effects"].items() if v["kind"] == "effect"}
    music = {n: {"path": v["path"], "seconds": round(v["length"], 3), "loop": True}
             for n, v in facts["effects"].items() if v["kind"] == "music"}
    manifest = {
        "about": "Generated by tools/make-content from tools/content/letters.json. Do not edit by hand.",
        "referenceScreen": [2048, 1536],
        "letterSprites": {
            "pixelsPerUnit": LETTER_PPU, "framePixelsPerUnit": FRAME_PPU, "capitalHeightPx": letters.CAP_PX,
            "pivot": [0.5, 0.5],
            "eyeSprites": {"open": letters.OUT + "/Eye_Open", "closed": letters.OUT + "/Eye_Closed"},
            "note": "All characters share one canvas height and baseline, so pieces in a row line up. Poses: "
                    "rest then the wiggle; the flipbook lists one pose per animation step. Eye positions are "
                    "canvas pixels from the top left; eyeScale sizes the shared eye sprites for that face. "
                    "Sizes, baselines and the pivot describe the whole canvas: each PNG is cropped to its "
                    "drawing and rendered smaller, and its .sprite.json sidecar keeps the canvas centre as "
                    "its pivot and the canvas's world size.",
        },
        "letters": out_letters,
        "characters": chars,
        "soundTable": SOUND_TABLE,
        "soundManagerTable": SOUND_MANAGER_TABLE,
        "comboClips": ["Combo-%d" % k for k in range(1, 10)],
        "effects": sound_effects,
        "music": music,
        "menuMusic": "Menu-Music", "introMusic": "Intro-Music",
        "sprites": {rel[:-4]: {"sizePx": size} for rel, size in sorted(art.items())},
        "fadeScreen": "FadeScreen",
        "boatSkins": {"Boat_%d" % k: "Sprites/Transition/Boat_%d" % k for k in range(1, 6)},
        "animations": dict(facts["animations"], note=ANIMATIONS_NOTE),
    }
    clip_names = [n.lower() for n in list(voices) + list(facts["effects"])]
    clashes = sorted({n for n in clip_names if clip_names.count(n) > 1})
    if clashes:
        # Clips are found by name, without case, whichever folder they sit in.
        raise SystemExit("clip names used twice: " + ", ".join(clashes))
    missing = [n for n in effects.EFFECTS if n not in sound_effects]
    if missing:
        raise SystemExit("effects missing from the manifest: " + ", ".join(missing))
    text = json.dumps(manifest, indent=1, sort_keys=False, ensure_ascii=False) + "\n"
    util.write_text_if_changed(util.res_path(OUT), text)
    # Written directly rather than through util.build, so mark it as this run's own for the prune.
    util.stamps().touched.add(os.path.relpath(util.res_path(OUT), util.REPO))
