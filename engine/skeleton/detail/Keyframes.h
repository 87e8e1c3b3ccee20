// A keyed value of N floats over time: keys in time order, each easing into the next by its curve.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "engine/skeleton/detail/Curve.h"

namespace qe {

template <int N>
class Keyframes {
  public:
    using Value = std::array<float, N>;
    struct Key {
        float timeSeconds = 0.0f;
        Value value{};
        Curve curve;  // from this key to the next
    };

    // Keys must come in non-decreasing time order; the loader guarantees it.
    void Add(float timeSeconds, const Value& value, Curve curve) {
        keys_.push_back({timeSeconds, value, curve});
    }
    bool empty() const { return keys_.empty(); }
    size_t size() const { return keys_.size(); }
    const std::vector<Key>& keys() const { return keys_; }
    float lastTimeSeconds() const { return keys_.empty() ? 0.0f : keys_.back().timeSeconds; }

    // The value at `timeSeconds`; false before the first key, where the timeline has no say.
    bool Evaluate(float timeSeconds, Value& out) const {
        auto after = std::upper_bound(keys_.begin(), keys_.end(), timeSeconds,
                                      [](float t, const Key& k) { return t < k.timeSeconds; });
        if (after == keys_.begin()) return false;
        const Key& k0 = *(after - 1);
        if (after == keys_.end()) {
            out = k0.value;
            return true;
        }
        const Key& k1 = *after;
        float span = k1.timeSeconds - k0.timeSeconds;  // above zero: equal times never reach here
        float f = k0.curve.Evaluate((timeSeconds - k0.timeSeconds) / span);
        for (int i = 0; i < N; ++i) out[i] = k0.value[i] + (k1.value[i] - k0.value[i]) * f;
        return true;
    }

  private:
    std::vector<Key> keys_;
};

}  // namespace qe
