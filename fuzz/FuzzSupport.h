// What every fuzz target shares: a quiet log, a scratch folder of its own, and a headless engine over
// the packaged assets, so templates, sprites and clips named by a fuzzed scene load as in the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace qe::fuzz {

// Silences the log (a fuzzer feeds millions of broken files, each of which logs a line).
void QuietLog();
// A folder of this process's own, created on first use.
const std::string& ScratchFolder();
// Writes bytes to a file in the scratch folder and returns its path.
std::string WriteScratch(const std::string& name, std::string_view bytes);
// A fresh engine with every standard system over the packaged assets; no window, no sound device.
std::unique_ptr<Engine> MakeEngine();
// Runs a few frames so that components awake, start, update and meet physics.
void RunFrames(Engine& engine, int frames = 3);

}  // namespace qe::fuzz
