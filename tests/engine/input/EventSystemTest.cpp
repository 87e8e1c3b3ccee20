// Pointer events on world objects: hit order, the drag threshold, press/release/click rules,
// bubbling to parents, enter/exit over a hierarchy, switching the event system off, and the UI hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Layers.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace qe::test {

std::vector<std::string>& PointerCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records every pointer event as "<object>.<event>" and keeps the data of the last one.
class PointerLog : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    QE_COMPONENT(PointerLog, Component)
  public:
    PointerEventData last;
    std::vector<PointerEventData> drags;
    void OnPointerEnter(PointerEventData& d) override { Note("Enter", d); }
    void OnPointerExit(PointerEventData& d) override { Note("Exit", d); }
    void OnPointerDown(PointerEventData& d) override { Note("Down", d); }
    void OnPointerUp(PointerEventData& d) override { Note(d.dragging ? "Up(dragging)" : "Up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("Click", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("BeginDrag", d); }
    void OnDrag(PointerEventData& d) override {
        Note("Drag", d);
        drags.push_back(d);
    }
    void OnEndDrag(PointerEventData& d) override { Note("EndDrag", d); }
    void Note(const char* what, PointerEventData& d) {
        PointerCalls().push_back(name() + "." + what);
        last = d;
    }
};
QE_REGISTER_COMPONENT(PointerLog)
void PointerLog::Bind(TypeBuilder<PointerLog>&) {}

namespace {

using Calls = std::vector<std::string>;

class EventSystemTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // One pixel per world unit: screen (x, y) is world (x - 1024, 768 - y).
        engine().SetScreenSize(2048, 1536);
        engine().AddSystem(std::make_unique<PhysicsSystem>());
        input_ = engine().AddSystem(std::make_unique<InputSystem>());
        events_ = engine().AddSystem(std::make_unique<EventSystem>());
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        PointerCalls().clear();
    }
    static glm::vec2 Screen(glm::vec2 world) { return {world.x + 1024.0f, 768.0f - world.y}; }
    // A 100 x 100 touchable box at `world`, logging its events unless `log` is false.
    GameObject* Target(const std::string& name, glm::vec2 world, bool log = true) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({world, 0.0f});
        go->AddComponent<BoxCollider2D>();
        if (log) go->AddComponent<PointerLog>();
        return go;
    }
    static void Sorted(GameObject* go, const char* layer, int order) {
        auto* r = go->AddComponent<Renderer>();
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
    }
    PointerDriver& driver() { return input_->driver(); }
    // Plays everything queued, then one quiet frame.
    void Play() {
        while (!driver().idle()) Tick();
        Tick();
    }
    Calls Take() { return std::exchange(PointerCalls(), {}); }
    // A finger event at `world`; with `withMouse`, followed by the mouse event SDL adds for a touch.
    void Finger(Uint32 type, SDL_FingerID id, glm::vec2 world, bool withMouse = false) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        glm::vec2 s = Screen(world);
        e.tfinger.x = s.x / 2048.0f;
        e.tfinger.y = s.y / 1536.0f;
        input_->HandleSdlEvent(e);
        if (!withMouse) return;
        SDL_Event m{};
        m.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN
                 : type == SDL_FINGERUP ? SDL_MOUSEBUTTONUP
                                        : SDL_MOUSEMOTION;
        m.button.which = SDL_TOUCH_MOUSEID;
        m.button.button = SDL_BUTTON_LEFT;
        m.button.x = static_cast<int>(s.x);
        m.button.y = static_cast<int>(s.y);
        input_->HandleSdlEvent(m);
    }

    InputSystem* input_ = nullptr;
    EventSystem* events_ = nullptr;
};

