// Focus, minimising and the screensaver.
#include "app/FocusPause.h"

namespace quibo {

// Folds window events into two flags from which the pause and the screensaver's state are derived.
// Focus and minimising are kept apart, so a restored window stays paused until its focus returns.
bool FocusPause::WindowEvent(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            return false;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            return false;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            return false;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return true;
        default:
            return false;
    }
}

std::optional<bool> FocusPause::ScreensaverChange() {
    // Allowed must be the opposite of active, so equal values mean a change is due.
    if (headless_ || active() != screensaverAllowed_) return std::nullopt;
    screensaverAllowed_ = !active();
    return screensaverAllowed_;
}

}  // namespace quibo
