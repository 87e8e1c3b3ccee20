// The overlay panels as packaged: on the screen shapes children's devices have, every button of every
// panel is whole on the screen and at least 2 cm across on a 10-inch tablet (1 cm in the grown-ups'
// corner), and the intro and the menu show the parents' lock; and driven by a real pointer, the
// intro's and the menu's lock opens the gate, wrong answers keep the game running and right ones open
// the corner, whose Leave the game ends the run, while the end-of-lesson panel's buttons leave the
// lesson or change its letter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "OverlayButtonAt.h"
#include "ScreenShapeFixture.h"
#include "engine/assets/detail/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/frame/IntroABC.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/ui/UIControllerABC.h"
#include "game/ui/UIDialogVerify.h"

namespace {

using qe::GameObject;

// The developer scenes that open one lesson panel each, the grown-ups' corner's pages, and the intro
// and menu scenes.
const char* const kPanelScenes[] = {
    "Dev/Panels_InGame",         "Dev/Panels_EndGame",        "Dev/Panels_Gate",        "Dev/Panels_Notice",
    "Dev/Panels_Message",        "QuiboABC_IntroScene",       "QuiboABC_Menu",          "Dev/Panels_Corner",
    "Dev/Panels_CornerProgress", "Dev/Panels_CornerSettings", "Dev/Panels_CornerForget"};

bool IsCorner(const std::string& scene) {
    return scene.find("Panels_Corner") != std::string::npos;
}

struct OnScreen {
    std::string path;
    glm::vec2 min, max;  // pixels, y down
};

void CollectButtons(GameObject* go, const std::string& prefix, std::vector<OnScreen>& out) {
    if (!go->activeInHierarchy()) return;
    std::string path = prefix.empty() ? go->name() : prefix + "/" + go->name();
    auto* button = go->GetComponent<qe::Button>();
    auto* rect = go->GetComponent<qe::RectTransform>();
    glm::vec2 c[4];
    if (button && rect && button->IsInteractable() && rect->GetScreenCorners(c)) {
        OnScreen b{path, glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3])),
                   glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]))};
        out.push_back(b);
    }
    for (qe::Transform* child : go->transform().children()) CollectButtons(child->gameObject(), path, out);
}

// Loads a scene file of the packaged data by its path under Scenes/ (developer scenes are in no build list).
bool Load(const std::string& scene) {
    return qe::SceneLoader::LoadSceneFile(
        qe::Engine::Current(), std::string(QUIBO_SOURCE_ASSETS) + "/Scenes/" + scene + ".scene.json");
}

class OverlayPanelsTest : public qe::test::ScreenShapeTest {
  protected:
    std::vector<OnScreen> Buttons() {
        std::vector<OnScreen> out;
        if (GameObject* ui = engine().Find("UIControllerABC")) CollectButtons(ui, "", out);
        return out;
    }
};

