// Stepping, completing and recycling tweens. Callbacks may start, kill or complete any tween, this one
// included: records never move, and a dead record keeps its callables until no tween code is running.
// Lanes are added and removed only while no tween code runs; a writer that changes a laned tween while
// its group steps has the lane dropped instead.
#include "engine/tween/detail/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

// The helpers a step runs through are forced inline: a frame runs them for every tween, and as calls
// they cost more than their work.
#define QE_TWEEN_INLINE [[gnu::always_inline]] inline

namespace qe {

namespace {

constexpr double kTimeEpsilon = TweenLaneGroup::kTimeEpsilon;

std::vector<TweenSystem*>& Registry() {
    static std::vector<TweenSystem*> systems;
    return systems;
}
uint32_t g_nextSystemId = 1;

struct MissingTweenSystemNoted {
    bool logged = false;
};

struct Depth {
    explicit Depth(int& n) : n_(n) { ++n_; }
    ~Depth() { --n_; }
    int& n_;
};

bool Backwards(const TweenRecord& r, int cycle) {
    return r.loopType == LoopType::Yoyo && cycle % 2 == 1;
}

QE_TWEEN_INLINE bool TargetsAlive(const TweenRecord& r) {
    if (!r.owner && !r.target) return true;
    const ObjectTable& table = ObjectTable::Global();
    if (r.owner && !table.Get(r.owner)) return false;
    if (r.target && !(r.target == r.owner) && !table.Get(r.target)) return false;
    return true;
}

glm::vec4 PathOffsetAt(const TweenRecord& r, const TweenExtras& x, float t) {
    const auto& ends = x.pathEnds;
    size_t k = static_cast<size_t>(std::lower_bound(ends.begin(), ends.end(), t) - ends.begin());
    if (k >= ends.size()) k = ends.size() - 1;
    float segStart = k > 0 ? ends[k - 1] : 0.0f;
    float segLength = ends[k] - segStart;
    float u = segLength > 0.0f ? (t - segStart) / segLength : 1.0f;
    float e = EaseValue(r.ease, u, r.overshoot, r.period);
    glm::vec4 from = k > 0 ? x.pathOffsets[k - 1] : glm::vec4(0.0f);
    return from * (1.0f - e) + x.pathOffsets[k] * e;
}

// The value at `fraction` of the current loop, read backwards on a yoyo's return.
QE_TWEEN_INLINE glm::vec4 ValueAt(const TweenRecord& r, const TweenExtras& x, double fraction,
                                  bool backwards) {
    float t = static_cast<float>(std::clamp(backwards ? 1.0 - fraction : fraction, 0.0, 1.0));
    if (r.path) return r.start + PathOffsetAt(r, x, t);
    // Weighted this way the ends are exact: a finished move stands precisely on its end value.
    float e = EaseValue(r.ease, t, r.overshoot, r.period);
    return r.start * (1.0f - e) + r.end * e;
}

}  // namespace

// ---- systems -------------------------------------------------------------------------------------

TweenSystem::TweenSystem() : id_(g_nextSystemId++) {
    Registry().push_back(this);
}

TweenSystem::~TweenSystem() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

TweenSystem* TweenSystem::Current() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    for (TweenSystem* s : Registry())
        if (s->engine_ == engine) return s;
    return nullptr;
}

TweenSystem* TweenSystem::ForStart() {
    if (TweenSystem* s = Current()) return s;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        Log::Error("a tween was started with no engine running; it does nothing");
    } else if (auto& noted = engine->State<MissingTweenSystemNoted>(); !noted.logged) {
        noted.logged = true;
        Log::Error("a tween was started but the engine runs no TweenSystem; tweens do nothing");
    }
    return nullptr;
}

TweenSystem* TweenSystem::ById(uint32_t id) {
    for (TweenSystem* s : Registry())
        if (s->id_ == id) return s;
    return nullptr;
}

void TweenSystem::OnAttach(Engine& engine) {
    engine_ = &engine;
    frame_ = engine.time().frameCount;
}

// ---- starting ------------------------------------------------------------------------------------

