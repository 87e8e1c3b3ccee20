// What --stats prints when a run ends: frame times with the update and the drawing apart, the first
// frame, the longest update and where the longest scene load spent its time, peak memory, the most
// decoded sound held at once, draw calls per frame and how the sound card's callbacks kept time.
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
    // The frame just added: the seconds it spent building a scene, reading and building templates,
    // reading other resources, and on sounds (queueing them for decoding, waiting for them), and the scene it
    // loaded (empty when it loaded none).
    void AddLoadWork(double buildSeconds, double templateSeconds, double resourceSeconds, double soundSeconds,
                     const std::string& loadedScene);
    // The most decoded sound the process held at once, and at the end, in bytes.
    // The most pixels the process held in uploaded textures at once, and at the end, in bytes.
    void SetTextures(size_t peakBytes, size_t endBytes) {
        texturePeak_ = peakBytes;
        textureEnd_ = endBytes;
    }
    void SetDecodedSound(size_t peakBytes, size_t endBytes) {
        decodedPeak_ = peakBytes;
        decodedEnd_ = endBytes;
    }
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
    struct Load {
        size_t frame = 0;
        std::string scene;
        double update = -1.0, render = 0.0, build = 0.0, templates = 0.0, resources = 0.0, sound = 0.0;
    };
    std::vector<double> update_, render_, whole_;
    Load longestUpdate_;  // any frame's, `scene` the one it loaded if it did
    Load longestLoad_;    // of the frames that loaded a scene
    Load longestFrame_;   // update and drawing together; `scene` the one on screen
    std::string scene_;   // the last scene loaded
    size_t sceneFrame_ = 0, longestFrameAfterLoad_ = 0;
    int loads_ = 0;
    size_t decodedPeak_ = 0, decodedEnd_ = 0;
    size_t texturePeak_ = 0, textureEnd_ = 0;
    std::vector<double> drawCalls_, hidden_;
    double firstFrameSeconds_ = -1.0;
    qe::Mixer::CallbackStats audio_;
    std::string audioDevice_;
    bool audioOwnClock_ = false;
};

}  // namespace quibo
