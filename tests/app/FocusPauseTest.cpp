// Pausing while the game is away: which window events pause and resume it, when what shows is drawn
// again, and the screensaver following the pause.
#include <gtest/gtest.h>

#include "app/FocusPause.h"

namespace quibo {
namespace {

// Sends SDL window events to FocusPause and checks what comes out: whether the game is active,
// whether the picture needs drawing again, and when the screensaver setting has to change. Lost
// focus and being minimised are separate conditions, and either one alone keeps the game paused.
// WindowEvent updates them and returns a redraw wish, which RedrawWhilePaused then accepts or
// turns down. ScreensaverChange reports a difference once, so the order of calls matters.
TEST(FocusPauseTest, LosingTheFocusOrMinimisingPausesUntilBothAreBack) {
    struct Case {
        const char* what;
        std::vector<Uint8> events;
        // Expected after the whole list: focus lost, minimised, then restored ends false, because
        // restoring clears only the minimised half.
        bool active;
    } cases[] = {
        {"at the start", {}, true},
        {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, false},
        {"focus back", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, true},
        {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, false},
        {"restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, true},
        {"shown again", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_SHOWN}, true},
        {"restored without the focus",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         false},
        {"focus back while minimised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
        {"uncovered is not resumed", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_EXPOSED}, false},
    };
    for (const Case& c : cases) {
        // The flag marks an off-screen run; it gets the same events and must stay active
        // throughout.
        FocusPause windowed(false), headless(true);
        for (Uint8 e : c.events) {
            windowed.WindowEvent(e);
            headless.WindowEvent(e);
        }
        EXPECT_EQ(windowed.active(), c.active) << c.what;
        EXPECT_TRUE(headless.active()) << c.what << ": an off-screen run has no window to lose";
    }
}

TEST(FocusPauseTest, WhatIsUncoveredIsDrawnAgainUnlessMinimised) {
    struct Case {
        Uint8 event;
        bool redraw;
    } cases[] = {
        {SDL_WINDOWEVENT_EXPOSED, true},     {SDL_WINDOWEVENT_SIZE_CHANGED, true},
        {SDL_WINDOWEVENT_SHOWN, true},       {SDL_WINDOWEVENT_RESTORED, true},
        {SDL_WINDOWEVENT_FOCUS_LOST, false}, {SDL_WINDOWEVENT_MOVED, false},
        {SDL_WINDOWEVENT_MINIMIZED, false},  {SDL_WINDOWEVENT_CLOSE, false},
    };
    for (const Case& c : cases) {
        // A new object for each event, so no earlier state can influence the answer.
        FocusPause focus(false);
        // The cast prints the event as a number; a Uint8 would be streamed as a character.
        EXPECT_EQ(focus.WindowEvent(c.event), c.redraw) << int(c.event);
    }
    FocusPause minimised(false);
    minimised.WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The inner call runs first and returns true for EXPOSED, as in the table; being minimised
    // then turns it down.
    EXPECT_FALSE(minimised.RedrawWhilePaused(minimised.WindowEvent(SDL_WINDOWEVENT_EXPOSED)))
        << "a minimised window shows nothing to draw";
    FocusPause unfocused(false);
    unfocused.WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(unfocused.RedrawWhilePaused(unfocused.WindowEvent(SDL_WINDOWEVENT_EXPOSED)));
    // Paused but with nothing uncovered, so there is no reason to draw.
    EXPECT_FALSE(unfocused.RedrawWhilePaused(false));
}

TEST(FocusPauseTest, TheScreensaverIsAllowedWhilePausedAndToldOnlyOnAChange) {
    FocusPause focus(false);
    EXPECT_EQ(focus.ScreensaverChange(), std::nullopt) << "kept off from the start by the hint";
    focus.WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // True allows the screensaver; asking also uses up the change, so the next call has nothing to
    // report.
    EXPECT_EQ(focus.ScreensaverChange(), std::optional<bool>(true));
    EXPECT_EQ(focus.ScreensaverChange(), std::nullopt);
    focus.WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(focus.ScreensaverChange(), std::nullopt) << "still paused";
    // Focus returns while still minimised, so the pause ends only with RESTORED, and the two
    // events together yield one change.
    focus.WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    focus.WindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(focus.ScreensaverChange(), std::optional<bool>(false));

    FocusPause headless(true);
    headless.WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(headless.ScreensaverChange(), std::nullopt) << "an off-screen run leaves it alone";
}

}  // namespace
}  // namespace quibo
