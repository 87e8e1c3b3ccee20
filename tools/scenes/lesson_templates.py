# The 26 lesson templates (Prefabs/Gameplay/QuiboABC_<L>): per letter the controller, phase one with
# each option set of the letter table (its pieces, their frames, flip-books and patch colours), the
# inactive phase-two object and the patch effect the controller clones onto a piece that locks in.
import os

from scenekit import RESOURCES, Obj, Ref, component, sprite, sprite_renderer, write

FOLDER = "Prefabs/Gameplay"

# Phase one scales a row of N frames by this and draws each piece at twice its frame's scale.
ROW_SCALE = {1: 0.32, 2: 0.3, 3: 0.25, 4: 0.2, 5: 0.15}

# A small finger needs a target of about 2 cm. The smallest 2 cm of the screens we lay out for is on a
# 10-inch 19.5:9 tablet, which shows 1152 units of height on about 10.6 cm: 216 units. A piece's
# collider covers its glyph with a margin, and never less than that on screen.
MIN_TARGET_UNITS = 216
GLYPH_MARGIN = 30

# Sorting: frames behind every piece; a piece lifts itself while it is dragged or roams.
FRAME_LAYER, FRAME_ORDER = "Default", 1
PIECE_LAYER, PIECE_ORDER = "Piece_Idle", 3
PATCH_LAYER, PATCH_ORDER = "Piece_Pickup", 20
PATCH_SPRITE = "Sprites/Effects/Particle_Star"

OPTION_NAMES = {"pair": "Pair", "word": "Word"}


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


def collider_size(char, pieces):
    """The piece's collider in its own units (its sprite's canvas, one unit a canvas pixel), centred on
    the canvas centre where the collider sits: the glyph and a margin, at least the finger's target."""
    w, h = char["sizePx"]
    left, top, right, bottom = char["glyphBoxPx"]
    half_w = max(w / 2 - left, right - w / 2) + GLYPH_MARGIN
    half_h = max(h / 2 - top, bottom - h / 2) + GLYPH_MARGIN
    least = MIN_TARGET_UNITS / (2 * ROW_SCALE[pieces])
    return [round(max(2 * half_w, least)), round(max(2 * half_h, least))]


def piece_slot(index, piece, pieces, manifest):
    """One place of the row: the piece, named by its character (the key of its voice), and its frame.
    Both start inactive: phase one brings each piece in, and the piece's first activation brings back
    its frame."""
    char = manifest["characters"][piece["char"]]
    frame = Obj(piece["objectName"] + "_Frame",
                sprite_renderer(piece["frame"], FRAME_LAYER, FRAME_ORDER),
                component("BoxCollider2D", m_Size=[200, 200]),
                component("SpriteEffect"),
                active=False, layer="Ignore Raycast")
    body = Obj(piece["objectName"],
               sprite_renderer(piece["sprite"], PIECE_LAYER, PIECE_ORDER),
               component("BoxCollider2D", m_Size=collider_size(char, pieces)),
               # Frozen but dynamic: a dynamic body touches the static frames and the other pieces,
               # and the solver never moves it.
               component("Rigidbody2D", m_BodyType="Dynamic", m_Constraints="FreezeAll", m_GravityScale=0),
               component("SpriteEffect"),
               active=False)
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


def lesson(entry, manifest):
    options, option_objects = [], []
    for option in entry["optionSets"]:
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
    scene_two = Obj("SceneTwo", component("SceneTwo"), active=False)
    patch = patch_effect()
    root = Obj(entry["sceneName"], children=[scene_one, scene_two, patch])
    root.components.append(component("GameCharacterController", m_SceneName=entry["sceneName"],
                                     m_gSceneOne=tref(scene_one), m_gSceneTwo=tref(scene_two),
                                     m_EffectPathchy1=tref(patch)))
    return root


def template_path(entry):
    return FOLDER + "/" + entry["sceneName"]


def write_all(manifest):
    for entry in manifest["letters"]:
        write(os.path.join(RESOURCES, template_path(entry) + ".prefab.json"), lesson(entry, manifest))
