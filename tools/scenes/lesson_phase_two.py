# Phase two of a lesson template: the egg the picture hatches from, the letter's two pictures with
# their words and stories, the word's text, the rest effect and the tap bursts that play over a story.
# Everything here is sized for the 2048 x 1536 reference screen and checked against the 16:9 strip of
# it (1152 units high), which wide screens show.
import json
import math
import os
import struct

from scenekit import RESOURCES, Obj, clip, component, sprite, sprite_renderer, write


def tref(target):
    """A reference from the template's root (lesson_templates imports this module, so late)."""
    import lesson_templates
    return lesson_templates.tref(target)

EGG_PREFIX = "Sprites/Egg/Egg_"
EGG_SHELL = "Animations/Egg_Shell"
EGG_ANIMATOR = "Animations/Egg/Egg"
CRACKS = 7
DECORATIONS = 4

# Where the egg lands (its drop ends at local y -283) and how big it is there: small enough that the
# whole egg stays on a 16:9 screen, whose bottom is at -576.
EGG_X, EGG_Y = 0, -283
# The phase-two object stands this much above the middle of the screen, so that the egg, which lands
# at a fixed place under it, stands over the meadow's flowers rather than among them on the widest
# screens (there the backdrop is grown, and its flowers reach up to about y -443). Everything else of
# the phase is placed in world units and given back this lift.
PHASE_LIFT = 120
EGG_SCALE = 0.62
# The egg's canvas (the whole egg, its cracks and decorations are drawn on one), in egg units.
EGG_CANVAS = (640, 800)
EGG_TAP_AREA = [600, 780]
# The egg's own layer: the picture waits behind the shell on the layer below, so the halves uncover it.
EGG_LAYER = "Item2"
PICTURE_LAYER = "Item"

# The picture inside the egg, at this scale; at rest above the word phase two sizes it to stand this
# share of the screen's height whatever size its drawing was packaged at: over a quarter of it, and
# on a wide screen (which shows less height) its foot still clear of the letter standing in the word.
# On a taller screen it grows upward from where its foot stands on 16:9 (SceneTwo::RestPlace), so the
# sky between it and its word is the same on every shape.
PICTURE_SCALE = 0.35
PICTURE_REST_SHARE = 0.28
FOUR_BY_THREE_HEIGHT = 1536
HALO_SCALE = 1.25
PICTURE_ORDER, HALO_ORDER = 7, 6

# The word under the picture. Its text is right-aligned, so the letter's frame can stand in front of
# its first character wherever the word ends; the frame is shown at a quarter of its size. The text
# is placed by its baseline, which is where a capital in its frame stands (the layout puts the frame
# just under the text's position), so the letter lines up with the rest of its word. The word stands
# as low as a 16:9 screen lets its lowest descender, or the letter's own foot, go, which keeps the
# letter clear of the picture.
WORD_FONT = "Fonts/Andika-Bold"
WORD_COLOUR = "#3A2E6BFF"
FRAME_SCALE = 0.25
# The letter's drawing stops this far (in ems of the word's font) before the text's pen, as a
# capital's drawing stops short of its advance, so the letter and the rest are spaced as one word.
CAPITAL_BEARING_EM = 0.02
# The word and its frame keep this much room from the left of the screen, and the word's end keeps
# clear of the lock button in the lower right corner, which on 16:9 and 16:10 screens stands level
# with the word and reaches in to x 810, and on 4:3 to x 724, where its top is level with the word's
# lowest letters.
WORD_MARGIN = 90
WORD_RIGHT_END = 700
WORD_FONT_MAX = 280
WORD_SCALE = 3
WIDE_SCREEN_BOTTOM = -576
BOTTOM_MARGIN = 30
DESCENDER_EM = 0.3
DESCENDERS = set("gjpqy")
# What the game does to the word and its frame once the picture has come to rest: by the text (the
# word without its first letter) the frame's x offset e, the text's y offset d and both's y offset f.
# e and d apply only under the letters of NUDGED_ED, f only under those of NUDGED_F.
WORD_NUDGES = {"angaroo": (50, 0, 0), "omato": (50, 0, 0), "nkpot": (-65, 0, 0), "ellyfish": (30, 0, 0),
               "ing": (0, -30, -30), "eaf": (-30, 0, 0), "ion": (-15, 0, 0), "range": (10, 0, 0), "wl": (10, -30, -30),
               "ig": (0, -20, -20), "abbit": (-15, 0, 0), "ain": (0, -25, -25), "heep": (-10, 0, 0),
               "iger": (25, 0, 0), "mbrella": (30, 0, 0), "nicorn": (0, -20, -20), "ase": (10, -20, -20),
               "eggie": (20, -15, -15), "ater": (50, 0, 0), "olf": (50, 0, 0), "mas": (0, -30, -30),
               "ylophone": (70, 0, 0), "arn": (15, 0, 0), "oyo": (15, -20, -20), "ebra": (-10, 0, 0),
               "ipper": (-15, 0, 0)}
