// Track playback: advancing entries, raising their notifications in order, posing the skeleton.
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/detail/Skeleton.h"

namespace qe {

namespace {
// Track times are sums of many frame steps; a key this close to the step's end counts as reached,
// so 60 steps of 1/60 s reach a key at 1 s whichever way the sum rounds.
constexpr double kTimeEpsilon = 1e-9;

double NonNegative(double v) {
    return v > 0.0 ? v : 0.0;
}  // NaN reads as 0 too
}  // namespace

// Null data is replaced by the empty skeleton data, so the other methods use data_ without
// checking it.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : data_(data ? std::move(data) : SkeletonData::Empty()) {}

AnimationState::~AnimationState() {
    // Listeners may hold their own entry; dropping them breaks such cycles.
    for (auto& entry : tracks_) {
        if (!entry) continue;
        DiscardQueue(*entry);
        entry->ended_ = true;
        DropListeners(*entry);
    }
    // Retired entries are no longer in tracks_, so their listeners are dropped separately. No End
    // is raised for them during destruction.
    for (auto& p : pending_) DropListeners(*p.entry);
}

void AnimationState::DropListeners(TrackEntry& entry) {
    entry.Start.clear();
    entry.Complete.clear();
    entry.End.clear();
    entry.Event.clear();
}

const qe::Animation* AnimationState::Find(std::string_view name) {
    const qe::Animation* a = data_->FindAnimation(name);
    // The insert succeeds only for a name not seen before, which limits the log to one line per
    // missing name. The null result then makes the pointer overloads return null.
    if (!a && reportedMissing_.insert(std::string(name)).second)
        Log::Error(data_->source() + ": no animation '" + std::string(name) + "'");
    return a;
}

bool AnimationState::ValidTrack(int track, const char* what) {
    if (track >= 0 && track < kMaxTracks) return true;
    Log::Error(data_->source() + ": " + what + " on track " + std::to_string(track) + ", outside 0 to " +
               std::to_string(kMaxTracks - 1));
    return false;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view animation, bool loop) {
    return SetAnimation(track, Find(animation), loop);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const qe::Animation* animation,
                                                         bool loop) {
    if (!animation || !ValidTrack(track, "SetAnimation")) return nullptr;
    // Tracks below the new one are filled with null: the first use of track 3 gives four slots,
    // three of them empty.
    if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(track + 1);
    if (auto& old = tracks_[track]) {
        DiscardQueue(*old);
        // Retire stores its own reference in pending_, so the old entry outlives the assignment
        // below until its End is raised.
        Retire(old);
    }
    tracks_[track] = std::make_shared<TrackEntry>(data_, *animation, track, loop);
    return tracks_[track];
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view animation, bool loop,
                                                         float delaySeconds) {
    return AddAnimation(track, Find(animation), loop, delaySeconds);
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const qe::Animation* animation, bool loop,
                                                         float delaySeconds) {
    if (!animation || !ValidTrack(track, "AddAnimation")) return nullptr;
    if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(track + 1);
    double delay = NonNegative(delaySeconds);
    auto entry = std::make_shared<TrackEntry>(data_, *animation, track, loop);
    if (!tracks_[track]) {
        // With no predecessor the delay is counted down in update time by AdvanceTrack. Behind
        // another entry it becomes startAt_, a point in that entry's track time, and so follows
        // that entry's timeScale.
        entry->delay_ = delay;
        tracks_[track] = entry;
        return entry;
    }
    TrackEntry* last = tracks_[track].get();
    while (last->next_) last = last->next_.get();
    // A queued predecessor starts from 0, so only the current entry has played any of its time.
    double played = last == tracks_[track].get() ? last->trackTime_ : 0.0;
    // For a looped predecessor the takeover is the end of the loop in progress: with a duration of
    // 2 and 5 played, ceil(2.5) gives 3 loops, so startAt_ is 6 plus the delay. Exactly 4 played
    // gives 4, not 6, and the max makes an entry at time 0 finish its first loop.
    double d = last->durationSeconds();
    if (d <= 0.0)
        entry->startAt_ = delay;
    else if (last->loop_)
        entry->startAt_ = std::max(1.0, std::ceil(played / d - kTimeEpsilon)) * d + delay;
    else
        entry->startAt_ = d + delay;
    last->next_ = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[track];
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track]) return;
    std::shared_ptr<TrackEntry> entry = std::move(tracks_[track]);
    // The slot stays, holding null, so tracks_ does not shrink and ClearTracks can walk it by
    // index.
    tracks_[track] = nullptr;
    DiscardQueue(*entry);
    Retire(entry);
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

