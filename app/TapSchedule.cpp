// Scheduled taps.
#include "app/TapSchedule.h"

namespace quibo {

std::vector<AppOptions::Tap> TapSchedule::Due(double elapsedSeconds) {
    std::vector<AppOptions::Tap> due;
    for (AppOptions::Tap& tap : pending_)
        if (tap.atSeconds >= 0 && elapsedSeconds >= tap.atSeconds) {
            // Copied before its time is overwritten, so the caller sees the scheduled time; the -1
            // keeps later calls from returning it.
            due.push_back(tap);
            tap.atSeconds = -1;  // made
        }
    return due;
}

}  // namespace quibo
