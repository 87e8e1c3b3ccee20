// The window's rules decided without a window: the hints set before SDL starts, which keys are the
// game's and which toggle full screen, and which X errors mean the window is gone.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/WindowRules.h"

namespace quibo {
namespace {

SDL_KeyboardEvent KeyPress(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_KeyboardEvent key{};
    key.type = SDL_KEYDOWN;
    key.keysym.sym = sym;
    key.keysym.mod = mod;
    key.repeat = repeat;
    return key;
}

TEST(WindowRulesTest, FullScreenKeysToggleOnADesktopAndDoNothingInAKiosk) {
    struct Case {
        const char* what;
        SDL_KeyboardEvent key;
        bool hasWindow, kiosk;
        KeyUse use;
    } cases[] = {
        {"F11", KeyPress(SDLK_F11), true, false, KeyUse::ToggleFullscreen},
        {"Alt+Enter", KeyPress(SDLK_RETURN, KMOD_LALT), true, false, KeyUse::ToggleFullscreen},
        {"right Alt+Enter", KeyPress(SDLK_RETURN, KMOD_RALT), true, false, KeyUse::ToggleFullscreen},
        {"Enter alone is the game's", KeyPress(SDLK_RETURN), true, false, KeyUse::Game},
        {"F11 held down repeats nothing", KeyPress(SDLK_F11, KMOD_NONE, 1), true, false, KeyUse::Game},
        {"an arrow is the game's", KeyPress(SDLK_LEFT), true, false, KeyUse::Game},
        {"kiosk: F11", KeyPress(SDLK_F11), true, true, KeyUse::Ignored},
        {"kiosk: Alt+Enter", KeyPress(SDLK_RETURN, KMOD_LALT), true, true, KeyUse::Ignored},
        {"kiosk: an arrow is the game's", KeyPress(SDLK_RIGHT), true, true, KeyUse::Game},
        {"headless: F11 is the game's", KeyPress(SDLK_F11), false, false, KeyUse::Game},
    };
    for (const Case& c : cases) EXPECT_EQ(UseOfKey(c.key, c.hasWindow, c.kiosk), c.use) << c.what;
}

TEST(WindowRulesTest, OnlyAKioskKeepsSdlFromQuittingWhenItsWindowCloses) {
    const std::vector<SdlHint> desktop = {
        {SDL_HINT_TOUCH_MOUSE_EVENTS, "1"},
        {SDL_HINT_MOUSE_TOUCH_EVENTS, "0"},
        {SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0"},
        // A software renderer's window shows plain memory, without starting GL to show it.
        {SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"},
    };
    AppOptions options;
    EXPECT_EQ(StartupHints(options), desktop);
    options.kiosk = true;
    std::vector<SdlHint> kiosk = desktop;
    kiosk.push_back({SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0"});
    EXPECT_EQ(StartupHints(options), kiosk);
}

// Only an error naming the window itself as a window or a drawable that is no more says it is gone;
// the same error about another resource, or another error about the window, concerns one request.
TEST(WindowRulesTest, AnXErrorLosesTheWindowOnlyWhenItSaysTheWindowIsGone) {
    constexpr int kBadWindow = 3, kBadDrawable = 9, kBadMatch = 8, kBadAtom = 5;
    constexpr unsigned long ours = 0x400008, other = 0x600001;
    const struct {
        int error;
        unsigned long resource, window;
        bool lost;
    } cases[] = {
        {kBadWindow, ours, ours, true},   {kBadDrawable, ours, ours, true},
        {kBadWindow, other, ours, false}, {kBadDrawable, other, ours, false},
        {kBadMatch, ours, ours, false},   {kBadAtom, ours, ours, false},
        {kBadWindow, 0, 0, false},  // no window watched yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(XErrorLosesWindow(c.error, c.resource, c.window), c.lost)
            << "error " << c.error << " about " << std::hex << c.resource;
}

TEST(WindowRulesTest, ALostWindowEndsWithOneLineThatSaysWhetherProgressWasKept) {
    EXPECT_EQ(WindowLossLine(WindowLoss::Intact, true), "");
    EXPECT_EQ(WindowLossLine(WindowLoss::Destroyed, true),
              "another program destroyed the game's window; the game's progress is saved");
    EXPECT_EQ(WindowLossLine(WindowLoss::DisplayGone, false),
              "the connection to the display was lost (the X server ended, or a program killed the game's "
              "connection); the game's progress could not be saved");
}

}  // namespace
}  // namespace quibo