void AnimationState::Retire(const std::shared_ptr<TrackEntry>& entry) {
    entry->ended_ = true;
    // Start goes in ahead of End, so listeners see a matched pair even for an entry replaced
    // before its first update.
    if (!entry->started_) pending_.push_back({entry, true});
    pending_.push_back({entry, false});
}

// Queued entries have never been current, so they are dropped without Start or End. They are
// unlinked one at a time, which also avoids a deep chain of nested destructors.
void AnimationState::DiscardQueue(TrackEntry& entry) {
    std::shared_ptr<TrackEntry> next = std::move(entry.next_);
    entry.next_ = nullptr;
    while (next) {
        next->ended_ = true;
        DropListeners(*next);
        next = std::move(next->next_);
    }
}

void AnimationState::RaiseStart(const std::shared_ptr<TrackEntry>& entry) {
    // Set before the listeners run: if one of them replaces this entry, Retire sees it as started
    // and queues only its End.
    entry->started_ = true;
    entry->Start.raise(entry.get());
    Start.raise(entry.get());
}

void AnimationState::RaiseEnd(const std::shared_ptr<TrackEntry>& entry) {
    entry->End.raise(entry.get());
    End.raise(entry.get());
    // End is the last notification of an entry, so its listeners go now, along with any reference
    // they hold to the entry.
    DropListeners(*entry);
}

void AnimationState::Drain() {
    // A listener that sets a new animation from End queues more; a bound keeps a pair of listeners
    // that keep replacing each other from looping forever inside one update.
    for (int raised = 0; !pending_.empty() && raised < 4 * kMaxTransitionsPerUpdate; ++raised) {
        // Taken out of the queue before raising, so listeners can queue more and the entry stays
        // alive during the call. Whatever exceeds the bound of 400 stays queued for a later Drain.
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        if (p.isStart)
            RaiseStart(p.entry);
        else
            RaiseEnd(p.entry);
    }
}

void AnimationState::Update(float deltaSeconds) {
    if (updating_) {
        if (!reportedNestedUpdate_)
            Log::Error(data_->source() + ": AnimationState::Update called from its own listener; ignored");
        reportedNestedUpdate_ = true;
        return;
    }
    updating_ = true;
    // The guard clears updating_ even when a listener throws; otherwise later updates would be
    // refused as nested.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updating_};
    double dt = NonNegative(deltaSeconds) * NonNegative(timeScale);
    // Changes made between updates are reported before any track moves.
    Drain();
    // The size is read again each turn, so a higher track added by a listener is also advanced in
    // this update.
    for (size_t i = 0; i < tracks_.size(); ++i) AdvanceTrack(i, dt);
    Drain();
}

bool AnimationState::NextCrossing(TrackEntry& entry, double untilTime, bool endsThere, Crossing& out) {
    if (entry.cursorDone_) return false;
    const auto& events = entry.animation_->events();
    double d = entry.durationSeconds();
    // A looped animation of zero duration is treated as not looping: it completes once at time 0
    // instead of endlessly.
    bool looping = entry.loop_ && d > 0.0;
    if (looping) {
        double behind = std::floor(untilTime / d) - static_cast<double>(entry.cursorLoop_);
        // Skipped loops raise neither events nor Complete. With a duration of 0.5 and a step to
        // time 100, floor gives loop 200 and the cursor jumps from 0 to 100.
        if (behind > kMaxLoopsPerUpdate) {
            entry.cursorLoop_ = static_cast<long>(std::floor(untilTime / d)) - kMaxLoopsPerUpdate;
            entry.cursorEvent_ = 0;
        }
    }
    double loopStart = looping ? static_cast<double>(entry.cursorLoop_) * d : 0.0;
    // When the next entry takes over exactly where a loop begins, that loop belongs to nobody.
    if (looping && endsThere && entry.cursorLoop_ > 0 && entry.cursorEvent_ == 0 &&
        loopStart >= untilTime - kTimeEpsilon)
        return false;
    // Events come before the completion, so a key placed exactly at the duration fires before
    // Complete.
    if (entry.cursorEvent_ < events.size()) {
        const EventKey& key = events[entry.cursorEvent_];
        double t = loopStart + key.timeSeconds;
        if (t > untilTime + kTimeEpsilon) return false;
        // The cursor moves on before the caller raises anything, so this key is not returned again
        // for the same loop.
        ++entry.cursorEvent_;
        out = {t, &key};
        return true;
    }
    double t = loopStart + d;
    if (t > untilTime + kTimeEpsilon) return false;
    if (looping) {
        ++entry.cursorLoop_;
        entry.cursorEvent_ = 0;
    } else {
        entry.cursorDone_ = true;
    }
    out = {t, nullptr};
    return true;
}

