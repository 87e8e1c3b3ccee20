// Enumerations shared by the scene road and the loading screen.
#pragma once

struct ENumCollection {
    enum class SceneTransitionType : int { Rainbow = 0, Windscreen = 1, Flash = 2, Fade = 3 };
    // The value's name is the animation's name in the swimming character's skeleton.
    enum class PirateBotAnim : int { Bot_Swim = 0, Bot_Swim_Scare = 1 };
    static const char* Name(SceneTransitionType t);
    static const char* Name(PirateBotAnim a);
};

struct UIEnum {
    enum class PANEL_NAME : int { LOCK_SCREEN = 0, DIALOG_MESSAGE = 1, DIALOG_VERIFY = 2 };
};
