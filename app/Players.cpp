// Making the players, counting what they meet, and their part of the run's end.
#include "app/Players.h"

#include <cstdio>

#include "app/RunStats.h"
#include "game/dev/Autoplay.h"
#include "game/dev/Monkey.h"
#include "game/ui/OutsidePage.h"

namespace quibo {

// Autoplay wins when both players are asked for. With neither, the constructor returns before
// touching the log or the outside pages.
Players::Players(const AppOptions& options, uint64_t seed) {
    if (options.autoplay)
        player_ = RunEnd::Player::Autoplay;
    else if (options.monkeySeconds > 0.0)
        player_ = RunEnd::Player::Monkey;
    if (player_ == RunEnd::Player::None) return;
    std::shared_ptr<Counts> counts = counts_;
    // The sink holds its own share of the counts, not `this`, so they live as long as the sink
    // does. It replaces the earlier sink, so it must print each line itself; the lengths are
    // passed because a string_view need not end in a null.
    previousSink_ = qe::Log::SetSink([counts](qe::LogLevel level, std::string_view text) {
        if (level == qe::LogLevel::Error) ++counts->errors;
        std::string_view name = qe::Log::LevelName(level);
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                     static_cast<int>(text.size()), text.data());
    });
    ownsLog_ = true;
    CountOutsidePages();
    // A random source of their own, apart from the game's, that still repeats with --seed.
    const uint64_t playerSeed = seed ^ 0x5eed5eedULL;
    if (player_ == RunEnd::Player::Autoplay) {
        Autoplay::Options ao;
        ao.letters = options.autoplayLetters;
        ao.rounds = options.autoplayRounds;
        ao.child = options.autoplayChild;
        autoplay_ = std::make_unique<Autoplay>(ao, playerSeed);
        autoplay_->residentKilobytes = [] { return RunStats::CurrentResidentKilobytes(); };
    } else {
        monkey_ = std::make_unique<Monkey>(options.monkeySeconds, playerSeed);
    }
}

// Logged as a warning, so one page adds 1 to `pages` and nothing to `errors`.
void Players::CountOutsidePages() {
    OutsidePage::SetLauncher([counts = counts_](const std::string& url) {
        ++counts->pages;
        qe::Log::Warning("an outside page was asked for while a player played, and not opened: " + url);
        return false;
    });
}

Players::~Players() {
    ReleaseLog();
}

// With no player the answer is true, and the run goes on.
bool Players::BeforeFrame(qe::Engine& engine, double dtSeconds) {
    if (autoplay_) return autoplay_->BeforeFrame(engine, dtSeconds);
    if (monkey_) return monkey_->BeforeFrame(engine, dtSeconds);
    return true;
}

bool Players::EndSegment(const qe::Engine& engine) {
    return monkey_ && monkey_->EndSegmentIfThrough(engine);
}

// Does nothing unless the monkey's segment has ended. The launcher is set before the monkey
// continues, so no page of the new engine is missed.
void Players::ContinueInFreshEngine() {
    if (!monkey_ || !monkey_->SegmentEnded()) return;
    CountOutsidePages();
    monkey_->ContinueInNewEngine();
}

std::string Players::MonkeySummary() const {
    return monkey_ ? monkey_->SummaryLine(counts_->errors, counts_->pages) : std::string();
}

std::string Players::AutoplaySummary() const {
    return autoplay_ ? autoplay_->SummaryLine() : std::string();
}

// The flag lets the destructor call this again after an earlier release; without it the second
// call would install a sink that was already moved away.
void Players::ReleaseLog() {
    if (!ownsLog_) return;
    qe::Log::SetSink(std::move(previousSink_));
    ownsLog_ = false;
}

// Without autoplay `everyLessonFinished` is true, as there were no lessons to finish. The error
// and page counts cover all of the monkey's segments, because a fresh engine does not reset them.
RunEnd Players::End(int failedScreenshots) const {
    RunEnd end;
    end.player = player_;
    end.everyLessonFinished = !autoplay_ || autoplay_->allFinished();
    end.errorsLogged = counts_->errors;
    end.outsidePages = counts_->pages;
    end.failedScreenshots = failedScreenshots;
    return end;
}

}  // namespace quibo
