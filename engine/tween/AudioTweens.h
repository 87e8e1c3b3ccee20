// Tween shortcut for the volume of an audio source. The source is the target: the tween ends
// silently when it is destroyed, and DOTween::Kill(source) ends it.
#pragma once

#include "engine/tween/Tweener.h"

namespace qe {

class AudioSource;

// To `endVolume`, clamped to [0, 1] as a source is heard.
Tweener DOFade(AudioSource& source, float endVolume, float durationSeconds);

}  // namespace qe