uint32_t TweenSystem::NextBankType() {
    static uint32_t next = 0;
    return next++;
}

uint32_t TweenSystem::Acquire(Object* owner, float durationSeconds) {
    const uint32_t i = pool_.Allocate();
    if (i == chunks_.size() * kChunkSize) chunks_.push_back(std::make_unique<RecordChunk>());
    TweenRecord& r = Rec(i);
    r.state = TweenRecord::State::Alive;
    r.sequence = nextSequence_++;
    r.owner = r.target = owner ? owner->handle() : Handle{};
    r.durationSeconds = std::max(0.0f, durationSeconds);
    r.createdFrame = engine_ ? engine_->time().frameCount : frame_;
    active_.push_back(i);
    if (completing_ > 0) startedInCompletion_.push_back({i, pool_.Generation(i)});
    return i;
}

Tweener TweenSystem::HandleOf(uint32_t i) const {
    return Tweener(id_, i, pool_.Generation(i));
}

Tweener TweenSystem::StartProperty(Object* owner, const TweenProperty& property, const glm::vec4& endValue,
                                   float durationSeconds) {
    if (!owner || !property.read || !property.write) return {};
    const uint32_t i =
        AcquireWith(Bank<TweenPropertyWriter, TweenValueKind::Vec4>(),
                    TweenPropertyWriter{owner->handle(), property.write}, owner, durationSeconds);
    Rec(i).end = endValue;
    ExtrasOf(i).read = property.read;
    ExtrasOf(i).resolveEnd = property.resolveEnd;
    return HandleOf(i);
}

Tweener TweenSystem::StartPath(Object* owner, const TweenProperty& property,
                               std::span<const glm::vec4> offsets, std::span<const float> segmentEnds,
                               float durationSeconds) {
    if (!owner || !property.read || !property.write || offsets.empty() ||
        offsets.size() != segmentEnds.size())
        return {};
    const uint32_t i =
        AcquireWith(Bank<TweenPropertyWriter, TweenValueKind::Vec4>(),
                    TweenPropertyWriter{owner->handle(), property.write}, owner, durationSeconds);
    Rec(i).path = true;
    TweenExtras& x = ExtrasOf(i);
    x.read = property.read;
    x.pathOffsets.assign(offsets.begin(), offsets.end());
    x.pathEnds.assign(segmentEnds.begin(), segmentEnds.end());
    x.pathOffsets.back() = glm::vec4(0.0f);  // a path always comes home
    x.pathEnds.back() = 1.0f;
    return HandleOf(i);
}

Tweener TweenSystem::StartCustom(std::function<glm::vec4()> getter,
                                 std::function<void(const glm::vec4&)> setter, const glm::vec4& endValue,
                                 float durationSeconds) {
    return StartCustomWith<TweenValueKind::Vec4>(std::move(getter), TweenFunctionWriter{std::move(setter)},
                                                 endValue, durationSeconds);
}

Tweener TweenSystem::StartValue(const glm::vec4& from, const glm::vec4& to, float durationSeconds,
                                std::function<void(const glm::vec4&)> setter) {
    return StartValueWith<TweenValueKind::Vec4>(from, to, durationSeconds,
                                                TweenFunctionWriter{std::move(setter)});
}

void TweenSystem::Begin(uint32_t i) {
    TweenRecord& r = Rec(i);
    TweenExtras& x = ExtrasOf(i);
    if (!r.fixedStart) {
        if (x.read)
            r.start = x.read(ObjectTable::Global().Get(r.owner));
        else if (x.get)
            r.start = x.get();
    }
    if (!r.path) {
        if (r.relative)
            r.end = r.start + r.end;
        else if (x.resolveEnd)
            r.end = x.resolveEnd(r.start, r.end);
    }
    r.started = true;
}

void TweenSystem::Write(uint32_t i, glm::vec4 value) {
    const TweenRecord& r = Rec(i);
    if (r.snapping) value = glm::round(value);
    // A built-in property's owner was checked alive just before this step; its writer checks again.
    r.bank->WriteOne(r.writerSlot, value);
}

