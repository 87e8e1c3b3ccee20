// The window's rules that need no window to decide: the SDL hints set before SDL starts, what the
// full-screen keys do (toggle on a desktop, nothing in a kiosk, never a game key), the smallest window
// a child can still play in, and what an X error says about the window.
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

// The least a tap target may measure on the screen, across its shorter side: 44 pixels, 11.6 mm at
// the 96 pixels to the inch a desktop is drawn for, the usual floor for a fingertip on a touch
// screen. The scenes are made for 2 cm on a 10-inch tablet, far above it; only a window can be made
// small enough to pass under it.
inline constexpr int kSmallestTapTargetPixels = 44;

struct WindowSize {
    int w = 0, h = 0;
    bool operator==(const WindowSize&) const = default;
};

// The smallest window at which every tap target of the packaged scenes still measures
// kSmallestTapTargetPixels. The smallest are the menu's letters away from the centre slot, 171 units
// across on the 2048-unit reference: the world keeps its 2048 units across up to 16:9, so they need
// 2048 x 44 / 171 = 527 pixels of width, and on wider windows, which show 1152 units of height, 297
// of height. The overlay (its buttons 260 units, scaled to fit 2048 x 1536 whole) needs less. Any
// window at least this wide and this high is large enough (TapTargetsOnScreenTest checks both sides
// of it); it is exactly 16:9.
inline constexpr WindowSize kSmallestWindow{528, 297};

// A window of w x h pixels is at least the smallest window, on both sides.
bool LargeEnough(int w, int h);

// How the game can lose its window to the world outside.
enum class WindowLoss {
    Intact,       // the game has its window ("None" would meet the macro of that name in X.h)
    Destroyed,    // another program destroyed it (the X server said BadWindow, or told of its end)
    DisplayGone,  // the connection to the display broke: the X server ended, or killed the game's client
};

// Whether an X error says the window is gone: a bad window or drawable, and the one named is the
// game's window. Other errors concern one request (a property, a grab) and leave the window working.
bool XErrorLosesWindow(int errorCode, unsigned long resourceId, unsigned long window);

// The run's last line when the window was lost, saying whether the preferences were saved first.
std::string WindowLossLine(WindowLoss loss, bool prefsSaved);

}  // namespace quibo
