// An animation applied to a pose.
#include "engine/skeleton/Animation.h"

#include <algorithm>

namespace qe {

// Poses a skeleton by handing it to the timelines in the order they were given; Apply and
// SetToSetupPose walk the same list. Apply fires no events: they are only put in time order here,
// for callers to read through events().
Animation::Animation(std::string name, float durationSeconds,
                     std::vector<std::unique_ptr<Timeline>> timelines, std::vector<EventKey> events)
    : name_(std::move(name)),
      durationSeconds_(durationSeconds),
      timelines_(std::move(timelines)),
      events_(std::move(events)) {
    std::stable_sort(events_.begin(), events_.end(),
                     [](const EventKey& a, const EventKey& b) { return a.timeSeconds < b.timeSeconds; });
}

void Animation::Apply(Skeleton& skeleton, float timeSeconds) const {
    for (const auto& t : timelines_) t->Apply(skeleton, timeSeconds);
}

void Animation::SetToSetupPose(Skeleton& skeleton) const {
    for (const auto& t : timelines_) t->SetToSetupPose(skeleton);
}

}  // namespace qe
