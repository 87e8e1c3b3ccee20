// Headless frames of the real game at 1024 × 768 over the packaged assets: the intro at rest, the
// loading cover closed over it, the menu settled and spinning, and a lesson-like screen of letter sprites.
// Each reports the draw calls of its last frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/StandardSystems.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/detail/RenderSystem.h"
#include "game/frame/CSceneTransitionManager.h"

namespace {

using namespace qe;

constexpr int kWidth = 1024, kHeight = 768;
constexpr double kFrame = 1.0 / 60.0;

struct Game {
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;

    Game() {
        Log::SetDebugEnabled(false);
        EngineOptions o;
        o.seed = 7;
        o.dataDir = QUIBO_SOURCE_ASSETS;
        o.prefsDir = "/tmp/quibo-bench-prefs";
        engine = std::make_unique<Engine>(o);
        InstallHeadlessSystems(*engine, kWidth, kHeight);
        render = engine->GetSystem<RenderSystem>();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) engine->Tick(kFrame);
    }
};

void Measure(benchmark::State& state, Game& game) {
    for (auto _ : state) game.engine->Tick(kFrame);
    state.counters["draw_calls"] = game.render->lastDrawCalls();
    state.counters["renderers"] = game.render->lastRendererCount();
}

// The intro once its animation has played and its play button is up.
void BM_Frame_Intro(benchmark::State& state) {
    Game game;
    game.engine->LoadScene("QuiboABC_IntroScene");
    game.Run(8.0);
    Measure(state, game);
}

// The fade cover closed over the intro with its loading state playing: what a child sees while the
// next scene loads. The change never happens, so the cover stays closed for as long as it is timed.
void BM_Frame_LoadingCover(benchmark::State& state) {
    Game game;
    game.engine->LoadScene("QuiboABC_IntroScene");
    game.Run(8.0);
    CSceneTransitionManager* manager = CSceneTransitionManager::Instance();
    if (!manager) {
        state.SkipWithError("no transition manager");
        return;
    }
    manager->DeloyTransition([] {}, ENumCollection::SceneTransitionType::Fade);
    for (double t = 0; t < 2.0 && !manager->threatsGO()->activeSelf(); t += kFrame) game.engine->Tick(kFrame);
    if (!manager->threatsGO()->activeSelf()) {
        state.SkipWithError("the loading state never came up");
        return;
    }
    Measure(state, game);
}

// The menu with its wheel of balloon letters, settled: the letters fly in first, and the wheel's
// opening spin (401 physics steps and a corrective turn) is over by 15 s.
void BM_Frame_Menu(benchmark::State& state) {
    Game game;
    game.engine->LoadScene("QuiboABC_Menu");
    game.Run(16.0);
    Measure(state, game);
}

// The same menu while its wheel turns a degree and a half a frame, as at the end of its opening
// spin or under a finger: the wheel and its letters move every frame.
void BM_Frame_MenuSpinning(benchmark::State& state) {
    Game game;
    game.engine->LoadScene("QuiboABC_Menu");
    game.Run(16.0);
    GameObject* wheel = game.engine->Find("Wheel");
    if (!wheel) {
        state.SkipWithError("no wheel in the menu");
        return;
    }
    for (auto _ : state) {
        glm::vec3 e = wheel->transform().eulerAngles();
        wheel->transform().SetEulerAngles({e.x, e.y, e.z + 1.5f});
        game.engine->Tick(kFrame);
    }
    state.counters["draw_calls"] = game.render->lastDrawCalls();
    state.counters["renderers"] = game.render->lastRendererCount();
}

// A lesson's screen as its pieces stand: the lesson background, the 26 capital and 26 small letters
// with their frames, and two pictures, all upright sprites from the packaged pictures.
void BM_Frame_LessonLike(benchmark::State& state) {
    Game game;
    game.engine->LoadScene("QuiboABC_Menu");  // a camera and the game's screen adaptation
    game.engine->Tick(kFrame);
    for (GameObject* root : game.engine->RootObjects())
        if (!root->GetComponent<Camera>() && root->name() != "Main Camera") root->SetActive(false);
    auto add = [&](const std::string& path, glm::vec2 at, const char* layer, int order) {
        auto sprite = Resources::Load<Sprite>(path);
        if (!sprite) return;
        GameObject* go = GameObject::Create(path);
        go->transform().SetPosition({at.x, at.y, 0.0f});
        go->transform().SetLocalScale({0.25f, 0.25f, 1.0f});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
    };
    if (auto bg = Resources::Load<Sprite>("Sprites/Backgrounds/BG_Lesson")) {
        GameObject* go = GameObject::Create("BG");
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(bg);
        r->SetSortingLayerName("BG");
    }
    for (int i = 0; i < 26; ++i) {
        std::string upper(1, static_cast<char>('A' + i)), lower(1, static_cast<char>('a' + i));
        float x = -900.0f + 72.0f * static_cast<float>(i);
        add("Sprites/Letters/Upper_" + upper + "_Frame", {x, 300.0f}, "Item", 0);
        add("Sprites/Letters/Upper_" + upper, {x, 300.0f}, "Piece_Idle", 0);
        add("Sprites/Letters/Lower_" + lower + "_Frame", {x, -200.0f}, "Item", 0);
        add("Sprites/Letters/Lower_" + lower, {x, -200.0f}, "Piece_Idle", 0);
    }
    add("Sprites/Pictures/Apple", {-400.0f, -550.0f}, "Item2", 0);
    add("Sprites/Pictures/Ant", {400.0f, -550.0f}, "Item2", 0);
    game.Run(0.5);
    Measure(state, game);
}

BENCHMARK(BM_Frame_Intro)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_LoadingCover)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Menu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_MenuSpinning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_LessonLike)->Unit(benchmark::kMillisecond);

}  // namespace
