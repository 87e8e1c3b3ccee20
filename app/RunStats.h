// What --stats prints when a run ends: frame times with the update and the drawing apart, the first
// frame, peak memory, draw calls per frame and how the sound card's callbacks kept time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/detail/Mixer.h"

namespace quibo {

class RunStats {
  public:
    // One frame: its seconds in everything but drawing, in drawing (presenting included), its draw
    // calls and the draws an opaque full-screen layer hid.
    void AddFrame(double updateSeconds, double renderSeconds, int drawCalls, int hiddenDraws);
    // From the program's start to the end of its first frame.
    void SetFirstFrameSeconds(double seconds) { firstFrameSeconds_ = seconds; }
    // The device's callbacks; `device` names it, `ownClock` is false for a device the game's clock
    // drives (headless, muted or no sound card), which has no callbacks to judge.
    void SetAudio(const qe::Mixer::CallbackStats& callbacks, const std::string& device, bool ownClock);

    // The nearest-rank percentile (0 to 100) of `values`; 0 for none.
    static double Percentile(std::vector<double> values, double percent);
    // The process's peak resident memory so far, in kilobytes; 0 where the system does not say.
    static long PeakResidentKilobytes();
    // The process's resident memory now, in kilobytes; 0 where the system does not say.
    static long CurrentResidentKilobytes();

    // The report, a few lines for a person, `peakKilobytes` as its memory figure.
    std::string Report(double gameSeconds, double wallSeconds, long peakKilobytes) const;

  private:
    std::vector<double> update_, render_, whole_;
    std::vector<double> drawCalls_, hidden_;
    double firstFrameSeconds_ = -1.0;
    qe::Mixer::CallbackStats audio_;
    std::string audioDevice_;
    bool audioOwnClock_ = false;
};

}  // namespace quibo
