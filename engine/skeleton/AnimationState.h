// Plays animations of one skeleton on numbered tracks: later tracks pose over earlier ones. Each
// track has a current entry and a queue; Update advances time and raises notifications, Apply poses
// a skeleton. Notifications are raised on the main thread inside Update, in time order on each track,
// and each event key once per crossing of its time (loop wraps included). Listeners may set, add or
// clear animations from inside a notification.
#pragma once

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/skeleton/TrackEntry.h"

namespace qe {

class Skeleton;
class SkeletonData;

class AnimationState {
  public:
    static constexpr int kMaxTracks = 16;
    // Within one update at most this many loops of one entry raise their notifications; a huge step
    // over a tiny loop skips ahead instead of raising thousands of them.
    static constexpr int kMaxLoopsPerUpdate = 100;
    // Entries replacing each other within one update on one track (listeners setting zero-length
    // animations from Complete) stop here; the rest goes on in the next update.
    static constexpr int kMaxTransitionsPerUpdate = 100;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& data() const { return *data_; }

    // Replaces what the track plays (its queue is discarded). The entry starts from time 0; its Start,
    // and the replaced entry's End, are raised by the next update (or by the running one, when called
    // from a listener). Null (logged once per name) for an unknown animation or a track
    // outside 0 to kMaxTracks - 1.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view animation, bool loop);
    std::shared_ptr<TrackEntry> SetAnimation(int track, const qe::Animation* animation, bool loop);
    // Queues an animation after the last one of the track: it takes over `delaySeconds` after that one
    // next completes (its end when not looped; the end of the loop in progress when looped). On an
    // empty track it becomes current and starts after `delaySeconds`.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view animation, bool loop,
                                             float delaySeconds);
    std::shared_ptr<TrackEntry> AddAnimation(int track, const qe::Animation* animation, bool loop,
                                             float delaySeconds);
    // The track's current entry, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    // Ends the current entry (End is raised by the next update) and discards the queue. The pose
    // the track drove goes back to the setup pose at the next Apply.
    void ClearTrack(int track);
    void ClearTracks();
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances every track by `deltaSeconds` × timeScale and raises what happened, in order.
    void Update(float deltaSeconds);
    // Poses `skeleton` (made from the same data) from the current entries, track 0 first. What an
    // animation that no longer plays used to drive is put back to the setup pose.
    void Apply(Skeleton& skeleton);

    // Multiplies every entry's time; 0 freezes the whole state. Negative counts as 0.
    float timeScale = 1.0f;

    // Raised after the entry's own listeners of the same kind.
    qe::Event<AnimationState, TrackEntry*> Start;
    qe::Event<AnimationState, TrackEntry*> Complete;
    qe::Event<AnimationState, TrackEntry*> End;
    // Declared last: from here on in this class, `Event` names this member.
    qe::Event<AnimationState, TrackEntry*, const EventData&> Event;

  private:
    struct Pending {
        std::shared_ptr<TrackEntry> entry;
        bool isStart;  // otherwise End
    };
    struct Crossing {
        double time;
        const EventKey* event;  // null: the loop's completion
    };
    static void DropListeners(TrackEntry& entry);
    const qe::Animation* Find(std::string_view name);
    bool ValidTrack(int track, const char* what);
    // Takes a current entry off its track: its Start (if never raised) and End are queued.
    void Retire(const std::shared_ptr<TrackEntry>& entry);
    void DiscardQueue(TrackEntry& entry);
    void Drain();
    void RaiseStart(const std::shared_ptr<TrackEntry>& entry);
    void RaiseEnd(const std::shared_ptr<TrackEntry>& entry);
    void AdvanceTrack(size_t track, double deltaSeconds);
    // The next event or completion of `entry` at or before `untilTime`, moving its cursor past it.
    bool NextCrossing(TrackEntry& entry, double untilTime, bool endsThere, Crossing& out);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::deque<Pending> pending_;
    std::vector<const qe::Animation*> lastApplied_, applying_;
    std::set<std::string, std::less<>> reportedMissing_;
    bool updating_ = false;
    bool reportedNestedUpdate_ = false;
    bool reportedOtherSkeleton_ = false;
};

}  // namespace qe
