// Costs of the skeleton runtime: 100 skeletons of 20 bones posed every frame, then also drawn
// into a headless frame, as a busy lesson scene would have them.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/detail/RenderSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/detail/SkeletonJson.h"
#include "engine/skeleton/detail/SkeletonSystem.h"

namespace {

// The benchmark names spell out 100 and 20, so changing either constant leaves them stale. The
// bone count includes the root.
constexpr int kSkeletons = 100;
constexpr int kBones = 20;

// Built by appending: GCC 12 at -O3 misreports "literal" + std::string as an overlapping copy.
std::string Name(char prefix, int i) {
    // Parentheses matter: one copy of the prefix. Braces would make a two-character string
    // starting with the character of code 1.
    std::string s(1, prefix);
    s.append(std::to_string(i));
    return s;
}

// A root with two arms of bones, one slot and sprite per bone (two textures, alternating by arm),
// and a looping animation that turns every bone on a Bézier, moves some, tints some, and raises
// an event twice a loop.
std::string SkeletonJsonText() {
    nlohmann::json j;
    // An explicit array, because a bare brace list of pairs can be taken for an object.
    j["bones"] = nlohmann::json::array({{{"name", "b0"}}});
    for (int i = 1; i < kBones; ++i) {
        // Bones 1 and 2 hang from the root, and each later one from the bone two before it: 7 from
        // 5, 8 from 6. Odd and even numbers thus form the two arms, and a parent is listed before
        // its children.
        int parent = i <= 2 ? 0 : i - 2;
        j["bones"].push_back({{"name", Name('b', i)},
                              {"parent", Name('b', parent)},
                              {"x", 12},
                              {"rotation", i % 2 ? 10 : -10}});
    }
    for (int i = 0; i < kBones; ++i) {
        std::string slot = Name('s', i), bone = Name('b', i), attachment = Name('a', i);
        j["slots"].push_back({{"name", slot}, {"bone", bone}, {"attachment", attachment}});
        j["skins"]["default"][slot][attachment] = {{"sprite", i % 2 ? "Bench/Light" : "Bench/Dark"},
                                                   {"x", 6}};
        auto& timelines = j["animations"]["Wave"]["bones"][bone];
        // The angle starts and ends at 0, so the loop restarts without a jump. The last key has no
        // curve because no segment follows it.
        timelines["rotate"] = {{{"time", 0}, {"angle", 0}, {"curve", {0.25, 0, 0.75, 1}}},
                               {{"time", 1}, {"angle", 15}, {"curve", {0.25, 0, 0.75, 1}}},
                               {{"time", 2}, {"angle", 0}}};
        if (i % 4 == 0) timelines["translate"] = {{{"time", 0}}, {{"time", 1}, {"y", 4}}, {{"time", 2}}};
        // Slots 0, 5, 10 and 15 are tinted. The colour does not return to its start, so it jumps
        // back on each loop.
        if (i % 5 == 0)
            j["animations"]["Wave"]["slots"][slot]["color"] = {{{"time", 0}, {"color", "#ffffffff"}},
                                                               {{"time", 2}, {"color", "#ff8080ff"}}};
    }
    j["events"]["Beat"] = nlohmann::json::object();
    j["animations"]["Wave"]["events"] = {{{"time", 0.5}, {"name", "Beat"}},
                                         {{"time", 1.5}, {"name", "Beat"}}};
    return j.dump();
}

std::shared_ptr<qe::SkeletonData> MakeData() {
    std::map<std::string, std::shared_ptr<qe::Sprite>> sprites;
    // These names must match the sprite paths in the JSON exactly: the reader's lookup would
    // insert and return a null sprite for an unknown one. The shade fills all four channels, so
    // alpha is 230 or 90 too.
    for (auto [name, shade] : {std::pair{"Bench/Light", 230}, std::pair{"Bench/Dark", 90}}) {
        std::vector<uint8_t> rgba(16 * 16 * 4, static_cast<uint8_t>(shade));
        sprites[name] = qe::Sprite::Create(qe::Texture::FromRGBA(16, 16, rgba, name));
    }
    qe::SkeletonJson reader("bench.skel.json", [&](const std::string& path) { return sprites[path]; });
    return reader.ReadText(SkeletonJsonText(), "bench");
}

// All skeletons share one data object and stand ten to a row: number 37 lands at x = 7 * 90 - 450
// = 180, y = 3 * 70 - 350 = -140. The handlers keep a reference to the counter, so it must live as
// long as frames are ticked.
void Populate(const std::shared_ptr<qe::SkeletonData>& data, int& beats) {
    for (int i = 0; i < kSkeletons; ++i) {
        qe::GameObject* go = qe::GameObject::Create("skeleton");
        go->transform().SetPosition({(i % 10) * 90.0f - 450.0f, (i / 10) * 70.0f - 350.0f, 0.0f});
        auto* s = go->AddComponent<qe::SkeletonAnimation>();
        s->skeletonDataAsset = data;
        s->Initialize();
        // Staggered, so loops and events do not all land on the same frame.
        s->state().SetAnimation(0, "Wave", true)->timeScale = 0.8f + 0.004f * i;
        // Two beats per two-second loop make one per second times the time scale, about 99.8 per
        // simulated second over all 100 skeletons, or 1.7 a tick.
        s->state().Event.connect(s, [&beats](qe::TrackEntry*, const qe::EventData&) { ++beats; });
    }
}

void BM_Pose100Skeletons20Bones(benchmark::State& state) {
    qe::Engine engine;
    engine.AddSystem(std::make_unique<qe::SkeletonSystem>());
    auto data = MakeData();
    int beats = 0;
    Populate(data, beats);
    // An untimed first tick keeps one-off costs out of the measurement.
    engine.Tick(1.0 / 60);
    for (auto _ : state) engine.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kSkeletons);
    // A rate over measured time, not simulated time, so it rises as ticks get cheaper.
    state.counters["events"] = benchmark::Counter(beats, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Pose100Skeletons20Bones)->Unit(benchmark::kMicrosecond);

void BM_PoseAndDraw100Skeletons20BonesHeadless(benchmark::State& state) {
    // SDL reads this hint when its video starts, so it is set before the graphics are made.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    qe::Engine engine;
    engine.SetScreenSize(1024, 768);
    engine.AddSystem(std::make_unique<qe::SkeletonSystem>());
    auto* render = engine.AddSystem(std::make_unique<qe::RenderSystem>(qe::Graphics::Headless(1024, 768)));
    qe::GameObject* cam = qe::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    // Half the screen height, so one world unit is one pixel and every skeleton's origin is in
    // view.
    cam->AddComponent<qe::Camera>()->SetOrthographicSize(384.0f);
    auto data = MakeData();
    int beats = 0;
    Populate(data, beats);
    engine.Tick(1.0 / 60);
    for (auto _ : state) engine.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kSkeletons);
    // Counts the last frame only, not a total over the run.
    state.counters["drawCalls"] = render->lastDrawCalls();
}
BENCHMARK(BM_PoseAndDraw100Skeletons20BonesHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
