// Scene loads, searches and delayed calls.
#include "game/util/Utilities.h"

#include "engine/core/Engine.h"
#include "engine/routine/Timing.h"
#include "game/base/CTagLayerData.h"

bool Utilities::LoadSceneByName(const std::string& sceneName) {
    return qe::Engine::Current().LoadScene(sceneName);
}
// Makes the same engine call as Utilities::LoadSceneByName, so false means the same here.
bool GameUtils::LoadScene(const std::string& sceneName) {
    return qe::Engine::Current().LoadScene(sceneName);
}

qe::GameObject* Utilities::FindObjectChild(qe::GameObject* root, const std::string& name) {
    // A null root gives null, as a missing name does, so one search's result can be passed
    // straight to another.
    if (!root) return nullptr;
    qe::Transform* t = root->transform().Find(name);
    return t ? t->gameObject() : nullptr;
}

qe::GameObject* Utilities::FindObject(qe::GameObject* go, const std::string& name) {
    if (!go) return nullptr;
    qe::Transform* t = go->transform().FindDeep(name);
    return t ? t->gameObject() : nullptr;
}

qe::RoutineHandle GameUtils::DelayCallBackMEC(float delay, std::function<void()> callback) {
    return qe::Timing::CallDelayed(delay, std::move(callback), CTagLayerData::MEC_CAN_BE_KILLED_TAG);
}

// The callback is taken by value so that the coroutine's frame owns it across the wait; a
// reference could dangle by then.
qe::Routine GameUtils::DelayCallBack(float delay, std::function<void()> callback) {
    co_await qe::Seconds(delay);
    // Calling an empty std::function throws, so without a callback this is just a wait.
    if (callback) callback();
}
