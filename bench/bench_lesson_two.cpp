// Phase two's busiest frame over the real assets: K's story skeleton playing with its caption, the
// picture's halo turning, the rest effect's sparkle, and a flurry of tap bursts of the word across the
// screen. Measured twice: the frame's update alone (no renderer installed), and the drawing of that
// frame with the software renderer at 1024 x 768.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/RenderSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/effects/SpriteEffect.h"
#include "game/lesson/CharacterDragAnimation.h"
#include "game/lesson/EffectTextClickScreenManager.h"
#include "game/lesson/GameCharacterController.h"
#include "game/lesson/SceneOne.h"
#include "game/lesson/SceneTwo.h"

namespace {

constexpr int kLetterK = 10;
constexpr int kBurstsPerStir = 6;

struct Lesson {
    std::unique_ptr<qe::Engine> engine;
    SceneTwo* two = nullptr;
    EffectTextClickScreenManager* taps = nullptr;
    int stirs = 0;

    // K's lesson with phase one handed over at once (its pieces carried into phase two as the lesson
    // controller carries them) and the story started without waiting for the egg and the drag.
    explicit Lesson(bool render) {
        engine = qe::bench::StartLesson(kLetterK, 3, render);
        // Long enough for the scene's cover to have opened, well before the pieces are draggable.
        for (int i = 0; i < 4 * 60; ++i) engine->Tick(1.0 / 60);
        SceneOne* one = SceneOne::Instance();
        GameCharacterController* ctrl = GameCharacterController::Instance();
        if (!one || !ctrl || !ctrl->m_gSceneTwo) return;
        qe::GameObject* phase = ctrl->m_gSceneTwo.get();
        auto* sceneTwo = phase->GetComponent<SceneTwo>();
        for (auto& ref : one->m_listChar) {
            ref->transform().SetParent(&phase->transform(), true);
            sceneTwo->m_listChar.push_back(ref);
        }
        sceneTwo->m_gMainChar = one->m_gMainChar;
        ctrl->m_gSceneOne->SetActive(false);
        phase->SetActive(true);
        two = sceneTwo;
        // The picture as it rests over the word: its halo turning, its sparkle started.
        if (qe::GameObject* item = two->item()) {
            item->SetActive(true);
            if (auto* fx = item->GetComponent<SpriteEffect>()) fx->PlayHaloRotate(5, 2, 0, true);
        }
        two->StartCoroutine(two->DelayStartEffect(0.0f, glm::vec3(0, 100, 0)));
        SceneTwo::ShowSTB();
        for (int i = 0; i < 40; ++i) engine->Tick(1.0 / 60);  // the story under way, its caption growing
        for (qe::GameObject* root : engine->RootObjects())
            if (auto* t = root->GetComponentInChildren<EffectTextClickScreenManager>(true)) taps = t;
    }

    // A flurry of taps: bursts of the word fly from all over the screen; the story starts again when
    // it nears its end, so every measured frame has it playing.
    bool bursts = true;  // off: the same frame without the tap bursts, to tell their share
    void Stir() {
        if (taps && bursts)
            for (int i = 0; i < kBurstsPerStir; ++i)
                taps->ClickAction(glm::vec3(-700 + 280 * i, ((stirs + i) % 3 - 1) * 300.0f, 0));
        ++stirs;
        qe::GameObject* story = two->story();
        auto* skeleton = story ? story->GetComponent<qe::SkeletonAnimation>() : nullptr;
        if (!skeleton) return;
        auto entry = skeleton->AnimationState().GetCurrent(0);
        if (!entry || entry->TrackTime() > entry->durationSeconds() - 1.0f)
            skeleton->AnimationState().SetAnimation(0, "Story", false);
    }
};

void BM_PhaseTwoBusiestFrameUpdate(benchmark::State& state) {
    Lesson lesson(false);
    if (!lesson.two || !lesson.taps) {
        state.SkipWithError("K's phase two or its tap bursts did not come up");
        return;
    }
    for (int i = 0; i < 5; ++i) {
        lesson.Stir();
        lesson.engine->Tick(1.0 / 60);
    }
    qe::bench::TimeStirredFrames(state, *lesson.engine, 10, [&] { lesson.Stir(); });
}
BENCHMARK(BM_PhaseTwoBusiestFrameUpdate)->Unit(benchmark::kMillisecond);

void BM_PhaseTwoBusiestFrameRender1024x768(benchmark::State& state) {
    Lesson lesson(true);
    lesson.bursts = state.range(0) != 0;
    auto* render = lesson.two && lesson.taps ? lesson.engine->GetSystem<qe::RenderSystem>() : nullptr;
    if (!render) {
        state.SkipWithError("K's phase two or its tap bursts did not come up");
        return;
    }
    for (int i = 0; i < 30; ++i) {
        if (i % 5 == 0) lesson.Stir();
        lesson.engine->Tick(1.0 / 60);
    }
    for (auto _ : state) render->Render();
}
// Argument 1: with the tap bursts; 0: the story frame without them.
BENCHMARK(BM_PhaseTwoBusiestFrameRender1024x768)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
