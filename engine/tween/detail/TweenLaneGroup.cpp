// Stepping a group of lanes: one compute loop per easing and value kind, chosen once per group, so the
// curve is inlined and the loop body has no branch per tween.
#include "engine/tween/detail/TweenLaneGroup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <utility>

namespace qe {

namespace {

bool ReadsOvershoot(Ease e) {
    return (e >= Ease::InBack && e <= Ease::InOutBack) || e >= Ease::Flash;
}

bool ReadsPeriod(Ease e) {
    return e >= Ease::Flash;
}

}  // namespace

template <Ease E, class Value, bool Snapping>
struct TweenLaneCompute {
    static void Run(TweenLaneGroup& g, size_t begin, size_t count, double dt) {
        constexpr bool kFloat = std::is_same_v<Value, float>;
        const float overshoot = g.key_.overshoot;
        const float period = g.key_.period;
        double* __restrict remaining = g.remaining_.data() + begin;
        const float* __restrict base = g.base_.data() + begin;
        const float* __restrict slope = g.slope_.data() + begin;
        const Value* __restrict start;
        const Value* __restrict end;
        Value* __restrict out;
        if constexpr (kFloat) {
            start = g.startX_.data() + begin;
            end = g.endX_.data() + begin;
            out = g.floats_;
        } else {
            start = g.start_.data() + begin;
            end = g.end_.data() + begin;
            out = g.vecs_;
        }
        // No branch and no clamp: a lane still running is inside its loop, so t is in [0, 1] up to
        // rounding; a due lane's value is computed and never written.
        for (size_t k = 0; k < count; ++k) {
            const double left = remaining[k] - dt;
            remaining[k] = left;
            const float t =
                static_cast<float>(static_cast<double>(base[k]) + static_cast<double>(slope[k]) * left);
            const float w = EaseCurve(E, t, overshoot, period);
            // Weighted this way both ends are exact.
            Value v = start[k] * (1.0f - w) + end[k] * w;
            if constexpr (Snapping) {
                if constexpr (kFloat)
                    v = std::round(v);
                else
                    v = glm::round(v);
            }
            out[k] = v;
        }
    }
};

namespace {

using ComputeFn = void (*)(TweenLaneGroup&, size_t, size_t, double);

template <class Value, bool Snapping, size_t... I>
constexpr auto ComputeTable(std::index_sequence<I...>) {
    return std::array<ComputeFn, sizeof...(I)>{
        &TweenLaneCompute<static_cast<Ease>(I), Value, Snapping>::Run...};
}

constexpr size_t kEaseCount = static_cast<size_t>(Ease::InOutFlash) + 1;
using Eases = std::make_index_sequence<kEaseCount>;
constexpr std::array<std::array<ComputeFn, kEaseCount>, 2> kFloatCompute{ComputeTable<float, false>(Eases{}),
                                                                         ComputeTable<float, true>(Eases{})};
constexpr std::array<std::array<ComputeFn, kEaseCount>, 2> kVecCompute{
    ComputeTable<glm::vec4, false>(Eases{}), ComputeTable<glm::vec4, true>(Eases{})};

}  // namespace

TweenLaneKey TweenLaneGroup::Normalised(TweenLaneKey key) {
    if (!ReadsOvershoot(key.ease)) key.overshoot = 0.0f;
    if (!ReadsPeriod(key.ease)) key.period = 0.0f;
    return key;
}

TweenLaneGroup::TweenLaneGroup(const TweenLaneKey& key) : key_(Normalised(key)) {
    const size_t e = std::min(static_cast<size_t>(key_.ease), kEaseCount - 1);
    const size_t snap = key_.snapping ? 1 : 0;
    compute_ = key_.bank->kind() == TweenValueKind::Float ? kFloatCompute[snap][e] : kVecCompute[snap][e];
}

uint32_t TweenLaneGroup::Add(uint32_t record, void* writer, double remainingSeconds, double durationSeconds,
                             bool backwards, const glm::vec4& start, const glm::vec4& end, Handle target) {
    const float inverse = static_cast<float>(1.0 / durationSeconds);
    remaining_.push_back(remainingSeconds);
    base_.push_back(backwards ? 0.0f : 1.0f);
    slope_.push_back(backwards ? inverse : -inverse);
    if (key_.bank->kind() == TweenValueKind::Float) {
        startX_.push_back(start.x);
        endX_.push_back(end.x);
    } else {
        start_.push_back(start);
        end_.push_back(end);
    }
    writer_.push_back(writer);
    record_.push_back(record);
    target_.push_back(target);
    return static_cast<uint32_t>(record_.size() - 1);
}

void TweenLaneGroup::RemoveAt(uint32_t slot) {
    auto take = [slot](auto& v) {
        if (v.empty()) return;
        v[slot] = v.back();
        v.pop_back();
    };
    take(remaining_);
    take(base_);
    take(slope_);
    take(startX_);
    take(endX_);
    take(start_);
    take(end_);
    take(writer_);
    take(record_);
    take(target_);
}

void TweenLaneGroup::Step(double dt) {
    const size_t n = record_.size();
    const ObjectTable& objects = ObjectTable::Global();
    const bool isFloat = key_.bank->kind() == TweenValueKind::Float;
    for (size_t begin = 0; begin < n; begin += kBlock) {
        const size_t count = std::min(kBlock, n - begin);
        compute_(*this, begin, count, dt);
        steppedEnd_ = begin + count;
        if (key_.targeted)
            for (size_t k = begin; k < begin + count; ++k)
                if (remaining_[k] > kTimeEpsilon && !objects.Get(target_[k])) {
                    due_.push_back(static_cast<uint32_t>(k));
                    remaining_[k] = -1.0;  // not written; its tween ends without a word
                }
        // Writers are game code: they may pause, kill or start tweens (DropWhileStepping keeps lanes
        // still to come from being written), but nothing adds or removes lanes until the step is over.
        const TweenWriteBlock block{writer_.data() + begin,
                                    remaining_.data() + begin,
                                    count,
                                    static_cast<uint32_t>(begin),
                                    kTimeEpsilon,
                                    &due_,
                                    &failed_};
        if (isFloat)
            key_.bank->WriteFloats(block, floats_);
        else
            key_.bank->WriteVecs(block, vecs_);
    }
}

bool TweenLaneGroup::DropWhileStepping(uint32_t slot, bool ending) {
    const bool stepped = slot < steppedEnd_;
    // Read as due, a lane is neither stepped nor written; one already written only needs removing
    // (listing it twice does no harm).
    if (!stepped || ending) remaining_[slot] = -1.0;
    due_.push_back(slot);
    return stepped;
}

}  // namespace qe
