// Audio test support: an engine with the audio system on the null device, so every frame mixes the
// frames its virtual time covers and a test can listen to exactly what a player would hear.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/NullAudioDevice.h"

namespace qe::test {

class AudioEngineTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto device = std::make_unique<NullAudioDevice>();
        device_ = device.get();
        audio_ = engine().AddSystem(std::make_unique<AudioSystem>(std::move(device)));
    }

    // A clip holding one constant value: every frame it is heard is easy to count.
    static std::shared_ptr<AudioClip> ConstantClip(const std::string& name, double seconds,
                                                   float value = 0.25f, int frequency = 48000,
                                                   int channels = 1) {
        auto frames = static_cast<size_t>(seconds * frequency + 0.5);
        return AudioClip::FromSamples(name, channels, frequency,
                                      std::vector<float>(frames * channels, value));
    }

    // Runs `frames` frames of `dt` and returns everything the device mixed meanwhile (interleaved stereo).
    std::vector<float> Listen(int frames, double dt = 1.0 / 60.0) {
        std::vector<float> heard;
        for (int i = 0; i < frames; ++i) {
            engine().Tick(dt);
            heard.insert(heard.end(), device_->lastOutput().begin(), device_->lastOutput().end());
        }
        return heard;
    }

    // Number of stereo frames in which either side is not silent.
    static size_t AudibleFrames(const std::vector<float>& stereo) {
        size_t n = 0;
        for (size_t i = 0; i + 1 < stereo.size(); i += 2) n += stereo[i] != 0.0f || stereo[i + 1] != 0.0f;
        return n;
    }

    AudioSystem* audio_ = nullptr;
    NullAudioDevice* device_ = nullptr;
};

}  // namespace qe::test
