// The timed-routine scheduler: routines and delayed calls that belong to no object, grouped by tag
// so a whole group can be cancelled at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"

namespace qe {

class Timing {
  public:
    static RoutineHandle RunCoroutine(Routine routine, std::string tag = "");
    // Runs `callback` after `delaySeconds` of scaled time, always from the scheduler on a later frame.
    static RoutineHandle CallDelayed(double delaySeconds, std::function<void()> callback,
                                     std::string tag = "");
    static size_t KillCoroutines(std::string_view tag);
    static void KillCoroutine(RoutineHandle handle);
    static bool IsRunning(RoutineHandle handle);
    static size_t CountCoroutines(std::string_view tag);
};

}  // namespace qe
