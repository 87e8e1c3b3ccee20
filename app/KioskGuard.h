// The kiosk's hold on its window: what to ask for when the window manager has taken any part of it
// away (shown, full screen, on every desktop, on top, the keyboard focus), and how often to ask.
#pragma once

#include <string>

#include "app/GameWindow.h"

namespace quibo {

// The requests that give the window back, one for each part of the view it lacks.
struct KioskSteps {
    bool show = false;
    bool everyDesktop = false;
    bool fullscreen = false;
    bool activate = false;  // raise it and give it the keyboard
    bool any() const { return show || everyDesktop || fullscreen || activate; }
    bool operator==(const KioskSteps&) const = default;
};

class KioskGuard {
  public:
    // Seconds between looks at the window when SDL reports nothing: a window manager may take the
    // window out of full screen, or off the current desktop, without an event SDL passes on.
    static constexpr double kLookEvery = 0.2;
    // Seconds from one try to the next while the window stays away: doubling from the first, up to
    // the longest, so a window manager that keeps refusing is asked once a second, not in a tight loop.
    static constexpr double kFirstWait = 0.2;
    static constexpr double kLongestWait = 1.0;
    // After this many tries in a row the kiosk says once that it cannot keep its window.
    static constexpr int kTriesBeforeWarning = 5;

    // Before the window is made: Alt+Tab does not minimise a window that grabs the keyboard (SDL's
    // own way out of a grab), and any grab of the window takes the keyboard too. The keyboard grab
    // itself (Begin) is what keeps the window manager's keys from it.
    static void SetSdlHints();
    // Once the window is full screen: its keyboard, and a place on every desktop.
    static void Begin(GameWindow& window);

    // What `view` lacks, as the steps that give it back.
    static KioskSteps StepsFor(const WindowView& view);
    // "not shown, not full screen": the parts of the window a view lacks, for the log.
    static std::string Lacking(const WindowView& view);

    // A window event arrived: the next look is due at once.
    void WindowEvent() { lookNow_ = true; }
    bool LookDue(double now) const { return lookNow_ || now >= nextLook_; }

    // The steps to take at `now` (seconds, any steady clock) for the window seen as `view`: none when
    // it is whole, or while the last try is too recent.
    KioskSteps Look(double now, const WindowView& view);
    // Tries since the window was last seen whole.
    int tries() const { return tries_; }

    // Looks at the window when due, asks for whatever it lacks and keeps the keyboard while it has
    // the focus. Called once per pass of the main loop, paused or not.
    void Watch(GameWindow& window, double now);

  private:
    bool lookNow_ = true;
    double nextLook_ = 0.0;
    double lastTry_ = 0.0;
    double wait_ = kFirstWait;
    int tries_ = 0;
};

}  // namespace quibo
