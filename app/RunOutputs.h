// When a run ends and which frames it writes: --frames and --seconds end it, --screenshots writes every
// Nth frame into a folder, --screenshot the last frame, drawn once more when it was not written.
#pragma once

#include <string>

#include "app/CommandLine.h"

namespace quibo {

class RunOutputs {
  public:
    explicit RunOutputs(const AppOptions& options);

    // Whether the frame about to run (number `frame` from 0, after `elapsedSeconds` of game time, to
    // step `dtSeconds`) is the run's last.
    bool IsLastFrame(long frame, double elapsedSeconds, double dtSeconds) const;
    // The screenshot to ask for before that frame; empty for none. A frame the folder takes is not the
    // last frame's shot as well: one frame writes one file.
    std::string ShotBefore(long frame, bool lastFrame) const;
    // After the last frame: whether its screenshot must be asked for again with one more frame drawn,
    // because the frame's own shot was the folder's or is still pending.
    bool ShotAgainAfter(bool lastFrame, const std::string& askedBefore, bool pending) const;
    const std::string& lastShot() const { return lastShot_; }

    // "DIR/frame-000042.png".
    static std::string FramePath(const std::string& dir, long frame);

  private:
    long frames_;
    double seconds_;
    std::string lastShot_, folder_;
    long every_;
};

}  // namespace quibo
