// The taps of --tap X,Y@S: each once, on the first frame at or after its time, in the order given.
#pragma once

#include <vector>

#include "app/CommandLine.h"

namespace quibo {

class TapSchedule {
  public:
    explicit TapSchedule(std::vector<AppOptions::Tap> taps) : pending_(std::move(taps)) {}

    // The taps due after `elapsedSeconds` of run time that were not made yet; each is returned once.
    std::vector<AppOptions::Tap> Due(double elapsedSeconds);

  private:
    std::vector<AppOptions::Tap> pending_;
};

}  // namespace quibo
