// Time readings of a track entry.
#include "engine/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace qe {

// Converts an entry's growing track time into a position within its animation.
TrackEntry::TrackEntry(std::shared_ptr<const SkeletonData> data, const qe::Animation& animation, int track,
                       bool loop)
    : data_(std::move(data)), animation_(&animation), track_(track), loop_(loop) {}

float TrackEntry::AnimationTime() const {
    double d = animation_->durationSeconds();
    if (d <= 0.0) return 0.0f;
    // With a duration of 2, track time 5 gives 1 when looping and 2 when not; exactly 4 wraps to
    // 0.
    if (loop_) return static_cast<float>(std::fmod(trackTime_, d));
    return static_cast<float>(std::min(trackTime_, d));
}

}  // namespace qe