TEST_F(EventSystemTest, HitIsTheFrontMostBySortingLayerThenOrderAndRenderersBeforeBareColliders) {
    struct Case {
        const char* layerA;  // null: no renderer
        int orderA;
        const char* layerB;
        int orderB;
        const char* expected;
    };
    const Case cases[] = {
        {"Default", 0, "Item", 0, "B"},           // a later layer is in front
        {"Item", 5, "Item", 2, "A"},              // same layer: the higher order
        {"UI", 0, "Piece_Pickup", 100, "A"},      // the layer decides before the order
        {"BG", -10, nullptr, 0, "A"},             // any renderer before none
        {nullptr, 0, nullptr, 0, "B"},            // neither: the later collider
        {"Piece_Idle", 3, "Piece_Idle", 3, "B"},  // a tie: the later, as it is drawn on top
    };
    float x = -900;
    for (const Case& c : cases) {
        GameObject* a = Target("A", {x, 0}, false);
        GameObject* b = Target("B", {x + 20, 10}, false);
        if (c.layerA) Sorted(a, c.layerA, c.orderA);
        if (c.layerB) Sorted(b, c.layerB, c.orderB);
        RaycastResult hit = events_->Raycast(Screen({x + 10, 5}));
        ASSERT_TRUE(hit.isValid());
        EXPECT_EQ(hit.gameObject->name(), c.expected)
            << "A " << (c.layerA ? c.layerA : "none") << "/" << c.orderA << ", B "
            << (c.layerB ? c.layerB : "none") << "/" << c.orderB;
        EXPECT_EQ(glm::vec2(hit.worldPosition), glm::vec2(x + 10, 5));
        x += 300;
    }
}

TEST_F(EventSystemTest, OnATieASolidColliderBeatsANeighboursWiderTriggerGrip) {
    struct Case {
        bool triggerA, triggerB;
        const char* expected;
    };
    const Case cases[] = {
        {false, true, "A"},   // the later object's grip reaches over the earlier one's solid box
        {true, false, "B"},   // the later one's solid box wins anyway
        {true, true, "B"},    // two grips: the later, as it is drawn on top
        {false, false, "B"},  // two solid boxes: the later
    };
    float x = -900;
    for (const Case& c : cases) {
        GameObject* a = Target("A", {x, 0}, false);
        GameObject* b = Target("B", {x + 20, 10}, false);
        a->GetComponent<BoxCollider2D>()->isTrigger = c.triggerA;
        b->GetComponent<BoxCollider2D>()->isTrigger = c.triggerB;
        Sorted(a, "Piece_Idle", 3);
        Sorted(b, "Piece_Idle", 3);
        RaycastResult hit = events_->Raycast(Screen({x + 10, 5}));
        ASSERT_TRUE(hit.isValid());
        EXPECT_EQ(hit.gameObject->name(), c.expected)
            << "A trigger " << c.triggerA << ", B trigger " << c.triggerB;
        x += 300;
    }
}

TEST_F(EventSystemTest, IgnoreRaycastObjectsTakeNoTouches) {
    GameObject* below = Target("Below", {0, 0});
    Sorted(below, "Default", 0);
    GameObject* shield = Target("Shield", {0, 0});
    Sorted(shield, "UI", 0);
    shield->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    Target("Alone", {400, 0})->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    driver().Tap(Screen({0, 0}));
    driver().Tap(Screen({400, 0}));
    Play();
    EXPECT_EQ(Take(), (Calls{"Below.Enter", "Below.Down", "Below.Up", "Below.Click", "Below.Exit"}));
}

TEST_F(EventSystemTest, DraggingStartsOnlyPastTenPixelsFromThePress) {
    struct Case {
        glm::vec2 move;
        bool dragging;
    };
    const Case cases[] = {{{9, 0}, false}, {{11, 0}, true}, {{7, 7}, false}, {{0, -11}, true}};
    for (const Case& c : cases) {
        GameObject* go = Target("T", {0, 0});
        glm::vec2 press = Screen({0, 0});
        driver().Down(press);
        driver().MoveTo(press + c.move, 1);
        driver().Up();
        Play();
        Calls expected = c.dragging ? Calls{"T.Enter",        "T.Down",  "T.BeginDrag", "T.Drag",
                                            "T.Up(dragging)", "T.Click", "T.EndDrag"}
                                    : Calls{"T.Enter", "T.Down", "T.Up", "T.Click"};
        EXPECT_EQ(Take(), expected) << "moved " << c.move.x << ", " << c.move.y;
        EXPECT_FALSE(events_->pointer().dragging);
        engine().DestroyImmediate(go);
        driver().MoveTo({0, 0});  // off every target
        Play();
        Take();
    }
}