NUDGED_ED, NUDGED_F = "IJKLOPRSTUVWXYZ", "KOPRUVXY"

# A story fills the middle of the screen; its caption pops up under it on 4:3 screens, where there is
# room, and over its ground on wider ones.
STORY_SCALE = 0.95
STORY_FONT = "Fonts/Andika-Bold"
CAPTION_SIZE = 110
# A caption keeps this far from the middle on either side: the lock button's inner edge is at x 740
# on a 4:3 screen, and on wider ones it stands level with the caption at the same x.
CAPTION_HALF_WIDTH = 700
CAPTION_POP = 3  # the caption's holder grows to this scale when the story shows its text
CAPTION_4_3 = (0, -560, 0)
CAPTION_WIDE = (0, -405, 0)
STORY_ORDER = 5

# The tap bursts of a story: its word, five times, in bright colours. The story hands the word over
# when it starts, so the template leaves the text empty. A burst grows to its full size as it rises,
# so a long word is set smaller: it keeps to about a third of a 4:3 screen's width.
BURST_TEXTS = 5
BURST_FONT_SIZE = 200
BURST_WIDTH = 700
BURST_COLOURS = ["#FF5A5FFF", "#FF9F1CFF", "#FFD23FFF", "#3BCEACFF", "#2EC4F1FF", "#7B6CF6FF", "#F25FB6FF",
                 "#5CD65CFF"]


# ---------------- the word's width, measured in the font the game draws it with ----------------
def _advances(path):
    """Each character's advance in em, from the font's cmap (format 4) and hmtx tables."""
    with open(path, "rb") as f:
        data = f.read()
    tables = {}
    for i in range(struct.unpack(">H", data[4:6])[0]):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode("latin-1")] = data[offset:offset + length]
    upm = struct.unpack(">H", tables["head"][18:20])[0]
    metrics = struct.unpack(">H", tables["hhea"][34:36])[0]
    cmap = tables["cmap"]
    sub = next(s for i in range(struct.unpack(">H", cmap[2:4])[0])
               for p, e, s in [struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])]
               if (p, e) in ((3, 1), (0, 3)) and struct.unpack(">H", cmap[s:s + 2])[0] == 4)
    n = struct.unpack(">H", cmap[sub + 6:sub + 8])[0] // 2
    arrays = [struct.unpack(">%d%s" % (n, kind), cmap[at:at + 2 * n])
              for kind, at in (("H", sub + 14), ("H", sub + 16 + 2 * n), ("h", sub + 16 + 4 * n))]
    ro = sub + 16 + 6 * n
    offsets = struct.unpack(">%dH" % n, cmap[ro:ro + 2 * n])
    out = {}
    for code in range(32, 127):
        for i, (end, start, delta) in enumerate(zip(*arrays)):
            if start <= code <= end:
                if offsets[i]:
                    at = ro + 2 * i + offsets[i] + 2 * (code - start)
                    gid = struct.unpack(">H", cmap[at:at + 2])[0]
                    gid = (gid + delta) & 0xFFFF if gid else 0
                else:
                    gid = (code + delta) & 0xFFFF
                index = min(gid, metrics - 1)
                out[chr(code)] = struct.unpack(">H", tables["hmtx"][4 * index:4 * index + 2])[0] / upm
                break
    return out


