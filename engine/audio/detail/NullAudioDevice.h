// A device without hardware: each frame mixes exactly the output frames the frame's time covers, so
// tests on the virtual clock hear (and record) what a player would.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/detail/AudioDevice.h"

namespace qe {

class NullAudioDevice : public AudioDevice {
  public:
    bool Open(Mixer& mixer, std::string& error) override;
    void Close() override { mixer_ = nullptr; }
    void SetPaused(bool paused) override;
    bool paused() const override { return paused_; }
    void Advance(double unscaledSeconds) override;
    const char* name() const override { return "null"; }

    // The output of the last Advance, interleaved stereo.
    const std::vector<float>& lastOutput() const { return output_; }

  private:
    Mixer* mixer_ = nullptr;
    bool paused_ = false;
    double pendingFrames_ = 0.0;  // the fraction of a frame carried to the next Advance
    std::vector<float> output_;
};

}  // namespace qe
