// Mouse, touch and keyboard for the frame. The app forwards SDL events as they come; at the start of
// each frame they become button and key states, touches with phases, and the ordered actions of the
// primary pointer (the mouse, or the first finger down) that the event system turns into events.
// A finger that has rested on the glass for a while without moving hands the pointer to the next
// finger that lands, so a hand leaning on the screen does not block a tap.
#pragma once

#include <SDL.h>

#include <glm/glm.hpp>
#include <unordered_set>
#include <vector>

#include "engine/core/detail/System.h"
#include "engine/input/PointerDriver.h"
#include "engine/input/Touch.h"

namespace qe {

class InputSystem : public System {
  public:
    // A primary finger held this long (unscaled seconds) within this distance (pixels) of where it
    // landed counts as resting. Shorter holds are taps in progress and keep the pointer.
    static constexpr double kRestingFingerSeconds = 0.5;
    static constexpr float kRestingFingerSlopPixels = 10.0f;

    static InputSystem* Current();

    void OnAttach(Engine& engine) override { engine_ = &engine; }
    void BeginFrame() override;
    // Queues an event for the next frame.
    void HandleSdlEvent(const SDL_Event& event);

    // Buttons: 0 primary (a finger counts as the primary button), 1 secondary, 2 middle.
    bool GetMouseButton(int button) const { return Valid(button) && held_[button]; }
    bool GetMouseButtonDown(int button) const { return Valid(button) && down_[button]; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && up_[button]; }
    glm::vec2 mousePosition() const { return pointerPosition_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // A touch of this frame by index; a default touch (phase Canceled) when out of range.
    Touch GetTouch(int index) const;

    bool GetKey(SDL_Keycode key) const { return keysHeld_.count(key) > 0; }
    bool GetKeyDown(SDL_Keycode key) const { return keysDown_.count(key) > 0; }
    bool GetKeyUp(SDL_Keycode key) const { return keysUp_.count(key) > 0; }

    // The primary pointer.
    bool pointerHeld() const { return held_[0]; }
    bool pointerIsTouch() const { return pointerIsTouch_; }
    int pointerId() const { return pointerId_; }  // -1 for the mouse, else the finger's id
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    const std::vector<PointerAction>& pointerActions() const { return actions_; }

    PointerDriver& driver() { return driver_; }

  private:
    struct Finger {
        SDL_FingerID sdlId;
        Touch touch;
        bool beganThisFrame;
    };
    static bool Valid(int button) { return button >= 0 && button < 3; }
    void Apply(const SDL_Event& event);
    void PointerDown(const glm::vec2& at, bool touch, int id);
    void PointerUp(const glm::vec2& at);
    void PointerMove(const glm::vec2& at);
    Finger* FindFinger(SDL_FingerID id);
    glm::vec2 FingerPosition(float x, float y) const;
    int FreeFingerId() const;
    void CancelAll();
    double Now() const;
    bool PrimaryFingerResting() const;

    Engine* engine_ = nullptr;
    std::vector<SDL_Event> queue_;
    PointerDriver driver_;

    bool held_[3] = {false, false, false};
    bool down_[3] = {false, false, false};
    bool up_[3] = {false, false, false};
    glm::vec2 pointerPosition_{0.0f};
    bool pointerIsTouch_ = false;
    int pointerId_ = -1;
    bool primaryFingerDown_ = false;
    SDL_FingerID primaryFinger_ = 0;
    glm::vec2 primaryLandedAt_{0.0f};
    double primaryLandedTime_ = 0.0;
    bool primaryMoved_ = false;  // past the resting slop since it landed
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;  // this frame's view of fingers_
    std::unordered_set<SDL_Keycode> keysHeld_, keysDown_, keysUp_;
    std::vector<PointerAction> actions_;
};

}  // namespace qe