_ADVANCES = {}


def text_width(text, size, font=WORD_FONT):
    """The text's width in world units at font size `size` (kerning left out: a few units at most)."""
    if font not in _ADVANCES:
        _ADVANCES[font] = _advances(os.path.join(RESOURCES, font + ".ttf"))
    return sum(_ADVANCES[font][c] for c in text) * size


def _sprite_size(path):
    """A packaged picture's size in world units at scale 1."""
    with open(os.path.join(RESOURCES, path + ".png"), "rb") as f:
        size = struct.unpack(">II", f.read(24)[16:24])
    with open(os.path.join(RESOURCES, path + ".sprite.json"), encoding="utf-8") as f:
        ppu = json.load(f).get("pixelsPerUnit", 1.0)
    return size[0] / ppu, size[1] / ppu


def frame_right_of_pivot(path):
    """How far a frame's drawing reaches right of its position, at the size the word shows it."""
    with open(os.path.join(RESOURCES, path + ".sprite.json"), encoding="utf-8") as f:
        pivot_x = json.load(f)["pivot"][0]
    return (1 - pivot_x) * _sprite_size(path)[0] * FRAME_SCALE


def sprite_height(path):
    return _sprite_size(path)[1]


def _frame_width(manifest, entry):
    """The main letter's frame at the size the word shows it, in world units: the wider of the
    capital's and the small letter's, since a pair's small letter walks on in the capital's place."""
    return max(_sprite_size(manifest["characters"][c]["frame"])[0] for c in (entry["upper"], entry["lower"])) * FRAME_SCALE


def _word_extent(word, size, fw):
    """How far the word and its frame reach left of the text's right end."""
    return text_width(word[1:], size) + CAPITAL_BEARING_EM * size + fw


def word_font_size(manifest):
    """One size for every word: the largest at which the widest word and its frame fit a 4:3 screen."""
    room = 1024 - WORD_MARGIN + WORD_RIGHT_END
    size = WORD_FONT_MAX
    for entry in manifest["letters"]:
        fw = _frame_width(manifest, entry)
        for w in entry["words"]:
            extent = _word_extent(w["itemName"], 1.0, fw)
            # extent is linear in the size apart from the frame's fixed part.
            fixed = _word_extent(w["itemName"], 0.0, fw)
            size = min(size, (room - fixed) / (extent - fixed))
    return math.floor(size)


def nudges(letter, rest):
    """(e, d, f) of the word layout for a text under a letter."""
    e, d, f = WORD_NUDGES.get(rest, (0, 0, 0))
    return (e if letter in NUDGED_ED else 0), (d if letter in NUDGED_ED else 0), (f if letter in NUDGED_F else 0)


def letter_foot(manifest, char):
    """How far above its frame's position a letter in the word stands (below, when negative): the
    frame's pivot lies under or over its drawn box, and the letter stands on the same box."""
    frame = manifest["characters"][char]["frame"]
    with open(os.path.join(RESOURCES, frame + ".sprite.json"), encoding="utf-8") as f:
        pivot_y = json.load(f)["pivot"][1]
    return -pivot_y * _sprite_size(frame)[1] * FRAME_SCALE


