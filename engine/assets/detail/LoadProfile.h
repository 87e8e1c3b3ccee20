// Where the game thread's time goes when content loads, for the run's figures (--stats): building
// scenes and templates, and the game thread's share of sound. Timed only when the app hands it a
// clock, so tests and ordinary runs never read the wall clock for it.
#pragma once

#include <functional>
#include <vector>

namespace qe {

struct LoadProfile {
    std::function<double()> clock;  // seconds; unset, nothing is timed
    int scenesLoaded = 0;
    double sceneBuildSeconds = 0.0;  // reading, building and waking scenes, in all
    double templateSeconds = 0.0;    // reading templates and building objects from them, in all
    double resourceSeconds = 0.0;    // reading resources from files (pictures, skeletons, fonts...), in all
    // Queueing sounds for decoding, and mixing on the game's thread when no sound card does (which
    // waits for frames still being decoded), in all.
    double soundSeconds = 0.0;

    // The current engine's profile (one per engine).
    static LoadProfile& Current();

    // Adds the seconds from its making to its end to `total`, when there is a clock and no timer of
    // the same total is running already (a template inside a template counts once).
    class Timer {
      public:
        explicit Timer(double LoadProfile::*total);
        ~Timer();
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;

      private:
        LoadProfile* profile_ = nullptr;
        double LoadProfile::*total_;
        double start_ = 0.0;
    };

  private:
    std::vector<double LoadProfile::*> running_;
};

}  // namespace qe
