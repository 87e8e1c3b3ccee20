// The loop's window controls on a real window: full screen through GameWindow, and for a kiosk the
// guard that takes the window back whenever the window manager takes it away.
#pragma once

#include <memory>

#include "app/App.h"
#include "app/GameWindow.h"
#include "app/KioskGuard.h"

namespace quibo {

class DesktopWindow : public WindowControls {
  public:
    DesktopWindow(SDL_Window* window, bool kiosk)
        : window_(window), kiosk_(kiosk ? std::make_unique<KioskGuard>() : nullptr) {}

    GameWindow& window() { return window_; }

    void ToggleFullscreen() override { window_.ToggleFullscreen(); }
    void WindowEvent() override {
        if (kiosk_) kiosk_->WindowEvent();
    }
    void Exposed() override {
        window_.CoverTheScreenIfNobodyDid();
        window_.KeepMinimumSize();
    }
    WindowLoss Loss() const override { return window_.Loss(); }
    void Watch(double nowSeconds) override {
        if (kiosk_) kiosk_->Watch(window_, nowSeconds);
    }

  private:
    GameWindow window_;
    std::unique_ptr<KioskGuard> kiosk_;
};

}  // namespace quibo
