// The hints, the full-screen keys, the smallest window and what X errors mean.
#include "app/WindowRules.h"

#include "app/CommandLine.h"

namespace quibo {

std::vector<SdlHint> StartupHints(const AppOptions& options) {
    std::vector<SdlHint> hints = {
        {SDL_HINT_TOUCH_MOUSE_EVENTS, "1"},  // the input system drops them; keeps mice working
        {SDL_HINT_MOUSE_TOUCH_EVENTS, "0"},
        {SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0"},  // the screen never dims while a child plays
        // SDL's software renderer (where no accelerated one can be made, or SDL_RENDER_DRIVER asks for
        // it) shows its frames through the window's framebuffer. Left to itself, SDL on X11 starts
        // GL at start-up to decide whether that framebuffer should be a GL texture, and keeps GL
        // loaded: 92 MB more resident and 2.5 ms more a frame to show pixels already drawn in memory.
        // X11 shows plain memory itself; accelerated renderers never use this framebuffer, and video
        // drivers without one of their own (Wayland, KMSDRM) keep SDL's. SDL_FRAMEBUFFER_ACCELERATION
        // set in the environment still wins.
        {SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"},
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

bool XErrorLosesWindow(int errorCode, unsigned long resourceId, unsigned long window) {
    // The core protocol's error numbers (X.h), spelled here so that this rule needs no X headers.
    constexpr int kBadWindow = 3, kBadDrawable = 9;
    return window != 0 && resourceId == window && (errorCode == kBadWindow || errorCode == kBadDrawable);
}

std::string WindowLossLine(WindowLoss loss, bool prefsSaved) {
    std::string line;
    switch (loss) {
        case WindowLoss::Intact:
            return {};
        case WindowLoss::Destroyed:
            line = "another program destroyed the game's window";
            break;
        case WindowLoss::DisplayGone:
            line =
                "the connection to the display was lost (the X server ended, or a program killed the game's "
                "connection)";
            break;
    }
    return line +
           (prefsSaved ? "; the game's progress is saved" : "; the game's progress could not be saved");
}

}  // namespace quibo
