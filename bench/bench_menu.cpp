// Cost of the letter menu as packaged, with its wheel of 26 balloon letters turning a degree per
// physics step: one physics step (the letters' upright pose and size, the Box2D step of the wheel's
// body and its colliders), and one whole frame of everything but drawing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/StandardSystems.h"
#include "engine/audio/detail/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/detail/Graphics.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/menu/DragWheel.h"
#include "game/menu/WheelComponent.h"
#include "game/ui/UIControllerABC.h"

namespace {

// The packaged menu, reached from a lesson so the wheel stands ready at once, on a 4:3 screen;
// every system but drawing runs.
struct Menu {
    std::unique_ptr<qe::Engine> engine;
    qe::GameObject* wheel = nullptr;
    std::vector<WheelComponent*> letters;

    Menu() {
        qe::EngineOptions o;
        o.dataDir = QUIBO_SOURCE_ASSETS;
        o.prefsDir = (std::filesystem::temp_directory_path() / "quibo-bench-menu").string();
        std::filesystem::create_directories(o.prefsDir);
        engine = std::make_unique<qe::Engine>(o);
        qe::InstallStandardSystems(*engine, nullptr, std::make_unique<qe::NullAudioDevice>());
        UIControllerABC::m_isBackFromGame() = true;
        SaveScene::Scene() = 0;
        engine->LoadScene("QuiboABC_Menu");
        for (int i = 0; i < 30; ++i) engine->Tick(1.0 / 60);
        wheel = engine->Find("Wheel");
        if (!wheel) return;
        for (qe::Transform* child : wheel->transform().children())
            if (auto* wc = child->gameObject()->GetComponent<WheelComponent>()) letters.push_back(wc);
    }
    // The wheel a degree further round, as its turns move it.
    void Turn() {
        glm::vec3 e = wheel->transform().eulerAngles();
        wheel->transform().SetEulerAngles({e.x, e.y, e.z + 1.0f});
    }
};

void BM_MenuPhysicsStepWheelTurning(benchmark::State& state) {
    Menu menu;
    if (menu.letters.size() != 26) {
        state.SkipWithError("the menu's wheel did not build its 26 letters");
        return;
    }
    auto* physics = menu.engine->GetSystem<qe::PhysicsSystem>();
    for (auto _ : state) {
        menu.Turn();
        for (WheelComponent* wc : menu.letters) wc->FixedUpdate();
        physics->FixedStep(1.0f / 60.0f);
    }
}
BENCHMARK(BM_MenuPhysicsStepWheelTurning)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameUpdateOnlyWheelTurning(benchmark::State& state) {
    Menu menu;
    if (menu.letters.size() != 26) {
        state.SkipWithError("the menu's wheel did not build its 26 letters");
        return;
    }
    for (auto _ : state) {
        menu.Turn();
        menu.engine->Tick(1.0 / 60);
    }
}
BENCHMARK(BM_MenuFrameUpdateOnlyWheelTurning)->Unit(benchmark::kMicrosecond);

}  // namespace
