// The frame budget.
#include "app/FramePacer.h"

namespace quibo {

// Returns what is left of the frame's budget in whole milliseconds, rounded down: 0.010 s spent at
// 60 leaves 6.
unsigned FramePacer::SleepMilliseconds(double spentSeconds, int targetFrameRate) const {
    if (headless_) return 0;
    const int fps = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
    const double budget = 1.0 / fps;
    return spentSeconds < budget ? static_cast<unsigned>((budget - spentSeconds) * 1000.0) : 0;
}

}  // namespace quibo
