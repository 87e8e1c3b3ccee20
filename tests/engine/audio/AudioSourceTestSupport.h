// A speaker: an object with an audio source holding `clip`, not yet playing.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace qe::test {

inline AudioSource* NewSource(std::shared_ptr<AudioClip> clip) {
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
}

}  // namespace qe::test
