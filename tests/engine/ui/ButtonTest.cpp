// Buttons under scripted taps and drags: a click once per tap, no click when dragged off, the tint
// following the pointer, and a button that is not interactable by itself or in its group.
#include "UiInputFixture.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/detail/CanvasGroup.h"

namespace qe::test {
namespace {

TEST_F(UiInputTest, ATapRaisesOnClickOnceAndARemovedListenerHearsNoMore) {
    Button* play = MakeButton("Play", canvas_->gameObject(), {0, 0});
    int extra = 0;
    ScopedConnection counting = play->onClick.connect([&] { ++extra; });
    Tick();
    Tap({100, -50});  // on the label's rectangle, which belongs to the button
    EXPECT_EQ(clicks_[play], 1);
    EXPECT_EQ(extra, 1);
    counting.disconnect();
    Tap({0, 0});
    EXPECT_EQ(clicks_[play], 2);
    EXPECT_EQ(extra, 1);
    Tap({200, 0});  // beside the button
    EXPECT_EQ(clicks_[play], 2);
}

TEST_F(UiInputTest, APressDraggedOffAndReleasedDoesNotClickAndTheTintFollowsThePointer) {
    Button* play = MakeButton("Play", canvas_->gameObject(), {0, 0});
    play->gameObject()->GetComponent<Image>()->SetColor(kOrange);
    Tick();
    // Away from the label, where the face's own colour shows.
    const glm::vec2 face(-130, 80);
    EXPECT_TRUE(ColorNear(At(face.x, face.y), kOrange));

    input_->driver().Down(Screen(0, 0));
    Tick(10);  // past the fade
    EXPECT_EQ(play->state(), ButtonState::Pressed);
    const Color p = play->pressedColor;
    EXPECT_TRUE(ColorNear(At(face.x, face.y), Color{kOrange.r * p.r, kOrange.g * p.g, kOrange.b * p.b, 1}));

    input_->driver().MoveTo(Screen(600, 0), 3);
    Tick(10);
    EXPECT_EQ(play->state(), ButtonState::Normal) << "held, but no longer over it";
    EXPECT_TRUE(ColorNear(At(face.x, face.y), kOrange));
    input_->driver().Up();
    Tick(3);
    EXPECT_EQ(clicks_[play], 0);

    // Dragged off and back before the release still counts: the release is over the same button.
    input_->driver().Down(Screen(0, 0));
    input_->driver().MoveTo(Screen(600, 0), 3);
    input_->driver().MoveTo(Screen(20, 10), 3);
    input_->driver().Up();
    Tick(12);
    EXPECT_EQ(clicks_[play], 1);

    // Pressed on one button and released on another: neither clicks.
    Button* other = MakeButton("Other", canvas_->gameObject(), {0, 400});
    Tick();
    input_->driver().Drag(Screen(0, 0), Screen(0, 400), 4);
    Tick(8);
    EXPECT_EQ(clicks_[play], 1);
    EXPECT_EQ(clicks_[other], 0);
}

TEST_F(UiInputTest, ANonInteractableButtonDoesNotClickAndShowsItsDisabledTint) {
    Button* play = MakeButton("Play", canvas_->gameObject(), {-400, 0});
    Button* grouped = MakeButton("Grouped", canvas_->gameObject(), {400, 0});
    play->SetInteractable(false);
    auto* group = grouped->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tick(10);

    const Color d = play->disabledColor;
    // White tinted by the disabled colour, half transparent over the world's background.
    Color expected{d.r * d.a + kWorldBackground.r * (1 - d.a), d.g * d.a + kWorldBackground.g * (1 - d.a),
                   d.b * d.a + kWorldBackground.b * (1 - d.a), 1};
    for (Button* b : {play, grouped}) {
        SCOPED_TRACE(b->name());
        EXPECT_FALSE(b->IsInteractable());
        EXPECT_EQ(b->state(), ButtonState::Disabled);
        glm::vec2 c = b == play ? glm::vec2(-400 - 130, 80) : glm::vec2(400 - 130, 80);
        EXPECT_TRUE(ColorNear(At(c.x, c.y), expected));
        Tap(b == play ? glm::vec2(-400, 0) : glm::vec2(400, 0));
        EXPECT_EQ(clicks_[b], 0);
    }

    // Interactable again: normal tint at once after the fade, and taps click.
    play->SetInteractable(true);
    group->SetInteractable(true);
    Tick(10);
    EXPECT_TRUE(ColorNear(At(-530, 80), kWhite));
    Tap({-400, 0});
    Tap({400, 0});
    EXPECT_EQ(clicks_[play], 1);
    EXPECT_EQ(clicks_[grouped], 1);

    // A button switched off leaves its graphic untinted.
    play->SetInteractable(false);
    Tick(10);
    play->SetEnabled(false);
    Tick();
    EXPECT_EQ(play->targetGraphic()->canvasRenderer()->color(), kWhite);
}

}  // namespace
}  // namespace qe::test
