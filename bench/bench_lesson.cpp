// Phase one's busiest frame over the real assets: the five-piece word of Q, every piece out on an idle
// run (moving and flipping through its wiggle), every frame pulsing and a patch burst on every piece.
// Measured twice: the frame's update alone (no renderer installed), and the drawing of that frame
// with the software renderer at 1024 x 768; beside them the floor under any frame drawn in memory.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/RenderContext.h"
#include "engine/render/detail/RenderSystem.h"
#include "game/lesson/CharacterDragAnimation.h"
#include "game/lesson/GameCharacterController.h"
#include "game/lesson/SceneOne.h"

namespace {

constexpr int kLetterQ = 16;
constexpr int kPieces = 5;

struct Lesson {
    std::unique_ptr<qe::Engine> engine;
    SceneOne* one = nullptr;

    // Tries seeds until phase one draws the five-piece set, then plays it up to the dragging.
    explicit Lesson(bool render) {
        for (uint64_t seed = 1; seed < 64 && !one; ++seed) {
            engine.reset();
            engine = qe::bench::StartLesson(kLetterQ, seed, render);
            for (int i = 0; i < 4 && !SceneOne::Instance(); ++i) engine->Tick(1.0 / 60);
            if (SceneOne::Instance() && SceneOne::Instance()->m_listChar.size() == kPieces)
                one = SceneOne::Instance();
        }
        if (!one) return;
        // The pieces come in one a second, speak, and jump: all draggable well within 15 s.
        for (int i = 0; i < 15 * 60; ++i) engine->Tick(1.0 / 60);
    }

    // Every piece sets off on an idle run, every frame pulses, every piece gets a patch burst.
    void Stir() {
        auto* ctrl = GameCharacterController::Instance();
        for (auto& ref : one->m_listChar) {
            auto* piece = dynamic_cast<CharacterDragAnimation*>(ref.get());
            if (!piece) continue;
            piece->RunFreeTouch(glm::vec3(0.0f));
            if (qe::GameObject* frame = piece->m_CharFrame.get())
                if (auto* fx = frame->GetComponent<SpriteEffect>()) fx->PlayOneTimesElac(0.35f, 1, 0);
            if (ctrl) ctrl->StartEffect1(piece->gameObject(), piece->p_ColorEffect);
        }
    }
};

void BM_PhaseOneBusiestFrameUpdate(benchmark::State& state) {
    Lesson lesson(false);
    if (!lesson.one) {
        state.SkipWithError("phase one never drew the five-piece set");
        return;
    }
    lesson.Stir();
    // An idle run lasts 4 s and a burst 1 s: stir again well before the runs end.
    qe::bench::TimeStirredFrames(state, *lesson.engine, 50, [&] { lesson.Stir(); });
}
BENCHMARK(BM_PhaseOneBusiestFrameUpdate)->Unit(benchmark::kMillisecond);

void BM_PhaseOneBusiestFrameRender1024x768(benchmark::State& state) {
    Lesson lesson(true);
    auto* render = lesson.one ? lesson.engine->GetSystem<qe::RenderSystem>() : nullptr;
    if (!render) {
        state.SkipWithError("phase one never drew the five-piece set");
        return;
    }
    lesson.Stir();
    for (int i = 0; i < 10; ++i) lesson.engine->Tick(1.0 / 60);  // bursts spread, runs under way
    for (auto _ : state) render->Render();
}
BENCHMARK(BM_PhaseOneBusiestFrameRender1024x768)->Unit(benchmark::kMillisecond);

// The same screen before anything of the lesson shows (the backdrop and the empty row): what the
// frame costs the renderer without the pieces, frames and bursts.
void BM_GameplayBackdropRender1024x768(benchmark::State& state) {
    Lesson lesson(true);
    auto* render = lesson.one ? lesson.engine->GetSystem<qe::RenderSystem>() : nullptr;
    if (!render) {
        state.SkipWithError("phase one never drew the five-piece set");
        return;
    }
    for (auto& ref : lesson.one->m_listChar) {
        ref->gameObject()->SetActive(false);
        if (qe::GameObject* frame = ref->m_CharFrame.get()) frame->SetActive(false);
    }
    lesson.engine->Tick(1.0 / 60);
    for (auto _ : state) render->Render();
}
BENCHMARK(BM_GameplayBackdropRender1024x768)->Unit(benchmark::kMillisecond);

// The floor: one opaque picture the size of the screen copied over it, the least a frame that
// shows a backdrop can cost; and the bare memory copy of that many pixels beside it.
void BM_FullScreenCopy1024x768(benchmark::State& state) {
    auto graphics = qe::Graphics::Headless(1024, 768);
    std::vector<uint8_t> rgba(1024 * 768 * 4, 200);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    auto picture = qe::Texture::FromRGBA(1024, 768, rgba, "backdrop");
    if (!graphics || !picture) {
        state.SkipWithError("no headless frame");
        return;
    }
    const glm::vec2 corners[4] = {{0, 768}, {1024, 768}, {1024, 0}, {0, 0}};
    for (auto _ : state) {
        qe::RenderContext context(*graphics, glm::mat3(1.0f));
        context.DrawQuadScreen(picture.get(), corners, {0, 0, 1, 1}, qe::Color::white());
    }
}
BENCHMARK(BM_FullScreenCopy1024x768)->Unit(benchmark::kMillisecond);

void BM_FullScreenMemcpy1024x768(benchmark::State& state) {
    std::vector<uint32_t> from(1024 * 768, 0xFF808080u), to(1024 * 768);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullScreenMemcpy1024x768)->Unit(benchmark::kMillisecond);

}  // namespace
