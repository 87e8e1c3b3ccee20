// When the game is away (its window lost the focus or was minimised) it pauses: no game time, the
// sound off, the screensaver allowed; what is uncovered meanwhile is drawn again from the paused state.
#pragma once

#include <SDL.h>

#include <optional>

namespace quibo {

class FocusPause {
  public:
    // An off-screen run has no window to lose and never pauses.
    explicit FocusPause(bool headless) : headless_(headless) {}

    // A window event of this pass of the loop. True when the window's contents need drawing again.
    bool WindowEvent(Uint8 event);

    // The game plays (time advances, sound is on); false while it is away.
    bool active() const { return headless_ || (focused_ && !minimized_); }
    // While paused, an uncovered window is drawn again, unless it is minimised and shows nothing.
    bool RedrawWhilePaused(bool exposed) const { return exposed && !minimized_; }
    // The screensaver as it must now be (true: allowed), when that changed since the last call; a paused
    // game lets the screen rest, a game being played keeps it awake. Headless runs leave it alone.
    std::optional<bool> ScreensaverChange();

  private:
    bool headless_;
    bool focused_ = true;
    bool minimized_ = false;
    bool screensaverAllowed_ = false;  // the start-up hint keeps it off
};

}  // namespace quibo
