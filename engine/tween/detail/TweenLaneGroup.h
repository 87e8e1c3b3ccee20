// Running tweens that share a writer bank, an easing and a clock, stepped together: plain arrays walked
// in blocks, a block's values computed in one loop with no per-tween branches and then handed to the
// bank's writers. Whatever needs more than a step (a loop's end, a completion, a dead target) is left
// for the tween system in a short list of lanes due this frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/detail/TweenWriterBank.h"

namespace qe {

struct TweenLaneKey {
    TweenWriterBank* bank = nullptr;
    Ease ease = Ease::OutQuad;
    float overshoot = 0.0f;  // kept only by the curves that read them, so others share a group
    float period = 0.0f;
    bool unscaled = false;
    bool snapping = false;
    bool targeted = false;  // a target apart from what the writer checks itself
    bool operator==(const TweenLaneKey&) const = default;
};

class TweenLaneGroup {
  public:
    static constexpr double kTimeEpsilon = 1e-6;  // sums of frame times land a hair below round values

    explicit TweenLaneGroup(const TweenLaneKey& key);
    // The key with the curve parameters its curve ignores set to zero, so such tweens share a group.
    static TweenLaneKey Normalised(TweenLaneKey key);
    TweenLaneGroup(const TweenLaneGroup&) = delete;
    TweenLaneGroup& operator=(const TweenLaneGroup&) = delete;

    const TweenLaneKey& key() const { return key_; }
    size_t size() const { return record_.size(); }

    // A lane for tween `record` with `remainingSeconds` of its current loop to go, read backwards when
    // `backwards` (a yoyo's return). Returns its slot.
    uint32_t Add(uint32_t record, void* writer, double remainingSeconds, double durationSeconds,
                 bool backwards, const glm::vec4& start, const glm::vec4& end, Handle target);
    // Removes lane `slot`; the last lane moves into it. Not while stepping.
    void RemoveAt(uint32_t slot);
    uint32_t RecordAt(uint32_t slot) const { return record_[slot]; }
    double RemainingSeconds(uint32_t slot) const { return remaining_[slot]; }

    // Steps every lane by `dtSeconds` and writes each value, except for lanes due (their loop ends within
    // this step, or their target is gone), which join due(); a lane whose writer threw also joins
    // failed(). A due lane's time left is then what is left after the step (zero or less when its loop
    // ended within it), so the tween system hands it on without stepping it again.
    void Step(double dtSeconds);
    // While the groups step: lane `slot` is no longer this group's (a writer paused, changed or ended its
    // tween); it joins due() for removal. A lane whose step is still to come is not stepped; one whose
    // time was already taken this frame is still written, unless its tween is `ending`, so what was
    // written and the time its tween keeps agree. Returns whether its time was taken.
    bool DropWhileStepping(uint32_t slot, bool ending);
    void EndStep() { steppedEnd_ = 0; }

    // Lanes to hand back, unsorted and possibly repeated; the tween system empties both.
    std::vector<uint32_t>& due() { return due_; }
    std::vector<uint32_t>& failed() { return failed_; }

  private:
    static constexpr size_t kBlock = 256;  // values of one block stay in the first-level cache
    template <Ease E, class Value, bool Snapping>
    friend struct TweenLaneCompute;
    // Steps one block's time and computes its values.
    using ComputeFn = void (*)(TweenLaneGroup& group, size_t begin, size_t count, double dtSeconds);

    TweenLaneKey key_;
    ComputeFn compute_;
    size_t steppedEnd_ = 0;

    // Per lane. The loop's fraction is base + slope * remaining: 1 - remaining / duration going
    // forwards, remaining / duration going back.
    std::vector<double> remaining_;
    std::vector<float> base_, slope_;
    std::vector<float> startX_, endX_;    // float writers
    std::vector<glm::vec4> start_, end_;  // four-component writers
    std::vector<void*> writer_;           // where the bank keeps each lane's writer
    std::vector<uint32_t> record_;
    std::vector<Handle> target_;

    // Per block.
    alignas(64) float floats_[kBlock];
    alignas(64) glm::vec4 vecs_[kBlock];

    std::vector<uint32_t> due_, failed_;
};

}  // namespace qe
