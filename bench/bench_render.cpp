// Headless frame cost: 2,000 sprites on mixed sorting layers at 1024 × 768, the game's camera
// (orthographic size 768, so the 2048 × 1536 reference world fills the screen).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/detail/RenderSystem.h"

namespace {

using namespace qe;

constexpr int kWidth = 1024, kHeight = 768;
const char* const kLayers[] = {"BG", "Default", "Item", "Item2", "Piece_Idle", "Piece_Pickup", "UI"};

std::shared_ptr<Sprite> Disc(int size, const Color& c) {
    std::vector<uint8_t> rgba;
    rgba.reserve(size * size * 4);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool inside = std::hypot(x + 0.5f - r, y + 0.5f - r) < r;
            rgba.insert(rgba.end(),
                        {static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                         static_cast<uint8_t>(c.b * 255), static_cast<uint8_t>(inside ? 255 : 0)});
        }
    return Sprite::Create(Texture::FromRGBA(size, size, rgba, "disc"));
}

struct Scene {
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;

    // `orthographicSize` 768 is the game's camera (sprites drawn at half size on this screen); 384
    // draws them pixel for pixel. `translucent` gives each sprite an alpha below 1.
    Scene(int sprites, bool rotated, float orthographicSize, bool translucent) {
        EngineOptions o;
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        engine = std::make_unique<Engine>(o);
        render = engine->AddSystem(std::make_unique<RenderSystem>(Graphics::Headless(kWidth, kHeight)));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->SetOrthographicSize(orthographicSize);
        // A few textures, as a scene's pictures share them, 128 world units across.
        std::shared_ptr<Sprite> pictures[] = {Disc(128, {1, 0.3f, 0.3f}), Disc(128, {0.3f, 1, 0.3f}),
                                              Disc(128, {0.3f, 0.3f, 1}), Disc(128, {1, 1, 0.3f})};
        RandomSource& random = engine->random();
        for (int i = 0; i < sprites; ++i) {
            GameObject* go = GameObject::Create("Sprite");
            go->transform().SetPosition(
                {random.Range(-1024.0f, 1024.0f), random.Range(-768.0f, 768.0f), 0.0f});
            if (rotated) go->transform().SetLocalEulerAngles({0, 0, random.Range(0.0f, 360.0f)});
            auto* r = go->AddComponent<SpriteRenderer>();
            r->SetSprite(pictures[random.Range(0, 4)]);
            r->SetSortingLayerName(kLayers[random.Range(0, 7)]);
            r->SetSortingOrder(random.Range(-5, 5));
            if (translucent) r->SetColor(Color{1, 1, 1, random.Range(0.6f, 0.95f)});
        }
        engine->Tick(1.0 / 60.0);  // uploads the textures
    }
};

void Frames(benchmark::State& state, bool rotated, float orthographicSize, bool translucent) {
    Scene scene(static_cast<int>(state.range(0)), rotated, orthographicSize, translucent);
    for (auto _ : state) scene.engine->Tick(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["draw_calls"] = scene.render->lastDrawCalls();
    state.counters["renderers"] = scene.render->lastRendererCount();
}

// The game's camera (sprites at half size on this screen), mixed layers, opaque: the figure to watch.
void BM_HeadlessFrame_Sprites(benchmark::State& state) {
    Frames(state, false, 768, false);
}
// The same with every sprite translucent: SDL's software blitter takes its slow path.
void BM_HeadlessFrame_TranslucentSprites(benchmark::State& state) {
    Frames(state, false, 768, true);
}
// Turned at random angles: triangles instead of rectangle blits.
void BM_HeadlessFrame_RotatedSprites(benchmark::State& state) {
    Frames(state, true, 768, false);
}
// Pixel for pixel and opaque: the software renderer's fastest path, for comparison.
void BM_HeadlessFrame_UnscaledSprites(benchmark::State& state) {
    Frames(state, false, 384, false);
}

// The title logo as a 16:9 screen shows it: a 2490 × 974 picture about 1070 pixels wide, turned a
// little as it wobbles, so it goes to SDL as triangles large enough to need cutting.
void BM_HeadlessFrame_LargeTurnedPicture(benchmark::State& state) {
    constexpr int w = 1600, h = 900;
    EngineOptions o;
    o.screenWidth = w;
    o.screenHeight = h;
    Engine engine(o);
    auto* render = engine.AddSystem(std::make_unique<RenderSystem>(Graphics::Headless(w, h)));
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->SetOrthographicSize(h / 2.0f);
    std::vector<uint8_t> rgba(2490u * 974u * 4u);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7u);
    GameObject* go = GameObject::Create("Logo");
    go->transform().SetLocalScale({1070.0f / 2490.0f, 420.0f / 974.0f, 1.0f});
    go->transform().SetLocalEulerAngles({0, 0, 3.0f});
    go->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(Texture::FromRGBA(2490, 974, rgba, "logo")));
    engine.Tick(1.0 / 60.0);
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    state.counters["draw_calls"] = render->lastDrawCalls();
}

BENCHMARK(BM_HeadlessFrame_Sprites)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessFrame_TranslucentSprites)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessFrame_RotatedSprites)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessFrame_UnscaledSprites)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessFrame_LargeTurnedPicture)->Unit(benchmark::kMillisecond);

}  // namespace
