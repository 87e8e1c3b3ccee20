// Costs of the physics and pointer paths: a Box2D step over many frozen, touching bodies, and the
// pointer's hit test among many colliders (the point query plus the front-most choice).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace {

qe::EngineOptions Options() {
    qe::EngineOptions o;
    o.screenWidth = 2048;
    o.screenHeight = 1536;
    return o;
}

qe::GameObject* BoxAt(glm::vec2 pos, glm::vec2 size, bool trigger) {
    qe::GameObject* go = qe::GameObject::Create("box");
    go->transform().SetPosition({pos, 0.0f});
    auto* c = go->AddComponent<qe::BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    return go;
}

int TouchingContacts(b2World& world) {
    int n = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching();
    return n;
}

// 200 frozen pieces in a 20 x 10 grid, each overlapping its neighbours and one of 20 trigger frames:
// a busy lesson scene, many times over.
void BM_StepOf200FrozenBodiesWithContacts(benchmark::State& state) {
    qe::Engine engine(Options());
    auto* physics = engine.AddSystem(std::make_unique<qe::PhysicsSystem>());
    for (int f = 0; f < 20; ++f) BoxAt({-950.0f + f * 100.0f, 0.0f}, {100, 1000}, true);
    for (int i = 0; i < 200; ++i) {
        qe::GameObject* go =
            BoxAt({-950.0f + (i % 20) * 95.0f, -450.0f + (i / 20) * 95.0f}, {100, 100}, false);
        go->AddComponent<qe::Rigidbody2D>()->constraints = qe::RigidbodyConstraints2D::FreezeAll;
    }
    physics->FixedStep(1.0f / 60.0f);
    for (auto _ : state) physics->FixedStep(1.0f / 60.0f);
    state.counters["touching"] = TouchingContacts(physics->world());
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_StepOf200FrozenBodiesWithContacts)->Unit(benchmark::kMicrosecond);

// The same, while the game drags one piece every step (its pose is pushed into Box2D each time).
void BM_StepOf200FrozenBodiesOneDragged(benchmark::State& state) {
    qe::Engine engine(Options());
    auto* physics = engine.AddSystem(std::make_unique<qe::PhysicsSystem>());
    for (int f = 0; f < 20; ++f) BoxAt({-950.0f + f * 100.0f, 0.0f}, {100, 1000}, true);
    qe::GameObject* dragged = nullptr;
    for (int i = 0; i < 200; ++i) {
        qe::GameObject* go =
            BoxAt({-950.0f + (i % 20) * 95.0f, -450.0f + (i / 20) * 95.0f}, {100, 100}, false);
        go->AddComponent<qe::Rigidbody2D>()->constraints = qe::RigidbodyConstraints2D::FreezeAll;
        dragged = go;
    }
    physics->FixedStep(1.0f / 60.0f);
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f;
        dragged->transform().SetPosition({std::fmod(t * 7.0f, 1800.0f) - 900.0f, 300.0f, 0.0f});
        physics->FixedStep(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_StepOf200FrozenBodiesOneDragged)->Unit(benchmark::kMicrosecond);

// 500 colliders with renderers over the screen, overlapping several deep; hit tests at spread points.
void BM_PointerHitTestAmong500Colliders(benchmark::State& state) {
    qe::Engine engine(Options());
    engine.AddSystem(std::make_unique<qe::PhysicsSystem>());
    engine.AddSystem(std::make_unique<qe::InputSystem>());
    auto* events = engine.AddSystem(std::make_unique<qe::EventSystem>());
    qe::GameObject* cam = qe::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<qe::Camera>();
    static const char* kLayers[] = {"BG", "Default", "Item", "Piece_Idle", "Piece_Pickup"};
    for (int i = 0; i < 500; ++i) {
        float x = static_cast<float>(engine.random().Range(-1000, 1000));
        float y = static_cast<float>(engine.random().Range(-740, 740));
        qe::GameObject* go = BoxAt({x, y}, {160, 160}, i % 3 == 0);
        auto* r = go->AddComponent<qe::Renderer>();
        r->SetSortingLayerName(kLayers[i % 5]);
        r->SetSortingOrder(i % 7);
    }
    events->Raycast({0, 0});
    int hits = 0;
    int k = 0;
    for (auto _ : state) {
        glm::vec2 p{static_cast<float>((k * 379) % 2048), static_cast<float>((k * 211) % 1536)};
        ++k;
        hits += events->Raycast(p).isValid();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PointerHitTestAmong500Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