TEST_F(EventSystemTest, DragGoesToThePressedObjectWithTheFramesDeltaAndTheWorldPoint) {
    GameObject* piece = Target("Piece", {0, 0});
    Target("Other", {300, 0});
    driver().Down(Screen({0, 0}));
    driver().MoveTo(Screen({300, 0}), 10);  // 30 px a frame, ending over Other
    driver().Up();
    Play();
    auto& drags = piece->GetComponent<PointerLog>()->drags;
    ASSERT_EQ(drags.size(), 10u);
    for (const PointerEventData& d : drags) EXPECT_EQ(d.delta, glm::vec2(30, 0));
    EXPECT_EQ(drags.back().pointerDrag.get(), piece);
    EXPECT_EQ(drags.back().pointerEnter->name(), "Other");
    EXPECT_EQ(glm::vec2(drags.back().pointerCurrentRaycast.worldPosition), glm::vec2(300, 0));
    EXPECT_EQ(drags.front().pressPosition, Screen({0, 0}));
    // Released over Other: the press ends on Piece, nobody clicks.
    Calls calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Piece.Click"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Piece.Up(dragging)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Other.Up(dragging)"), 0);
    EXPECT_EQ(calls.back(), "Piece.EndDrag");
}

TEST_F(EventSystemTest, ClickOnlyWhenReleasedOnTheObjectThatTookThePress) {
    Target("A", {0, 0});
    Target("B", {300, 0});
    driver().Down(Screen({0, 0}));
    driver().MoveTo(Screen({300, 0}), 1);
    driver().Up();
    Play();
    // Hover moves first, then the drag: A is left before it hears of being dragged.
    EXPECT_EQ(Take(), (Calls{"A.Enter", "A.Down", "A.Exit", "B.Enter", "A.BeginDrag", "A.Drag",
                             "A.Up(dragging)", "A.EndDrag"}));
    // Out and back again before letting go still clicks.
    driver().Down(Screen({300, 0}));
    driver().MoveTo(Screen({0, 0}), 1);
    driver().MoveTo(Screen({300, 0}), 1);
    driver().Up();
    Play();
    Calls calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "B.Click"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.Click"), 0);
}

TEST_F(EventSystemTest, PressBubblesToTheNearestHandlerAndHoverFollowsTheHierarchy) {
    GameObject* wheel = Target("Wheel", {0, 0});
    GameObject* letter1 = Target("1", {-200, 0}, false);
    GameObject* letter2 = Target("2", {200, 0});
    letter1->transform().SetParent(&wheel->transform());
    letter2->transform().SetParent(&wheel->transform());
    driver().MoveTo(Screen({-200, 0}));
    driver().Tap(Screen({-200, 0}));
    driver().MoveTo(Screen({200, 0}));
    driver().MoveTo(Screen({600, 0}));
    Play();
    // Letter 1 has no handler: the wheel takes its press and click. Moving between letters never
    // leaves the wheel.
    EXPECT_EQ(Take(), (Calls{"Wheel.Enter", "Wheel.Down", "Wheel.Up", "Wheel.Click", "2.Enter", "2.Exit",
                             "Wheel.Exit"}));
    EXPECT_EQ(wheel->GetComponent<PointerLog>()->last.pointerEnter.get(), nullptr);
    driver().Down(Screen({-200, 0}));
    Tick(2);
    EXPECT_EQ(events_->pointer().pointerPress.get(), wheel);
    EXPECT_EQ(events_->pointer().rawPointerPress.get(), letter1);
    EXPECT_EQ(events_->pointer().pointerEnter.get(), letter1);
}

TEST_F(EventSystemTest, SwitchedOffTheEventSystemEndsThePressWithoutClickAndSendsNothing) {
    Target("A", {0, 0});
    driver().Down(Screen({0, 0}));
    driver().MoveTo(Screen({20, 0}));
    Play();
    Take();
    events_->SetEnabled(false);
    EXPECT_EQ(Take(), (Calls{"A.Up(dragging)", "A.EndDrag", "A.Exit"}));
    driver().MoveTo(Screen({0, 0}));
    driver().Up();
    driver().Tap(Screen({0, 0}));
    Play();
    EXPECT_TRUE(Take().empty());
    // Back on in the middle of a press: that press is not ours, the next one is.
    driver().Down(Screen({0, 0}));
    Tick();
    events_->SetEnabled(true);
    driver().MoveTo(Screen({30, 0}));
    driver().Up();
    Play();
    EXPECT_EQ(Take(), (Calls{"A.Enter"}));
    driver().Tap(Screen({0, 0}));
    Play();
    EXPECT_EQ(Take(), (Calls{"A.Down", "A.Up", "A.Click"}));
}

