# The letter menu: the two-part opening, then the wheel of 26 balloon letters with its centre slot,
# the menu's sound tables and music. The letters are templates of their own, one per letter, which
# the wheel clones into its ring when the menu shows.
import math
import os

from scenekit import (RESOURCES, Obj, animator, background, clip, component, main_camera, prefab, ref,
                      sprite_renderer, write)
from ui_panels import menu_ui

# The wheel: its picture is 1600 units across, drawn 1.25 times that, so the letters stand on a rim
# 1000 units from its centre, about 240 units apart. Only the top of the wheel shows; its centre
# lies below the screen.
WHEEL_SPRITE = "Sprites/Menu/Wheel"
WHEEL_SCALE = 1.25
WHEEL_RADIUS = 1600 / 2 * WHEEL_SCALE
WHEEL_Y = -1000
# A letter stands in the slot when the wheel's turn puts it 13.8 degrees anticlockwise of the top:
# the wheel sits that far to the right so the slot is in the middle of the screen.
SLOT_DEGREES = 13.8
WHEEL_X = round(WHEEL_RADIUS * math.sin(math.radians(SLOT_DEGREES)), 1)
# Wide enough that a finger anywhere on any screen turns the wheel, at any turn of the wheel.
TOUCH_AREA = 3600
# What a chosen letter lands on when it lets go of the wheel: a small pad under each letter's place,
# turning with the wheel, where the feet of a letter enlarged in the slot stand. A pad is much
# narrower than a letter, so a letter standing upright on the curved rim lands on it square instead
# of being pushed off by the slope; pads take no touches.
PAD_SIZE = [24, 30]

# A letter's parts in its own units (the wheel gives each letter a scale of 0.9): the character
# standing on the rim, its balloon above on a string, the burst in the balloon's place.
BODY_SCALE = 0.2
# The letter sprites keep their whole canvas at one canvas pixel per world unit (each sidecar's
# canvas over its pixels per unit), so canvas pixels are the body's own units.
CANVAS_PX_PER_UNIT = 1.0
# The wheel's grass starts a little inside its picture's edge, where the letters are put.
FEET_SINK = 32
BALLOON_Y = 300
BALLOON_SCALE = 0.4
STRING_END_Y = 140
# The touch area reaches from the feet to the top of the balloon: a chosen letter lands on the floor
# below with its feet.
FEET_Y = -FEET_SINK
TAP_SIZE = [190, 440]
TAP_OFFSET = [0, FEET_Y + TAP_SIZE[1] / 2]
EYES_CONTROLLER = "Animations/Menu/Eyes"
# The eyes wake up wide open when the balloon pops, blink, and rest.
EYES_WAKE_STATE = "Surprised"


def eyes(char, eye_sprites):
    """The face-less body's two eyes, where the drawn character has them: each a pair of sprites
    (open, closed) under a state machine that stays off until the balloon pops."""
    canvas_w, canvas_h = char["sizePx"]

    def eye(name, at_px):
        x = (at_px[0] - canvas_w / 2) / CANVAS_PX_PER_UNIT / char["eyeScale"]
        y = (canvas_h / 2 - at_px[1]) / CANVAS_PX_PER_UNIT / char["eyeScale"]
        return Obj(name, {"type": "Animator", "enabled": False, "m_Controller": animator(EYES_CONTROLLER),
                          "m_DefaultState": EYES_WAKE_STATE},
                   children=[Obj("Open", sprite_renderer(eye_sprites["open"], "Item", 6)),
                             Obj("Closed", sprite_renderer(eye_sprites["closed"], "Item", 6), active=False)],
                   pos=(round(x, 1), round(y, 1), 0))

    # The eye sprites are drawn for the biggest face; a smaller face scales them down.
    return Obj("Face", children=[eye("Eye1", char["eyesPx"][0]), eye("Eye2", char["eyesPx"][1])],
               scale=char["eyeScale"])


def letter_template(entry, manifest):
    char = manifest["characters"][entry["upper"]]
    canvas_h = char["sizePx"][1]
    # The character's feet (its baseline) on the rim.
    baseline_below_centre = (char["baselinePx"] - canvas_h / 2) / CANVAS_PX_PER_UNIT * BODY_SCALE
    feet = round(baseline_below_centre - FEET_SINK, 1)
    face = eyes(char, manifest["letterSprites"]["eyeSprites"])
    body = Obj("Body", sprite_renderer(char["body"], "Item", 5), children=[face], pos=(0, feet, 0), scale=BODY_SCALE)
    colour = entry["colours"]["hex"]["outline"]
    # The burst hangs in the balloon's place and goes with it.
    burst = Obj("Burst", sprite_renderer(entry["balloonBurst"], "Item", 4), active=False)
    balloon = Obj("Balloon", sprite_renderer(entry["balloon"], "Item", 3),
                  component("LineRenderer", m_SortingLayerName="Item", m_SortingOrder=2, m_StartWidth=4, m_EndWidth=4,
                            m_UseWorldSpace=False),
                  component("LineBallon", m_point={"ref": "StringEnd"}, m_Color=_rgba(colour)),
                  children=[burst], pos=(0, BALLOON_Y, 0), scale=BALLOON_SCALE)
    end = Obj("StringEnd", pos=(0, STRING_END_Y, 0))
    root = Obj("Letter_" + entry["letter"], children=[body, balloon, end])
    eye1, eye2 = face.children
    root.components = [
        component("BoxCollider2D", m_Size=TAP_SIZE, m_Offset=TAP_OFFSET),
        component("WheelComponent"),
        component("MenuCharacter", m_Ballon=_inside(balloon), m_BallonBreak=_inside(burst), m_eye1=_inside(eye1),
                  m_eye2=_inside(eye2)),
    ]
    return root


