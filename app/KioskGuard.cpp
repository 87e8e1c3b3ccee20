// Which requests a kiosk sends for its window, and when: at once on the first sign of it being away,
// then at growing intervals while it stays away.
#include "app/KioskGuard.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/Log.h"

namespace quibo {

void KioskGuard::SetSdlHints() {
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
}

void KioskGuard::Begin(GameWindow& window) {
    window.GrabKeyboard();
    window.ShowOnEveryDesktop();
}

KioskSteps KioskGuard::StepsFor(const WindowView& view) {
    KioskSteps steps;
    // A window that is not shown has lost its focus with it; asking for both brings it back in one go.
    // Raising it is part of giving it the focus.
    steps.show = !view.shown;
    steps.everyDesktop = !view.everyDesktop;
    steps.fullscreen = !view.fullscreen;
    steps.activate = !view.shown || !view.focused || !view.onTop;
    return steps;
}

std::string KioskGuard::Lacking(const WindowView& view) {
    std::string text;
    auto add = [&text](bool lacking, const char* part) {
        if (!lacking) return;
        if (!text.empty()) text += ", ";
        text += part;
    };
    add(!view.shown, "not shown");
    add(!view.fullscreen, "not full screen");
    add(!view.focused, "without the focus");
    add(!view.everyDesktop, "not on every desktop");
    add(!view.onTop, "under another window");
    return text;
}

KioskSteps KioskGuard::Look(double now, const WindowView& view) {
    lookNow_ = false;
    nextLook_ = now + kLookEvery;
    KioskSteps steps = StepsFor(view);
    if (!steps.any()) {
        tries_ = 0;
        wait_ = kFirstWait;
        return {};
    }
    if (tries_ > 0) {
        if (now - lastTry_ < wait_) return {};
        wait_ = std::min(wait_ * 2.0, kLongestWait);
    }
    ++tries_;
    lastTry_ = now;
    return steps;
}

void KioskGuard::Watch(GameWindow& window, double now) {
    if (!LookDue(now)) return;
    const WindowView view = window.View();
    const KioskSteps steps = Look(now, view);
    if (!steps.any()) {
        // SDL grabs the keyboard as the window gains the focus, and a grab another program held at
        // that moment (a window manager's menu) kept it from taking: take it now.
        if (view.shown && view.focused) window.HoldKeyboard();
        return;
    }
    if (tries_ == 1) qe::Log::Debug("kiosk: the window is " + Lacking(view) + "; taking it back");
    if (tries_ == kTriesBeforeWarning)
        qe::Log::Warning("kiosk: the window stays " + Lacking(view) + "; asking for it again every second");
    if (steps.show) window.Show();
    if (steps.everyDesktop) window.ShowOnEveryDesktop();
    if (steps.fullscreen) window.RequestFullscreen();
    if (steps.activate) window.Activate();
}

}  // namespace quibo
