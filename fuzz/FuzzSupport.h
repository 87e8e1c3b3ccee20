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
// One engine for the whole run: a fresh one per input would load the same sprites and clips again
// each time and make the scene fuzzer a hundred times slower. Clear() destroys every object,
// persistent ones included, so each input starts from an empty world over warm caches.
Engine& SharedEngine();
void Clear(Engine& engine);
// Runs a few frames so that components awake, start, update and meet physics.
void RunFrames(Engine& engine, int frames = 3);

}  // namespace qe::fuzz