def word_y(manifest, entry, size):
    """The text's height: its lowest glyph, or the foot of either form of the letter, once the layout
    has nudged them, just on a 16:9 screen."""
    lowest = []
    feet = [letter_foot(manifest, c) for c in (entry["upper"], entry["lower"])]
    for w in entry["words"]:
        rest = w["itemName"][1:]
        _, d, f = nudges(entry["letter"], rest)
        depth = DESCENDER_EM if DESCENDERS & set(rest) else 0
        # The layout lifts the text by 10 and moves it by f and d, and puts the frame 40 lower, f and
        # d aside.
        baseline = 10 + f + d
        lowest.append(baseline - depth * size)
        lowest.extend(2 * f - 30 + foot for foot in feet)
    return math.ceil(WIDE_SCREEN_BOTTOM + BOTTOM_MARGIN - min(lowest))


def word_x(manifest, entry, size):
    """The text's right end: the wider of the letter's two words, with its frame, centred as far as
    the lock button lets it."""
    fw = _frame_width(manifest, entry)
    return min(round(max(_word_extent(w["itemName"], size, fw) for w in entry["words"]) / 2), WORD_RIGHT_END)


# ---------------- the egg ----------------
def _egg_sprite(name, order, **kw):
    return sprite_renderer(EGG_PREFIX + name, EGG_LAYER, order, **kw)


def egg():
    """The egg template phase two clones: the whole egg dressed with one of four decorations, seven
    crack overlays, and the breaking shell with the holders the egg's code moves things into."""
    cracks = [Obj("Crack_%d" % (i + 1), _egg_sprite("Crack_%d" % (i + 1), 2), active=False) for i in range(CRACKS)]
    decors = [Obj("Decor_%d" % (i + 1), _egg_sprite("Decor_%d" % (i + 1), 3), active=False)
              for i in range(DECORATIONS)]
    body = Obj("Body", _egg_sprite("Whole", 1), children=[
        Obj("Shadow", _egg_sprite("Shadow", 0), pos=(0, -392, 0)), *cracks, *decors])
    centre = Obj("Centre")
    # The holders ride on the shell's halves (the egg's animator moves them with the halves).
    top = Obj("Top", pos=(0, HALF_CENTRE["Top"], 0))
    bottom = Obj("Bottom", pos=(0, HALF_CENTRE["Bottom"], 0))
    shell = Obj("Shell", component("SkeletonAnimation", skeletonDataAsset=EGG_SHELL, animationName="Break", loop=False,
                                   m_SortingLayerName=EGG_LAYER, m_SortingOrder=1),
                children=[centre, top, bottom])
    root = Obj("Egg", component("ShakingEgg"), component("BoxCollider2D", m_Size=EGG_TAP_AREA),
               component("Animator", m_Controller={"animator": EGG_ANIMATOR}, m_DefaultState="Idle"),
               children=[body, shell], active=False, pos=(EGG_X, EGG_Y, 0), scale=EGG_SCALE)
    root.components.insert(0, component(
        "EggCtrl", p_EggFullGO=tref(body), p_EggSpine=tref(shell), p_EggCrackList=[tref(c) for c in cracks],
        p_EggDecorList=[tref(d) for d in decors], p_EggSpineDecorTop=tref(top), p_EggSpineDecorBot=tref(bottom),
        p_EggSpineCenter=tref(centre), m_Animator=tref(root)))
    return root


# The shell's halves (Animations/Egg_Shell "Break"): each turns about its bone, which stands on the
# crack at egg y -100; a holder sits at the middle of its half's decorations, so what it carries
# shrinks into the half as the half fades.
HALF_BONE_Y = -100
HALF_CENTRE = {"Top": 180, "Bottom": -220}
IN_OUT, OUT, IN = (0.42, 0.0, 0.58, 1.0), (0.22, 0.8, 0.36, 1.0), (0.55, 0.0, 0.8, 0.4)
HALF_KEYS = {
    "Top": {"move": [(0.45, 0, 0, OUT), (1.4, -300, 520, IN_OUT), (2.2, -360, 480, None)],
            "turn": [(0.45, 0, OUT), (1.4, 40, IN_OUT), (2.2, 50, None)]},
    "Bottom": {"move": [(0.45, 0, 0, OUT), (1.4, 240, -180, IN_OUT), (2.2, 280, -240, None)],
               "turn": [(0.45, 0, OUT), (1.4, -28, IN_OUT), (2.2, -34, None)]},
}
FADE = (1.1, 2.0)
BREAK_SECONDS = 2.2
STEP = 0.05


