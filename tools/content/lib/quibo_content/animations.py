# The animations stage: writes every skeleton (loading bot, sea threats, egg shell, logo, intro, menu
# opening, one story per word) under Resources/Animations/ and returns what the manifest lists of them.
import os

from . import anim_scenes, anim_stories, util

OUT = "Animations"
HERE = os.path.dirname(os.path.abspath(__file__))
CODE = ["animations.py", "anim_scenes.py", "anim_stories.py", "skel.py"]


def _code_key():
    return [util.file_digest(os.path.join(HERE, f)) for f in CODE]


def _write(rel, skel, code_key):
    """Writes one skeleton file (when its text changed) after checking every sprite it names exists."""
    missing = [p for p in skel.sprites() if not os.path.exists(util.res_path(p + ".png"))]
    if missing:
        raise SystemExit("%s names sprites nothing makes: %s" % (rel, ", ".join(missing)))
    text = skel.to_json()
    out = util.res_path(rel + ".skel.json")

    def make(tmp):
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)

    util.build(out, util.digest("skeleton", rel, text, code_key), make)


def _entry(rel, skel, loops, notable_slots=(), note=None):
    e = {
        "path": rel,
        "animations": {n: {"seconds": round(a.length(), 3), "loop": n in loops} for n, a in skel.animations.items()},
        "skins": sorted(k for k in skel.skins if k != "default"),
        "slots": list(notable_slots),
        "events": sorted(skel.events),
    }
    if note:
        e["note"] = note
    return e


def run(table, voices):
    util.log("animations")
    code = _code_key()
    facts = {}

    def emit(name, skel, loops, slots=(), note=None):
        rel = OUT + "/" + name
        _write(rel, skel, code)
        facts[name] = _entry(rel, skel, loops, slots, note)

    emit("Loading_Zintaro", anim_scenes.loading_bot(), {"Bot_Swim", "Bot_Swim_Scare"},
         [anim_scenes.SPLASH_SLOT, "Boat", "Eyes", "Mouth"],
         "Skins Boat_1..Boat_5 swap the boat; without a skin Boat_1 shows. The splash slot's colour is never "
         "keyed, so the game may tint it.")
    for kind in ("DorsalFin", "HungryShark", "Tentacle"):
        emit("Threat_" + kind, anim_scenes.threat(kind), {"Idle"}, ["Threat"])
    emit("Egg_Shell", anim_scenes.egg_shell(), {"Idle"},
         ["Top", "Bottom", "Top/Decor", "Bottom/Decor", "Centre"],
         "Top/Decor and Bottom/Decor hold decorations (attachments Decor_1..Decor_%d) and fly with their half; "
         "Centre is the bone and glow where the halves part." % anim_scenes.EGG_DECOR)
    emit("Logo", anim_scenes.logo(), set(), ["Logo"], "Plays once; its completion moves the game on.")
    emit("Intro", anim_scenes.intro(table), {"Idle"}, ["Title"], "Play Intro once, then loop Idle.")
    emit("Menu_Balloons", anim_scenes.menu_balloons(table), {"Idle"}, [],
         "Part one of the menu opening: play Balloons_Rise once, then loop Idle.")
    emit("Menu_Letters", anim_scenes.menu_letters(table), {"Idle"}, [],
         "Part two of the menu opening: play Letters_Gather once, then loop Idle.")

    stories = {}
    for li, e in enumerate(table["letters"]):
        for wi, w in enumerate(e["words"]):
            word = w["word"]
            picture = "Sprites/Pictures/" + word
            clip = voices["Story-" + word]
            skel, info = anim_stories.build(w, picture, clip["length"], seed=li * 2 + wi + 1,
                                            things=table.get("things", {}))
            rel = OUT + "/Stories/" + word
            _write(rel, skel, code)
            stories[word] = {"path": rel, "animation": "Story", "seconds": info["duration"], "loop": False,
                             "motion": info["motion"], "place": info["place"], "things": info["things"],
                             "effect": info["sound"] and {"name": info["sound"], "event": "AUDIO_" + info["sound"],
                                                          "clip": "Audio/Effects/Scene-" + info["sound"]},
                             "events": {"Sound": {"time": anim_stories.SOUND_AT, "string": "Story-" + word},
                                        "Text": {"time": anim_stories.TEXT_AT, "string": w["story"]}}}
    facts["stories"] = stories
    return facts
