// The load profile kept in the engine's run-long state.
#include "engine/assets/detail/LoadProfile.h"

#include "engine/core/Engine.h"

namespace qe {

// Keeps load timings per engine; a running timer lists its total in running_, so a nested timer of
// the same total adds nothing.
LoadProfile& LoadProfile::Current() {
    return Engine::Current().State<LoadProfile>();
}

LoadProfile::Timer::Timer(double LoadProfile::*total) : total_(total) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    LoadProfile& p = engine->State<LoadProfile>();
    if (!p.clock) return;
    for (double LoadProfile::*running : p.running_)
        if (running == total) return;
    p.running_.push_back(total);
    profile_ = &p;
    start_ = p.clock();
}

LoadProfile::Timer::~Timer() {
    // Null when the constructor returned early, so the outer timer's entry in running_ is left
    // alone.
    if (!profile_) return;
    profile_->*total_ += profile_->clock() - start_;
    std::erase(profile_->running_, total_);
}

}  // namespace qe