def _inside(target):
    """A reference within a template, which names its objects from below the template's root."""
    return {"ref": target.path().split("/", 1)[1]}


def _rgba(hexcolour):
    h = hexcolour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [1.0]


def template_path(entry):
    return "Prefabs/Menu/Letter_" + entry["letter"]


def write_templates(manifest):
    for entry in manifest["letters"]:
        write(os.path.join(RESOURCES, template_path(entry) + ".prefab.json"), letter_template(entry, manifest))


def pads(count):
    """The landing pads, in the wheel's own units, one under each letter's place as the ring is
    built: letter i at i steps clockwise from the top."""
    # The letters stand at 0.9 of their size on the rim, 1.4 times that in the slot.
    surface = WHEEL_RADIUS + FEET_Y * 0.9 * 1.4
    centre = (surface - PAD_SIZE[1] / 2) / WHEEL_SCALE
    size = [round(v / WHEEL_SCALE, 2) for v in PAD_SIZE]
    out = []
    for i in range(count):
        a = 360 / count * i
        out.append(Obj("Pad_%d" % i, component("BoxCollider2D", m_Size=size), layer="Ignore Raycast",
                       pos=(round(centre * math.sin(math.radians(a)), 2), round(centre * math.cos(math.radians(a)), 2),
                            0), rot=round(-a, 3)))
    return out


def menu(manifest):
    write_templates(manifest)
    effects = manifest["effects"]
    letters = [prefab(template_path(e)) for e in manifest["letters"]]
    touch = Obj("TouchArea", component("BoxCollider2D", m_Size=[TOUCH_AREA, TOUCH_AREA], m_IsTrigger=True),
                pos=(0, 0, 10))
    wheel = Obj("Wheel", sprite_renderer(WHEEL_SPRITE, "Default", 0),
                component("Rigidbody2D", m_BodyType="Kinematic"),
                component("DragWheel", m_NumberObject=len(letters), m_listGameObject=letters),
                children=[touch] + pads(len(letters)), pos=(WHEEL_X, WHEEL_Y, 0), scale=WHEEL_SCALE)
    slot_y = WHEEL_Y + WHEEL_RADIUS * math.cos(math.radians(SLOT_DEGREES)) + 200
    slot = Obj("CentreSlot", sprite_renderer("Sprites/Menu/Wheel_Slot", "Default", 1), pos=(0, round(slot_y), 0),
               scale=0.9)
    content = Obj("MenuContent", children=[slot, wheel], active=False)

    anims = manifest["animations"]
    part1 = Obj("Intro_2_1", component("SkeletonAnimation", skeletonDataAsset=anims["Menu_Balloons"]["path"],
                                       animationName="Balloons_Rise", loop=False, m_SortingLayerName="Item"),
                active=False)
    part2 = Obj("Intro_2_2", component("SkeletonAnimation", skeletonDataAsset=anims["Menu_Letters"]["path"],
                                       animationName="Letters_Gather", loop=False, m_SortingLayerName="Item"),
                active=False)
    intro_sound = Obj("IntroSound", component("AudioSource", clip=clip(effects["Rainbow-Rolls-2"]), volume=0.8,
                                              playOnAwake=True), active=False)
    music = Obj("Music", component("AudioSource", clip=clip(manifest["music"][manifest["menuMusic"]]["path"]),
                                   loop=True, volume=0.45, playOnAwake=True, music=True))

    table = manifest["soundTable"]
    sounds = Obj("SoundInScene", component("SoundInScene", **{
        field: clip(effects[table[name]]) for field, name in SOUND_IN_SCENE_FIELDS}))
    older = manifest["soundManagerTable"]
    manager = Obj("SoundManagerABC", component("SoundManagerABC", **{
        field: clip(effects[older[name]] if older[name] in effects else manifest["music"][older[name]]["path"])
        for field, name in SOUND_MANAGER_FIELDS}))

    ui = menu_ui(manifest)
    menu_ctrl = Obj("Menu", component("Menu", m_prfIntro_2_1=ref(part1), m_prfIntro_2_2=ref(part2),
                                      m_AudioIntro=ref(intro_sound), m_Menu=ref(content), m_musicBG=ref(music)))
    return [main_camera(), background("Sprites/Backgrounds/BG_Menu"), music, sounds, manager, intro_sound, part1,
            part2, content, ui, menu_ctrl]


SOUND_IN_SCENE_FIELDS = [
    ("m_aEggAppear", "EEggAppear"), ("m_aEggCrack", "EEggCrack"), ("m_aFrameAppear", "EFrameAppear"),
    ("m_aImageJump", "EImageJump"), ("m_aImageLight", "EImageLight"), ("m_aExactly", "EExactly"),
    ("m_aFinishGame", "EFinish"), ("m_aMiss", "EMiss"), ("m_aQuestion", "EQuestion"), ("m_aBallonPop", "EBallonPop"),
]
SOUND_MANAGER_FIELDS = [
    ("m_aEggAppear", "EGG_APPEAR"), ("m_aEggCrack", "EGG_CRACK"), ("m_aFrameAppear", "FRAME_APPEAR"),
    ("m_aQuestion", "QUESTION"), ("m_aImageLight", "IMAGE_LIGHT"), ("m_aImageJump", "IMAGE_JUMP"),
    ("m_aButtonClick", "BUTTON_CLICK"), ("m_aExactly", "EXACTLY"), ("m_aFinishGame", "FINISH_GAME"),
    ("m_aMiss", "MISS"), ("m_aBallonPop", "BALLONPOP"), ("m_aFall", "FALL"), ("m_aBackground", "BACKGROUND"),
]