def _bezier(curve, t):
    """The eased fraction at time fraction t of a CSS-style cubic curve (x1, y1, x2, y2)."""
    if curve is None:
        return t
    x1, y1, x2, y2 = curve
    lo, hi = 0.0, 1.0
    for _ in range(40):
        u = (lo + hi) / 2
        x = 3 * (1 - u) ** 2 * u * x1 + 3 * (1 - u) * u ** 2 * x2 + u ** 3
        lo, hi = (u, hi) if x < t else (lo, u)
    u = (lo + hi) / 2
    return 3 * (1 - u) ** 2 * u * y1 + 3 * (1 - u) * u ** 2 * y2 + u ** 3


def _sample(keys, t):
    """A keyed value (tuples of time, values..., curve to the next key) at time t."""
    if t <= keys[0][0]:
        return keys[0][1:-1]
    for a, b in zip(keys, keys[1:]):
        if t <= b[0]:
            f = _bezier(a[-1], (t - a[0]) / (b[0] - a[0]))
            return tuple(va + (vb - va) * f for va, vb in zip(a[1:-1], b[1:-1]))
    return keys[-1][1:-1]


def _half_curves(name):
    keys = HALF_KEYS[name]
    c = HALF_CENTRE[name] - HALF_BONE_Y
    times = [round(i * STEP, 4) for i in range(int(round(BREAK_SECONDS / STEP)) + 1)]
    xs, ys, rs, ss = [], [], [], []
    for t in times:
        dx, dy = _sample(keys["move"], t)
        (angle,) = _sample(keys["turn"], t)
        a = math.radians(angle)
        # The holder's middle turns with the half about the half's bone.
        xs.append([t, round(dx - c * math.sin(a), 2)])
        ys.append([t, round(HALF_BONE_Y + dy + c * math.cos(a), 2)])
        rs.append([t, round(angle, 3)])
        fade = min(max((t - FADE[0]) / (FADE[1] - FADE[0]), 0.0), 1.0)
        ss.append([t, round(1 - _bezier(IN_OUT, fade), 4)])
    path = "Shell/" + name
    return [{"path": path, "property": "position.x", "keys": xs},
            {"path": path, "property": "position.y", "keys": ys},
            {"path": path, "property": "rotation.z", "keys": rs},
            {"path": path, "property": "scale.x", "keys": ss},
            {"path": path, "property": "scale.y", "keys": ss}]


def egg_animator():
    """Idle: a gentle rock while the egg waits for taps. EffectEggfall: a squash where it lands, on
    its bottom. EggWait: the holders of the decorations follow the shell's halves as they fly apart."""
    bottom = -EGG_CANVAS[1] / 2
    squash = [(0, 1, 1), (0.08, 1.1, 0.86), (0.2, 0.95, 1.06), (0.32, 1.02, 0.98), (0.45, 1, 1)]
    fall = [{"path": "Body", "property": "scale.x", "keys": [[t, x] for t, x, _ in squash]},
            {"path": "Body", "property": "scale.y", "keys": [[t, y] for t, _, y in squash]},
            # Squashed about the egg's bottom, so it stays on the ground.
            {"path": "Body", "property": "position.y", "keys": [[t, round(bottom * (1 - y), 2)] for t, _, y in squash]}]
    rock = [{"path": "Body", "property": "rotation.z", "keys": [[0, 0], [0.5, 3], [1.0, 0], [1.5, -3], [2.0, 0]]}]
    return {"defaultState": "Idle", "states": [
        {"name": "Idle", "length": 2.0, "loop": True, "curves": rock},
        {"name": "EffectEggfall", "length": 0.45, "next": "Idle", "curves": fall},
        {"name": "EggWait", "length": BREAK_SECONDS, "curves": _half_curves("Top") + _half_curves("Bottom")},
    ]}


