// The players that play the game unattended (--autoplay, --monkey) as the loop runs them: made from
// the options, asked before every frame, and judged at the end by what they met on the way: every
// error line (still written to stderr) and every outside page the game asked for (none is opened).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "engine/platform/Log.h"

namespace qe {
class Engine;
}

class Autoplay;
class Monkey;

namespace quibo {

class Players {
  public:
    // Makes the player the options ask for, if any, on the running engine; with one, the log's lines
    // and the outside pages are counted from here on. `seed` is the run's.
    Players(const AppOptions& options, uint64_t seed);
    ~Players();
    Players(const Players&) = delete;
    Players& operator=(const Players&) = delete;

    RunEnd::Player player() const { return player_; }
    // Before a frame of `dtSeconds`: false when the player has ended the run.
    bool BeforeFrame(qe::Engine& engine, double dtSeconds);
    // Whether the game's asking to quit ends the run. For the monkey it does not: its only way there
    // is answers to the parents' exit right by chance, which end its segment (EndSegment, once the
    // frame is over); the app then tears that engine down, builds a fresh one as at the start of the
    // run (ContinueInFreshEngine), and the monkey plays on in it with what is left of its time and
    // its random stream. Anything else that ends a run (the window closed, a signal, --frames or
    // --seconds, the monkey's own time) ends it as for any player.
    bool EndsOnQuit() const { return player_ != RunEnd::Player::Monkey; }
    // After a frame of `engine`: true when the player got through the parents' lock there (the game
    // asked to quit, or the grown-ups' corner opened), which ends its segment, and it plays on in a
    // fresh engine.
    bool EndSegment(const qe::Engine& engine);
    // The fresh engine is built and current: the outside pages are counted in it too (their
    // launcher is the engine's), and the player plays on in it from its next frame.
    void ContinueInFreshEngine();

    // The line each prints at the end: the monkey's before the engine is gone, the autoplay's last.
    std::string MonkeySummary() const;
    std::string AutoplaySummary() const;
    // Gives the log its own sink back; the counts stay.
    void ReleaseLog();
    // What the run's end knows of the players.
    RunEnd End(int failedScreenshots) const;

    long errorsLogged() const { return counts_->errors; }
    long outsidePages() const { return counts_->pages; }

  private:
    // Outside pages are asked for through the current engine; while a player plays, none is opened.
    void CountOutsidePages();

    struct Counts {
        long errors = 0, pages = 0;
    };
    RunEnd::Player player_ = RunEnd::Player::None;
    std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
    std::unique_ptr<Autoplay> autoplay_;
    std::unique_ptr<Monkey> monkey_;
    bool ownsLog_ = false;
    qe::LogSink previousSink_;
};

}  // namespace quibo