void TweenSystem::ApplyEdge(uint32_t i, double fraction, bool backwards) {
    Write(i, ValueAt(Rec(i), ExtrasOf(i), fraction, backwards));
}

// ---- lanes ---------------------------------------------------------------------------------------

bool TweenSystem::Runnable(const TweenRecord& r) const {
    // A lane reads its loop through the inverse of the duration, which an endless one does not have.
    return r.state == TweenRecord::State::Alive && r.started && r.playing && !r.path && !r.hasOnUpdate &&
           !r.completing && r.bank && r.position + kTimeEpsilon < r.durationSeconds &&
           std::isfinite(r.durationSeconds);
}

TweenLaneGroup& TweenSystem::GroupFor(const TweenLaneKey& wanted) {
    const TweenLaneKey key = TweenLaneGroup::Normalised(wanted);
    for (auto& g : groups_)
        if (g->key() == key) return *g;
    groups_.push_back(std::make_unique<TweenLaneGroup>(key));
    return *groups_.back();
}

void TweenSystem::Activate(uint32_t i) {
    TweenRecord& r = Rec(i);
    TweenLaneKey key;
    key.bank = r.bank;
    key.ease = r.ease;
    key.overshoot = r.overshoot;
    key.period = r.period;
    key.unscaled = r.unscaled;
    key.snapping = r.snapping;
    key.targeted = r.target && !(r.target == r.owner);
    TweenLaneGroup& g = GroupFor(key);
    r.laneSlot = g.Add(i, r.bank->Address(r.writerSlot), r.durationSeconds - r.position, r.durationSeconds,
                       Backwards(r, r.completedLoops), r.start, r.end, r.target);
    r.group = &g;
    ++laned_;
}

void TweenSystem::Park(uint32_t i, bool ending) {
    TweenRecord& r = Rec(i);
    TweenLaneGroup* g = r.group;
    if (!g) return;
    r.position = r.durationSeconds - g->RemainingSeconds(r.laneSlot);
    r.group = nullptr;
    --laned_;
    if (lanesStepping_) {
        // Lanes keep their places until every group has stepped and handed back its due lanes.
        r.laneStepped = g->DropWhileStepping(r.laneSlot, ending);
    } else {
        const uint32_t last = static_cast<uint32_t>(g->size() - 1);
        if (r.laneSlot != last) {
            const uint32_t moved = g->RecordAt(last);
            g->RemoveAt(r.laneSlot);
            Rec(moved).laneSlot = r.laneSlot;
        } else {
            g->RemoveAt(r.laneSlot);
        }
    }
    active_.push_back(i);
    activeUnsorted_ = true;
}

void TweenSystem::CollectDue() {
    for (auto& gp : groups_) {
        TweenLaneGroup& g = *gp;
        std::vector<uint32_t>& due = g.due();
        if (due.empty()) continue;
        // Highest first: the lane moved into a freed slot is then never one still to be handled.
        std::sort(due.begin(), due.end(), std::greater<>());
        due.erase(std::unique(due.begin(), due.end()), due.end());
        std::vector<uint32_t>& failed = g.failed();
        for (const uint32_t k : due) {
            const uint32_t i = g.RecordAt(k);
            TweenRecord& r = Rec(i);
            const bool mine = r.group == &g && r.laneSlot == k;  // else dropped while stepping
            if (mine) {
                // Its lane took this frame's time: the one-by-one step goes on from there.
                r.position = r.durationSeconds - g.RemainingSeconds(k);
                r.laneStepped = true;
                r.group = nullptr;
                --laned_;
                active_.push_back(i);
                activeUnsorted_ = true;
            }
            const uint32_t last = static_cast<uint32_t>(g.size() - 1);
            const uint32_t moved = g.RecordAt(last);
            g.RemoveAt(k);
            if (k != last && Rec(moved).group == &g) Rec(moved).laneSlot = k;
            if (mine && std::find(failed.begin(), failed.end(), k) != failed.end()) Release(i);
        }
        due.clear();
        failed.clear();
    }
    for (auto& g : groups_) g->EndStep();
}

double TweenSystem::PositionOf(const TweenRecord& r) const {
    return r.group ? r.durationSeconds - r.group->RemainingSeconds(r.laneSlot) : r.position;
}

