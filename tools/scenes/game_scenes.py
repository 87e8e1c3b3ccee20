# The game's scenes, in the order of the build: the logo, the intro, the menu, the lesson and the
# goodbye at the end of a day's play. The first one is where the game starts; only these are packaged.
import json
import os

from goodbye_scene import goodbye
from lesson_scene import gameplay
from menu_scene import menu
from scenekit import (RESOURCES, Obj, background, clip, component, main_camera, ref, scale_by_ratio,
                      sprite_renderer)

PLAY_BUTTON = "Sprites/UI/Button_Play"


def logo(manifest):
    logo = Obj("Logo", pos=(0, 0, 0))
    logo.components = [
        component("SkeletonAnimation", skeletonDataAsset=manifest["animations"]["Logo"]["path"], animationName="Logo",
                  loop=False, m_SortingLayerName="Default"),
        component("QuiboABC_Logo", skeAnim=ref(logo)),
    ]
    return [main_camera(), Obj("GameSettings", component("GameSettings")), background("Sprites/Backgrounds/BG_Intro"),
            logo]


# The intro is laid out on the 4:3 reference, which shows 1536 units of height. Screens up to 16:9
# and wider ones show only 1152 (the camera keeps the full width instead), so there the whole
# composition shrinks about one height, chosen so that the room left above the title and below the
# play button is the same.
INTRO_SHRINK = 0.85
PLAY_BUTTON_Y = -470
PLAY_BUTTON_SCALE = 1.3


def _skeleton(path):
    with open(os.path.join(RESOURCES, path + ".skel.json"), encoding="utf-8") as f:
        return json.load(f)


def intro_extent(manifest):
    """The intro's top (the title at the top of its idle breath) and foot (the play button's lower
    edge) in world units on the reference screen."""
    skel = _skeleton(manifest["animations"]["Intro"]["path"])
    bone_y = next(b.get("y", 0) for b in skel["bones"] if b["name"] == "title")
    title = skel["skins"]["default"]["Title"]["Title"]
    breath = max(k[1] for k in _scale_keys(skel, "Idle", "title"))
    top = bone_y + title["height"] / 2 * breath
    button = manifest["sprites"][PLAY_BUTTON]["sizePx"][1]
    foot = PLAY_BUTTON_Y - button / 2 * PLAY_BUTTON_SCALE
    return top, foot


def _scale_keys(skel, animation, bone):
    """The (time, y scale) keys of a bone's scale timeline (docs/skeleton-format.md)."""
    timeline = skel["animations"][animation].get("bones", {}).get(bone, {}).get("scale", [])
    return [(k.get("time", 0), k.get("y", 1)) for k in timeline] or [(0, 1)]


def intro_pivot(manifest):
    """The height the composition shrinks about: a point p with p + s (top - p) = -(p + s (foot - p))."""
    top, foot = intro_extent(manifest)
    return round(-INTRO_SHRINK * (top + foot) / (2 * (1 - INTRO_SHRINK)))


def intro(manifest):
    pivot = intro_pivot(manifest)
    anim = Obj("Intro", component("SkeletonAnimation", skeletonDataAsset=manifest["animations"]["Intro"]["path"],
                                  animationName="Intro", loop=False, m_SortingLayerName="Default"),
               component("SkeletonFollowUp", p_Then="Idle", p_Loop=True), pos=(0, -pivot, 0))
    size = manifest["sprites"][PLAY_BUTTON]["sizePx"]
    # The button is the picture a child aims at; its own touch area hands the press up to the intro.
    play = Obj("PlayButton", sprite_renderer(PLAY_BUTTON, "UI"), component("BoxCollider2D", m_Size=size),
               active=False, pos=(0, PLAY_BUTTON_Y - pivot, 0), scale=PLAY_BUTTON_SCALE)
    layout = Obj("Layout", scale_by_ratio(1.0, INTRO_SHRINK, INTRO_SHRINK), children=[anim, play],
                 pos=(0, pivot, 0))
    # A press anywhere on the screen counts, so the intro's own touch area is wider than any screen.
    root = Obj("IntroABC", component("BoxCollider2D", m_Size=[4096, 1536]), children=[layout])
    root.components.append(component("IntroABC", m_LogoImg=ref(anim), m_PlayButton=ref(play), m_Intro=ref(anim)))
    return [
        main_camera(),
        Obj("Clips", component("AudioClipGetter", p_AudioClipList=[clip(manifest["effects"]["Bonus-Item"])])),
        Obj("Music", component("AudioSource", clip=manifest["music"][manifest["introMusic"]]["path"], loop=True,
                               volume=0.45, playOnAwake=True, music=True)),
        background("Sprites/Backgrounds/BG_Intro"),
        root,
    ]


# Name: the scene's objects, from the manifest. The first is the one the game starts in.
SCENES = {
    "QuiboABC_Logo": logo,
    "QuiboABC_IntroScene": intro,
    "QuiboABC_Menu": menu,
    "QuiboABC_Gameplay": gameplay,
    "QuiboABC_Goodbye": goodbye,
}

# Scenes generated and packaged beside the build but not yet in its list: the road does not lead
# to them until they join SCENES.
UNLISTED = {}
