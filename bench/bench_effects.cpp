// Cost of the game's sprite effects: 1,000 pieces each running a fade and a pulse, per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/SpriteEffect.h"

namespace {

void BM_ThousandSpriteEffects(benchmark::State& state) {
    qe::Engine engine;
    std::vector<SpriteEffect*> effects;
    for (int i = 0; i < 1000; ++i) {
        qe::GameObject* go = qe::GameObject::Create("piece");
        go->AddComponent<qe::SpriteRenderer>();
        effects.push_back(go->AddComponent<SpriteEffect>());
    }
    auto restart = [&] {
        for (SpriteEffect* fx : effects) {
            fx->gameObject()->GetComponent<qe::SpriteRenderer>()->SetColor({1, 1, 1, 1});
            fx->gameObject()->transform().SetLocalScale(glm::vec3(1.0f));
            fx->PlayFadeOut(0, 100.0f, 0);  // long enough never to end inside the measurement
            fx->PlayElacticity(1.2f, 0.8f, 0);
        }
    };
    restart();
    engine.Tick(1.0 / 60);
    // A frame is one physics step: every running effect advances once.
    qe::bench::TimeStirredFrames(state, engine, 200, [&] {
        restart();
        engine.Tick(1.0 / 60);
    });
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandSpriteEffects);

}  // namespace
