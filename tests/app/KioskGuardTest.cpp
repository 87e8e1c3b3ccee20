// The kiosk's window rules: which requests each way of losing the window calls for, and a pace of
// tries that brings the window back at once yet never fights a window manager in a tight loop.
#include <gtest/gtest.h>

#include "app/KioskGuard.h"

namespace quibo {
namespace {

WindowView KioskWhole() {
    return {};
}

TEST(KioskGuardTest, EachWayOfLosingTheWindowAsksForWhatIsMissing) {
    struct Case {
        const char* what;
        WindowView view;
        KioskSteps steps;
    } cases[] = {
        {"whole", KioskWhole(), {}},
        // Minimised, shown desktop, withdrawn: unmapped, and the focus went with it.
        {"minimised", {.shown = false, .focused = false}, {.show = true, .activate = true}},
        {"withdrawn, out of full screen",
         {.shown = false, .fullscreen = false, .focused = false},
         {.show = true, .fullscreen = true, .activate = true}},
        // A request to leave full screen changes nothing else.
        {"out of full screen", {.fullscreen = false}, {.fullscreen = true}},
        {"another window has the focus", {.focused = false}, {.activate = true}},
        {"another window over it", {.onTop = false}, {.activate = true}},
        {"sent to one desktop", {.everyDesktop = false}, {.everyDesktop = true}},
        {"on another desktop",
         {.shown = false, .focused = false, .everyDesktop = false},
         {.show = true, .everyDesktop = true, .activate = true}},
        {"everything",
         {.shown = false, .fullscreen = false, .focused = false, .everyDesktop = false, .onTop = false},
         {.show = true, .everyDesktop = true, .fullscreen = true, .activate = true}},
    };
    for (const Case& c : cases) {
        KioskSteps steps = KioskGuard::StepsFor(c.view);
        EXPECT_EQ(steps, c.steps) << c.what;
        KioskGuard guard;
        EXPECT_EQ(guard.Look(0.0, c.view), c.steps) << c.what << ": the first sign is acted on at once";
    }
}

TEST(KioskGuardTest, TriesComeAtOnceThenAtGrowingIntervalsUpToASecond) {
    const WindowView away{.shown = false, .focused = false};
    KioskGuard guard;
    // Looked at every frame while it stays away: tries at 0, then 0.2, 0.4, 0.8, 1 and 1 s apart (each
    // may come a frame late).
    std::vector<double> tries;
    for (int frame = 0; frame <= 60 * 5; ++frame) {
        double now = frame / 60.0;
        if (guard.Look(now, away).any()) tries.push_back(now);
    }
    const double expected[] = {0.0, 0.2, 0.6, 1.4, 2.4, 3.4, 4.4};
    ASSERT_EQ(tries.size(), std::size(expected));
    for (size_t i = 0; i < tries.size(); ++i) EXPECT_NEAR(tries[i], expected[i], 0.1) << "try " << i;
    EXPECT_EQ(guard.tries(), 7);

    // Whole again: the count and the wait start over, and the next loss is acted on at once.
    EXPECT_FALSE(guard.Look(4.5, KioskWhole()).any());
    EXPECT_EQ(guard.tries(), 0);
    EXPECT_TRUE(guard.Look(4.51, away).any());
    EXPECT_FALSE(guard.Look(4.6, away).any());
    EXPECT_TRUE(guard.Look(4.72, away).any());
}

TEST(KioskGuardTest, AWindowManagerThatNeverGivesItBackIsAskedAboutOnceASecond) {
    // A window manager that keeps the window away for ten minutes, looked at on every frame.
    KioskGuard guard;
    int asked = 0;
    for (long frame = 0; frame < 60L * 600; ++frame)
        if (guard.Look(frame / 60.0, {.fullscreen = false}).any()) ++asked;
    EXPECT_GE(asked, 570);
    EXPECT_LE(asked, 605);
}

TEST(KioskGuardTest, LooksComeOnAWindowEventOrFiveTimesASecond) {
    KioskGuard guard;
    EXPECT_TRUE(guard.LookDue(0.0)) << "the first look is at once";
    guard.Look(0.0, KioskWhole());
    EXPECT_FALSE(guard.LookDue(0.1));
    EXPECT_TRUE(guard.LookDue(KioskGuard::kLookEvery));
    guard.Look(0.2, KioskWhole());
    guard.WindowEvent();
    EXPECT_TRUE(guard.LookDue(0.21)) << "SDL reported something: look now";
    guard.Look(0.21, KioskWhole());
    EXPECT_FALSE(guard.LookDue(0.3));
}

}  // namespace
}  // namespace quibo