# ---------------- the pictures, stories and word ----------------
def picture(index, word):
    halo = Obj("Halo", sprite_renderer("Sprites/Effects/Halo", PICTURE_LAYER, HALO_ORDER), active=False,
               scale=HALO_SCALE)
    item = Obj("Item_%d" % index, sprite_renderer(word["picture"], PICTURE_LAYER, PICTURE_ORDER),
               component("CItemName", p_ItemName=word["itemName"], p_SoundName=word["soundName"]),
               children=[halo], active=False, scale=PICTURE_SCALE)
    item.components.append(component("SpriteEffect", m_gHalo=tref(halo)))
    return item


def story(index, word):
    """The story's skeleton with its caption: the first child, a holder the story grows to three
    times its size, whose text is drawn at a third so it ends at its own size and stays sharp."""
    # A long caption is set smaller rather than run under the lock button.
    width = text_width(word["storyText"], 1.0, STORY_FONT) * STORY_SCALE
    size = min(CAPTION_SIZE, math.floor(2 * CAPTION_HALF_WIDTH / width))
    caption = Obj("Caption", component("TextRenderer", m_Text=word["storyText"], m_Color=WORD_COLOUR,
                                       m_FontSize=size, m_Alignment="Center", m_Font={"font": STORY_FONT},
                                       m_SortingLayerName="Piece_Pickup", m_SortingOrder=2),
                  scale=round(1 / CAPTION_POP, 5))
    text = Obj("Text", children=[caption], active=False, pos=CAPTION_4_3)
    obj = Obj("Story_%d" % index,
              component("SkeletonAnimation", skeletonDataAsset=word["storySkeleton"], animationName="Story",
                        loop=False, m_SortingLayerName=PICTURE_LAYER, m_SortingOrder=STORY_ORDER),
              children=[text], active=False, pos=(0, 40, 0), scale=STORY_SCALE)
    # The caption's place is the story's own, so it is given in the story's units.
    obj.components.append(component("StoryboardQuiboABC", LagreScreenTextPos=list(CAPTION_4_3),
                                    smallScreenTextPos=list(CAPTION_WIDE), text=tref(text)))
    # The story's own sound (a splash, a howl, the rain) under the voice: its skeleton raises
    # "AUDIO_<name>" on the beats, and the sound player plays the clip of that name from here. The
    # caption stays the story's first child, as the "Text" event shows the first child.
    effect = word.get("storySound")
    if effect:
        source = Obj("Sound", component("AudioSource", clip=clip(effect["clip"]), volume=0.8, playOnAwake=False))
        obj.add(source)
        obj.components.append(component("AudioController", CountAudioSourceDupli=2,
                                        m_audioNameList=[effect["name"]], m_audioSourceList=[tref(source)]))
        obj.components.append(component("StbSoundPlayer"))
    return obj


def rest_effect():
    """Stars and sparkles bursting where the picture comes to rest."""
    sparkle = component("ParticleSystem", m_SortingLayerName="Piece_Pickup", m_SortingOrder=10,
                        m_StartColor="#FFE27AFF", m_StartLifetime=0.9, m_StartSpeed=520, m_StartSize=80,
                        m_Gravity=250, m_BurstCount=30, m_RateOverTime=0, m_Duration=0.9, m_Looping=False,
                        m_PlayOnAwake=True, m_FadeOut=True, m_MaxParticles=40,
                        m_Sprite=sprite("Sprites/Effects/Particle_Star"))
    glitter = component("ParticleSystem", m_SortingLayerName="Piece_Pickup", m_SortingOrder=11,
                        m_StartColor="#FFFFFFFF", m_StartLifetime=0.7, m_StartSpeed=300, m_StartSize=60,
                        m_Gravity=0, m_BurstCount=16, m_RateOverTime=0, m_Duration=0.7, m_Looping=False,
                        m_PlayOnAwake=True, m_FadeOut=True, m_MaxParticles=20,
                        m_Sprite=sprite("Sprites/Effects/Particle_Sparkle"))
    return Obj("RestEffect", sparkle, children=[Obj("Glitter", glitter)], active=False)


