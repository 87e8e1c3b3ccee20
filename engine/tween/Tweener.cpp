// The Tweener handle: every call finds its record through the issuing system and does nothing once
// the tween (or the system) is gone.
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <limits>

#include "engine/core/Object.h"
#include "engine/tween/detail/TweenSystem.h"

namespace qe {

// Resolves a handle of three numbers (system, index, generation) to its tween record on every
// call, so a handle kept too long finds nothing instead of another tween. Setters that affect how
// a running tween is stepped go through Unlaned, which first takes the record out of its lane
// group; the others use Record directly. Setters return a copy of the handle whether or not they
// found a record, so chains work on an empty handle too.
TweenRecord* Tweener::Record() const {
    if (system_ == 0) return nullptr;
    TweenSystem* s = TweenSystem::ById(system_);
    return s ? s->Find(index_, generation_) : nullptr;
}

// The record, taken out of its lane first: what is about to change decides how (and whether) it runs in
// one, and the sweep at the end of the frame puts it back.
TweenRecord* Tweener::Unlaned() const {
    TweenRecord* r = Record();
    // Record() has just found the system by this id, so the lookup needs no second null check.
    if (r && r->group) TweenSystem::ById(system_)->Park(index_);
    return r;
}

// Resets overshoot and period to their defaults as well, so values from an earlier SetEase do not
// linger.
Tweener Tweener::SetEase(Ease ease) const {
    return SetEase(ease, kDefaultEaseOvershoot, kDefaultEasePeriod);
}

Tweener Tweener::SetEase(Ease ease, float overshoot) const {
    return SetEase(ease, overshoot, kDefaultEasePeriod);
}

Tweener Tweener::SetEase(Ease ease, float overshoot, float period) const {
    if (TweenRecord* r = Unlaned()) {
        r->ease = ease;
        r->overshoot = overshoot;
        r->period = period;
    }
    return *this;
}

Tweener Tweener::SetLoops(int count, LoopType type) const {
    if (TweenRecord* r = Unlaned()) {
        // Any negative count becomes -1 (endless) and 0 becomes 1: -3 gives -1, 0 gives 1, 4 stays
        // 4.
        r->loops = count < 0 ? -1 : std::max(1, count);
        r->loopType = type;
    }
    return *this;
}

Tweener Tweener::SetLoops(int count) const {
    if (TweenRecord* r = Unlaned()) r->loops = count < 0 ? -1 : std::max(1, count);
    return *this;
}

Tweener Tweener::SetDelay(float seconds) const {
    // Negative delays count as none.
    if (TweenRecord* r = Record(); r && !r->started) r->delaySeconds = std::max(0.0f, seconds);
    return *this;
}

Tweener Tweener::SetRelative(bool relative) const {
    if (TweenRecord* r = Record(); r && !r->started) r->relative = relative;
    return *this;
}

Tweener Tweener::SetSnapping(bool snapping) const {
    if (TweenRecord* r = Unlaned()) r->snapping = snapping;
    return *this;
}

Tweener Tweener::SetUpdate(bool unscaledTime) const {
    if (TweenRecord* r = Unlaned()) r->unscaled = unscaledTime;
    return *this;
}

Tweener Tweener::SetTarget(Object* target) const {
    // Stores a handle, not the pointer, so a destroyed target can be noticed; null clears the
    // target.
    if (TweenRecord* r = Unlaned()) r->target = target ? target->handle() : Handle{};
    return *this;
}

Tweener Tweener::OnComplete(std::function<void()> callback) const {
    if (Record()) {
        TweenSystem* s = TweenSystem::ById(system_);
        s->SetCallback(s->ExtrasOf(index_).onComplete, std::move(callback));
    }
    return *this;
}

Tweener Tweener::OnUpdate(std::function<void()> callback) const {
    if (TweenRecord* r = Unlaned()) {
        // Has to be read before the callback is moved from below. An empty function turns the flag
        // off again.
        r->hasOnUpdate = static_cast<bool>(callback);
        TweenSystem* s = TweenSystem::ById(system_);
        s->SetCallback(s->ExtrasOf(index_).onUpdate, std::move(callback));
    }
    return *this;
}

Tweener Tweener::OnStepComplete(std::function<void()> callback) const {
    if (Record()) {
        TweenSystem* s = TweenSystem::ById(system_);
        s->SetCallback(s->ExtrasOf(index_).onStepComplete, std::move(callback));
    }
    return *this;
}

void Tweener::Kill(bool complete) const {
    // KillOne takes only the index, so Record() must first confirm that the index still belongs to
    // this tween.
    if (Record()) TweenSystem::ById(system_)->KillOne(index_, complete);
}

void Tweener::Complete() const {
    if (Record()) TweenSystem::ById(system_)->CompleteOne(index_);
}

void Tweener::Pause() const {
    // A lane group advances all its lanes without looking at `playing`, so the tween must leave
    // its lane for the pause to hold.
    if (TweenRecord* r = Unlaned()) r->playing = false;
}

void Tweener::Play() const {
    if (TweenRecord* r = Record()) r->playing = true;
}

bool Tweener::IsActive() const {
    return Record() != nullptr;
}

bool Tweener::IsPlaying() const {
    const TweenRecord* r = Record();
    return r && r->playing;
}

float Tweener::Elapsed(bool includeLoops) const {
    const TweenRecord* r = Record();
    if (!r) return 0.0f;
    double inLoop = std::clamp(TweenSystem::ById(system_)->PositionOf(*r), 0.0, r->durationSeconds);
    // No loop done adds nothing, even to a tween with no end (whose zero loops times infinity is NaN).
    if (!includeLoops || r->completedLoops == 0) return static_cast<float>(inLoop);
    // With two loops of 1.5 s done and 0.5 s into the third, this gives 3.5; without loops the
    // result is 0.5.
    return static_cast<float>(inLoop + r->completedLoops * r->durationSeconds);
}

float Tweener::Duration(bool includeLoops) const {
    const TweenRecord* r = Record();
    if (!r) return 0.0f;
    if (!includeLoops) return static_cast<float>(r->durationSeconds);
    if (r->loops < 0) return std::numeric_limits<float>::infinity();
    // Three loops of 2 s give 6.
    return static_cast<float>(r->durationSeconds * std::max(1, r->loops));
}

int Tweener::CompletedLoops() const {
    const TweenRecord* r = Record();
    return r ? r->completedLoops : 0;
}

}  // namespace qe
