// The frame loop and the lifecycle: who gets called when, in one place.
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <fstream>

#include "engine/core/TypeInfo.h"
#include "engine/core/detail/GuardedCall.h"
#include "engine/core/detail/SceneSource.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

namespace qe {

namespace {
// The engine that static calls such as Time::deltaTime() reach. The constructor, the destructor
// and Tick() move it; it is null while no engine exists.
Engine* g_current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 8;  // a long stall must not turn into a spiral of steps
// Longest frame the clocks accept, a third of a second; Tick() cuts anything longer, so game time
// falls behind wall time after a stall.
constexpr double kMaxDeltaSeconds = 1.0 / 3.0;

}  // namespace

// Gives routines their view of time; without an engine it returns a default clock rather than
// asserting as Engine::Current() would.
RoutineClock RoutineClock::Now() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return {};
    return {e->time().time, e->time().unscaledTime, e->time().frameCount};
}

// Engines nest: the new one becomes current and remembers the one before, which its destructor
// puts back. They must therefore end in reverse order of creation.
Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Everything goes, persistent objects too; lifecycle ends run so components can let go.
    routines_.Clear();
    // A copy, because DestroyNow() erases from roots_. Objects go before systems_, state_ and
    // prefs_, since OnDestroy callbacks may still use these and each destroyed component is
    // reported to the systems.
    std::vector<GameObject*> roots = roots_;
    for (GameObject* go : roots) DestroyNow(go);
    objects_.clear();
    systems_.clear();
    state_.clear();
    prefs_.reset();
    g_current = previous_;
}

Prefs& Engine::prefs() {
    if (!prefs_) prefs_ = std::make_unique<Prefs>(options_.prefsDir);
    return *prefs_;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}
Engine* Engine::CurrentOrNull() {
    return g_current;
}

// ---- objects -------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, int scene) {
    // A negative scene id, the default argument, stands for the active scene.
    auto go = std::unique_ptr<GameObject>(
        new GameObject(*this, std::move(name), scene < 0 ? activeSceneId_ : scene));
    GameObject* raw = go.get();
    objects_.emplace(raw->handle().index, std::move(go));
    roots_.push_back(raw);
    return raw;
}

void Engine::MarkPersistent(GameObject* go) {
    if (!go) return;
    // Only a root can survive on its own; a child goes with its root, as in every scene editor.
    Transform* root = go->transform().root();
    // Marking the root is enough: ReplaceScene() looks only at the scene_ of roots and destroys
    // whole trees.
    root->gameObject()->scene_ = GameObject::kPersistentScene;
}

// Returns a copy without the roots already marked for destruction, so callers may create or
// destroy objects while walking it.
std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* g : roots_)
        if (!g->destroyPending()) out.push_back(g);
    return out;
}

namespace {
// Depth-first, parent before children. An inactive object ends the search of its whole subtree, so
// nothing beneath it is found either.
GameObject* FindIn(GameObject* go, std::string_view name, bool byTag) {
    if (!go->activeInHierarchy()) return nullptr;
    if ((byTag ? go->tag() : go->name()) == name) return go;
    for (Transform* c : go->transform().children())
        if (GameObject* f = FindIn(c->gameObject(), name, byTag)) return f;
    return nullptr;
}
}  // namespace

GameObject* Engine::Find(std::string_view name) const {
    for (GameObject* r : roots_)
        if (GameObject* f = FindIn(r, name, false)) return f;
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (GameObject* r : roots_)
        if (GameObject* f = FindIn(r, tag, true)) return f;
    return nullptr;
}

// Only queues the object; DestroyPending() ends it late in a frame. The due moment is in scaled
// time: at time 10 a delay of 2 gives 12, and a time scale of 0 holds it back.
void Engine::Destroy(Object* object, float delaySeconds) {
    if (!object || object->destroyPending_) return;
    // Only an undelayed request sets the flag. An object waiting on a delay still counts as live,
    // and a later immediate request can overtake the delayed one.
    if (delaySeconds <= 0.0f) object->destroyPending_ = true;
    pendingDestroy_.push_back({object->handle(), time_.time + std::max(0.0f, delaySeconds)});
}

void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