void TweenSystem::CollectLive(std::vector<Started>& out, const Handle* target) const {
    auto consider = [&](uint32_t i) {
        const TweenRecord& r = Rec(i);
        if (r.state == TweenRecord::State::Alive && (!target || r.target == *target))
            out.push_back({i, pool_.Generation(i)});
    };
    for (uint32_t i : active_) consider(i);
    for (const auto& g : groups_)
        for (size_t k = 0; k < g->size(); ++k) {
            const uint32_t i = g->RecordAt(static_cast<uint32_t>(k));
            if (Rec(i).group == g.get() && Rec(i).laneSlot == k) consider(i);
        }
    std::sort(out.begin(), out.end(), [this](const Started& a, const Started& b) {
        return Rec(a.index).sequence < Rec(b.index).sequence;
    });
}

// ---- stepping ------------------------------------------------------------------------------------

void TweenSystem::Tweens(float scaledDeltaSeconds) {
    frame_ = engine_ ? engine_->time().frameCount : frame_ + 1;
    const double scaled = std::max(0.0f, scaledDeltaSeconds);
    const double unscaled = engine_ ? engine_->time().unscaledDeltaTime : scaled;
    {
        Depth busy(busy_);
        // Lanes were all started before this frame: none is a tween that has to wait for the next.
        lanesStepping_ = true;
        for (size_t g = 0; g < groups_.size(); ++g)
            groups_[g]->Step(groups_[g]->key().unscaled ? unscaled : scaled);
        CollectDue();
        lanesStepping_ = false;
        if (activeUnsorted_) {
            std::sort(active_.begin(), active_.end(),
                      [this](uint32_t a, uint32_t b) { return Rec(a).sequence < Rec(b).sequence; });
            activeUnsorted_ = false;
        }
        // Tweens that callbacks start from here on wait for the next frame (chained ones excepted).
        const size_t n = active_.size();
        for (size_t k = 0; k < n; ++k) {
            const uint32_t i = active_[k];
            TweenRecord& r = Rec(i);
            // A tween started during this frame starts counting on the next, as a wait would.
            if (r.state != TweenRecord::State::Alive || r.createdFrame >= frame_) continue;
            try {
                const double dt = std::exchange(r.laneStepped, false) ? 0.0 : r.unscaled ? unscaled : scaled;
                // The common step inline: a running tween moving within its current loop.
                const double position = r.position + dt;
                if (r.playing && r.started && !r.path && position + kTimeEpsilon < r.durationSeconds &&
                    TargetsAlive(r)) {
                    r.position = position;
                    const uint32_t gen = r.hasOnUpdate ? pool_.Generation(i) : 0;
                    ApplyEdge(i, position / r.durationSeconds, Backwards(r, r.completedLoops));
                    if (r.hasOnUpdate && Alive(i, gen)) ExtrasOf(i).onUpdate();
                    continue;
                }
                Advance(i, dt);
            } catch (const std::exception& e) {
                Log::Error(std::string("a tween stopped by an error: ") + e.what());
                Release(i);
            } catch (...) {
                Log::Error("a tween stopped by an unknown error");
                Release(i);
            }
        }
    }
    Sweep();
}

