# The goodbye scene the game ends a day's play on: a big Z waves and falls asleep under the moon, little
# z's rising, while soft music fades. Its overlay has only the grown-ups' lock, which behind the gate
# opens the grown-ups' corner (where Allow 15 more minutes shows while the day's time is up), the
# corner and the gate itself.
import grown_ups_corner
from lesson_scene import backdrop
from scenekit import Obj, component, main_camera, ref, sprite, sprite_renderer
from ui_panels import CANVAS_ORDER, TOP_RIGHT, clips, exit_button, gate_panel, message_dialog, notice_panel, stretch

SLEEPER = "Z"
SNORES = 3
MUSIC_VOLUME = 0.3
# The night's veil: a 16-pixel square grown past the widest screen.
NIGHT = [0.08, 0.06, 0.25, 1.0]
NIGHT_SCALE = (180, 110, 1)


def goodbye_ui(manifest):
    gate = gate_panel()
    notice, notice_text = notice_panel()
    message = message_dialog()
    # The lock everywhere else, in the same place and by the same name.
    lock = exit_button(TOP_RIGHT, 0)
    grown_ups = grown_ups_corner.corner()
    controller = component("UIControllerABC", m_gUIVS=ref(gate), m_gNotice=ref(notice), m_noticeText=ref(notice_text),
                           p_GrownUpsCorner=ref(grown_ups))
    registry = component("UI_ABC_Manager", panelList=[ref(gate), ref(message)])
    return Obj("UIControllerABC", stretch(), component("Canvas", m_SortingOrder=CANVAS_ORDER), controller, registry,
               clips(manifest), children=[lock, notice, message, grown_ups, gate])


def goodbye(manifest):
    chars = manifest["characters"]
    sleeper = chars[SLEEPER]
    hand = Obj("Hand", sprite_renderer("Sprites/Stories/Hand_Wave", "Item", 2), pos=(330, 250, 0), scale=1.6)
    character = Obj("Sleeper", sprite_renderer(sleeper["sprite"], "Item", 1), children=[hand], pos=(-80, -130, 0),
                    scale=0.55)
    snores = [Obj("Snore_%d" % i, sprite_renderer(chars[SLEEPER.lower()]["sprite"], "Item2", i),
                  pos=(170 + 70 * i, 150 + 40 * i, 0), scale=0.14 + 0.05 * i) for i in range(SNORES)]
    night = Obj("Night", sprite_renderer("Sprites/UI/Dim", "Default", 0, m_Color=NIGHT), pos=(0, 0, 0),
                scale=NIGHT_SCALE)
    moon = Obj("Moon", sprite_renderer("Sprites/Stories/Thing_Moon", "Default", 1), pos=(560, 300, 0), scale=0.8)
    music = Obj("Music", component("AudioSource", clip=manifest["music"][manifest["introMusic"]]["path"], loop=True,
                                   volume=MUSIC_VOLUME, playOnAwake=True, music=True))
    scene = Obj("Goodbye", component("GoodbyeScene", p_Character=ref(character), p_Hand=ref(hand),
                                     p_AsleepSprite=sprite(sleeper["blink"]), p_Music=ref(music), p_Night=ref(night),
                                     p_Snores=[ref(z) for z in snores]),
                children=[night, moon, character, *snores])
    # The lesson's meadow, kept at the foot of every screen shape.
    return [main_camera(), backdrop(), goodbye_ui(manifest), music, scene]
