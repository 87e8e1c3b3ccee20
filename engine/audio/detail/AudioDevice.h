// The narrow table between the mixer and whatever plays its output: the SDL device in the game,
// the null device in tests and when no sound card can be opened.
#pragma once

#include <string>

namespace qe {

class Mixer;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Starts pulling audio from `mixer`, which must outlive Close. False, with the reason, when the
    // device cannot be opened.
    virtual bool Open(Mixer& mixer, std::string& error) = 0;
    virtual void Close() = 0;
    // A paused device pulls nothing: every voice holds its place (the app lost focus).
    virtual void SetPaused(bool paused) = 0;
    virtual bool paused() const = 0;
    // Called once per frame with the frame's unscaled seconds; only a device without its own clock mixes
    // here.
    virtual void Advance(double /*unscaledSeconds*/) {}
    virtual const char* name() const = 0;
};

}  // namespace qe
