// Names the effect a sprite-effect event is about, so one listener can tell the kinds apart.
#pragma once

struct EffectInfo {
    enum class EFFECT_NAME : int {
        HALO = 0,
        MOVE = 1,
        FADE_IN = 2,
        FADE_OUT = 3,
        ELACTICITY = 4,
        MOVE_n_SCALE = 5,
        ONETIMES_ELAC = 6,
        SPINE_FADE_OUT = 7,
    };
    EFFECT_NAME name = EFFECT_NAME::HALO;
};
