// The standard set of systems, in the order their phases must run within each frame.
#include "app/StandardSystems.h"

#include "engine/animator/detail/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/NullAudioDevice.h"
#include "engine/audio/detail/WavWriter.h"
#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/RenderSystem.h"
#include "engine/render/detail/TextureAtlas.h"
#include "engine/skeleton/detail/SkeletonSystem.h"
#include "engine/tween/detail/TweenSystem.h"
#include "engine/ui/detail/UISystem.h"

namespace qe {

void InstallStandardSystems(Engine& engine, std::unique_ptr<Graphics> graphics,
                            std::unique_ptr<AudioDevice> audio) {
    engine.SetScreenSize(graphics ? graphics->width() : engine.screenWidth(),
                         graphics ? graphics->height() : engine.screenHeight());
    // A skeleton's small pictures share one texture, so each pose draws in one batch.
    TextureAtlas::SetEnabled(engine, true);
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    engine.AddSystem(std::make_unique<EventSystem>());
    engine.AddSystem(std::make_unique<TweenSystem>());
    engine.AddSystem(std::make_unique<AnimatorSystem>());
    engine.AddSystem(std::make_unique<SkeletonSystem>());
    engine.AddSystem(std::make_unique<UISystem>());
    engine.AddSystem(
        std::make_unique<AudioSystem>(audio ? std::move(audio) : std::make_unique<NullAudioDevice>()));
    if (graphics) {
        // The game's pictures are made for its 2048 × 1536 reference screen.
        graphics->SetReferenceScreen(2048, 1536);
        engine.AddSystem(std::make_unique<RenderSystem>(std::move(graphics)));
    }
}

void InstallHeadlessSystems(Engine& engine, int width, int height) {
    InstallStandardSystems(engine, Graphics::Headless(width, height), std::make_unique<NullAudioDevice>());
}

std::unique_ptr<Engine> RebuildEngine(std::unique_ptr<Engine> old, uint64_t seed) {
    EngineOptions options = old->options();
    options.seed = seed;
    std::unique_ptr<Graphics> graphics;
    if (auto* render = old->GetSystem<RenderSystem>()) graphics = render->ReleaseGraphics();
    std::unique_ptr<AudioDevice> device;
    WavWriter recording;
    if (auto* audio = old->GetSystem<AudioSystem>()) {
        device = audio->ReleaseDevice();
        recording = audio->TakeRecording();
    }
    // The old engine goes first: only one is current at a time, and its objects let go of their
    // pictures and sounds while the backends they were made on are still there.
    old.reset();
    auto fresh = std::make_unique<Engine>(options);
    InstallStandardSystems(*fresh, std::move(graphics), std::move(device));
    if (auto* audio = fresh->GetSystem<AudioSystem>()) audio->ContinueRecording(std::move(recording));
    return fresh;
}

}  // namespace qe
