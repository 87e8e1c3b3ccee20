# The gameplay scene: almost nothing of its own. GameplayQuiboABC clones the current letter's lesson
# template into it; the scene brings the camera, the backdrop, the lesson's sound tables with every
# clip a lesson may ask for by name, and the overlay controller with its lesson panels.
import lesson_templates
from menu_scene import SOUND_IN_SCENE_FIELDS, SOUND_MANAGER_FIELDS
from scenekit import Obj, clip, component, main_camera, scale_by_ratio, sprite_renderer
from ui_panels import gameplay_ui

BACKGROUND = "Sprites/Backgrounds/BG_Lesson"
# What the lesson plays through the audio manager by name: the rising combo notes, the buzz, and
# phase two's sounds (the egg's shell at each tap, the letter's rush to the middle, the other pieces
# zooming out and the picture's rise); a name missing here plays nothing.
NAMED_EFFECTS = ["Wrong", "Egg-Shell-Break", "Boost-Excited", "Zoom-Out-02", "Rainbow-Rolls-2"]
# The camera shows 768 units above and below the middle on 4:3 screens, 640 on 16:10 and 576 on wider
# ones. Grown about BACKDROP_ANCHOR_Y, by 7/6 on screens up to 16:9 and by 1.25 on wider ones (which
# also makes it reach both sides there), the backdrop keeps its meadow at the bottom of the screen
# instead of below it: its bottom edge meets the screen's on 16:10 and on the widest screens.
BACKDROP_ANCHOR_Y = -1536
BACKDROP_GROWTH = (1.0, round(7.0 / 6.0, 4), 1.25)


def backdrop():
    """The reference-sized backdrop, grown by the screen's shape about BACKDROP_ANCHOR_Y."""
    picture = Obj("Picture", sprite_renderer(BACKGROUND, "BG"), pos=(0, -BACKDROP_ANCHOR_Y, 0))
    return Obj("Background", scale_by_ratio(*BACKDROP_GROWTH), children=[picture], pos=(0, BACKDROP_ANCHOR_Y, 0),
               scale=1.0)


def sound_tables(manifest):
    """The lesson's table (letter names, letter loops and words of every letter, since a word's pieces
    speak other letters too, and the effects) and the persistent table, which the first scene holding
    one keeps for the run; a lesson started directly needs its own."""
    effects, letters = manifest["effects"], manifest["letters"]
    table = manifest["soundTable"]
    lesson_table = component(
        "SoundInScene",
        m_listAlphabetOnce=[clip(e["letterName"]["path"]) for e in letters],
        m_listAlphabetLoop=[clip(e["letterSound"]["path"]) for e in letters],
        m_listVocabulary=[clip(w["wordClip"]["path"]) for e in letters for w in e["words"]],
        **{field: clip(effects[table[name]]) for field, name in SOUND_IN_SCENE_FIELDS})
    # The game only stops sounds through the persistent table and tears it down; the menu's music in
    # it (half a minute of decoded sound) would only weigh on every lesson, so this copy goes without.
    older = manifest["soundManagerTable"]
    manager = component("SoundManagerABC", **{
        field: clip(effects[older[name]]) for field, name in SOUND_MANAGER_FIELDS if older[name] in effects})
    return Obj("SoundInScene", lesson_table), Obj("SoundManagerABC", manager)


def gameplay(manifest):
    lesson_templates.write_all(manifest)
    effects = manifest["effects"]
    sounds, manager = sound_tables(manifest)
    named = [clip(effects[name]) for name in manifest["comboClips"] + NAMED_EFFECTS]
    ui = gameplay_ui(manifest)
    return [main_camera(), backdrop(), sounds, manager,
            Obj("Clips", component("AudioClipGetter", p_AudioClipList=named)), ui,
            Obj("GameplayQuiboABC", component("GameplayQuiboABC"))]