void AnimationState::AdvanceTrack(size_t track, double dt) {
    for (int transitions = 0; transitions < kMaxTransitionsPerUpdate; ++transitions) {
        // Each turn handles one entry; dt carries the time still unspent from one entry to the
        // next.
        std::shared_ptr<TrackEntry> entry = tracks_[track];  // held: a listener may take it off the track
        if (!entry) return;
        if (entry->delay_ > 0.0) {
            if (dt < entry->delay_) {
                entry->delay_ -= dt;
                return;
            }
            // Only the time beyond the delay is played: a step of 0.5 against a delay of 0.3
            // leaves 0.2.
            dt -= entry->delay_;
            entry->delay_ = 0.0;
        }
        if (!entry->started_) {
            RaiseStart(entry);
            Drain();
            if (tracks_[track] != entry) continue;  // replaced from Start: the new one gets this update
        }
        double scale = NonNegative(entry->timeScale);
        double t0 = entry->trackTime_;
        double t1 = t0 + dt * scale;
        // What is left of this update once the entry has reached `t`: it goes to whatever follows.
        auto leftover = [&](double t) { return scale > 0.0 ? NonNegative(dt - (t - t0) / scale) : dt; };

        bool replaced = false;
        for (;;) {
            // Read again after each notification, because a listener may have queued an entry or
            // discarded the queue.
            double limit = entry->next_ ? entry->next_->startAt_ : std::numeric_limits<double>::infinity();
            bool endsThere = limit <= t1 + kTimeEpsilon;
            Crossing c;
            if (!NextCrossing(*entry, std::min(t1, limit), endsThere, c)) break;
            entry->trackTime_ = std::max(entry->trackTime_, c.time);  // what listeners read as "now"
            if (c.event) {
                entry->Event.raise(entry.get(), c.event->data);
                Event.raise(entry.get(), c.event->data);
            } else {
                entry->Complete.raise(entry.get());
                Complete.raise(entry.get());
            }
            Drain();
            // A listener replaced or cleared this entry. The next turn gives the time left after
            // this crossing to the new one, or returns when the track is empty.
            if (tracks_[track] != entry) {
                dt = leftover(entry->trackTime_);
                replaced = true;
                break;
            }
        }
        if (replaced) continue;

        if (entry->next_ && t1 + kTimeEpsilon >= entry->next_->startAt_) {
            // An entry queued behind one that had already passed its end can have a startAt_ in
            // the past. With startAt_ 1 and t0 3, the takeover is at 3 and the whole of dt passes
            // on.
            double at = std::max(entry->next_->startAt_, t0);
            entry->trackTime_ = at;
            dt = leftover(at);
            // The successor is put on the track before End is raised, so a listener that calls
            // GetCurrent sees it and can replace it. Its own Start follows in the next turn, after
            // this End.
            tracks_[track] = std::move(entry->next_);
            entry->next_ = nullptr;
            entry->ended_ = true;
            RaiseEnd(entry);
            Drain();
            continue;
        }
        // The step's end becomes the entry's time once the crossings up to it have been raised.
        entry->trackTime_ = t1;
        return;
    }
}

void AnimationState::Apply(Skeleton& skeleton) {
    if (&skeleton.data() != data_.get()) {
        if (!reportedOtherSkeleton_)
            Log::Error(data_->source() + ": AnimationState applied to a skeleton of " +
                       skeleton.data().source());
        reportedOtherSkeleton_ = true;
        return;
    }
    applying_.clear();
    for (const auto& entry : tracks_)
        if (entry && entry->delay_ <= 0.0) applying_.push_back(entry->animation_);
    // The resets come before any posing, so properties shared with a playing animation are written
    // again below. Animations are compared, not entries, so restarting the same one causes no
    // reset.
    for (const qe::Animation* a : lastApplied_)
        if (std::find(applying_.begin(), applying_.end(), a) == applying_.end()) a->SetToSetupPose(skeleton);
    for (const auto& entry : tracks_)
        if (entry && entry->delay_ <= 0.0) entry->animation_->Apply(skeleton, entry->AnimationTime());
    // Swapping keeps both buffers' storage for the next call. The raw pointers rely on data_
    // keeping the animations alive.
    std::swap(lastApplied_, applying_);
}

}  // namespace qe
