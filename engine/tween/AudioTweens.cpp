// An audio source's volume as a tween property.
#include "engine/tween/AudioTweens.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/tween/detail/TweenSystem.h"

namespace qe {

namespace {

// Fades a volume through two plain functions that carry it in the x of a vec4. Their casts are
// unchecked, so the target must be an AudioSource, as DOFade's parameter guarantees.
glm::vec4 ReadVolume(Object* o) {
    return {static_cast<AudioSource*>(o)->volume, 0, 0, 0};
}
void WriteVolume(Object* o, const glm::vec4& v) {
    static_cast<AudioSource*>(o)->volume = v.x;
}

constexpr TweenProperty kVolume{ReadVolume, WriteVolume};

}  // namespace

Tweener DOFade(AudioSource& source, float endVolume, float d) {
    TweenSystem* s = TweenSystem::ForStart();
    // An end volume of 1.5 becomes 1 here.
    return s ? s->StartProperty(&source, kVolume, {std::clamp(endVolume, 0.0f, 1.0f), 0, 0, 0}, d)
             : Tweener{};
}

}  // namespace qe
