// Shared set-up of the transition tests: a headless engine and the small transition template,
// loaded as it stands or edited first to break one part of it.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/animator/Animator.h"
#include "engine/assets/Json.h"
#include "engine/assets/Prefab.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/util/Utilities.h"

namespace transition_test {

using Type = ENumCollection::SceneTransitionType;
constexpr const char* kGoodTemplate = "TransitionTest/Good";
constexpr const char* kTemplateFile = QUIBO_TEST_FIXTURES "/Resources/TransitionTest/Good.prefab.json";

// The object `path` ("LoadingState/Threats/Fin") inside a template tree, or null.
inline nlohmann::json* FindNode(nlohmann::json& node, const std::string& path) {
    nlohmann::json* at = &node;
    size_t from = 0;
    while (from <= path.size()) {
        size_t slash = path.find('/', from);
        std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        nlohmann::json* next = nullptr;
        for (auto& child : (*at)["children"])
            if (child.value("name", "") == name) next = &child;
        if (!next) return nullptr;
        at = next;
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return at;
}

// Removes the object at `path` from the tree; false when there is none.
inline bool RemoveNode(nlohmann::json& root, const std::string& path) {
    size_t slash = path.rfind('/');
    nlohmann::json* parent = slash == std::string::npos ? &root : FindNode(root, path.substr(0, slash));
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!parent) return false;
    auto& children = (*parent)["children"];
    for (auto it = children.begin(); it != children.end(); ++it)
        if (it->value("name", "") == name) {
            children.erase(it);
            return true;
        }
    return false;
}

inline nlohmann::json LoadTemplateJson() {
    std::string text, error;
    EXPECT_TRUE(qe::ReadFileBytes(kTemplateFile, text, size_t{1} << 20, error)) << error;
    nlohmann::json data;
    EXPECT_TRUE(qe::ParseJson(text, data, error)) << error;
    return data;
}

class TransitionTest : public qe::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        qe::InstallHeadlessSystems(engine(), 320, 240);
    }
    // A new engine in place of the current one, for each case of a table.
    void FreshEngine() {
        engine_.reset();
        engine_ = std::make_unique<qe::Engine>(Options());
        qe::InstallHeadlessSystems(engine(), 320, 240);
    }

    // The manager cloned from the fixture template, after `edit` changed its data.
    CSceneTransitionManager* Create(const std::function<void(nlohmann::json&)>& edit = {}) {
        nlohmann::json data = LoadTemplateJson();
        if (edit) edit(data);
        qe::Instantiate(qe::Prefab::FromJson(data, "Edited", kTemplateFile));
        return CSceneTransitionManager::Instance();
    }
    // The manager after its opening cover has lifted.
    CSceneTransitionManager* CreateOpened(const std::function<void(nlohmann::json&)>& edit = {}) {
        CSceneTransitionManager* m = Create(edit);
        RunFor(1.5);
        return m;
    }

    qe::Animator* AnimatorOf(CSceneTransitionManager* m, const char* controllerName) {
        qe::GameObject* c = Utilities::FindObjectChild(m->gameObject(), controllerName);
        qe::GameObject* layers = c ? Utilities::FindObjectChild(c, "Layers") : nullptr;
        return layers ? layers->GetComponent<qe::Animator>() : nullptr;
    }
    std::string StateOf(CSceneTransitionManager* m, const char* controllerName) {
        qe::Animator* a = AnimatorOf(m, controllerName);
        return a ? a->GetCurrentStateName() : "<no animator>";
    }
    // Index of the one threat switched on, -1 for none, -2 for several.
    static int ActiveThreat(CSceneTransitionManager* m) {
        int found = -1;
        for (size_t i = 0; i < m->threats().size(); ++i)
            if (m->threats()[i]->gameObject()->activeSelf()) found = found == -1 ? static_cast<int>(i) : -2;
        return found;
    }
};

}  // namespace transition_test
