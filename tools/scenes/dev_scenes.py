# Developer scenes (assets/Scenes/Dev/): the engine's pieces on one screen each, for trying things by
# hand (--scene Playground) and for the end-to-end tests. They are never packaged.
import lesson_phase_two as two
from scenekit import Obj, Ref, clip, component, main_camera, ref, sprite, sprite_renderer
from ui_panels import gameplay_ui

SKY = "#BFE6FFFF"
INK = "#3A2E6BFF"


def _backdrop(path):
    return Obj("Background", sprite_renderer(path, "BG"), pos=(0, 0, 0), scale=1.0)


def playground(manifest):
    """Dragging and contacts, a tapped sound, one sprite on every sorting layer, lines and particles."""
    first = manifest["letters"][0]
    chars = manifest["characters"]
    # One sprite per sorting layer, back to front, in a row that steps down to the right.
    layers = Obj("Layers", pos=(-620, 330, 0), children=[
        Obj("On " + layer, sprite_renderer(path, layer), pos=(x, y, 0), scale=s)
        for layer, path, x, y, s in [
            ("Default", "Sprites/Backgrounds/Sun", -120, 0, 0.55),
            ("Item", first["words"][0]["picture"], 0, -30, 0.28),
            ("Item2", manifest["letters"][1]["words"][0]["picture"], 110, -60, 0.28),
            ("Piece_Idle", chars[first["upper"]]["sprite"], 210, -40, 0.3),
            ("Piece_Pickup", chars[first["lower"]]["sprite"], 300, -70, 0.3),
            ("UI", "Sprites/Effects/Star", 380, -110, 0.7),
        ]])
    wave = [[x, -620 if i % 2 == 0 else -500, 0] for i, x in enumerate(range(-900, 901, 150))]

    def box(letter, x):
        return Obj("Box " + letter, sprite_renderer(chars[letter]["sprite"], "Piece_Idle"),
                   component("Rigidbody2D", m_BodyType="Dynamic", m_GravityScale=0, m_Constraints="FreezeAll"),
                   component("BoxCollider2D", m_Size=[560, 900]), component("PlaygroundDrag"),
                   component("PlaygroundContactLog"), pos=(x, -180, 0), scale=0.42)

    return [
        main_camera(SKY),
        Obj("Clips", component("AudioClipGetter", p_AudioClipList=[clip(manifest["effects"][name])
                                                                   for name in ("Pop", "Bonus-Item")])),
        _backdrop("Sprites/Backgrounds/BG_Lesson"),
        layers,
        Obj("Title", component("TextRenderer", m_Text="Playground: drag the letters, tap the balloon", m_Color=INK,
                               m_FontSize=72, m_Alignment="Center", m_SortingLayerName="UI"), pos=(0, 640, 0)),
        Obj("Wave", component("LineRenderer", m_UseWorldSpace=True, m_StartWidth=18, m_EndWidth=6,
                              m_StartColor="#FF6FA8FF", m_EndColor="#5AA7FFFF", m_SortingLayerName="Default",
                              m_Positions=wave)),
        Obj("Sparkles", component("ParticleSystem", m_StartColor="#FFD23FFF", m_BurstCount=40, m_RateOverTime=12,
                                  m_StartLifetime=1.6, m_StartSpeed=260, m_StartSize=36, m_Gravity=-200,
                                  m_Looping=True, m_Duration=2.0, m_PlayOnAwake=True, m_SortingLayerName="Item2",
                                  m_Sprite=sprite("Sprites/Effects/Particle_Star")), pos=(620, 300, 0)),
        box("B", -300),
        box("C", 300),
        Obj("Balloon", sprite_renderer(manifest["letters"][0]["balloon"], "Item"),
            component("BoxCollider2D", m_Size=[340, 450]), component("PlaygroundTapSound", p_ClipName="Pop"),
            pos=(760, -160, 0), scale=0.8),
    ]


def _rect(pos, size, anchor=(0.5, 0.5)):
    return component("RectTransform", m_AnchorMin=list(anchor), m_AnchorMax=list(anchor), m_Pivot=[0.5, 0.5],
                     m_AnchoredPosition=list(pos), m_SizeDelta=list(size))


def toolkit(manifest):
    """Tweens on sprites, a skeleton with a skin, and overlay buttons that take taps."""
    first = manifest["letters"][0]
    k = manifest["characters"]["K"]

    def button(name, x):
        obj = Obj(name, _rect((x, -60), (220, 220)),
                  component("Image", m_Sprite=sprite("Sprites/UI/Button_" + name), m_PreserveAspect=True))
        obj.components += [component("Button", m_TargetGraphic=ref(obj), m_Transition="ColorTint",
                                     m_PressedColor=[0.8, 0.8, 0.8, 1]), component("PlaygroundButtonLog")]
        return obj

    panel = Obj("Panel", _rect((420, -120), (900, 720)), component("Image", m_Sprite=sprite("Sprites/UI/Panel_Notice")),
                children=[Obj("Caption", _rect((0, -140), (800, 160), anchor=(0.5, 1)),
                              component("Text", m_Text="Tweens, skeletons, buttons", m_FontSize=64,
                                        m_Alignment="MiddleCenter", m_Color=INK)),
                          button("Previous", -260), button("Play", 0), button("Next", 260)])
    return [
        main_camera(SKY),
        _backdrop("Sprites/Backgrounds/BG_Menu"),
        Obj("Flying Apple", sprite_renderer(first["words"][0]["picture"], "Item"),
            component("PlaygroundTween", p_To=[-150, 500, 0], p_Seconds=1.6), pos=(-700, 350, 0), scale=0.3),
        Obj("Bouncing K", sprite_renderer(k["sprite"], "Piece_Idle"),
            component("PlaygroundTween", p_To=[-600, -50, 0], p_Seconds=0.7), pos=(-600, -250, 0), scale=0.4),
        Obj("Rowing Bot", component("SkeletonAnimation",
                                    skeletonDataAsset=manifest["animations"]["Loading_Zintaro"]["path"],
                                    animationName="Bot_Swim", loop=True, initialSkinName="Boat_3",
                                    m_SortingLayerName="Item"), pos=(-380, -420, 0), scale=0.9),
        Obj("Overlay", component("RectTransform"), component("Canvas", m_SortingOrder=1), children=[panel]),
    ]


