// Constants shared across the game: the scene names and the two frame rates.
#pragma once

struct GlobalDefine {
    static constexpr const char* QUIBOABC_OLD_INTRO = "QuiboABC_IntroScene";
    static constexpr const char* QUIBOABC_OLD_MENU = "QuiboABC_Menu";
    static constexpr const char* QUIBOABC_OLD_GAMEPLAY = "QuiboABC_Gameplay";
    static constexpr int HIGH_FPS_MODE = 60;
    static constexpr int LOW_FPS_MODE = 30;
};
