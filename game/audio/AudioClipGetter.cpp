// Clip registration on the first frame.
#include "game/audio/AudioClipGetter.h"

#include "engine/assets/TypeRegistry.h"
#include "game/audio/AudioManager.h"
#include "game/config/GrownUps.h"

// Bind exposes the clip list to scene data; Start then passes each entry to the shared manager,
// created on demand, which skips null ones.
QE_REGISTER_COMPONENT(AudioClipGetter)

void AudioClipGetter::Bind(qe::TypeBuilder<AudioClipGetter>& t) {
    t.Field("p_AudioClipList", &AudioClipGetter::p_AudioClipList);
}

void AudioClipGetter::Awake() {
    // The music of a scene plays as it loads: the volumes must be there within the same frame.
    GrownUps::ApplySettings();
}

void AudioClipGetter::Start() {
    AudioManager* manager = AudioManager::Instance();
    for (const auto& clip : p_AudioClipList) manager->AddAudioClip(clip);
}
