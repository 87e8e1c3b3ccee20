// Random numbers from the current engine's seeded source.
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace qe {

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

float RandomSource::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    // Draw on a fine integer grid so both ends can come up.
    constexpr uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<uint32_t> d(0, kSteps);
    return a + (b - a) * (static_cast<float>(d(gen_)) / static_cast<float>(kSteps));
}

int Random::Range(int a, int b) {
    return Engine::Current().random().Range(a, b);
}
float Random::Range(float a, float b) {
    return Engine::Current().random().Range(a, b);
}
float Random::value() {
    return Engine::Current().random().value();
}
void Random::InitState(uint64_t seed) {
    Engine::Current().random().Seed(seed);
}

}  // namespace qe
