# The gameplay scene: almost nothing of its own. GameplayQuiboABC clones the current letter's lesson
# template into it; the scene brings the camera, the backdrop, the lesson's sound tables with every
# clip a lesson may ask for by name, and the overlay controller with its lesson panels.
import lesson_templates
from menu_scene import SOUND_IN_SCENE_FIELDS, SOUND_MANAGER_FIELDS
from scenekit import Obj, background, clip, component, main_camera
from ui_panels import gameplay_ui

BACKGROUND = "Sprites/Backgrounds/BG_Lesson"
# What the lesson plays through the audio manager by name: the rising combo notes and the buzz.
NAMED_EFFECTS = ["Wrong"]


def sound_tables(manifest):
    """The lesson's table (letter names, letter loops, words and story voices of every letter, since a word's pieces
    speak other letters too, and the effects) and the persistent table, which the first scene holding
    one keeps for the run; a lesson started directly needs its own."""
    effects, letters = manifest["effects"], manifest["letters"]
    table = manifest["soundTable"]
    lesson_table = component(
        "SoundInScene",
        m_listAlphabetOnce=[clip(e["letterName"]["path"]) for e in letters],
        m_listAlphabetLoop=[clip(e["letterSound"]["path"]) for e in letters],
        m_listVocabulary=[clip(w["wordClip"]["path"]) for e in letters for w in e["words"]],
        m_listVoices=[clip(w["storyClip"]["path"]) for e in letters for w in e["words"]],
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
    return [main_camera(), background(BACKGROUND), sounds, manager,
            Obj("Clips", component("AudioClipGetter", p_AudioClipList=named)), ui,
            Obj("GameplayQuiboABC", component("GameplayQuiboABC"))]
