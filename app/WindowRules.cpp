// The hints, the full-screen keys, the smallest window and what X errors mean.
#include "app/WindowRules.h"

#include "app/CommandLine.h"

namespace quibo {

std::vector<SdlHint> StartupHints(const AppOptions& options) {
    std::vector<SdlHint> hints = {
        {SDL_HINT_TOUCH_MOUSE_EVENTS, "1"},  // the input system drops them; keeps mice working
        {SDL_HINT_MOUSE_TOUCH_EVENTS, "0"},
        {SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0"},  // the screen never dims while a child plays
    };
    // In a kiosk, closing the window (its button, Alt+F4) is only a window event the loop ignores;
    // SDL_QUIT then comes from a signal alone, so the session can still end the game.
    if (options.kiosk) hints.push_back({SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0"});
    return hints;
}

KeyUse UseOfKey(const SDL_KeyboardEvent& key, bool hasWindow, bool kiosk) {
    const bool fullscreenKey =
        key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT));
    if (!hasWindow || key.repeat || !fullscreenKey) return KeyUse::Game;
    return kiosk ? KeyUse::Ignored : KeyUse::ToggleFullscreen;
}

bool LargeEnough(int w, int h) {
    return w >= kSmallestWindow.w && h >= kSmallestWindow.h;
}

}  // namespace quibo
