// Opening SDL's audio device. Our format is requested exactly; SDL converts when the hardware wants
// another, so the mixer always writes 48 kHz stereo float.
#include "engine/audio/detail/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include "engine/audio/detail/Mixer.h"

namespace qe {

// Feeds the mixer's output to a sound card through SDL. Open starts SDL's audio subsystem and a
// device whose thread then runs Callback, which has the mixer fill each buffer and reports the
// timing to NoteCallback. Close undoes both, and also clears up after an Open that failed
// part-way. A pause set while no device is open is kept and applied by the next Open.
bool SdlAudioDevice::Open(Mixer& mixer, std::string& error) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return false;
    }
    subsystemStarted_ = true;
    mixer_ = &mixer;
    SDL_AudioSpec want{};
    want.freq = mixer.outputRate();
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error = std::string("no audio device could be opened: ") + SDL_GetError();
        Close();
        return false;
    }
    resumed_ = true;
    // SDL opens a device paused, so this call is what starts the callbacks; mixer_ and resumed_
    // must be set before it.
    SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        device_ = 0;
    }
    // Cleared only once the device is closed, when no callback can still be using it.
    mixer_ = nullptr;
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (paused_ && !paused) resumed_ = true;
    paused_ = paused;
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
    if (!device->mixer_) {
        SDL_memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    device->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    // The first call after opening or resuming has no predecessor to measure from, so its gap
    // becomes -1 and NoteCallback leaves it out of the late count.
    const Uint64 previous = device->resumed_.exchange(false) ? 0 : device->previousCallbackStart_;
    double gap = previous ? static_cast<double>(start - previous) * tick : -1.0;
    device->mixer_->NoteCallback(gap, static_cast<double>(SDL_GetPerformanceCounter() - start) * tick,
                                 frames);
    device->previousCallbackStart_ = start;
}

}  // namespace qe
