// The engine: owns every object of the run, drives the frame in a fixed order and loads scenes.
// Tests drive it with Tick(dt) on a virtual clock; only the app reads the wall clock.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/detail/System.h"
#include "engine/routine/detail/RoutineRunner.h"

namespace qe {

class Prefs;

struct EngineOptions {
    uint64_t seed = 1;
    std::string dataDir;     // the assets/ folder; empty: none (tests that build objects by hand)
    std::string prefsDir;    // where the preference store lives; empty: nothing is stored
    int screenWidth = 1024;  // the screen the game adapts to; the window backend keeps it current
    int screenHeight = 768;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // Runs one frame of `dtSeconds` of unscaled time.
    void Tick(double dtSeconds);
    // Requests a scene; it replaces the current one at the start of the next frame. False if the
    // scene is neither in the build nor a developer scene (logged once per name). A scene of the
    // build whose file is missing is accepted and fails when its turn comes, like an unreadable one.
    bool LoadScene(const std::string& name);
    // Loads the first scene named by Scenes/build.json.
    bool LoadFirstScene();
    const std::string& activeSceneName() const { return activeSceneName_; }
    int activeSceneId() const { return activeSceneId_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    // Where the run goes when a scene cannot be read after another one loaded cleanly: given the
    // scene that failed and the last one that loaded, the scene to load in its place, in the same
    // frame, or empty to give up. Its own failure is final, so nothing goes round for ever.
    using SceneFallback =
        std::function<std::string(const std::string& failed, const std::string& lastLoaded)>;
    void SetSceneFallback(SceneFallback fallback) { sceneFallback_ = std::move(fallback); }
    // True when the last scene load could not read its file and nothing took its place (one line
    // said why): the screen is empty and the run has nowhere to go.
    bool sceneLoadFailed() const { return sceneLoadFailed_; }
    std::vector<std::string> buildScenes() const;

    // Objects.
    GameObject* CreateObject(std::string name, int scene = -1);
    void Destroy(Object* object, float delaySeconds = 0.0f);
    void DestroyImmediate(Object* object);
    void MarkPersistent(GameObject* object);
    std::vector<GameObject*> RootObjects() const;
    // First active object with this name anywhere (roots first, then depth-first), or null.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    size_t objectCount() const { return objects_.size(); }

    // Services.
    TimeState& time() { return time_; }
    RandomSource& random() { return random_; }
    RoutineRunner& routines() { return routines_; }
    // The preference store, opened on first use in options().prefsDir.
    Prefs& prefs();
    const EngineOptions& options() const { return options_; }
    // The size of the game screen in pixels. A change raises screenSizeChanged at once, so the scene on
    // screen can adapt to a resized window or a full-screen toggle without waiting for the next scene.
    void SetScreenSize(int w, int h) {
        if (w == options_.screenWidth && h == options_.screenHeight) return;
        options_.screenWidth = w;
        options_.screenHeight = h;
        screenSizeChanged.raise();
    }
    Event<Engine> screenSizeChanged;
    int screenWidth() const { return options_.screenWidth; }
    int screenHeight() const { return options_.screenHeight; }

    // Systems are installed by the composition root (app/StandardSystems.cpp) and by tests; game code
    // may look one up, not add one.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        raw->OnAttach(*this);
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Run-long state: one instance per type, created on first use, gone with the engine, so every run
    // (and every test) starts fresh.
    template <class T>
    T& State() {
        auto it = state_.find(std::type_index(typeid(T)));
        if (it == state_.end()) it = state_.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
        return *std::static_pointer_cast<T>(it->second);
    }

    // Target frame rate and vertical sync as the game asks for them; the app paces its loop by them.
    int targetFrameRate = 60;
    int vSyncCount = 0;
    bool screenSleepDisabled = false;
    bool audioPaused = false;  // global audio pause, read by the audio system
    // The game asks to end the run (a parent's exit); the app's loop stops after this frame.
    bool quitRequested = false;

  private:
    // Lifecycle dispatch is the engine's own business: objects, components and the scene and
    // template loader call it; game code goes through GameObject and Component.
    friend class GameObject;
    friend class Component;
    friend class SceneLoader;
    void ActivateTree(GameObject* root);  // Awake/OnEnable for a freshly built, active tree
    void OnActiveChanged(GameObject* object, bool wasActiveInHierarchy);
    void OnComponentAdded(Component* c);
    void OnComponentEnabledChanged(Component* c);
    // While held, new objects and components get no lifecycle calls (a tree under construction).
    struct ConstructionScope {
        explicit ConstructionScope(Engine& e) : e_(e) { ++e_.constructing_; }
        ~ConstructionScope() { --e_.constructing_; }
        Engine& e_;
    };
    bool constructing() const { return constructing_ > 0; }

    void RunStarts();
    void FixedUpdateAll();
    void UpdateAll(int which);
    void DestroyPending();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void PerformSceneLoad();
    // Replaces the scene with `name`'s file; false with the reason in `error` when it cannot be read.
    bool ReplaceScene(const std::string& name, std::string& error);
    // The file of a scene: one of the build, else a developer scene under Scenes/Dev/; empty when
    // the name cannot be either.
    std::string SceneFile(const std::string& name) const;
    void CallDisable(Component* c);
    void CallEnable(Component* c);
    void Compact();

    EngineOptions options_;
    TimeState time_;
    RandomSource random_;
    RoutineRunner routines_;
    std::unique_ptr<Prefs> prefs_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> state_;

    std::unordered_map<uint32_t, std::unique_ptr<GameObject>> objects_;  // by handle index
    std::vector<GameObject*> roots_;                                     // in creation order
    std::vector<Component*> behaviours_;  // every live component in creation order; null when gone
    std::vector<Component*> pendingStart_;
    struct PendingDestroy {
        Handle handle;
        double atTime;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::string pendingScene_;
    std::string activeSceneName_;
    std::string lastLoadedScene_;  // the last scene whose file loaded; empty before the first
    SceneFallback sceneFallback_;
    int activeSceneId_ = 1;
    int nextSceneId_ = 2;
    int constructing_ = 0;
    bool sceneLoadFailed_ = false;
    double fixedAccumulator_ = 0.0;
    std::set<std::string> loggedMissingScenes_;
    Engine* previous_ = nullptr;
};

}  // namespace qe
