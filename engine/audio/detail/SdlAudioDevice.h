// The SDL2 audio device: 48 kHz stereo float in 512-frame buffers; SDL's thread pulls from the mixer.
#pragma once

#include <SDL2/SDL_audio.h>

#include <atomic>

#include "engine/audio/detail/AudioDevice.h"

namespace qe {

class SdlAudioDevice : public AudioDevice {
  public:
    static constexpr int kBufferFrames = 512;

    ~SdlAudioDevice() override { Close(); }
    bool Open(Mixer& mixer, std::string& error) override;
    void Close() override;
    void SetPaused(bool paused) override;
    bool paused() const override { return paused_; }
    const char* name() const override { return "SDL"; }

  private:
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    Mixer* mixer_ = nullptr;
    bool subsystemStarted_ = false;
    bool paused_ = false;
    // The audio thread's own: when the previous callback started, in performance-counter ticks (0:
    // none since the device opened or resumed, so a pause never reads as a late callback).
    Uint64 previousCallbackStart_ = 0;
    std::atomic<bool> resumed_{true};
};

}  // namespace qe
