# Developer scenes (assets/Scenes/Dev/): the engine's pieces on one screen each, for trying things by
# hand (--scene Playground) and for the end-to-end tests. They are never packaged.
from scenekit import Obj, clip, component, main_camera, ref, sprite, sprite_renderer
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


SCENES = {
    "Playground": playground,
    "Toolkit": toolkit,
    **{"Panels_" + p: panels(p) for p in ("InGame", "EndGame", "Gate", "Notice", "Message")},
}
