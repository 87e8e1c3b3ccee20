// The monkey: a seeded stream of random taps, drags and arrow keys anywhere on the screen, on the
// overlay's buttons and on the parental gate, for a set time of game play. It touches only through
// the pointer driver and the key input, and counts what it did and where it went.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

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
    // the monkey's time is up.
    bool BeforeFrame(qe::Engine& engine, double dtSeconds);

    struct Counts {
        long taps = 0, drags = 0, keys = 0, buttonTaps = 0, scenes = 0, lessons = 0;
        long gateOpened = 0;   // times the parental gate came up
        long exitsPassed = 0;  // times random answers got through the gate to the parents' exit
    };
    const Counts& counts() const { return counts_; }
    // One line: what the monkey did, and the errors and outside pages the caller counted.
    std::string SummaryLine(long errorsLogged, long outsidePages) const;

  private:
    BotScript Run();
    void Observe();
    void Key(int sym);
    glm::vec2 RandomPoint();

    double seconds_;
    qe::RandomSource random_;
    qe::Engine* engine_ = nullptr;
    BotScript script_;
    bool started_ = false;
    double now_ = 0.0;
    int keyUp_ = 0;  // the key to let go of next frame, or 0
    Counts counts_;
    std::string scene_;
    qe::Ref<qe::GameObject> lesson_;
    bool gateUp_ = false;
};
