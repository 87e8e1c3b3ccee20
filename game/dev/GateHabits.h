// How often a small child gets through the parental gate by chance: the gate is opened through the
// scene's lock button and answered by a habit (random, the smallest number, the same place, as fast
// as taps go, ...), every touch through the pointer driver, as a finger gives it. A grown-up who
// reads the question is played the same way and must pass every time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qe {
class Engine;
}

namespace GateHabits {

enum class Habit {
    Random,       // any answer, at a toddler's pace
    Smallest,     // always the smallest number shown
    Largest,      // always the largest
    FirstButton,  // the first answer, top left
    SamePlace,    // one spot, chosen once, every time
    Fastest,      // a random answer on every frame the pointer can give
    Anywhere,     // anywhere on the screen, the close button and the veil included
    GrownUp,      // reads the question and taps its result
};

struct HabitName {
    Habit habit;
    const char* name;
};
// Every habit with its name, the children's first and the grown-up last.
const std::vector<HabitName>& All();

struct Odds {
    long openings = 0;  // openings that showed a question
    long passes = 0;    // of those, how many ran the lock's action
    long waits = 0;     // times the gate made the child wait before it would ask again
    double gameSeconds = 0.0;
};

// Plays `openings` openings of the gate in the running scene, which must show the overlay with its
// lock button ("ParentExit") and gate. Each frame is one engine tick of `dtSeconds`. A wait the gate
// shows before it asks again is counted and then cut short: each opening's odds are what is measured.
// `error` says what was missing or went wrong, if anything.
Odds Play(qe::Engine& engine, Habit habit, long openings, uint64_t seed, double dtSeconds,
          std::string& error);

}  // namespace GateHabits
