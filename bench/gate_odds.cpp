// gate_odds: how often each small child's tapping habit gets through the parental gate by chance, over
// many openings (100,000 by default), and that a grown-up who reads the question always does. The
// same harness as the tests' GateOddsTest, run long enough for figures worth quoting.
//
//   gate_odds [OPENINGS] [HABIT]     (HABIT as printed, e.g. same-place; every habit without one)
//
// Exits 1 when a child's habit gets through once in a thousand openings or more, or a grown-up fails.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/StandardSystems.h"
#include "engine/assets/detail/SceneLoader.h"
#include "engine/audio/detail/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/render/detail/Graphics.h"
#include "game/dev/GateHabits.h"

namespace {

bool RunHabit(const GateHabits::HabitName& habit, long openings, const std::string& prefs) {
    qe::EngineOptions options;
    options.seed = 20270103;
    options.dataDir = QUIBO_SOURCE_ASSETS;
    options.prefsDir = prefs;
    qe::Engine engine(options);
    engine.SetScreenSize(1024, 768);
    qe::InstallStandardSystems(engine, nullptr, std::make_unique<qe::NullAudioDevice>());
    if (!qe::SceneLoader::LoadSceneFile(
            engine, std::string(QUIBO_SOURCE_ASSETS) + "/Scenes/Dev/Panels_InGame.scene.json")) {
        std::fprintf(stderr, "gate_odds: the overlay scene did not load\n");
        return false;
    }
    for (int i = 0; i < 3; ++i) engine.Tick(0.05);
    const std::clock_t start = std::clock();
    std::string error;
    const GateHabits::Odds odds = GateHabits::Play(engine, habit.habit, openings, 99, 0.05, error);
    const double cpu = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    if (!error.empty()) {
        std::fprintf(stderr, "gate_odds: %s: %s\n", habit.name, error.c_str());
        return false;
    }
    const double n = static_cast<double>(odds.openings);
    const double p = n > 0 ? static_cast<double>(odds.passes) / n : 0.0;
    // A 95% interval (Wilson's), so a rate near zero is not read as exactly zero.
    const double z = 1.96, centre = (p + z * z / (2 * n)) / (1 + z * z / n),
                 half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    std::printf(
        "%-13s %7ld of %7ld openings passed: %.4f%% (95%%: %.4f%%-%.4f%%), %ld waits, %.0f s of game "
        "time, %.1f s of CPU\n",
        habit.name, odds.passes, odds.openings, 100 * p, 100 * std::max(0.0, centre - half),
        100 * (centre + half), odds.waits, odds.gameSeconds, cpu);
    std::fflush(stdout);
    if (habit.habit == GateHabits::Habit::GrownUp) return odds.passes == odds.openings;
    return p < 0.001;
}

}  // namespace

int main(int argc, char** argv) {
    const long openings = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    const std::string only = argc > 2 ? argv[2] : "";
    if (openings <= 0) {
        std::fprintf(stderr, "usage: gate_odds [OPENINGS] [HABIT]\n");
        return 2;
    }
    const std::filesystem::path prefs = std::filesystem::temp_directory_path() / "gate_odds_prefs";
    std::filesystem::create_directories(prefs);
    bool ok = true, ran = false;
    for (const GateHabits::HabitName& habit : GateHabits::All()) {
        if (!only.empty() && only != habit.name) continue;
        ran = true;
        ok = RunHabit(habit, habit.habit == GateHabits::Habit::GrownUp ? std::min(openings, 1000L) : openings,
                      prefs.string()) &&
             ok;
    }
    if (!ran) {
        std::fprintf(stderr, "gate_odds: no habit called \"%s\"\n", only.c_str());
        return 2;
    }
    return ok ? 0 : 1;
}
