// How the players press a key: the same SDL key event a keyboard sends, handed to the input system,
// so a bot's arrow keys reach the game by the road a child's do.
#pragma once

#include <SDL.h>

#include "engine/input/InputSystem.h"

namespace BotKeys {

inline void Send(qe::InputSystem& input, SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    input.HandleSdlEvent(e);
}

}  // namespace BotKeys