// enableCalled_ keeps OnEnable and OnDisable strictly paired, however often activation and the
// enabled flag change. The flag flips before the callback, so a nested call finds it settled.
void Engine::CallEnable(Component* c) {
    if (c->enableCalled_) return;
    c->enableCalled_ = true;
    detail::GuardedCall(c, "OnEnable", [&] { c->OnEnable(); });
    // Start runs once in a component's life, so a re-enabled component is queued only if it has
    // neither started nor is already waiting.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(c);
    }
}

void Engine::CallDisable(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    detail::GuardedCall(c, "OnDisable", [&] { c->OnDisable(); });
}

// Ends one component: OnDisable if it was enabled, OnDestroy if it ever had Awake, then its
// routines, then the systems' notice. The pointer is valid until the last step, which frees it.
void Engine::DestroyComponentNow(Component* c) {
    if (c->destroyCalled_) return;
    GameObject* go = c->gameObject_;
    // Set before any callback, so a callback that destroys this component again returns at the
    // guard above.
    c->destroyCalled_ = true;
    if (go->activeInHierarchy()) CallDisable(c);
    if (c->awoken_) detail::GuardedCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    routines_.StopOwner(c->handle());
    for (auto& s : systems_) s->OnComponentDestroyed(c);
    // The slot is nulled, not erased: the update passes walk behaviours_ by index, and erasing
    // would shift later components under them. Compact() reclaims the gaps.
    if (c->behaviourSlot_ < behaviours_.size()) behaviours_[c->behaviourSlot_] = nullptr;
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c), pendingStart_.end());
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);  // deletes it
}

void Engine::DestroyNow(GameObject* go) {
    if (!go || !objects_.count(go->handle().index)) return;
    go->destroyPending_ = true;
    // Disable and destroy the whole subtree's components first, then free the objects bottom-up.
    std::vector<GameObject*> order;
    // Collects parents before children, so the reverse walk at the end frees children before their
    // parents.
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        order.push_back(g);
        for (Transform* t : g->transform().children()) collect(t->gameObject());
    };
    collect(go);
    // The whole subtree gets OnDisable before the first OnDestroy, so no component is destroyed
    // while another in the tree is still enabled.
    for (GameObject* g : order) {
        g->destroyPending_ = true;
        bool active = g->activeInHierarchy();
        for (auto& c : g->components_)
            if (active) CallDisable(c.get());
    }
    for (GameObject* g : order) {
        for (auto& c : g->components_) {
            Component* cp = c.get();
            if (cp->destroyCalled_) continue;
            cp->destroyCalled_ = true;
            if (cp->awoken_) detail::GuardedCall(cp, "OnDestroy", [&] { cp->OnDestroy(); });
            routines_.StopOwner(cp->handle());
            for (auto& s : systems_) s->OnComponentDestroyed(cp);
            if (cp->behaviourSlot_ < behaviours_.size()) behaviours_[cp->behaviourSlot_] = nullptr;
        }
    }
    // Must happen before the objects are freed, as the predicate reads each component. One sweep
    // here replaces a search per component.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return c->destroyCalled_; }),
                        pendingStart_.end());
    // Unhooks the tree from a parent that survives it, which would otherwise keep a pointer to a
    // freed child.
    go->transform().DetachFromParent();
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* g = *it;
        // Cuts the links inside the dying tree before erase() frees the object.
        g->transform_.children_.clear();
        g->transform_.parent_ = nullptr;
        objects_.erase(g->handle().index);
    }
}

// ---- lifecycle -----------------------------------------------------------------------------------

void Engine::OnComponentAdded(Component* c) {
    c->behaviourSlot_ = behaviours_.size();
    behaviours_.push_back(c);
    if (constructing_ > 0 || !c->gameObject_->activeInHierarchy()) return;
    c->awoken_ = true;
    detail::GuardedCall(c, "Awake", [&] { c->Awake(); });
    // Checked afresh because Awake may have disabled or destroyed the component, or deactivated
    // its object.
    if (c->enabled_ && !c->destroyCalled_ && c->gameObject_->activeInHierarchy()) CallEnable(c);
}

