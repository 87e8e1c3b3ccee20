// Hands the scene's clips to the audio manager, so sounds can be played by name in this scene, and
// sets the grown-ups' volumes before the scene's first sound is mixed.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentType.h"

class AudioClipGetter : public qe::Component {
    QE_COMPONENT(AudioClipGetter, qe::Component)
  public:
    std::vector<std::shared_ptr<qe::AudioClip>> p_AudioClipList;

    void Awake() override;
    // On the first frame, in list order: where two getters offer the same name, the first one wins.
    void Start() override;
};
