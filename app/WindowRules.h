// The window's rules that need no window to decide: the SDL hints set before SDL starts, and what the
// full-screen keys do (toggle on a desktop, nothing in a kiosk, never a game key).
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace quibo {

struct AppOptions;

struct SdlHint {
    std::string name, value;
    bool operator==(const SdlHint&) const = default;
};

// The hints the game sets before SDL_Init, in order (the kiosk's keyboard hints come from KioskGuard).
// SDL reads some of them (the framebuffer's) only while its video starts.
std::vector<SdlHint> StartupHints(const AppOptions& options);

enum class KeyUse {
    Game,              // the input system gets it
    ToggleFullscreen,  // full screen on or off, and the game never sees the key
    Ignored,           // a full-screen key in a kiosk: nothing happens, and the game never sees it
};

// F11 or Alt+Enter (a key's first press, not its repeats) toggles full screen in a window; with no
// window (headless) every key is the game's.
KeyUse UseOfKey(const SDL_KeyboardEvent& key, bool hasWindow, bool kiosk);

}  // namespace quibo
