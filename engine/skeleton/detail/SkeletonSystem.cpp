// The skeleton pass of the frame.
#include "engine/skeleton/detail/SkeletonSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace qe {

// Keeps a list of owners with their advance callbacks and runs the callbacks in list order on each
// pass. A callback may register or unregister owners while the list is being walked, so a pass
// indexes up to a count taken at its start, unregistering only clears the owner reference, and
// cleared entries are erased once the walk is over. Join and Leave are the static way in, routed
// to the current engine's system.
SkeletonSystem* SkeletonSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<SkeletonSystem>() : nullptr;
}

namespace {
struct NoSkeletonSystemReported {
    bool reported = false;
};
}  // namespace

void SkeletonSystem::Join(Component* owner, std::function<void(float)> advance) {
    if (SkeletonSystem* system = Current()) {
        system->Register(owner, std::move(advance));
        return;
    }
    // With no engine at all nothing is logged; the flag lives in the engine's state, so another
    // engine reports afresh.
    Engine* engine = Engine::CurrentOrNull();
    if (engine && !engine->State<NoSkeletonSystemReported>().reported) {
        engine->State<NoSkeletonSystemReported>().reported = true;
        Log::Error("no SkeletonSystem runs: skeletons stay in their first pose");
    }
}

void SkeletonSystem::Leave(Component* owner) {
    if (SkeletonSystem* system = Current()) system->Unregister(owner);
}

void SkeletonSystem::Register(Component* owner, std::function<void(float)> advance) {
    for (Entry& e : entries_)
        if (e.owner == owner) {
            // Replaced in place, so the owner keeps its turn in the order.
            e.advance = std::move(advance);
            return;
        }
    entries_.push_back({Ref<Component>(owner), std::move(advance)});
}

void SkeletonSystem::Unregister(Component* owner) {
    for (Entry& e : entries_)
        if (e.owner.handle() == owner->handle()) e.owner.reset();
    // Erasing during a pass would shift later entries under the loop's index, so Animate cleans up
    // instead.
    if (!animating_) std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
}

// Counts live owners rather than entries, since cleared ones can linger until a pass ends.
size_t SkeletonSystem::registeredCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.owner); }));
}

void SkeletonSystem::Animate(float deltaSeconds) {
    animating_ = true;
    // Skeletons enabled during the pass (by a listener) join from the next frame.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = entries_[i].owner.get();
        // An earlier callback in this pass may have cleared or disabled this owner. A disabled one
        // keeps its entry and is merely skipped.
        if (!c || c->destroyPending() || !c->isActiveAndEnabled()) continue;
        auto advance = entries_[i].advance;  // a copy: the listeners it runs may register others
        // A throwing listener must not take the frame down with it, nor the other skeletons.
        try {
            advance(deltaSeconds);
        } catch (const std::exception& ex) {
            Log::Error("skeleton of " + c->GetType().name + " on '" + c->name() + "' failed: " + ex.what());
        } catch (...) {
            Log::Error("skeleton of " + c->GetType().name + " on '" + c->name() + "' failed");
        }
    }
    animating_ = false;
    std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
}

}  // namespace qe
