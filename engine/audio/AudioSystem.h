// The engine's audio: owns the mixer and the device, keeps sources and voices in step once per frame,
// pauses everything with the engine's audioPaused flag, and records the mixed output on request.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/detail/AudioDevice.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/audio/detail/WavWriter.h"
#include "engine/core/Object.h"
#include "engine/core/detail/System.h"

namespace qe {

class AudioSource;

class AudioSystem : public System {
  public:
    // The device is chosen by the caller (SDL in the game, null in tests). Without one, or when it
    // cannot be opened, the system runs on the null device: silent, but clips still end on time.
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;

    // The current engine's audio system, or null when it runs without sound.
    static AudioSystem* Current();

    void OnAttach(Engine& engine) override;
    void BeginFrame() override;
    void OnComponentDestroyed(Component* component) override;

    // The app calls this when its window gains or loses focus: the device stops pulling meanwhile.
    void SetApplicationFocus(bool focused);

    // Writes everything mixed from now on to a 16-bit WAV at the output rate; false when the file
    // cannot be created. Finished by StopRecording or when the system goes.
    bool StartRecording(const std::string& path);
    void StopRecording();
    bool recording() const { return recorder_.isOpen(); }

    // The two volumes every source is heard at, by its `music` flag, each in [0, 1]; a change reaches
    // the sounds already playing from the next mixed buffer.
    void SetBusVolumes(float effects, float music);
    float effectsVolume() const { return effectsVolume_; }
    float musicVolume() const { return musicVolume_; }

    Mixer& mixer() { return mixer_; }
    AudioDevice& device() { return *device_; }
    // False when the requested device could not be opened and the null device stands in.
    bool deviceOpen() const { return deviceOpen_; }

  private:
    friend class AudioSource;
    uint32_t NewVoiceId() { return nextVoiceId_++; }
    void Track(AudioSource* source);
    void FlushRecording();
    Mixer::VoiceParams ParamsOf(const AudioSource& source) const;

    Engine* engine_ = nullptr;
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    bool deviceOpen_ = false;
    uint32_t nextVoiceId_ = 1;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    std::vector<Ref<AudioSource>> tracked_;  // sources that have a voice in the mixer
    WavWriter recorder_;
    std::vector<float> captured_;
};

}  // namespace qe
