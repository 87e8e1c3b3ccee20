// Turning SDL events into the frame's input: buttons, touches and their phases, keys, and the
// mouse events SDL makes up from touches.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "TestEngine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace qe::test {
namespace {

// Coordinates are whole pixels, unlike the fractions that Finger takes. `which` is 0 for an
// ordinary mouse; passing SDL_TOUCH_MOUSEID turns the same event into one that SDL derives from a
// touch.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, so on the fixture's 2048 × 1536 screen
// (0.25, 0.5) has to come out as (512, 768).
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL reports auto-repeat as a further SDL_KEYDOWN with `repeat` set, so that flag is all that
// tells a held key from a fresh press.
SDL_Event Key(bool down, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST_F(InputTest, MouseButtonIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    struct Expect {
        bool held, down, up;
    };
    // `when` names the frame in a failure message, since every call fails on the same lines in
    // here.
    auto check = [](const char* when, Expect e) {
        EXPECT_EQ(Input::GetMouseButton(0), e.held) << when;
        EXPECT_EQ(Input::GetMouseButtonDown(0), e.down) << when;
        EXPECT_EQ(Input::GetMouseButtonUp(0), e.up) << when;
    };
    Send(MouseButton(true, 100, 200));
    Tick();
    check("press frame", {true, true, false});
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 200, 0));
    // No event is sent before this tick: the down edge has to clear by itself while the held state
    // stays.
    Tick();
    check("held", {true, false, false});
    Send(MouseMotion(150, 250));
    Send(MouseButton(false, 150, 250));
    Tick();
    check("release frame", {false, false, true});
    EXPECT_EQ(Input::mousePosition(), glm::vec3(150, 250, 0));
    Tick();
    check("after", {false, false, false});
    // A press and release within one frame shows both, and leaves the button up.
    Send(MouseButton(true, 10, 10));
    // Both events are queued before a single tick. The held state ends up false, yet both edges
    // must survive, or a click shorter than a frame would be lost.
    Send(MouseButton(false, 10, 10));
    Tick();
    check("quick click", {false, true, true});
}

TEST_F(InputTest, TouchesMapToTheGameScreenAndGoThroughTheirPhases) {
    Send(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(512, 768));
    // SDL's id 77 is not passed on: the first finger down reads as 0, and in the two-finger test
    // below the second reads as 1.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first finger is the primary button
    EXPECT_EQ(Input::mousePosition(), glm::vec3(512, 768, 0));
    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Send(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is in screen units: (0.5 - 0.25) × 2048 = 512 across, and nothing vertically.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(512, 0));
    Send(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    Tick();
    // A lifted finger stays listed for the frame in which it ended, so its last phase can be read;
    // the next tick removes it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Tick();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);  // out of range reads as nothing

    // Fingers lost when the app goes to the background are cancelled, not released.
    Send(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    Tick();
    // No SDL_FINGERUP follows this event, so the touch has to be ended by the background event
    // itself. The button goes up without an up edge, which keeps an interrupted press from reading
    // as a click.
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    Send(bg);
    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Actions(PointerAction::Kind::Cancel), 1);
}

TEST_F(InputTest, MouseEventsSynthesisedFromTouchAreDropped) {
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // (1024, 768) is where the finger at (0.5, 0.5) lands, so these events repeat the touch
    // exactly as a mouse. Were they let through, the counts below would be two Downs and one Move.
    Send(MouseMotion(1024, 768, SDL_TOUCH_MOUSEID));
    Send(MouseButton(true, 1024, 768, SDL_TOUCH_MOUSEID));
    Tick();
    EXPECT_EQ(Actions(PointerAction::Kind::Down), 1);
    EXPECT_EQ(Actions(PointerAction::Kind::Move), 0);
    EXPECT_TRUE(input_->pointerIsTouch());
    Send(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    // The made-up release follows the real one in the same frame, and must not add a second Up.
    Send(MouseButton(false, 1024, 768, SDL_TOUCH_MOUSEID));
    Tick();
    EXPECT_EQ(Actions(PointerAction::Kind::Up), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, ASecondFingerNeitherMovesNorReleasesNorTakesOverThePointer) {
    Send(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f));
    Tick();
    Send(Finger(SDL_FINGERDOWN, 2, 0.75f, 0.75f));
    Send(Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f));
    Tick();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // The list holds the latest frame's actions, so the first finger's Down from the tick before
    // is gone, and the second finger has added nothing although it both landed and moved.
    EXPECT_TRUE(input_->pointerActions().empty());
    // Still the first finger's place: 0.25 × 2048 = 512 and 0.25 × 1536 = 384.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(512, 384, 0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Send(Finger(SDL_FINGERUP, 1, 0.25f, 0.25f));
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The resting second finger does not become the pointer when the first one leaves.
    Send(Finger(SDL_FINGERMOTION, 2, 0.9f, 0.9f));
    Tick();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(input_->pointerActions().empty());
    EXPECT_EQ(Input::mousePosition(), glm::vec3(512, 384, 0));
}

TEST_F(InputTest, KeyDownOnlyOnThePressFrameAndNotForRepeats) {
    Send(Key(true, SDLK_LEFT));
    Tick();
    EXPECT_TRUE(Input::GetKeyDown(SDLK_LEFT));
    EXPECT_FALSE(Input::GetKeyDown(SDLK_RIGHT));
    // A repeat arrives while the key is held: it must leave GetKey true without raising GetKeyDown
    // again.
    Send(Key(true, SDLK_LEFT, true));
    Tick();
    EXPECT_FALSE(Input::GetKeyDown(SDLK_LEFT));
    EXPECT_TRUE(Input::GetKey(SDLK_LEFT));
    Send(Key(false, SDLK_LEFT));
    Tick();
    EXPECT_TRUE(Input::GetKeyUp(SDLK_LEFT));
    EXPECT_FALSE(Input::GetKey(SDLK_LEFT));
}

}  // namespace
}  // namespace qe::test
