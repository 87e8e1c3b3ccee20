// Costs of the engine core: a frame of many updating objects, cloning a template, loading a scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/detail/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace {

// Times four costs separately: updating 1,000 components per tick, cloning a live tree, building
// the same tree from a prefab, and loading it from a scene file. The last three share
// TemplateJson, whose leaves carry a Spinner, so they cover component fields and references as
// well as bare objects. Each creates its Engine before making any object, and the tree benchmarks
// destroy their result with the timer paused.
class Spinner : public qe::Component {
    QE_COMPONENT(Spinner, qe::Component)
  public:
    float speed = 90.0f;
    // Update never reads this; the JSON points it at Branch0 in every leaf, giving the tree
    // benchmarks a reference to carry.
    qe::Ref<qe::GameObject> buddy;
    void Update() override {
        glm::vec3 e = transform().localEulerAngles();
        // Degrees per second: at the default 90, a delta of 1/60 s adds 1.5 degrees.
        e.z += speed * qe::Time::deltaTime();
        transform().SetLocalEulerAngles(e);
    }
};

}  // namespace

QE_REGISTER_COMPONENT(Spinner)
void Spinner::Bind(qe::TypeBuilder<Spinner>& t) {
    // These field names must match the keys TemplateJson writes.
    t.Field("speed", &Spinner::speed).Field("buddy", &Spinner::buddy);
}

namespace {

// A template of `count` objects: a root with ten branches, each holding the rest as a chain of leaves.
// References are paths from the tree root; in a scene they start with the root's own name.
nlohmann::json TemplateJson(int count, const std::string& refPrefix = "") {
    nlohmann::json root = {{"name", "Root"}, {"children", nlohmann::json::array()}};
    int made = 1;
    for (int b = 0; made < count; ++b) {
        nlohmann::json branch = {{"name", "Branch" + std::to_string(b)},
                                 {"children", nlohmann::json::array()}};
        ++made;
        // For 200, nine branches take 20 leaves each, reaching 1 + 9 * 21 = 190 objects; the tenth
        // branch and 9 leaves complete the count. Below 10, count / 10 is 0 and only branches are
        // made.
        for (int l = 0; l < count / 10 && made < count; ++l, ++made) {
            branch["children"].push_back(
                {{"name", "Leaf" + std::to_string(l)},
                 {"transform", {{"position", {l, b, 0}}}},
                 {"components",
                  {{{"type", "Spinner"}, {"speed", l}, {"buddy", {{"ref", refPrefix + "Branch0"}}}}}}});
        }
        root["children"].push_back(branch);
    }
    return root;
}

void BM_FrameOf1000UpdatingObjects(benchmark::State& state) {
    qe::Engine engine;
    for (int i = 0; i < 1000; ++i) qe::GameObject::Create("o")->AddComponent<Spinner>();
    // Keeps first-tick work out of the timed loop.
    engine.Tick(1.0 / 60);
    for (auto _ : state) engine.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000UpdatingObjects);

void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
    qe::Engine engine;
    auto prefab = qe::Prefab::FromJson(TemplateJson(200), "Tree", "bench");
    qe::GameObject* original = qe::Instantiate(*prefab);
    for (auto _ : state) {
        // Copies the live tree, unlike the prefab benchmark below, which starts from the template
        // on every pass.
        qe::GameObject* copy = qe::Instantiate(original);
        state.PauseTiming();
        engine.DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate200ObjectTemplate);

void BM_BuildTemplateFromData200(benchmark::State& state) {
    qe::Engine engine;
    auto prefab = qe::Prefab::FromJson(TemplateJson(200), "Tree", "bench");
    for (auto _ : state) {
        qe::GameObject* copy = qe::Instantiate(*prefab);
        state.PauseTiming();
        engine.DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildTemplateFromData200);

void BM_LoadSceneFileOf200Objects(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "quibo-bench-scene").string();
    std::filesystem::create_directories(dir + "/Scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir + "/Scenes/Bench.scene.json")
        << nlohmann::json{{"objects", {TemplateJson(200, "Root/")}}}.dump();
    qe::EngineOptions o;
    o.dataDir = dir;
    qe::Engine engine(o);
    for (auto _ : state) {
        qe::SceneLoader::LoadSceneFile(engine, dir + "/Scenes/Bench.scene.json");
        state.PauseTiming();
        // Without this, each pass would add another 200 objects to the engine.
        for (qe::GameObject* r : engine.RootObjects()) engine.DestroyImmediate(r);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneFileOf200Objects);

}  // namespace
