// Installs the engine's systems in their frame order, on the backends the caller chose: the app
// passes a window and the SDL audio device, tests and headless runs an off-screen surface and the
// null device. Nothing above this knows which backends run.
#pragma once

#include <memory>

namespace qe {

class Engine;
class Graphics;
class AudioDevice;

void InstallStandardSystems(Engine& engine, std::unique_ptr<Graphics> graphics,
                            std::unique_ptr<AudioDevice> audio);
// Off-screen drawing at width × height and silent audio advanced by the virtual clock.
void InstallHeadlessSystems(Engine& engine, int width = 1024, int height = 768);

}  // namespace qe