double TweenSystem::Advance(uint32_t i, double dt) {
    TweenRecord& r = Rec(i);
    TweenExtras& x = ExtrasOf(i);
    const uint32_t gen = pool_.Generation(i);
    auto alive = [&] { return Alive(i, gen); };
    if (!alive() || !r.playing) return 0.0;
    if (!TargetsAlive(r)) {
        Release(i);  // its target is gone: end without a word, touching nothing
        return 0.0;
    }
    if (!r.started) {
        double waited = r.delayElapsed + dt;
        if (waited + kTimeEpsilon < r.delaySeconds) {
            r.delayElapsed = waited;
            return 0.0;
        }
        dt = std::max(0.0, waited - r.delaySeconds);
        r.delayElapsed = r.delaySeconds;
        Begin(i);
        if (!alive()) return 0.0;  // a getter may kill
    }
    r.position += dt;
    for (;;) {
        const double d = r.durationSeconds;
        if (r.position + kTimeEpsilon < d) {
            ApplyEdge(i, r.position / d, Backwards(r, r.completedLoops));
            if (alive() && x.onUpdate) x.onUpdate();
            return 0.0;
        }
        const int cycle = r.completedLoops++;
        const bool last = r.loops >= 0 && r.completedLoops >= std::max(1, r.loops);
        if (last) {
            const double leftover = std::max(0.0, r.position - d);
            r.position = d;
            r.completing = true;
            ApplyEdge(i, 1.0, Backwards(r, cycle));
            if (alive() && x.onUpdate) x.onUpdate();
            if (alive() && x.onStepComplete) x.onStepComplete();
            if (!alive()) return 0.0;  // killed by its own callback: no completion
            Finish(i, leftover);
            return leftover;
        }
        // Carry what is left of this step into the next loop, so loops stay on the clock.
        r.position -= d;
        if (d <= kTimeEpsilon) {
            // An endless loop of no length turns once per frame rather than forever.
            r.position = 0.0;
            ApplyEdge(i, 1.0, Backwards(r, cycle));
            if (alive() && x.onStepComplete) x.onStepComplete();
            if (alive() && x.onUpdate) x.onUpdate();
            return 0.0;
        }
        if (x.onStepComplete) {
            x.onStepComplete();
            if (!alive()) return 0.0;
        }
    }
}

void TweenSystem::Finish(uint32_t i, double leftoverSeconds) {
    const bool unscaled = Rec(i).unscaled;
    TweenExtras& x = ExtrasOf(i);
    Release(i);  // inactive inside its own callback; the callable itself lives until the sweep
    if (!x.onComplete) return;
    const size_t mark = startedInCompletion_.size();
    struct Truncate {
        std::vector<Started>& list;
        size_t mark;
        ~Truncate() { list.resize(mark); }
    } truncate{startedInCompletion_, mark};
    {
        Depth completing(completing_);
        x.onComplete();
    }
    if (leftoverSeconds <= 0.0) return;
    // Tweens the callback started pick up where this one stopped, so a chain keeps exact time.
    for (size_t k = mark; k < startedInCompletion_.size(); ++k) {
        const Started s = startedInCompletion_[k];
        if (Alive(s.index, s.generation) && Rec(s.index).unscaled == unscaled)
            Advance(s.index, leftoverSeconds);
    }
}

void TweenSystem::Release(uint32_t i) {
    TweenRecord& r = Rec(i);
    if (r.state != TweenRecord::State::Alive) return;
    Park(i, true);
    r.state = TweenRecord::State::Dead;  // handles read it as inactive; its slot is freed by the sweep
    ++deadCount_;
}

void TweenSystem::Reset(uint32_t i) {
    TweenRecord& r = Rec(i);
    TweenWriterBank* bank = r.bank;
    const uint32_t writerSlot = r.writerSlot;
    r = TweenRecord{};
    // Back to defaults, keeping the waypoint buffers so the next path tween needs no allocation.
    TweenExtras& x = ExtrasOf(i);
    std::vector<glm::vec4> offsets = std::move(x.pathOffsets);
    std::vector<float> ends = std::move(x.pathEnds);
    offsets.clear();
    ends.clear();
    x = TweenExtras{};
    x.pathOffsets = std::move(offsets);
    x.pathEnds = std::move(ends);
    if (bank) bank->Free(writerSlot);
}

void TweenSystem::Sweep() {
    if (busy_ > 0 || (deadCount_ == 0 && retired_.empty() && active_.empty())) return;
    // Letting go of callbacks and writers runs the destructors of what they captured, and those may
    // call back in: kills only mark records, starts append past the part being compacted.
    Depth busy(busy_);
    std::vector<std::function<void()>> retired;
    retired.swap(retired_);
    const size_t n = active_.size();
    size_t kept = 0;
    swept_.clear();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = active_[k];
        const TweenRecord& r = Rec(i);
        if (r.state == TweenRecord::State::Dead) {
            swept_.push_back(i);
            --deadCount_;
        } else if (Runnable(r)) {
            Activate(i);
        } else {
            active_[kept++] = i;
        }
    }
    active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(kept),
                  active_.begin() + static_cast<std::ptrdiff_t>(n));
    // The pool and the banks hand out the last freed first, so freeing in reverse: tweens started again
    // in the same order get the same records and writer slots, which keeps their waypoint buffers and
    // walks memory forwards.
    for (auto it = swept_.rbegin(); it != swept_.rend(); ++it) {
        Reset(*it);
        pool_.Free(*it);
    }
}