TEST_F(OverlayPanelsTest, EveryButtonIsWholeOnTheScreenAndLargeEnoughForAChildsFinger) {
    for (const char* scene : kPanelScenes)
        for (const qe::test::ScreenShape& screen : qe::test::kScreenShapes) {
            SCOPED_TRACE(std::string(scene) + " on " + screen.name);
            StartOn(screen);
            ASSERT_TRUE(Load(scene));
            // Past the gate's jolt, and with the menu's opening skipped by a tap on the wheel.
            engine().GetSystem<qe::InputSystem>()->driver().Tap({screen.w * 0.5f, screen.h * 0.6f});
            // The corner opens once the first cover is open (and then stops game time).
            RunFor(std::string(scene) == "QuiboABC_Menu" || IsCorner(scene) ? 3.0 : 2.0, 0.1);
            std::vector<OnScreen> buttons = Buttons();
            // The intro's one button is the grown-ups' way out; a child's press anywhere else is the
            // intro's own. Every screen a child reaches has that way out.
            const bool intro = std::string(scene) == "QuiboABC_IntroScene";
            EXPECT_GE(buttons.size(), intro ? 1u : 2u) << (buttons.empty() ? "" : buttons[0].path);
            if (std::string(scene).rfind("Dev/", 0) != 0) {
                EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const OnScreen& b) {
                    return b.path == "UIControllerABC/ParentExit";
                })) << "no parents' exit";
            }
            // The screen as a 10-inch tablet of this shape would have it. Phone shapes (19.5:9) are
            // only checked for being on screen.
            const float pixelsPerCm = std::hypot(float(screen.w), float(screen.h)) / 25.4f;
            const bool tablet = float(screen.w) / float(screen.h) <= 16.0f / 9.0f + 0.01f;
            const float margin = 0.02f * float(std::min(screen.w, screen.h));
            for (const OnScreen& b : buttons) {
                std::ostringstream where;
                where << b.path << " spans (" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", "
                      << b.max.y << ")";
                EXPECT_TRUE(b.min.x >= margin && b.min.y >= margin && b.max.x <= screen.w - margin &&
                            b.max.y <= screen.h - margin)
                    << where.str();
                const float cm = std::min(b.max.x - b.min.x, b.max.y - b.min.y) / pixelsPerCm;
                // Behind the gate only grown-ups tap, and they read the words on the buttons.
                const bool grownUps = IsCorner(scene) && b.path.find("GrownUpsCorner") != std::string::npos;
                if (tablet) {
                    EXPECT_GE(cm, grownUps ? 1.0f : 2.0f) << where.str() << " is " << cm << " cm";
                }
            }
        }
}

class OverlayRoadTest : public qe::test::ScreenShapeTest {
  protected:
    void SetUp() override {
        ScreenShapeTest::SetUp();
        StartOn(qe::test::kScreenShapes[0]);
    }
    qe::PointerDriver& Pointer() { return engine().GetSystem<qe::InputSystem>()->driver(); }
    // The centre of a button on the screen, by its path under the overlay.
    glm::vec2 At(const std::string& path) { return qe::test::OverlayButtonAt(engine(), path); }
    UIDialogVerify* Gate() {
        return engine()
            .Find("UIControllerABC")
            ->transform()
            .Find("ParentGate")
            ->gameObject()
            ->GetComponent<UIDialogVerify>();
    }
    // The answer button showing the right result (or, when `right` is false, another one).
    std::string AnswerPath(bool right) {
        UIDialogVerify* gate = Gate();
        const std::string result = std::to_string(gate->curMathResult());
        for (size_t i = 0; i < gate->p_AnswerTMList.size(); ++i)
            if ((gate->p_AnswerTMList[i]->text() == result) == right)
                return "ParentGate/Dialog/Answer_" + std::to_string(i);
        return {};
    }
    void TapAt(const std::string& path) {
        Pointer().Tap(At(path));
        Tick(3);
    }
};

