// One animation playing (or queued) on a track of an AnimationState, with its own time, time scale
// and notifications. The state holds entries while they are current or queued; a caller may keep
// one (a shared pointer) as long as it likes and read it after it has ended.
#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/skeleton/Animation.h"

namespace qe {

class SkeletonData;
class AnimationState;

class TrackEntry {
  public:
    TrackEntry(std::shared_ptr<const SkeletonData> data, const qe::Animation& animation, int track,
               bool loop);
    TrackEntry(const TrackEntry&) = delete;
    TrackEntry& operator=(const TrackEntry&) = delete;

    const qe::Animation& Animation() const { return *animation_; }
    float durationSeconds() const { return animation_->durationSeconds(); }
    int trackIndex() const { return track_; }
    bool loop() const { return loop_; }
    // Seconds played so far on this entry's own clock (scaled by the state's and its own time scale);
    // it keeps growing past the duration.
    double TrackTime() const { return trackTime_; }
    // Where in the animation the pose is taken: the track time wrapped into the duration when looping,
    // held at the duration once a non-looped entry has played through.
    float AnimationTime() const;
    // Seconds still to wait before a delayed entry starts.
    float delaySeconds() const { return static_cast<float>(delay_); }
    // Start has been raised (it is raised in the first update after the entry becomes current).
    bool started() const { return started_; }
    // No longer current or queued: replaced, cleared, followed by the next entry, or discarded.
    bool ended() const { return ended_; }
    // The entry queued to follow this one, or null.
    const std::shared_ptr<TrackEntry>& next() const { return next_; }

    // Multiplies the state's time scale for this entry; 0 freezes it. Negative counts as 0.
    float timeScale = 1.0f;

    // Raised during AnimationState::Update, before the state's own notifications of the same kind.
    // Every entry that becomes current gets Start, then exactly one End when it stops being current;
    // its listeners are dropped after End. Complete comes at the end of every loop of a looped entry
    // and once when a non-looped one reaches its end.
    qe::Event<AnimationState, TrackEntry*> Start;
    qe::Event<AnimationState, TrackEntry*> Complete;
    qe::Event<AnimationState, TrackEntry*> End;
    // Declared last: from here on in this class, `Event` names this member.
    qe::Event<AnimationState, TrackEntry*, const EventData&> Event;

  private:
    friend class AnimationState;

    std::shared_ptr<const SkeletonData> data_;  // keeps the animation alive as long as the entry
    const qe::Animation* animation_;
    int track_;
    bool loop_;
    double trackTime_ = 0.0;
    double delay_ = 0.0;    // for the first entry of an empty track
    double startAt_ = 0.0;  // for a queued entry: the previous entry's track time at which it takes over
    std::shared_ptr<TrackEntry> next_;
    // The next event or loop end not yet raised: loop `cursorLoop_`, event `cursorEvent_` (the
    // event count stands for the loop's completion). Moving only forward, it raises each once.
    long cursorLoop_ = 0;
    size_t cursorEvent_ = 0;
    bool cursorDone_ = false;  // a non-looped entry has completed
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace qe