// A component that has not had Awake is left alone: activation runs Awake first and then reads
// enabled_ itself. Disabling a component does not stop its routines; deactivating its object does.
void Engine::OnComponentEnabledChanged(Component* c) {
    if (constructing_ > 0 || !c->awoken_ || c->destroyCalled_ || !c->gameObject_->activeInHierarchy()) return;
    if (c->enabled_)
        CallEnable(c);
    else
        CallDisable(c);
}

void Engine::ActivateTree(GameObject* root) {
    // Passing false as the former state makes a freshly built tree look newly activated, so every
    // component in it gets its first calls.
    if (root && root->activeInHierarchy()) OnActiveChanged(root, false);
}

// `was` is activeInHierarchy() from before the change. If the result is the same, for example a
// child switched on under an inactive parent, there is nothing to send.
void Engine::OnActiveChanged(GameObject* go, bool was) {
    if (constructing_ > 0) return;
    bool now = go->activeInHierarchy();
    if (now == was) return;
    // Gather first: callbacks may re-parent, activate or destroy while we walk.
    std::vector<Ref<GameObject>> affected;
    // Children switched off themselves are skipped with their subtrees: they were inactive before
    // and stay so, whatever happens to the ancestor.
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        affected.emplace_back(g);
        for (Transform* t : g->transform().children())
            if (t->gameObject()->activeSelf_) collect(t->gameObject());
    };
    collect(go);
    for (auto& ref : affected) {
        GameObject* g = ref.get();
        // An earlier callback may have destroyed this object or switched it back; that nested
        // change sent its own calls.
        if (!g || g->activeInHierarchy() != now) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : g->components_) comps.emplace_back(c.get());
        for (auto& cref : comps) {
            Component* c = cref.get();
            if (!c || c->destroyCalled_) continue;
            if (now) {
                // Awake depends only on the object being active, so a disabled component gets it
                // too, once; OnEnable waits for enabled_.
                if (!c->awoken_) {
                    c->awoken_ = true;
                    detail::GuardedCall(c, "Awake", [&] { c->Awake(); });
                }
                if (c->enabled_ && !c->destroyCalled_ && g->activeInHierarchy()) CallEnable(c);
            } else {
                CallDisable(c);
                routines_.StopOwner(c->handle());
            }
        }
    }
}

void Engine::RunStarts() {
    // Start may add components; they wait for the next call.
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    // Once swapped out, the batch is beyond the reach of the destroy paths, which clean only
    // pendingStart_. The references turn null if an earlier Start destroys a later component.
    std::vector<Ref<Component>> refs(batch.begin(), batch.end());
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c) continue;
        // Cleared before the checks below, so a component skipped now can be queued again by
        // CallEnable().
        c->startQueued_ = false;
        if (c->started_ || c->destroyCalled_) continue;
        if (!c->enabled_ || !c->gameObject_->activeInHierarchy())
            continue;  // queued again by its next OnEnable
        c->started_ = true;
        detail::GuardedCall(c, "Start", [&] { c->Start(); });
    }
}

void Engine::FixedUpdateAll() {
    // The count is fixed up front, so components added during the pass wait for the next one.
    // Indexing stays valid when push_back reallocates the vector.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroyCalled_ || !c->gameObject_->activeInHierarchy())
            continue;
        detail::GuardedCall(c, "FixedUpdate", [&] { c->FixedUpdate(); });
    }
}

// 0 runs Update, any other value LateUpdate. Requiring started_ guarantees that Start has come
// first.
void Engine::UpdateAll(int which) {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroyCalled_ || !c->gameObject_->activeInHierarchy())
            continue;
        if (which == 0)
            detail::GuardedCall(c, "Update", [&] { c->Update(); });
        else
            detail::GuardedCall(c, "LateUpdate", [&] { c->LateUpdate(); });
    }
}

void Engine::DestroyPending() {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    // The small tolerance absorbs rounding in the summed clock, so an object due exactly now does
    // not wait another frame.
    for (auto& p : pendingDestroy_) (p.atTime <= time_.time + 1e-9 ? due : later).push_back(p);
    pendingDestroy_ = std::move(later);
    for (auto& p : due) {
        // Looked up by handle because an earlier entry may have taken this object along, such as a
        // parent destroyed before its child.
        Object* o = ObjectTable::Global().Get(p.handle);
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o))
            DestroyNow(go);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(c);
    }
}

