// Scripted pointer input for tests and the autoplay bot: presses, moves and releases queued frame by
// frame and turned into the same SDL events a real mouse or finger produces.
#pragma once

#include <SDL.h>

#include <deque>
#include <glm/glm.hpp>
#include <vector>

namespace qe {

class InputSystem;

class PointerDriver {
  public:
    // Queues a press at `screen` for the next free frame.
    void Down(const glm::vec2& screen);
    // Queues `frames` frames of even movement from the last queued position to `screen`.
    void MoveTo(const glm::vec2& screen, int frames = 1);
    // Queues a release where the pointer is, on a frame of its own (a finger that came to rest).
    void Up();
    // A press and, on the next frame, its release.
    void Tap(const glm::vec2& screen);
    // A press at `from`, then `frames` frames moving to `to`; the last of them also releases, as a
    // finger leaves the glass while still moving, so the release frame has movement.
    void Drag(const glm::vec2& from, const glm::vec2& to, int frames);
    // Queues `frames` frames in which nothing happens.
    void Wait(int frames);
    void Clear() { frames_.clear(); }
    bool idle() const { return frames_.empty(); }
    size_t queuedFrames() const { return frames_.size(); }

    // Fingers instead of the mouse (SDL_FINGER* events in normalised coordinates).
    void SetUseTouch(bool touch) { useTouch_ = touch; }
    bool useTouch() const { return useTouch_; }

    // Hands the events of the next queued frame to the input system (called at the start of its frame).
    void Feed(InputSystem& input, int screenWidth, int screenHeight);

  private:
    struct Step {
        enum class Kind { Move, Down, Up } kind;
        glm::vec2 position;
    };
    std::vector<Step>& NewFrame();
    SDL_Event MakeEvent(const Step& step, int screenWidth, int screenHeight) const;

    std::deque<std::vector<Step>> frames_;
    glm::vec2 lastPosition_{0.0f};
    bool useTouch_ = false;
    bool held_ = false;  // as the events fed so far leave it, for the motion button mask
};

}  // namespace qe
