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
    // A parents' exit the monkey's random answers got through ends its segment, which the monkey
    // reports on the next frame (BeforeFrame is then false); until a fresh engine is built for it to
    // play on in, that ends the run early, with its summary.
    bool EndsOnQuit() const { return player_ != RunEnd::Player::Monkey; }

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
