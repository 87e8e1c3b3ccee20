// A component that plays one clip at a time through the engine's audio system.
// Its state (playing, paused, position) is what the mixer reported at the start of the frame, updated
// at once by this frame's own commands, so game code sees one consistent picture per frame.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentType.h"

namespace qe {

class AudioSystem;

class AudioSource : public Component {
    QE_COMPONENT(AudioSource, Component)
  public:
    // Changing these takes effect from the next mixed buffer. Replacing the clip of a playing source
    // stops it.
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // heard clamped to [0, 1]
    bool loop = false;    // may change while playing: a one-shot then ends at the end of the current pass
    bool mute = false;    // silent, but the position still advances
    bool playOnAwake = true;
    // Music is heard at the music volume, everything else (voices, effects) at the effects volume, so a
    // grown-up can turn one down without the other.
    bool music = false;

    // Starts the clip from the beginning (or from a position set while stopped). A source that is
    // disabled, on an inactive object or without a clip plays nothing.
    void Play();
    void Stop();  // and rewinds
    void Pause();
    void UnPause();
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }

    // Position in sample frames of the clip, and in seconds.
    int timeSamples() const { return static_cast<int>(positionFrames_); }
    float time() const;
    void SetTimeSamples(int frame);
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    AudioSystem* System() const;
    void EndVoice();  // forget the voice: stopped and rewound

    State state_ = State::Stopped;
    int64_t positionFrames_ = 0;
    uint32_t voiceId_ = 0;                  // 0 while no voice plays
    const AudioClip* voiceClip_ = nullptr;  // the clip the voice was started with
    bool enabledOnce_ = false;
    bool tracked_ = false;  // listed by the audio system
};

}  // namespace qe
