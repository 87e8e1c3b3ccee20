// What one scene leaves for the next across a scene load: whether the child came back to the menu
// from a lesson (the menu then shows the wheel at once, at that letter). It lives in the engine's
// run-long state, so every run starts with it false. The intro and the scene controller write it
// below the overlay, which reads it as UIControllerABC::m_isBackFromGame().
#pragma once

#include "engine/core/Engine.h"

struct BackFromGame {
    bool value = false;
};

inline bool& BackFromGameFlag() {
    return qe::Engine::Current().State<BackFromGame>().value;
}
