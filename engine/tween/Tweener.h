// A handle to one tween: cheap to copy, safe to keep after the tween ended (it then reads as inactive
// and every call on it does nothing). The setters return the handle so they chain.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace qe {

class Object;
class TweenSystem;
struct TweenRecord;

// Restart plays every loop from the start; Yoyo plays every second loop backwards.
enum class LoopType : uint8_t { Restart, Yoyo };

class Tweener {
  public:
    Tweener() = default;

    Tweener SetEase(Ease ease) const;
    // `overshoot` is the back curves' overshoot and the flash curves' flash count; `period` the flash
    // weighting (see Ease).
    Tweener SetEase(Ease ease, float overshoot) const;
    Tweener SetEase(Ease ease, float overshoot, float period) const;
    // `count` plays in all (1 plays once, -1 forever); Yoyo plays every second loop backwards.
    Tweener SetLoops(int count, LoopType type) const;
    Tweener SetLoops(int count) const;
    // Waits this long (on the tween's own clock) before capturing the start value and moving;
    // no effect once the tween has started.
    Tweener SetDelay(float seconds) const;
    // The end value is read as an offset from the start value.
    Tweener SetRelative(bool relative = true) const;
    // Rounds every value written to whole numbers (pixel-exact moves).
    Tweener SetSnapping(bool snapping = true) const;
    // True: runs on unscaled time, so a time scale of 0 does not stop it.
    Tweener SetUpdate(bool unscaledTime) const;
    // What Kill(target) and IsTweening(target) match; the tween ends silently when it is destroyed.
    Tweener SetTarget(Object* target) const;
    // Once, on the frame the end is reached; never when killed or when the target died. A tween it
    // starts (on the same clock) begins with the time this one overran its end, so chains keep time.
    Tweener OnComplete(std::function<void()> callback) const;
    Tweener OnUpdate(std::function<void()> callback) const;        // after every step that moved the value
    Tweener OnStepComplete(std::function<void()> callback) const;  // at the end of every loop

    // Ends the tween where it stands, or first sends it to its end (with its callbacks) when asked.
    void Kill(bool complete = false) const;
    // Sends the tween to its end value and completes it; endless loops have no end, so they ignore it.
    void Complete() const;
    void Pause() const;
    void Play() const;

    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused (a tween waiting out its delay is playing)
    // Seconds played since the delay ended, over all loops or in the current one.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all of them (infinity when endless); the delay is not included.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    bool operator==(const Tweener&) const = default;

  private:
    friend class TweenSystem;
    Tweener(uint32_t system, uint32_t index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}
    TweenRecord* Record() const;
    TweenRecord* Unlaned() const;

    uint32_t system_ = 0;  // 0: a handle to nothing
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace qe
