// Every element a child can tap, in every packaged scene, lies whole on the screen on the screen
// shapes children's devices have, once the scene has adapted itself to the screen and all through
// its opening; a touch area meant to take a press anywhere covers the whole screen instead. And the
// smallest window the game allows is the smallest at which every one is still large enough to tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScreenShapeFixture.h"
#include "app/WindowRules.h"
#include "engine/assets/detail/SceneLoader.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerDriver.h"
#include "engine/input/PointerHandlers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

using qe::GameObject;

struct ScreenBox {
    glm::vec2 min{1e9f}, max{-1e9f};  // pixels, y down
    void Add(const glm::vec2& p) { min = glm::min(min, p), max = glm::max(max, p); }
};

struct Target {
    std::string path;
    ScreenBox box;
};

std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (const qe::Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

bool TakesPointer(GameObject* go) {
    using qe::EventSystem;
    return EventSystem::GetEventHandler<qe::IPointerDownHandler>(go) ||
           EventSystem::GetEventHandler<qe::IPointerClickHandler>(go) ||
           EventSystem::GetEventHandler<qe::IDragHandler>(go);
}

void AddWorldBox(ScreenBox& box, const qe::Bounds& b, const qe::Camera& camera) {
    for (float x : {b.min().x, b.max().x})
        for (float y : {b.min().y, b.max().y}) {
            glm::vec3 s = camera.WorldToScreenPoint({x, y, 0.0f});
            box.Add({s.x, s.y});
        }
}

// The active tap targets under `go`: world objects with a touch area whose press reaches a handler,
// and interactable overlay buttons. A world target's box holds its picture as well as its area.
void CollectTargets(GameObject* go, const qe::Camera& camera, std::vector<Target>& out) {
    if (!go->activeInHierarchy()) return;
    auto* collider = go->GetComponent<qe::Collider2D>();
    // A collider on the "Ignore Raycast" layer is never hit by a finger, whatever it is for.
    const bool touchable = go->layer() != qe::PhysicsSystem::kIgnoreRaycastLayer;
    if (collider && collider->isActiveAndEnabled() && touchable && TakesPointer(go)) {
        Target t{PathOf(*go), {}};
        AddWorldBox(t.box, collider->bounds(), camera);
        if (auto* sprite = go->GetComponent<qe::SpriteRenderer>(); sprite && sprite->isActiveAndEnabled())
            AddWorldBox(t.box, sprite->bounds(), camera);
        out.push_back(t);
    }
    auto* button = go->GetComponent<qe::Button>();
    auto* rect = go->GetComponent<qe::RectTransform>();
    glm::vec2 corners[4];
    if (button && rect && button->isActiveAndEnabled() && button->IsInteractable() &&
        rect->GetScreenCorners(corners)) {
        Target t{PathOf(*go), {}};
        for (auto& c : corners) t.box.Add(c);
        out.push_back(t);
    }
    for (qe::Transform* child : go->transform().children()) CollectTargets(child->gameObject(), camera, out);
}

class TapTargetsOnScreenTest : public qe::test::ScreenShapeTest {
  protected:
    struct Smallest {
        float side = 1e9f;  // pixels across the shorter side
        std::string where;
    };
    // The smallest tap target `scene` shows on a w x h screen all through its opening, a touch area
    // for the whole screen left out. A name with a folder is a developer scene, loaded by its file.
    Smallest SmallestTargetOf(const std::string& scene, int w, int h) {
        StartOn({"", w, h});
        const bool loaded =
            scene.find('/') == std::string::npos
                ? engine().LoadScene(scene)
                : qe::SceneLoader::LoadSceneFile(
                      engine(), std::string(QUIBO_SOURCE_ASSETS) + "/Scenes/" + scene + ".scene.json");
        EXPECT_TRUE(loaded) << scene;
        Tick();
        // The gate's panel waits for a tap; anywhere else a tap in the middle only starts a road
        // that the samples follow.
        if (scene.find("Gate") != std::string::npos)
            engine().GetSystem<qe::InputSystem>()->driver().Tap({w * 0.5f, h * 0.6f});
        Smallest smallest;
        for (int sample = 0; sample < 64; ++sample) {
            std::vector<Target> targets;
            for (GameObject* root : engine().RootObjects())
                CollectTargets(root, *qe::Camera::main(), targets);
            for (const Target& t : targets) {
                const glm::vec2 size = t.box.max - t.box.min;
                if (size.x >= w - 1.0f && size.y >= h - 1.0f) continue;
                if (std::min(size.x, size.y) < smallest.side) {
                    smallest.side = std::min(size.x, size.y);
                    smallest.where = t.path + " at " + std::to_string(sample * 0.25) + " s";
                }
            }
            RunFor(0.25, 1.0 / 30);
        }
        return smallest;
    }
};

TEST_F(TapTargetsOnScreenTest, EveryTargetOfEveryPackagedSceneIsWholeOnEveryScreenShape) {
    const std::vector<std::string> scenes = engine().buildScenes();
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes)
        for (const qe::test::ScreenShape& screen : qe::test::kScreenShapes) {
            SCOPED_TRACE(scene + " on " + screen.name);
            StartOn(screen);
            ASSERT_TRUE(engine().LoadScene(scene));
            Tick();
            // A little room at the edges: a finger near the bezel still lands on the target.
            const float margin = 0.02f * static_cast<float>(std::min(screen.w, screen.h));
            std::set<std::string> seen, failed;
            // Long enough for the slowest opening to settle: the menu's two-part opening (8 s) and
            // its wheel spinning in (under 7 s), after which the wheel rests and takes taps.
            for (int sample = 0; sample < 64 && engine().activeSceneName() == scene; ++sample) {
                qe::Camera* camera = qe::Camera::main();
                ASSERT_NE(camera, nullptr);
                std::vector<Target> targets;
                for (GameObject* root : engine().RootObjects()) CollectTargets(root, *camera, targets);
                for (const Target& t : targets) {
                    seen.insert(t.path);
                    std::ostringstream where;
                    where << t.path << " spans (" << t.box.min.x << ", " << t.box.min.y << ")-("
                          << t.box.max.x << ", " << t.box.max.y << ") at " << sample * 0.25 << " s";
                    glm::vec2 size = t.box.max - t.box.min;
                    const float px = 1.0f;  // rounding in the screen mapping
                    bool ok;
                    if (size.x >= screen.w - px && size.y >= screen.h - px) {
                        // A touch area for the whole screen: no corner of the screen may be dead.
                        ok = t.box.min.x <= px && t.box.min.y <= px && t.box.max.x >= screen.w - px &&
                             t.box.max.y >= screen.h - px;
                    } else {
                        ok = t.box.min.x >= margin && t.box.min.y >= margin &&
                             t.box.max.x <= screen.w - margin && t.box.max.y <= screen.h - margin;
                    }
                    // Once per target: the first moment it is off the screen says enough.
                    if (!ok && failed.insert(t.path).second) ADD_FAILURE() << where.str();
                }
                RunFor(0.25, 1.0 / 30);
            }
            // The intro's whole point is its play button, the menu's its letters: make sure the
            // check saw them, the letter in the slot and its neighbours on each side.
            if (scene == "QuiboABC_IntroScene") {
                EXPECT_TRUE(seen.count("IntroABC/Layout/PlayButton")) << screen.name;
            }
            if (scene == "QuiboABC_Menu") {
                for (const char* letter : {"25", "0", "1"})
                    EXPECT_TRUE(seen.count(std::string("MenuContent/Wheel/") + letter))
                        << screen.name << " " << letter;
            }
        }
}

