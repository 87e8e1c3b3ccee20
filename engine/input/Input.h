// Input polling for game code, read from the current engine's input system: Input::GetMouseButtonDown(0).
// Without an input system everything reads as released and untouched.
#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

#include "engine/input/Touch.h"

namespace qe {

class Input {
  public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec3 mousePosition();  // game-screen pixels, y down; z is 0
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKey(SDL_Keycode key);
    static bool GetKeyDown(SDL_Keycode key);
    static bool GetKeyUp(SDL_Keycode key);
};

}  // namespace qe