void TweenSystem::SetCallback(std::function<void()>& slot, std::function<void()> callback) {
    // The callable being replaced may be the one running right now; it must outlive its own call.
    if (busy_ > 0 && slot) retired_.push_back(std::move(slot));
    slot = std::move(callback);
}

// ---- ending --------------------------------------------------------------------------------------

void TweenSystem::CompleteOne(uint32_t i) {
    if (!pool_.Live(i)) return;
    TweenRecord& r = Rec(i);
    if (r.state != TweenRecord::State::Alive || r.loops < 0 || r.completing) return;
    Depth busy(busy_);
    Park(i, true);  // its lane must not write over the end value
    if (!TargetsAlive(r)) {
        Release(i);
        return;
    }
    TweenExtras& x = ExtrasOf(i);
    const uint32_t gen = pool_.Generation(i);
    auto alive = [&] { return Alive(i, gen); };
    if (!r.started) {
        r.delayElapsed = r.delaySeconds;
        Begin(i);
        if (!alive()) return;
    }
    const int lastCycle = std::max(1, r.loops) - 1;
    r.completedLoops = std::max(1, r.loops);
    r.position = r.durationSeconds;
    r.completing = true;
    ApplyEdge(i, 1.0, Backwards(r, lastCycle));
    if (alive() && x.onUpdate) x.onUpdate();
    if (alive() && x.onStepComplete) x.onStepComplete();
    if (alive()) Finish(i, 0.0);
}

void TweenSystem::KillOne(uint32_t i, bool complete) {
    if (!pool_.Live(i) || Rec(i).state != TweenRecord::State::Alive) return;
    if (complete && Rec(i).loops >= 0)
        CompleteOne(i);
    else
        Release(i);
}

int TweenSystem::Kill(Object* target, bool complete) {
    if (!target) return 0;
    const Handle h = target->handle();
    int killed = 0;
    {
        Depth busy(busy_);
        // Listed first: completing one runs callbacks that may start, kill or park others.
        std::vector<Started> matches;
        CollectLive(matches, &h);
        for (const Started& m : matches) {
            if (!Alive(m.index, m.generation)) continue;
            ++killed;
            KillOne(m.index, complete);
        }
    }
    Sweep();
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    {
        Depth busy(busy_);
        std::vector<Started> all;
        CollectLive(all, nullptr);
        for (const Started& m : all) {
            if (!Alive(m.index, m.generation)) continue;
            ++killed;
            KillOne(m.index, complete);
        }
    }
    Sweep();
    return killed;
}

bool TweenSystem::IsTweening(Object* target) const {
    if (!target) return false;
    const Handle h = target->handle();
    for (uint32_t i : active_) {
        const TweenRecord& r = Rec(i);
        if (r.state == TweenRecord::State::Alive && r.target == h) return true;
    }
    for (const auto& g : groups_)
        for (size_t k = 0; k < g->size(); ++k) {
            const TweenRecord& r = Rec(g->RecordAt(static_cast<uint32_t>(k)));
            if (r.group == g.get() && r.target == h) return true;
        }
    return false;
}

size_t TweenSystem::activeCount() const {
    return active_.size() - deadCount_ + laned_;
}

TweenRecord* TweenSystem::Find(uint32_t index, uint32_t generation) {
    return pool_.Valid(index, generation) && Alive(index, generation) ? &Rec(index) : nullptr;
}

const TweenRecord* TweenSystem::Find(uint32_t index, uint32_t generation) const {
    return const_cast<TweenSystem*>(this)->Find(index, generation);
}

}  // namespace qe
