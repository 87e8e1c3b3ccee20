// The monkey: a seeded stream of random taps, drags and arrow keys anywhere on the screen, on the
// overlay's buttons and on the parental gate, for a set time of game play. It touches only through
// the pointer driver and the key input, and counts what it did and where it went. It judges the run
// by its progress: a run too short of scenes and lessons for its length, or a screen that takes no
// input for over a minute, fails it. It never changes the engine's state: when its random answers
// get through the parents' exit, the game ends as for a parent, and the monkey's segment with it;
// the app then starts the game again in a fresh engine and the monkey plays on there.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Random.h"
#include "game/dev/BotScript.h"

namespace qe {
class Engine;
class GameObject;
}  // namespace qe

class Monkey {
  public:
    Monkey(double seconds, uint64_t seed);

    // Queues this frame's input; call once before each engine tick with the frame's time. False once
    // the monkey's time is up, or the engine it plays has been asked to quit (SegmentEnded).
    bool BeforeFrame(qe::Engine& engine, double dtSeconds);

    // The engine asked to quit: random answers got through the parents' exit. The run goes on, if
    // the caller wants, in a fresh engine: ContinueInNewEngine, then BeforeFrame with the new one.
    bool SegmentEnded() const { return segmentEnded_; }
    // Ends the segment when `engine` has been asked to quit (BeforeFrame does it on the next frame;
    // a caller may as soon as the frame that asked is over), counting the pass once. True if so.
    bool EndSegmentIfThrough(const qe::Engine& engine);
    void ContinueInNewEngine();
    bool TimeUp() const { return now_ >= seconds_; }

    // What the run must have reached for its length, and whether it did: empty when it did, else
    // one line per shortfall. A screen that held the monkey with no input taken is one too.
    std::vector<std::string> Failures() const;
    // Each failure goes to this (as an error line in the game, which fails the run); none: kept.
    std::function<void(const std::string&)> report;
    static long SceneFloor(double seconds);
    static long LessonFloor(double seconds);

    struct Counts {
        long taps = 0, drags = 0, keys = 0, buttonTaps = 0, scenes = 0, lessons = 0;
        long gateOpened = 0;   // times the parental gate came up
        long exitsPassed = 0;  // times random answers got through the gate to the parents' exit
        long segments = 1;     // engines played: one, and one more after each exit passed
    };
    const Counts& counts() const { return counts_; }
    // Each pass of the parents' exit: the touches (taps, drags, button taps) made up to it, and when.
    struct Pass {
        long touch = 0;
        double seconds = 0.0;
    };
    const std::vector<Pass>& passes() const { return passes_; }
    // One line: what the monkey did, and the errors and outside pages the caller counted.
    std::string SummaryLine(long errorsLogged, long outsidePages) const;

  private:
    BotScript Run();
    void Observe(double dtSeconds);
    void Fail(const std::string& line);
    void Key(int sym);
    glm::vec2 RandomPoint();

    double seconds_;
    qe::RandomSource random_;
    qe::Engine* engine_ = nullptr;
    BotScript script_;
    bool started_ = false;
    double now_ = 0.0;
    double playing_ = 0.0;  // of now_, the time the game was not stood still behind the lock
    int keyUp_ = 0;         // the key to let go of next frame, or 0
    Counts counts_;
    std::vector<Pass> passes_;
    std::string scene_;
    qe::Ref<qe::GameObject> lesson_;
    bool gateUp_ = false;
    bool segmentEnded_ = false;
    bool finished_ = false;
    double deaf_ = 0.0;  // game time the screen has taken no input, on end
    long frames_ = 0;
    bool touchable_ = true;
    std::vector<std::string> held_;  // the screens that did
};
