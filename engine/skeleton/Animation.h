// One named animation: its timelines, its event keys in time order and its duration (the last key
// time unless the file gives a longer one).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/detail/Timeline.h"

namespace qe {

class Skeleton;

// What an event carries: the declared defaults, overridden by the key that fires it.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    float volume = 1.0f;
};

struct EventKey {
    float timeSeconds = 0.0f;
    EventData data;
};

class Animation {
  public:
    Animation(std::string name, float durationSeconds, std::vector<std::unique_ptr<Timeline>> timelines,
              std::vector<EventKey> events);

    const std::string& name() const { return name_; }
    float durationSeconds() const { return durationSeconds_; }
    const std::vector<std::unique_ptr<Timeline>>& timelines() const { return timelines_; }
    // Sorted by time; keys of equal time keep their order in the file.
    const std::vector<EventKey>& events() const { return events_; }

    // Poses the properties this animation drives at `timeSeconds` (0 to the duration).
    void Apply(Skeleton& skeleton, float timeSeconds) const;
    // Puts the properties this animation drives back to the setup pose, for when it stops playing.
    void SetToSetupPose(Skeleton& skeleton) const;

  private:
    std::string name_;
    float durationSeconds_;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    std::vector<EventKey> events_;
};

}  // namespace qe