def panels(panel):
    """The lesson's overlay over its backdrop, with one panel open from the second frame, and a lesson
    controller without a lesson, so again, previous and next have someone to ask."""
    def make(manifest):
        return [main_camera(SKY), _backdrop("Sprites/Backgrounds/BG_Lesson"), gameplay_ui(manifest),
                Obj("Lesson", component("GameCharacterController")),
                Obj("Showcase", component("PanelShowcase", p_Panel=panel))]
    return make


def _as_scene_refs(obj):
    """A template's tree placed in a scene: its references, taken from the template's root, become
    the scene's, which start with the root's name."""
    def plain(value):
        if isinstance(value, Ref):
            return Ref(value.target)
        if isinstance(value, dict):
            return {k: plain(v) for k, v in value.items()}
        if isinstance(value, list):
            return [plain(v) for v in value]
        return value
    obj.components = [plain(c) for c in obj.components]
    for child in obj.children:
        _as_scene_refs(child)
    return obj


def phase_two_preview(letter, variant, part):
    """One letter's phase-two parts standing where the game brings them: the landed egg with the
    cracks of two taps, which three more taps break ("egg"), the hatched picture over its word with the letter in the word's frame
    ("word"), or the story with its caption ("story")."""
    def make(manifest):
        entry = next(e for e in manifest["letters"] if e["letter"] == letter)
        word = entry["words"][variant]
        objects = [main_camera(), _backdrop("Sprites/Backgrounds/BG_Lesson")]
        if part == "egg":
            egg = two.egg()
            egg.active = True
            body = egg.children[0]
            for crack in body.children[1:5]:
                crack.active = True
            return objects + [_as_scene_refs(egg)]
        if part == "story":
            story = two.story(variant, word)
            story.active = True
            story.children[0].active = True
            story.children[0].scale = two.CAPTION_POP
            return objects + [_as_scene_refs(story)]
        size = two.word_font_size(manifest)
        x, y = two.word_x(manifest, entry, size), two.word_y(manifest, entry, size)
        rest = word["itemName"][1:]
        _, d, f = two.nudges(letter, rest)
        w = two.text_width(rest, size)
        char = manifest["characters"][entry["upper"]]
        drawn_right = x - w - two.CAPITAL_BEARING_EM * size
        frame_at = (round(drawn_right - two.frame_right_of_pivot(char["frame"])), f + (y + f) - 30, 0)
        pic = two.picture(variant, word)
        pic.active, pic.pos = True, (0, 100, 0)
        pic.scale = round(two.PICTURE_REST_SHARE * two.FOUR_BY_THREE_HEIGHT / two.sprite_height(word["picture"]), 5)
        pic.children[0].active = True
        text = Obj("Word", component("TextRenderer", m_Text=rest, m_Color=two.WORD_COLOUR, m_FontSize=size,
                                     m_Alignment="Right", m_Anchor="Baseline", m_Font={"font": two.WORD_FONT},
                                     m_SortingLayerName=two.PICTURE_LAYER, m_SortingOrder=2),
                   pos=(x, y + f + d + 10, 0))
        frame = Obj("Frame", sprite_renderer(char["frame"], "Default", 1), pos=frame_at, scale=two.FRAME_SCALE)
        # A piece placed in its frame stands half its height above the frame's position.
        height = two.sprite_height(char["sprite"]) * 0.5
        piece = Obj("Letter", sprite_renderer(char["sprite"], "Piece_Idle", 3),
                    pos=(frame_at[0], round(frame_at[1] + height / 2), 0), scale=0.5)
        return objects + [_as_scene_refs(pic), text, frame, piece]
    return make


SCENES = {
    "Playground": playground,
    "Toolkit": toolkit,
    **{"Panels_" + p: panels(p) for p in ("InGame", "EndGame", "Gate", "Notice", "Message", "Corner",
                                          "CornerProgress", "CornerSettings", "CornerForget", "CornerTimeUp")},
    **{"PhaseTwo_%s_%s%d" % (part.capitalize(), letter, variant): phase_two_preview(letter, variant, part)
       for letter, variant in (("K", 0), ("K", 1), ("X", 1), ("A", 0), ("I", 0)) for part in ("word", "story")},
    "PhaseTwo_Egg": phase_two_preview("A", 0, "egg"),
}
