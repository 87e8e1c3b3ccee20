// Waypoints of shakes and punches: offsets from the start value that a path tween visits in turn,
// each reached at a given fraction of the duration, the last one back at zero.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace qe {

class RandomSource;

struct TweenPath {
    std::vector<glm::vec4> offsets;
    std::vector<float> ends;  // rising fractions of the duration; the last is 1

    // A shake: `vibrato` swings per second (at least two waypoints in all) in directions that turn
    // roughly half way round each time, give or take `randomness` degrees (0 to 180), of `strength`
    // magnitude, shrinking to nothing and slowing down when `fadeOut`. A per-axis `strength` confines
    // the swings to the axes it names; a uniform one swings in all three. Draws from `random`.
    void BuildShake(RandomSource& random, float durationSeconds, const glm::vec3& strength, bool perAxis,
                    int vibrato, float randomness, bool fadeOut);
    // A punch: out along `punch`, then back and forth past the start, shrinking, `vibrato` times a
    // second; `elasticity` (0 to 1) is how far the back swings go compared with the forward ones.
    void BuildPunch(const glm::vec3& punch, float durationSeconds, int vibrato, float elasticity);

  private:
    // Swing i of n lasts in proportion to i + 1 when slowing down, equally long otherwise.
    void SetSegmentEnds(int count, bool slowing);
};

}  // namespace qe
