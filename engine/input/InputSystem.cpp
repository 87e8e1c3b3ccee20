// Turning SDL events into the frame's input state.
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace qe {

namespace {
// SDL events only collect in a queue until BeginFrame, which clears the one-frame state, applies
// the queue in arrival order and then copies the fingers into the touches that game code reads.
// The mouse and one primary finger share button 0: PointerDown, PointerUp and PointerMove keep its
// held state, its edge flags and the ordered action list in step. Other fingers show up only as
// touches.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

InputSystem* InputSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<InputSystem>() : nullptr;
}

void InputSystem::HandleSdlEvent(const SDL_Event& event) {
    queue_.push_back(event);
}

Touch InputSystem::GetTouch(int index) const {
    // The bounds are tested on the signed index, before the cast could turn a negative one into a
    // huge number.
    if (index < 0 || index >= touchCount()) return Touch{};
    return touches_[static_cast<size_t>(index)];
}

void InputSystem::BeginFrame() {
    // Fingers lifted last frame are gone; the others rest until they move.
    std::erase_if(fingers_, [](const Finger& f) {
        // A lifted finger stays for the rest of the frame in which it ended, so that game code can
        // see its Ended or Canceled phase once.
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (Finger& f : fingers_) {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = glm::vec2(0.0f);
        f.beganThisFrame = false;
    }
    // Only the edges are cleared; held_ and keysHeld_ carry over until a release arrives.
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    keysDown_.clear();
    keysUp_.clear();
    actions_.clear();

    // The driver runs before the queue is taken, so any event it queues counts in this frame.
    if (engine_) driver_.Feed(*this, engine_->screenWidth(), engine_->screenHeight());
    std::vector<SDL_Event> events;
    events.swap(queue_);
    for (const SDL_Event& e : events) Apply(e);

    touches_.clear();
    for (const Finger& f : fingers_) touches_.push_back(f.touch);
}

glm::vec2 InputSystem::FingerPosition(float x, float y) const {
    float w = engine_ ? static_cast<float>(engine_->screenWidth()) : 0.0f;
    float h = engine_ ? static_cast<float>(engine_->screenHeight()) : 0.0f;
    // SDL gives finger positions as fractions of the window: (0.5, 0.25) on a 1920 by 1080 screen
    // becomes (960, 270). Without an engine the result is (0, 0).
    return {x * w, y * h};
}

InputSystem::Finger* InputSystem::FindFinger(SDL_FingerID id) {
    // Fingers that have ended are skipped, so one that lifts and lands again under the same SDL id
    // within a frame gets a new entry.
    for (Finger& f : fingers_)
        if (f.sdlId == id && f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled)
            return &f;
    return nullptr;
}

int InputSystem::FreeFingerId() const {
    // Takes the smallest id not in use: with 0 and 2 taken it returns 1. A finger lifted this
    // frame still holds its id until the next BeginFrame.
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(),
                         [&](const Finger& f) { return f.touch.fingerId == id; }))
            return id;
}

double InputSystem::Now() const {
    return engine_ ? engine_->time().unscaledTime : 0.0;
}

bool InputSystem::PrimaryFingerResting() const {
    // Once past the slop, primaryMoved_ stays set until a new primary finger lands, so sliding
    // back does not count as resting. A finger that landed at 2.0 s and stayed put rests from 2.5
    // s on.
    return primaryFingerDown_ && !primaryMoved_ && Now() - primaryLandedTime_ >= kRestingFingerSeconds;
}

void InputSystem::PointerDown(const glm::vec2& at, bool touch, int id) {
    pointerPosition_ = at;
    pointerIsTouch_ = touch;
    pointerId_ = id;
    held_[0] = true;
    down_[0] = true;
    actions_.push_back({PointerAction::Kind::Down, at});
}

void InputSystem::PointerUp(const glm::vec2& at) {
    pointerPosition_ = at;
    held_[0] = false;
    // A tap that starts and ends within one frame leaves both down_ and up_ set and held_ false;
    // the action list still has the two in order.
    up_[0] = true;
    actions_.push_back({PointerAction::Kind::Up, at});
}

void InputSystem::PointerMove(const glm::vec2& at) {
    pointerPosition_ = at;
    actions_.push_back({PointerAction::Kind::Move, at});
}

void InputSystem::CancelAll() {
    // Fingers lost with the app going away: nothing they were doing may complete.
    for (Finger& f : fingers_) f.touch.phase = TouchPhase::Canceled;
    // This must come before held_ is cleared. up_ stays unset, so polling code sees the button go
    // without a release edge.
    if (held_[0]) actions_.push_back({PointerAction::Kind::Cancel, pointerPosition_});
    std::fill(std::begin(held_), std::end(held_), false);
    primaryFingerDown_ = false;
    keysHeld_.clear();
}

void InputSystem::Apply(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL repeats every touch as mouse events too; the touch path already has them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            if (primaryFingerDown_) return;  // a finger holds the pointer
            // A mouse moving with no primary button held takes the pointer back from an earlier
            // finger.
            pointerIsTouch_ = held_[0] ? pointerIsTouch_ : false;
            PointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int b = ButtonIndex(e.button.button);
            // Other buttons have no slot in the arrays, and -1 must not be used as an index.
            if (b < 0) return;
            glm::vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
            if (b != 0) {
                // The edge is set only on a real change of state. The secondary and middle buttons
                // add no pointer actions, so the event system does not see them.
                if (pressed != held_[b]) (pressed ? down_ : up_)[b] = true;
                held_[b] = pressed;
                return;
            }
            // Tested after the other buttons, so those still work while a finger holds the
            // pointer.
            if (primaryFingerDown_) return;
            // A repeated press, or a release whose press was never taken, is dropped, so Down and
            // Up stay paired.
            if (pressed && !held_[0])
                PointerDown(at, false, -1);
            else if (!pressed && held_[0])
                PointerUp(at);
            return;
        }
        case SDL_FINGERDOWN: {
            if (FindFinger(e.tfinger.fingerId)) return;
            glm::vec2 at = FingerPosition(e.tfinger.x, e.tfinger.y);
            // The id is chosen before the finger joins the list, and Began is kept for the whole
            // frame whatever motion follows.
            Finger f{e.tfinger.fingerId, Touch{FreeFingerId(), at, glm::vec2(0.0f), TouchPhase::Began}, true};
            fingers_.push_back(f);
            // A finger that lands while another taps or drags changes nothing. One that lands while
            // the pointer's finger only rests there takes the pointer over: the resting press ends
            // without a click, and the new finger's tap counts.
            if (held_[0] && PrimaryFingerResting()) {
                // Cancel goes in ahead of the new Down, so the event system ends the old press
                // before it starts the next.
                actions_.push_back({PointerAction::Kind::Cancel, pointerPosition_});
                held_[0] = false;
                primaryFingerDown_ = false;
            }
            // Button 0 may also be held by the mouse; the finger is then just a touch and does not
            // move the pointer.
            if (!held_[0]) {
                primaryFingerDown_ = true;
                primaryFinger_ = f.sdlId;
                primaryLandedAt_ = at;
                primaryLandedTime_ = Now();
                primaryMoved_ = false;
                PointerDown(at, true, f.touch.fingerId);
            }
            return;
        }
        case SDL_FINGERMOTION: {
            Finger* f = FindFinger(e.tfinger.fingerId);
            if (!f) return;
            glm::vec2 at = FingerPosition(e.tfinger.x, e.tfinger.y);
            // Several motions in one frame add up: steps of 3 and 4 pixels to the right give a
            // delta of 7.
            f->touch.deltaPosition += at - f->touch.position;
            f->touch.position = at;
            if (!f->beganThisFrame) f->touch.phase = TouchPhase::Moved;
            if (primaryFingerDown_ && f->sdlId == primaryFinger_) {
                // Measured from the landing point, so slow drift adds up to a move while jitter
                // around the spot does not.
                if (glm::length(at - primaryLandedAt_) > kRestingFingerSlopPixels) primaryMoved_ = true;
                PointerMove(at);
            }
            return;
        }
        case SDL_FINGERUP: {
            Finger* f = FindFinger(e.tfinger.fingerId);
            if (!f) return;
            glm::vec2 at = FingerPosition(e.tfinger.x, e.tfinger.y);
            f->touch.deltaPosition += at - f->touch.position;
            f->touch.position = at;
            f->touch.phase = TouchPhase::Ended;
            // Another finger lifting, or one that lost the pointer while resting, leaves the
            // pointer alone. When the primary finger lifts, those still down do not inherit the
            // pointer; it waits for the next landing.
            if (primaryFingerDown_ && f->sdlId == primaryFinger_) {
                primaryFingerDown_ = false;
                PointerUp(at);
            }
            return;
        }
        case SDL_KEYDOWN:
            // Key repeats are dropped, so GetKeyDown is true only in the frame of the actual
            // press.
            if (e.key.repeat) return;
            keysHeld_.insert(e.key.keysym.sym);
            keysDown_.insert(e.key.keysym.sym);
            return;
        case SDL_KEYUP:
            keysHeld_.erase(e.key.keysym.sym);
            keysUp_.insert(e.key.keysym.sym);
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            CancelAll();
            return;
        default:
            return;
    }
}

}  // namespace qe