// On the intro the lock sits over the intro's own press-anywhere area: neither the lock nor the gate
// it opens may count as that press, and the way out works as in the menu.
TEST_F(OverlayRoadTest, TheIntrosAndTheMenusLockOpensTheGateAndFourRightAnswersOpenTheCornerWhichEndsTheRun) {
    for (const char* scene : {"QuiboABC_IntroScene", "QuiboABC_Menu"}) {
        SCOPED_TRACE(scene);
        StartOn(qe::test::kScreenShapes[0]);
        const bool intro = std::string(scene) == "QuiboABC_IntroScene";
        ASSERT_TRUE(engine().LoadScene(scene));
        Tick();
        auto introReady = [&] {
            GameObject* go = engine().Find("IntroABC");
            return go && go->GetComponent<IntroABC>()->canPlay();
        };
        if (intro) {
            for (int i = 0; i < 200 && !introReady(); ++i) Tick(3);
            ASSERT_TRUE(introReady()) << "the intro never took presses";
        } else {
            Pointer().Tap({512, 500});  // skips the opening
            RunFor(3.0, 0.05);
        }
        GameObject* gate = Gate()->gameObject();
        ASSERT_FALSE(gate->activeSelf());
        TapAt("ParentExit");
        ASSERT_TRUE(gate->activeSelf());
        RunFor(1.6, 0.05);
        TapAt(AnswerPath(true));
        RunFor(0.4, 0.05);
        TapAt(AnswerPath(false));
        RunFor(1.5, 0.05);
        EXPECT_FALSE(gate->activeSelf()) << "a wrong answer sends the gate away";
        EXPECT_FALSE(engine().quitRequested);
        if (intro) {
            RunFor(2.0, 0.05);
            EXPECT_EQ(engine().activeSceneName(), scene) << "a tap on the lock or the gate left the intro";
            EXPECT_TRUE(introReady()) << "a tap on the lock or the gate was taken as the intro's press";
        }

        TapAt("ParentExit");
        RunFor(1.6, 0.05);
        GameObject* board =
            engine().Find("UIControllerABC")->transform().Find("GrownUpsCorner")->Find("Board")->gameObject();
        for (int right = 1; right <= UIDialogVerify::kRightAnswersToPass; ++right) {
            EXPECT_FALSE(board->activeSelf()) << right;
            TapAt(AnswerPath(true));
            RunFor(0.4, 0.05);
        }
        EXPECT_FALSE(gate->activeSelf());
        ASSERT_TRUE(board->activeSelf()) << "four right answers open the grown-ups' corner";
        EXPECT_FALSE(engine().quitRequested);
        TapAt("GrownUpsCorner/Board/Panel/Home/Leave");
        EXPECT_TRUE(engine().quitRequested);
    }
}

TEST_F(OverlayRoadTest, TheGatesCloseButtonLeavesTheGameRunning) {
    ASSERT_TRUE(Load("Dev/Panels_Gate"));
    RunFor(1.6, 0.05);
    ASSERT_TRUE(Gate()->gameObject()->activeSelf());
    TapAt("ParentGate/Dialog/Close");
    EXPECT_FALSE(Gate()->gameObject()->activeSelf());
    RunFor(1.0, 0.05);
    EXPECT_FALSE(engine().quitRequested);
}

TEST_F(OverlayRoadTest, TheEndOfLessonPanelsButtonsLeaveTheLessonOrChangeTheLetter) {
    // Letter H (7) is the lesson that ended; again, previous and next ask the lesson controller,
    // which changes the current letter and asks for the lesson scene.
    struct Case {
        const char* button;
        int presses;
        int letter;
        const char* scene;  // the scene reached, or null when only the letter changes here
        bool backFromGame;
    };
    for (const Case& c : {Case{"UIEndGame/Board/Menu", 1, 7, "QuiboABC_Menu", true},
                          Case{"UIEndGame/Board/Home", 2, 7, "QuiboABC_IntroScene", false},
                          Case{"UIEndGame/Board/Next", 1, 8, nullptr, false},
                          Case{"UIEndGame/Board/Previous", 1, 6, nullptr, false},
                          Case{"UIEndGame/Board/Again", 1, 7, nullptr, false}}) {
        SCOPED_TRACE(c.button);
        StartOn(qe::test::kScreenShapes[0]);
        ASSERT_NE(CSceneTransitionManager::Instance(), nullptr);
        ASSERT_TRUE(Load("Dev/Panels_EndGame"));
        SaveScene::Scene() = 7;
        RunFor(1.5, 0.05);
        ASSERT_TRUE(
            engine().Find("UIControllerABC")->transform().Find("UIEndGame")->gameObject()->activeSelf());
        for (int i = 0; i < c.presses; ++i) TapAt(c.button);
        EXPECT_EQ(SaveScene::Scene(), c.letter);
        EXPECT_EQ(UIControllerABC::m_isBackFromGame(), c.backFromGame);
        if (c.scene) {
            RunFor(3.0, 0.05);
            EXPECT_EQ(engine().activeSceneName(), c.scene);
        }
    }
}

}  // namespace
