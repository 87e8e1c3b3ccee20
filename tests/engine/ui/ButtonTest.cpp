// The overlay UI under the pointer: buttons clicked through scripted taps and drags, their tints,
// and the UI's hit test taking the pointer before world colliders (or letting it through).
#include <functional>
#include <map>

#include "UiTestScene.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UILineRenderer.h"

namespace qe::test {

// A world object that counts the pointer events it receives.
class UiTestWorldTarget : public Component, public IPointerDownHandler, public IPointerClickHandler {
    QE_COMPONENT(UiTestWorldTarget, Component)
  public:
    int downs = 0, clicks = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// A UI element that follows a drag, as a draggable sticker on a panel would.
class UiTestDragged : public Component,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
    QE_COMPONENT(UiTestDragged, Component)
  public:
    int begins = 0, drags = 0, ends = 0;
    glm::vec2 moved{0.0f};
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& e) override {
        ++drags;
        moved += e.delta;
    }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

}  // namespace qe::test

using qe::test::UiTestDragged;
using qe::test::UiTestWorldTarget;
QE_REGISTER_COMPONENT_NAMED(UiTestWorldTarget, "UiTestWorldTarget")
QE_REGISTER_COMPONENT_NAMED(UiTestDragged, "UiTestDragged")
void UiTestWorldTarget::Bind(qe::TypeBuilder<UiTestWorldTarget>&) {}
void UiTestDragged::Bind(qe::TypeBuilder<UiTestDragged>&) {}

namespace qe::test {
namespace {

constexpr Color kWhite{1, 1, 1, 1}, kOrange{1, 0.6f, 0.2f, 1};

// At 1024 × 768 the canvas is the reference at half size: canvas units from the centre to pixels.
glm::vec2 Screen(float x, float y) {
    return {512 + x * 0.5f, 384 - y * 0.5f};
}

class UiInputTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
    }

    // A button of `size` canvas units centred at `position`, with a label, counting its clicks.
    Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 position,
                       glm::vec2 size = {300, 200}) {
        Image* face = MakeImage(name, parent, kWhite, position, size);
        RectTransform* label =
            MakeElement("Label", face->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Text* text = label->gameObject()->AddComponent<Text>();
        text->SetFont(Resources::Load<Font>("RenderTest/Andika-Regular"));
        text->SetText(name);
        text->SetColor(Color{0, 0, 0, 1});
        auto* button = face->gameObject()->AddComponent<Button>();
        button->onClick.connect(button, [this, button] { ++clicks_[button]; });
        return button;
    }

    // A world object with a collider of `size` world units centred at the world point.
    UiTestWorldTarget* MakeWorldTarget(glm::vec2 position, glm::vec2 size) {
        GameObject* go = GameObject::Create("World target");
        go->transform().SetPosition(glm::vec3(position, 0));
        go->AddComponent<BoxCollider2D>()->size = size;
        return go->AddComponent<UiTestWorldTarget>();
    }

    void Tap(glm::vec2 canvasPoint) {
        input_->driver().Tap(Screen(canvasPoint.x, canvasPoint.y));
        Tick(3);
    }

    Color At(float x, float y) {
        glm::vec2 p = Screen(x, y);
        return Pixel(p.x, p.y);
    }

    Canvas* canvas_ = nullptr;
    std::map<Button*, int> clicks_;
};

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

TEST_F(UiInputTest, AButtonOverAWorldColliderTakesTheTapAndTheWorldGetsNothing) {
    UiTestWorldTarget* world = MakeWorldTarget({0, 0}, {800, 800});
    Button* play = MakeButton("Play", canvas_->gameObject(), {0, 0});
    Tick();
    Tap({0, 0});
    EXPECT_EQ(clicks_[play], 1);
    EXPECT_EQ(world->downs, 0);
    EXPECT_EQ(world->clicks, 0);
    // Over the collider where no UI is, the world hears it.
    Tap({300, 0});
    EXPECT_EQ(world->downs, 1);
    EXPECT_EQ(world->clicks, 1);
    EXPECT_EQ(clicks_[play], 1);
    // A non-interactable button still covers the world behind it.
    play->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(world->downs, 1);
}

TEST_F(UiInputTest, AnyUiElementHearsThePointerThroughTheHandlerInterfaces) {
    UiTestWorldTarget* world = MakeWorldTarget({0, 0}, {800, 800});
    Image* sticker = MakeImage("Sticker", canvas_->gameObject(), kOrange, {0, 0}, {200, 200});
    auto* dragged = sticker->gameObject()->AddComponent<UiTestDragged>();
    Tick();
    input_->driver().Drag(Screen(0, 0), Screen(300, 0), 6);
    Tick(10);
    EXPECT_EQ(dragged->begins, 1);
    EXPECT_GE(dragged->drags, 1);
    EXPECT_EQ(dragged->ends, 1);
    EXPECT_NEAR(dragged->moved.x, 150, 1) << "the pointer's whole way, in pixels, from the press on";
    EXPECT_EQ(world->downs, 0);
}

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
             group->SetBlocksRaycasts(true);
             blocker->SetRaycastTarget(false);
         },
         {300, 0},
         3,
         2},
        {"the button's graphics disabled",
         [&] {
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

TEST_F(UiInputTest, TheHitTestFindsTheFrontMostGraphicUnderThePoint) {
    Image* back = MakeImage("Back", canvas_->gameObject(), kWhite, {0, 0}, {400, 400});
    Image* front = MakeImage("Front", canvas_->gameObject(), kWhite, {100, 0}, {200, 200});
    Image* child = MakeImage("Child of back", back->gameObject(), kWhite, {-100, 0}, {100, 100});
    Canvas* upper = MakeCanvas("Upper", 1);
    Image* high = MakeImage("High", upper->gameObject(), kWhite, {0, 150}, {100, 100});
    RectTransform* area = MakeElement("Line", upper->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {0, -300}, {400, 100});
    auto* line = area->gameObject()->AddComponent<UILineRenderer>();
    line->SetPoints({{0, 50}, {400, 50}});
    line->SetLineThickness(20);
    // Turned a quarter: the hit test works in the element's own turned frame.
    Image* turned = MakeImage("Turned", canvas_->gameObject(), kWhite, {700, 0}, {400, 100});
    turned->transform().SetLocalEulerAngles({0, 0, 90});

    struct Case {
        const char* what;
        glm::vec2 at;
        GameObject* expected;
    } cases[] = {
        {"only the back", {-150, 150}, back->gameObject()},
        {"the later sibling over the earlier", {100, 0}, front->gameObject()},
        {"a child over its parent", {-100, 0}, child->gameObject()},
        {"the higher canvas over both", {0, 150}, high->gameObject()},
        {"on the line", {0, -300 + 8}, area->gameObject()},
        {"beside the line, inside its rectangle", {0, -300 + 20}, nullptr},
        {"inside the turned rectangle", {700, 180}, turned->gameObject()},
        {"where it was before turning", {880, 0}, nullptr},
        {"nothing", {-800, -600}, nullptr},
    };
    Tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glm::vec2 p = Screen(c.at.x, c.at.y);
        EXPECT_EQ(ui_->Raycast(p), c.expected);
        // The event system asks the same question, and the UI's answer comes first.
        EXPECT_EQ(events_->Raycast(p).gameObject.get(), c.expected);
    }
}

}  // namespace
}  // namespace qe::test
