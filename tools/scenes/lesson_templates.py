# The 26 lesson templates (Prefabs/Gameplay/QuiboABC_<L>): per letter the controller, phase one with
# each option set of the letter table (its pieces, their frames, flip-books and patch colours), the
# inactive phase-two object and the patch effect the controller clones onto a piece that locks in.
import json
import math
import os
import struct

import lesson_phase_two
from scenekit import RESOURCES, Obj, Ref, component, sprite, sprite_renderer, write

FOLDER = "Prefabs/Gameplay"

# Phase one scales a row of N frames by this and draws each piece at twice its frame's scale.
ROW_SCALE = {1: 0.32, 2: 0.3, 3: 0.25, 4: 0.2, 5: 0.15}

# A small finger needs a target of about 2 cm: 202 units on a 10-inch 4:3 tablet (1536 units on
# 15.2 cm), the strictest of the tablet shapes we lay out for.
MIN_TARGET_UNITS = 202
GLYPH_MARGIN = 30
# After its pulse a piece jumps 200 units along each axis of its direction, spinning and swelling
# toward scale 0.7, and may stop at any angle. If its touch area then still overlaps its frame's drop
# target (200 of the frame's units across, its frame's height times its scale above the frame), the
# piece locks in by itself. A straight jump up ends 14 physics steps in, while the swell is still
# going down; a diagonal one after 19, when it is over.
JUMP_UNITS = 200
FRAME_TARGET = 200
SWELL_TO = 0.7
SWELL_LEFT_UP, SWELL_LEFT_DIAGONAL = 0.45, 0.05
JUMP_CLEARANCE = 8
# A three-year-old lets go of a piece up to DROP_ERROR away from where it belongs, in any direction (0.6
# cm on a 10-inch tablet); it still locks in, with DROP_REACH - DROP_ERROR to spare for a finger's pixel.
# Phase one sets the frames of a row ROW_GAP apart; a drop that near a neighbour's place is that one's.
DROP_ERROR = 60
DROP_REACH = 68
ROW_GAP = {2: 400, 3: 250, 4: 200, 5: 150}

# Sorting: frames behind every piece; a piece lifts itself while it is dragged or roams.
FRAME_LAYER, FRAME_ORDER = "Default", 1
PIECE_LAYER, PIECE_ORDER = "Piece_Idle", 3
PATCH_LAYER, PATCH_ORDER = "Piece_Pickup", 20
PATCH_SPRITE = "Sprites/Effects/Particle_Star"

OPTION_NAMES = {"pair": "Pair", "word": "Word", "capital": "Capital", "capital-word": "CapitalWord",
                "small": "Small", "small-word": "SmallWord"}


class TemplateRef(Ref):
    """A reference inside a template: the path from the template's root (the root itself is '.'),
    taken when the file is written."""

    def to_json(self):
        names, target = [], self.target
        while target.parent is not None:
            names.append(target.name)
            target = target.parent
        return {"ref": "/".join(reversed(names)) or "."}


def tref(target):
    return TemplateRef(target)


