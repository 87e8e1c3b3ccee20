// The engine's one random source, seedable so runs and tests repeat exactly.
#pragma once

#include <cstdint>
#include <random>

namespace qe {

class RandomSource {
  public:
    explicit RandomSource(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float value() { return Range(0.0f, 1.0f); }

  private:
    std::mt19937_64 gen_;
};

// Static access to the current engine's source, as game code expects.
class Random {
  public:
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();
    static void InitState(uint64_t seed);
};

}  // namespace qe