void Engine::Compact() {
    size_t live = 0;
    for (Component* c : behaviours_) live += c != nullptr;
    // Rebuilds only when at least half the slots are empty: of 100 slots, 51 live ones leave the
    // list alone and 50 trigger it. Creation order is kept.
    if (live * 2 > behaviours_.size()) return;
    std::vector<Component*> kept;
    kept.reserve(live);
    for (Component* c : behaviours_)
        if (c) {
            c->behaviourSlot_ = kept.size();
            kept.push_back(c);
        }
    behaviours_ = std::move(kept);
}

// ---- scenes --------------------------------------------------------------------------------------

std::vector<std::string> Engine::buildScenes() const {
    if (options_.dataDir.empty()) return {};
    auto read = SceneSource::Get().buildScenes;
    if (!read) {
        Log::Error("no scene reader is linked into this program; there are no scenes");
        return {};
    }
    return read(options_.dataDir);
}

bool Engine::LoadFirstScene() {
    auto scenes = buildScenes();
    if (scenes.empty()) {
        Log::Error("Scenes/build.json names no first scene");
        return false;
    }
    return LoadScene(scenes.front());
}

std::string Engine::SceneFile(const std::string& name) const {
    auto scenes = buildScenes();
    if (std::find(scenes.begin(), scenes.end(), name) != scenes.end())
        return options_.dataDir + "/Scenes/" + name + ".scene.json";
    // Developer scenes live in the source tree only; the installed game has no Dev folder. The name
    // comes from the command line, so it must stay a plain file name inside that folder.
    bool plain = !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string::npos;
    if (plain) return options_.dataDir + "/Scenes/Dev/" + name + ".scene.json";
    return {};
}

bool Engine::LoadScene(const std::string& name) {
    auto scenes = buildScenes();
    bool inBuild = !name.empty() && std::find(scenes.begin(), scenes.end(), name) != scenes.end();
    // A scene of the build is the game's own road: its file gone is a damaged install, which the
    // load reports and falls back from like any unreadable file, rather than a name to refuse.
    std::string file = SceneFile(name);
    if (!inBuild && (file.empty() || !std::filesystem::exists(file))) {
        // insert() reports true only for a new name, so a game that asks every frame logs once.
        if (loggedMissingScenes_.insert(name).second)
            Log::Error("scene '" + name + "' is not in the build; staying in '" + activeSceneName_ + "'");
        return false;
    }
    // Only the name is stored; a second request before the next frame replaces the first.
    pendingScene_ = name;
    return true;
}

bool Engine::ReplaceScene(const std::string& name, std::string& error) {
    // Systems hear of the unload while the old scene's objects still exist.
    for (auto& s : systems_) s->OnSceneUnloading();
    std::vector<GameObject*> roots = roots_;
    for (GameObject* go : roots)
        if (go->scene_ != GameObject::kPersistentScene) DestroyNow(go);
    // The new id is set before loading, so objects created by the loader without an explicit scene
    // belong to the new one.
    activeSceneId_ = nextSceneId_++;
    activeSceneName_ = name;
    auto load = SceneSource::Get().loadSceneFile;
    if (!load) {
        error = "no scene reader is linked into this program";
        return false;
    }
    if (!load(*this, SceneFile(name), &error)) return false;
    // Recorded only on success, so the fallback is always offered a scene that has loaded before.
    lastLoadedScene_ = name;
    return true;
}

void Engine::PerformSceneLoad() {
    // Emptied before loading, so a LoadScene() call from an Awake in the new scene stays pending
    // for the next frame.
    std::string name = std::exchange(pendingScene_, {});
    std::string error;
    sceneLoadFailed_ = false;
    if (ReplaceScene(name, error)) return;
    // The scene before is gone already; an empty screen would be a dead end, so the game says
    // where to go back to. One line tells the whole of it.
    std::string back =
        sceneFallback_ && !lastLoadedScene_.empty() ? sceneFallback_(name, lastLoadedScene_) : "";
    // Going back to the scene that just failed would only fail again, so it counts as having no
    // fallback.
    if (back.empty() || back == name) {
        Log::Error("scene '" + name + "' could not be loaded: " + error);
        sceneLoadFailed_ = true;
        return;
    }
    Log::Error("scene '" + name + "' could not be loaded: " + error + "; back to '" + back + "'");
    if (ReplaceScene(back, error)) return;
    Log::Error("scene '" + back + "' could not be loaded either: " + error);
    sceneLoadFailed_ = true;
}

