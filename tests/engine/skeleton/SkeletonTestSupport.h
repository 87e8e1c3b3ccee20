// Helpers for the skeleton tests: loading fixture skeletons and recording what an AnimationState raised.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/assets/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/detail/Skeleton.h"
#include "engine/skeleton/detail/SkeletonJson.h"

namespace qe::test {

// Every notification of a state as a line: "Start Loop", "Event Loop Sound a @0.50",
// "Complete Loop @1.00", "End Once" (the time is the entry's track time when it was raised).
class NotificationLog {
  public:
    explicit NotificationLog(AnimationState& state) {
        connections_.push_back(state.Start.connect(
            [this](TrackEntry* e) { lines.push_back("Start " + e->Animation().name()); }));
        connections_.push_back(state.Complete.connect(
            [this](TrackEntry* e) { lines.push_back("Complete " + e->Animation().name() + At(e)); }));
        connections_.push_back(
            state.End.connect([this](TrackEntry* e) { lines.push_back("End " + e->Animation().name()); }));
        connections_.push_back(state.Event.connect([this](TrackEntry* e, const EventData& d) {
            lines.push_back("Event " + e->Animation().name() + " " + d.name + " " + d.stringValue + At(e));
        }));
    }
    // The lines since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    static std::string At(const TrackEntry* e) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " @%.2f", e->TrackTime());
        return buf;
    }
    std::vector<std::string> lines;

  private:
    std::vector<ScopedConnection> connections_;
};

// Reads skeleton JSON given inline, named "inline.skel.json" in log lines, with sprites from the fixtures.
inline std::shared_ptr<SkeletonData> ReadInlineSkeleton(const std::string& text) {
    SkeletonJson reader("inline.skel.json",
                        [](const std::string& path) { return Resources::Load<Sprite>(path); });
    return reader.ReadText(text, "inline");
}

// Steps `state` in frames of `dt` until `seconds` have passed.
inline void AdvanceState(AnimationState& state, double seconds, double dt = 1.0 / 60.0) {
    int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) state.Update(static_cast<float>(dt));
}

}  // namespace qe::test