TEST_F(EventSystemTest, ASecondFingerAndSynthesisedMouseEventsFireNothingTwice) {
    Target("A", {0, 0});
    Target("B", {400, 0});
    auto finger = [&](Uint32 type, SDL_FingerID id, glm::vec2 world) { Finger(type, id, world, true); };
    finger(SDL_FINGERDOWN, 1, {0, 0});
    Tick();
    finger(SDL_FINGERDOWN, 2, {400, 0});
    Tick();
    finger(SDL_FINGERMOTION, 2, {420, 0});
    finger(SDL_FINGERUP, 2, {420, 0});
    Tick();
    finger(SDL_FINGERUP, 1, {0, 0});
    Tick(2);
    // A lifted finger hovers over nothing, so A is left when it goes.
    EXPECT_EQ(Take(), (Calls{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
    // A new finger far away has not moved: its press frame has no movement.
    finger(SDL_FINGERDOWN, 3, {400, 0});
    Tick();
    EXPECT_EQ(Take(), (Calls{"B.Enter", "B.Down"}));
    EXPECT_EQ(events_->pointer().delta, glm::vec2(0.0f));
}

TEST_F(EventSystemTest, AFingerRestingOnTheGlassDoesNotBlockAnotherFingersTap) {
    // The first finger lands on A and then either rests there or is dragging; a second finger then
    // taps B. Only a resting finger hands the pointer over, and its press ends without a click.
    struct Case {
        const char* name;
        float heldSeconds;
        glm::vec2 firstMovesTo;
        bool bTapped;
        bool aTapped;  // the first finger kept the pointer and lifted on A
    };
    const Case cases[] = {
        {"resting a second", 1.0f, {0, 0}, true, false},
        {"resting, a small wobble", 1.0f, {4, 3}, true, false},
        {"dragging", 1.0f, {60, 0}, false, false},
        {"still landing (two fingers at once)", 0.1f, {0, 0}, false, true},
    };
    Target("A", {0, 0});
    Target("B", {400, 0});
    auto finger = [&](Uint32 type, SDL_FingerID id, glm::vec2 world) { Finger(type, id, world); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finger(SDL_FINGERDOWN, 1, {0, 0});
        Tick();
        finger(SDL_FINGERMOTION, 1, c.firstMovesTo);
        Tick(static_cast<int>(c.heldSeconds * 60.0f));
        Take();
        finger(SDL_FINGERDOWN, 2, {400, 0});
        Tick();
        finger(SDL_FINGERUP, 2, {400, 0});
        Tick();
        finger(SDL_FINGERUP, 1, c.firstMovesTo);
        Tick(2);
        Calls calls = Take();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "B.Click"), c.bTapped ? 1 : 0);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.Click"), c.aTapped ? 1 : 0);
    }
}

TEST_F(EventSystemTest, OverlayUiIsHitFirstAndBlocksTheWorldBehindIt) {
    Target("World", {0, 0});
    GameObject* button = GameObject::Create("Button");
    button->AddComponent<PointerLog>();
    Ref<GameObject> buttonRef(button);
    events_->SetUiRaycaster(
        [&](glm::vec2 screen) -> GameObject* { return screen.x < 1024.0f ? buttonRef.get() : nullptr; });
    driver().Tap(Screen({-10, 0}));  // inside World, but under the button
    driver().Tap(Screen({10, 0}));
    Play();
    EXPECT_EQ(Take(), (Calls{"Button.Enter", "Button.Down", "Button.Up", "Button.Click", "Button.Exit",
                             "World.Enter", "World.Down", "World.Up", "World.Click"}));
}

TEST_F(EventSystemTest, AnObjectDestroyedDuringItsPressHearsNothingMore) {
    GameObject* a = Target("A", {0, 0});
    driver().Down(Screen({0, 0}));
    driver().MoveTo(Screen({50, 0}), 1);
    Tick(2);
    Destroy(a);
    Tick();
    driver().Up();
    Play();
    EXPECT_EQ(Take(), (Calls{"A.Enter", "A.Down", "A.BeginDrag", "A.Drag"}));
    EXPECT_FALSE(events_->pointer().pointerPress);
}

}  // namespace
}  // namespace qe::test