// ---- the frame -----------------------------------------------------------------------------------

void Engine::Tick(double dt) {
    Engine* saved = g_current;
    g_current = this;
    if (!pendingScene_.empty()) PerformSceneLoad();

    dt = std::clamp(dt, 0.0, kMaxDeltaSeconds);
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.unscaledTime += dt;
    time_.deltaTime = static_cast<float>(dt * time_.timeScale);
    time_.time += dt * time_.timeScale;
    // Moves a fifth of the way to the new value: from 0.010 with a frame of 0.020 it becomes
    // 0.012. A paused frame is left out so that it does not drag the average to zero.
    if (time_.deltaTime > 0.0f) time_.smoothDeltaTime += (time_.deltaTime - time_.smoothDeltaTime) * 0.2f;

    for (auto& s : systems_) s->BeginFrame();
    RunStarts();

    fixedAccumulator_ += dt * time_.timeScale;
    constexpr double fixedDt = 1.0 / 60.0;  // exact, so 60 frames of 1/60 s hold 60 steps
    int steps = 0;
    // The tolerance keeps a sum that rounding left just short of 1/60 from losing its step. Time
    // not used up carries over to the next frame.
    while (fixedAccumulator_ + 1e-9 >= fixedDt && steps < kMaxPhysicsStepsPerFrame) {
        fixedAccumulator_ -= fixedDt;
        ++steps;
        time_.fixedTime += fixedDt;
        time_.inFixedStep = true;
        FixedUpdateAll();
        for (auto& s : systems_) s->FixedStep(static_cast<float>(fixedDt));
        routines_.Run(RoutineRunner::Pass::PhysicsStep, RoutineClock::Now());
        time_.inFixedStep = false;
    }
    // Drops the backlog after a stall. At normal scale a frame of 1/3 s is worth 20 steps; 8 run,
    // and of the 12 left at most one is kept.
    if (steps == kMaxPhysicsStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, fixedDt);

    for (auto& s : systems_) s->PointerEvents();
    // A second round, for components created or enabled in the fixed steps or pointer events, so
    // they start before this frame's Update.
    RunStarts();
    UpdateAll(0);
    routines_.Run(RoutineRunner::Pass::Frame, RoutineClock::Now());
    for (auto& s : systems_) s->Tweens(time_.deltaTime);
    for (auto& s : systems_) s->Animate(time_.deltaTime);
    UpdateAll(1);
    for (auto& s : systems_) s->Render();
    routines_.Run(RoutineRunner::Pass::EndOfFrame, RoutineClock::Now());
    // After rendering and the last routines, so an object destroyed during the frame is still
    // there for all of it. Compact() follows here because it moves slots, which no pass may be
    // walking.
    DestroyPending();
    Compact();
    for (auto& s : systems_) s->EndFrame();
    // Restores the engine that was current before; with none, this one stays current between
    // frames.
    g_current = saved ? saved : this;
}

// ---- Time ----------------------------------------------------------------------------------------

float Time::deltaTime() {
    auto& t = Engine::Current().time();
    // Inside a fixed step the same call gives the step's length, so movement code works unchanged
    // in FixedUpdate and Update.
    return t.inFixedStep ? fixedDeltaTime() : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Current().time().unscaledDeltaTime;
}
float Time::smoothDeltaTime() {
    return Engine::Current().time().smoothDeltaTime;
}
float Time::time() {
    return static_cast<float>(Engine::Current().time().time);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Current().time().unscaledTime);
}
float Time::timeScale() {
    return Engine::Current().time().timeScale;
}
void Time::SetTimeScale(float s) {
    // Negative scales become 0, so scaled time can pause but not run backwards.
    Engine::Current().time().timeScale = std::max(0.0f, s);
}
long Time::frameCount() {
    return Engine::Current().time().frameCount;
}

}  // namespace qe