// The smallest window, on each shape at its smallest within it (and an upright one), gives every
// target of every packaged scene and of the grown-ups' gate its 44 pixels; a window a little narrower
// or a little lower does not, so the smallest window is no larger than the targets need. Should this
// fail after a change of content, the smallest target's size here says the window it needs: target
// sizes follow the width up to 16:9 and the height beyond.
struct SmallestWindowCase {
    const char* name;
    int w, h;
    bool largeEnough;
};
constexpr int kLeastW = quibo::kSmallestWindow.w, kLeastH = quibo::kSmallestWindow.h;
const SmallestWindowCase kSmallestWindowCases[] = {
    {"smallest", kLeastW, kLeastH, true},
    {"ratio_4_3", kLeastW, kLeastW * 3 / 4, true},
    {"ratio_16_10", kLeastW, kLeastW * 10 / 16, true},
    {"ratio_19_5_9", kLeastH * 195 / 90, kLeastH, true},
    {"upright_3_4", kLeastW, kLeastW * 4 / 3, true},
    {"narrower", kLeastW - 8, kLeastH, false},
    {"lower", kLeastW, kLeastH - 8, false},
};

class SmallestWindowTest : public TapTargetsOnScreenTest,
                           public ::testing::WithParamInterface<SmallestWindowCase> {};

TEST_P(SmallestWindowTest, EveryTargetIsLargeEnoughToTapJustThere) {
    const SmallestWindowCase& window = GetParam();
    std::vector<std::string> scenes = engine().buildScenes();
    ASSERT_FALSE(scenes.empty());
    scenes.push_back("Dev/Panels_Gate");
    Smallest least;
    for (const std::string& scene : scenes) {
        const Smallest target = SmallestTargetOf(scene, window.w, window.h);
        if (window.largeEnough) {
            EXPECT_GE(target.side, quibo::kSmallestTapTargetPixels)
                << scene << " at " << window.w << "x" << window.h << ": " << target.where;
        }
        if (target.side < least.side) least = target;
    }
    if (!window.largeEnough) {
        EXPECT_LT(least.side, quibo::kSmallestTapTargetPixels)
            << window.w << "x" << window.h << " is large enough as well (smallest: " << least.where << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SmallestWindowTest, ::testing::ValuesIn(kSmallestWindowCases),
                         [](const ::testing::TestParamInfo<SmallestWindowCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
