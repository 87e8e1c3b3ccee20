// Canvas groups under the pointer: hidden and pass-through panels take no taps.
#include <functional>

#include "engine/ui/UiInputFixture.h"
#include "engine/ui/detail/CanvasGroup.h"

namespace qe::test {
namespace {

// Taps one scene after each of a series of changes and checks who took the tap: the button, or the
// world object behind the whole UI. Changes and counts carry over from step to step, so the steps
// depend on their order and each expected number is a running total.
TEST_F(UiInputTest, HiddenAndPassThroughPanelsTakeNoTaps) {
    UiTestWorldTarget* world = MakeWorldTarget({0, 0}, {800, 800});
    // A full-screen panel with a blocker behind a button.
    RectTransform* panel =
        MakeElement("Panel", canvas_->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image* blocker = panel->gameObject()->AddComponent<Image>();
    blocker->SetColor(Color{0, 0, 0, 0});  // invisible, but it still catches the pointer
    Button* inside = MakeButton("Inside", panel->gameObject(), {0, 0});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Tick();

    struct Step {
        const char* what;
        std::function<void()> setUp;
        glm::vec2 at;
        int worldDowns, insideClicks;  // totals after the tap
    } steps[] = {
        {"the panel shown: the button takes it", [] {}, {0, 0}, 0, 1},
        {"the invisible blocker covers the world", [] {}, {300, 0}, 0, 1},
        {"the panel hidden", [&] { panel->gameObject()->SetActive(false); }, {0, 0}, 1, 1},
        {"shown again", [&] { panel->gameObject()->SetActive(true); }, {0, 0}, 1, 2},
        {"a group letting the pointer through", [&] { group->SetBlocksRaycasts(false); }, {0, 0}, 2, 2},
        {"the group blocking again, the blocker no raycast target",
         [&] {
             // Blocking comes back on first, so the tap can reach the world only because the
             // blocker stopped being a target. The point at x = 300 lies outside the button, whose
             // half width is 150.
             group->SetBlocksRaycasts(true);
             blocker->SetRaycastTarget(false);
         },
         {300, 0},
         3,
         2},
        {"the button's graphics disabled",
         [&] {
             // Face and label are separate graphics over the same area, so both go. The blocker is
             // still no raycast target from the step before, which leaves nothing in the way at
             // the centre.
             inside->gameObject()->GetComponent<Image>()->SetEnabled(false);
             inside->gameObject()->GetComponentInChildren<Text>()->SetEnabled(false);
         },
         {0, 0},
         4,
         2},
        {"the canvas disabled", [&] { canvas_->SetEnabled(false); }, {0, 0}, 5, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.setUp();
        Tick();
        Tap(s.at);
        EXPECT_EQ(world->downs, s.worldDowns);
        EXPECT_EQ(clicks_[inside], s.insideClicks);
    }
}

}  // namespace
}  // namespace qe::test
