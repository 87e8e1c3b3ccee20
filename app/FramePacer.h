// The game's clock in the loop: a window's run steps by the wall clock and sleeps out the rest of each
// frame's budget; an off-screen run steps by a fixed sixtieth of a second as fast as it can, so its
// frames repeat exactly.
#pragma once

namespace quibo {

class FramePacer {
  public:
    static constexpr double kFixedStepSeconds = 1.0 / 60.0;
    static constexpr int kDefaultFrameRate = 60;

    explicit FramePacer(bool headless) : headless_(headless) {}

    // The game time of a frame that `wallSeconds` of real time went by before.
    double GameStep(double wallSeconds) const { return headless_ ? kFixedStepSeconds : wallSeconds; }
    // Milliseconds to sleep after a frame that took `spentSeconds`, at `targetFrameRate` frames a
    // second (0 or less: the default). Sleeping, not spinning, leaves the processor to the rest.
    unsigned SleepMilliseconds(double spentSeconds, int targetFrameRate) const;

  private:
    bool headless_;
};

}  // namespace quibo
