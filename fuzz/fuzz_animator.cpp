// Fuzzes animator controllers: loading, then playing every state on a small tree of drawn objects.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/animator/Animator.h"
#include "engine/animator/detail/AnimatorController.h"
#include "engine/animator/detail/AnimatorControllerLoader.h"
#include "engine/assets/Json.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

// Input passes two gates, JSON parsing and then the controller loader, and a failure at either
// returns before any object exists, so those exits need no cleanup. What passes is run on a fresh
// tree in an engine reused between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json j;
    std::string error;
    if (!qe::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), j, error)) return 0;
    auto controller = qe::AnimatorControllerLoader::FromJson(j, "Fuzz.anim.json", "Fuzz");
    if (!controller) return 0;
    qe::Engine& engine = qe::fuzz::SharedEngine();
    // Paths the packaged clips animate: the object itself and children a level or two down.
    qe::GameObject* root = qe::GameObject::Create("Root");
    root->AddComponent<qe::SpriteRenderer>();
    for (const char* name : {"Eye", "Lid", "Cover", "Flash", "Panel"}) {
        qe::GameObject* child = qe::GameObject::Create(name);
        child->transform().SetParent(&root->transform(), false);
        child->AddComponent<qe::SpriteRenderer>();
        // The grandchild repeats its parent's name, giving two-level paths such as Eye/Eye, but
        // carries no SpriteRenderer, so a clip can also meet an object without one.
        qe::GameObject* grandchild = qe::GameObject::Create(name);
        grandchild->transform().SetParent(&child->transform(), false);
    }
    auto* animator = root->AddComponent<qe::Animator>();
    animator->SetController(controller);
    for (const auto& state : controller->states()) {
        animator->Play(state.name);
        qe::fuzz::RunFrames(engine, 4);
        // Replays the state already playing, now with a second argument of 0.5; each state thus
        // gets 4 + 2 = 6 frames.
        animator->Play(state.name, 0.5f);
        qe::fuzz::RunFrames(engine, 2);
    }
    // The engine outlives this call, so the tree must go before the next input.
    qe::fuzz::Clear(engine);
    return 0;
}