def click_effects(entry):
    """The tap bursts over a story: a manager that waits until the story switches it on, and its
    inactive burst template of five texts."""
    widest = max(text_width(w["itemName"], 1.0) for w in entry["words"])
    size = min(BURST_FONT_SIZE, math.floor(BURST_WIDTH / widest))
    texts = [Obj("Text_%d" % i, component("TextRenderer", m_Text="", m_FontSize=size, m_Alignment="Center",
                                          m_Font={"font": WORD_FONT}, m_SortingLayerName="Piece_Pickup",
                                          m_SortingOrder=30))
             for i in range(BURST_TEXTS)]
    burst = Obj("Burst", children=texts, active=False)
    burst.components.append(component("EffectTextClickScreenControll", m_ListTransText=[tref(t) for t in texts]))
    manager = Obj("EffectClick", children=[burst])
    manager.components.append(component("EffectTextClickScreenManager", p_Text="",
                                        p_IsActive=False, m_Effect=tref(burst), m_ListColor=BURST_COLOURS))
    return manager


def scene_two(entry, manifest, effect_click):
    """The inactive phase-two object of a letter's template."""
    words = entry["words"]
    size = word_font_size(manifest)
    # The word rests at WORD_SCALE with its font size divided by it: the pulses that greet it swell it
    # to a scale of 3.5, a gentle swell from 3 that would be a screen-filling one from 1.
    vocabulary = Obj("TextVocabulary",
                     component("TextRenderer", m_Text=words[0]["itemName"][1:], m_Color=WORD_COLOUR,
                               m_FontSize=round(size / WORD_SCALE, 3),
                               m_Alignment="Right", m_Anchor="Baseline", m_Font={"font": WORD_FONT},
                               m_SortingLayerName=PICTURE_LAYER,
                               m_SortingOrder=2),
                     active=False,
                     pos=(word_x(manifest, entry, size), word_y(manifest, entry, size) - PHASE_LIFT, 0),
                     scale=WORD_SCALE)
    the_egg = egg()
    items = [picture(i, w) for i, w in enumerate(words)]
    stories = [story(i, w) for i, w in enumerate(words)]
    for s in stories:
        s.pos = (s.pos[0], s.pos[1] - PHASE_LIFT, s.pos[2])
    rest = rest_effect()
    obj = Obj("SceneTwo", children=[the_egg, *items, *stories, vocabulary, rest], active=False, pos=(0, PHASE_LIFT, 0))
    obj.components.append(component(
        "SceneTwo", m_gEgg=tref(the_egg), p_Alphabet=entry["letter"], m_listItem=[tref(i) for i in items],
        m_listStory=[tref(s) for s in stories], m_listVoice=[clip(w["storyClip"]["path"]) for w in words],
        m_gTextVocabulary=tref(vocabulary), m_EffectItem=tref(rest), m_EffectClick=tref(effect_click),
        p_ItemRestShare=PICTURE_REST_SHARE))
    return obj


def phase_two(entry, manifest):
    """The phase-two object and the tap-effect manager it switches on, both children of the template's
    root. Writes the egg's animator, which every template shares."""
    write(os.path.join(RESOURCES, EGG_ANIMATOR + ".anim.json"), egg_animator())
    effect_click = click_effects(entry)
    return scene_two(entry, manifest, effect_click), effect_click
