// Installs the engine's systems in their frame order, on the backends the caller chose: the app
// passes a window and the SDL audio device, tests and headless runs an off-screen surface and the
// null device. Nothing above this knows which backends run.
#pragma once

#include <cstdint>
#include <memory>

namespace qe {

class Engine;
class Graphics;
class AudioDevice;

void InstallStandardSystems(Engine& engine, std::unique_ptr<Graphics> graphics,
                            std::unique_ptr<AudioDevice> audio);
// Off-screen drawing at width × height and silent audio advanced by the virtual clock.
void InstallHeadlessSystems(Engine& engine, int width = 1024, int height = 768);
// A fresh engine, as at the start of a run, on the backends `old` drew and played on (the same
// window or off-screen surface, the same sound device, the recording going on) with `seed`; `old`,
// everything in it and its run-long state are gone when it returns. Its first scene is the caller's.
std::unique_ptr<Engine> RebuildEngine(std::unique_ptr<Engine> old, uint64_t seed);

}  // namespace qe
