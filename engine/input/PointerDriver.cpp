// Scripted pointer input, fed through the input system's SDL path.
#include "engine/input/PointerDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputSystem.h"

namespace qe {

namespace {
// Every touch event carries this same finger and device id, so a press, its moves and its release
// belong to one finger.
constexpr SDL_FingerID kDriverFinger = 1;
constexpr SDL_TouchID kDriverTouchDevice = 1;
}  // namespace

// The reference stays good while later frames are appended, until this frame is popped or the
// queue cleared.
std::vector<PointerDriver::Step>& PointerDriver::NewFrame() {
    frames_.emplace_back();
    return frames_.back();
}

void PointerDriver::Down(const glm::vec2& screen) {
    NewFrame().push_back({Step::Kind::Down, screen});
    lastPosition_ = screen;
}

// Starts from the last queued position, not the last one fed, so calls chain before anything has
// run. From x = 0 to 100 in 4 frames queues 25, 50, 75 and 100; a count below 1 becomes a single
// jump.
void PointerDriver::MoveTo(const glm::vec2& screen, int frames) {
    frames = std::max(frames, 1);
    glm::vec2 from = lastPosition_;
    for (int i = 1; i <= frames; ++i)
        NewFrame().push_back({Step::Kind::Move, from + (screen - from) * (static_cast<float>(i) / frames)});
    lastPosition_ = screen;
}

void PointerDriver::Up() {
    NewFrame().push_back({Step::Kind::Up, lastPosition_});
}

void PointerDriver::Tap(const glm::vec2& screen) {
    Down(screen);
    Up();
}

void PointerDriver::Drag(const glm::vec2& from, const glm::vec2& to, int frames) {
    Down(from);
    MoveTo(to, frames);
    // MoveTo queues at least one frame, so back() is the last move's frame and never the press.
    // With frames = 3 the drag takes 4 frames in all.
    frames_.back().push_back({Step::Kind::Up, to});
}

void PointerDriver::Wait(int frames) {
    // An empty frame still uses up one Feed call; zero or a negative count queues nothing.
    for (int i = 0; i < frames; ++i) NewFrame();
}

SDL_Event PointerDriver::MakeEvent(const Step& step, int w, int h) const {
    SDL_Event e{};
    if (useTouch_) {
        e.type = step.kind == Step::Kind::Down ? SDL_FINGERDOWN
                 : step.kind == Step::Kind::Up ? SDL_FINGERUP
                                               : SDL_FINGERMOTION;
        e.tfinger.touchId = kDriverTouchDevice;
        e.tfinger.fingerId = kDriverFinger;
        // Window pixels become fractions of its size: x = 200 in a width of 800 gives 0.25. A size
        // of zero gives 0 instead of dividing by it.
        e.tfinger.x = w > 0 ? step.position.x / static_cast<float>(w) : 0.0f;
        e.tfinger.y = h > 0 ? step.position.y / static_cast<float>(h) : 0.0f;
        e.tfinger.pressure = step.kind == Step::Kind::Up ? 0.0f : 1.0f;
        return e;
    }
    // The nearest whole pixel, also left of or above the window (a drag taken off the screen): a cast
    // alone would round those towards zero.
    int x = static_cast<int>(std::floor(step.position.x + 0.5f)),
        y = static_cast<int>(std::floor(step.position.y + 0.5f));
    if (step.kind == Step::Kind::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.which = 0;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = held_ ? SDL_BUTTON_LMASK : 0;
    } else {
        e.type = step.kind == Step::Kind::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = step.kind == Step::Kind::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Plays one frame per call. Mouse or touch is chosen here, not when queued, so SetUseTouch also
// affects waiting frames.
void PointerDriver::Feed(InputSystem& input, int w, int h) {
    if (frames_.empty()) return;
    std::vector<Step> frame = std::move(frames_.front());
    frames_.pop_front();
    for (const Step& step : frame) {
        // A real mouse reports where it is before it presses.
        if (step.kind == Step::Kind::Down && !useTouch_)
            input.HandleSdlEvent(MakeEvent({Step::Kind::Move, step.position}, w, h));
        input.HandleSdlEvent(MakeEvent(step, w, h));
        // Set after the event is sent, so the move ahead of a press reports no button, while a
        // drag's moves report the left one.
        if (step.kind == Step::Kind::Down) held_ = true;
        if (step.kind == Step::Kind::Up) held_ = false;
    }
}

}  // namespace qe
