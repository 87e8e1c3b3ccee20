// The run's end and its screenshots.
#include "app/RunOutputs.h"

#include <cstdio>
#include <filesystem>

namespace quibo {

RunOutputs::RunOutputs(const AppOptions& options)
    : frames_(options.frames),
      seconds_(options.seconds),
      lastShot_(options.screenshot),
      folder_(options.screenshotsDir),
      every_(options.every > 0 ? options.every : 1) {}

bool RunOutputs::IsLastFrame(long frame, double elapsedSeconds, double dtSeconds) const {
    // The tolerance keeps a sum of sixtieths that falls a hair short of --seconds from adding a frame.
    return (frames_ >= 0 && frame + 1 >= frames_) ||
           (seconds_ >= 0 && elapsedSeconds + dtSeconds >= seconds_ - 1e-9);
}

std::string RunOutputs::ShotBefore(long frame, bool lastFrame) const {
    if (!folder_.empty() && frame % every_ == 0) return FramePath(folder_, frame);
    if (lastFrame) return lastShot_;
    return {};
}

bool RunOutputs::ShotAgainAfter(bool lastFrame, const std::string& askedBefore, bool pending) const {
    return lastFrame && !lastShot_.empty() && (pending || askedBefore != lastShot_);
}

std::string RunOutputs::FramePath(const std::string& dir, long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
    return (std::filesystem::path(dir) / name).string();
}

}  // namespace quibo