def _png_size(path):
    with open(os.path.join(RESOURCES, path + ".png"), "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


def world_height(path):
    """A picture's height in world units at scale 1, as cropped and packaged."""
    with open(os.path.join(RESOURCES, path + ".sprite.json"), encoding="utf-8") as f:
        ppu = json.load(f).get("pixelsPerUnit", 1.0)
    return _png_size(path)[1] / ppu


def collider_size(char, piece, pieces):
    """The piece's two boxes in its own units (its sprite's canvas, one unit a canvas pixel), both centred
    on the canvas centre where the lesson keeps them: the judgement box, solid, which decides where a
    drop lands and what the piece touches, and the grip, a trigger that only widens where a finger takes
    the piece.

    A drop locks in when the judgement box meets the frame's drop target (FRAME_TARGET of the frame's
    units across, standing `below` the piece's middle as the piece sits over its frame), so the box
    reaches DROP_REACH past the target upward and sideways (and more downward), and stops short of the
    target when the piece is let go on a neighbour's place in the row. Turned to any angle and swollen
    by its jump, it must still clear its own target after the jump away, or the piece would lock in by
    itself. The grip covers the glyph and a margin, and is at least a finger's target."""
    f = ROW_SCALE[pieces]
    scale = 2 * f
    below = f * world_height(piece["sprite"]) - world_height(piece["frame"]) * f * f
    target = FRAME_TARGET / 2 * f
    judge = [DROP_REACH - target, DROP_REACH + below - target]
    if min(judge) <= 0:
        raise ValueError("%s: in a row of %d the drop target alone is wider than the reach" % (char["char"], pieces))
    swell_up = (scale + SWELL_LEFT_UP * (SWELL_TO - scale)) / scale
    swell_diagonal = (scale + SWELL_LEFT_DIAGONAL * (SWELL_TO - scale)) / scale
    half_diagonal = math.hypot(*judge)
    clear = target + JUMP_CLEARANCE
    if half_diagonal * swell_diagonal + clear > JUMP_UNITS or half_diagonal * swell_up + clear > JUMP_UNITS + below:
        raise ValueError("%s: in a row of %d a judgement box reaching %d units does not clear its frame after a "
                         "jump" % (char["char"], pieces, DROP_REACH))
    if pieces in ROW_GAP and judge[0] + target > ROW_GAP[pieces] - DROP_ERROR:
        raise ValueError("%s: in a row of %d a drop near the neighbour's place would lock in" % (char["char"], pieces))
    w, h = char["sizePx"]
    left, top, right, bottom = char["glyphBoxPx"]
    grip = [max(2 * (max(w / 2 - left, right - w / 2) + GLYPH_MARGIN) * scale, MIN_TARGET_UNITS),
            max(2 * (max(h / 2 - top, bottom - h / 2) + GLYPH_MARGIN) * scale, MIN_TARGET_UNITS)]
    return ([math.ceil(2 * v / scale - 1e-6) for v in judge], [math.ceil(v / scale - 1e-6) for v in grip])


def piece_slot(index, piece, pieces, manifest):
    """One place of the row: the piece, named by its character (the key of its voice), and its frame.
    Both start inactive: phase one brings each piece in, and the piece's first activation brings back
    its frame."""
    char = manifest["characters"][piece["char"]]
    judge, grip = collider_size(char, piece, pieces)
    frame = Obj(piece["objectName"] + "_Frame",
                sprite_renderer(piece["frame"], FRAME_LAYER, FRAME_ORDER),
                component("BoxCollider2D", m_Size=[200, 200]),
                component("SpriteEffect"),
                active=False, layer="Ignore Raycast")
    body = Obj(piece["objectName"],
               sprite_renderer(piece["sprite"], PIECE_LAYER, PIECE_ORDER),
               component("BoxCollider2D", m_Size=judge),
               component("BoxCollider2D", m_Size=grip, m_IsTrigger=True),
               # Frozen but dynamic: a dynamic body touches the static frames and the other pieces,
               # and the solver never moves it.
               component("Rigidbody2D", m_BodyType="Dynamic", m_Constraints="FreezeAll", m_GravityScale=0),
               component("SpriteEffect"),
               # At the size the row gives it, so phase one sets the row's height from what is seen.
               active=False, scale=2 * ROW_SCALE[pieces])
    body.components.append(component(
        "CharacterDragAnimation",
        m_CharFrame=tref(frame),
        m_CharName=piece["charName"],
        m_spriteRenderer=tref(body),
        m_ListSprAnimation=[sprite(p) for p in char["flipbook"]],
        p_ColorEffect=piece["patchColour"]))
    return Obj(str(index), children=[frame, body]), body


def patch_effect():
    """A one-second burst of stars in the colour the controller gives it."""
    return Obj("PatchEffect",
               component("ParticleSystem", m_SortingLayerName=PATCH_LAYER, m_SortingOrder=PATCH_ORDER,
                         m_StartColor=[1, 1, 1, 1], m_StartLifetime=0.8, m_StartSpeed=420, m_StartSize=70,
                         m_Gravity=300, m_BurstCount=24, m_RateOverTime=0, m_Duration=0.8, m_Looping=False,
                         m_PlayOnAwake=True, m_FadeOut=True, m_MaxParticles=48, m_Sprite=sprite(PATCH_SPRITE)),
               component("EffectSetColorControll"),
               active=False)


def one_case_sets(entry, manifest):
    """The sets for a grown-up who wants one letter case only: the letter alone and the short word, all
    in capitals or all in small letters. Phase one tells them from the mixed sets by their pieces' case."""
    word = next(o for o in entry["optionSets"] if o["kind"] == "word")
    model = {p["char"].upper(): p for o in entry["optionSets"] for p in o["pieces"]}

    def recased(char):
        piece = dict(model[char.upper()], char=char, objectName=char)
        piece.update(sprite=manifest["characters"][char]["sprite"], frame=manifest["characters"][char]["frame"])
        return piece

    sets = []
    for kind, case in (("capital", str.upper), ("small", str.lower)):
        for suffix, text in (("", case(entry["letter"])), ("-word", case(word["text"]))):
            sets.append({"kind": kind + suffix, "text": text, "pieces": [recased(c) for c in text]})
    return sets


def lesson(entry, manifest):
    options, option_objects = [], []
    for option in entry["optionSets"] + one_case_sets(entry, manifest):
        n = len(option["pieces"])
        if n not in ROW_SCALE:
            raise ValueError("%s: option set %r has %d pieces; a row holds 1 to 5" % (entry["letter"], option["text"],
                                                                                  n))
        slots, pieces = zip(*(piece_slot(i, p, n, manifest) for i, p in enumerate(option["pieces"])))
        option_objects.append(Obj(OPTION_NAMES.get(option["kind"], option["kind"].capitalize()), children=slots))
        options.append(pieces)
    scene_one = Obj("SceneOne", children=option_objects)
    scene_one.components.append(component(
        "SceneOne", m_listOptionCharacter=[{"m_gListCharacter": [tref(p) for p in pieces]} for pieces in options]))
    scene_two, effect_click = lesson_phase_two.phase_two(entry, manifest)
    patch = patch_effect()
    root = Obj(entry["sceneName"], children=[scene_one, scene_two, patch, effect_click])
    root.components.append(component("GameCharacterController", m_SceneName=entry["sceneName"],
                                     m_gSceneOne=tref(scene_one), m_gSceneTwo=tref(scene_two),
                                     m_EffectPathchy1=tref(patch)))
    return root


def template_path(entry):
    return FOLDER + "/" + entry["sceneName"]


def write_all(manifest):
    for entry in manifest["letters"]:
        write(os.path.join(RESOURCES, template_path(entry) + ".prefab.json"), lesson(entry, manifest))
