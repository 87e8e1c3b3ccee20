// The scene-change cover: one change at a time, the opening cover, closing the last cover played,
// the order of the threats, scenes that cannot load, and templates with a part missing that still
// change scenes (never a crash, never a frozen game).
#include <gtest/gtest.h>

#include <functional>

#include "TransitionFixture.h"
#include "engine/input/EventSystem.h"
#include "game/base/Singleton.h"
#include "game/frame/SceneCtrlABC.h"

namespace {

using namespace transition_test;

struct BrokenCase {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    bool covered;    // a Fade cover plays, so the action waits for it
    size_t threats;  // threats the manager drives
    bool character;  // the manager found the character's graphic
};

TEST_F(TransitionTest, TheOpeningCoverLiftsByItselfAfterOneSecondWhateverTheCallerAsks) {
    CSceneTransitionManager* m = Create();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(CSceneTransitionManager::Instance(), m);
    EXPECT_EQ(m->currentController()->TransitionType(), Type::Windscreen);
    Tick();
    EXPECT_EQ(StateOf(m, "Windscreen"), "Loop");
    m->CloseAllTransitions(0);  // what the first scene does on its first frame: too early, dropped
    RunFor(0.9);
    EXPECT_EQ(StateOf(m, "Windscreen"), "Loop");
    EXPECT_TRUE(m->enterMenuFirst());
    RunFor(0.15);
    EXPECT_EQ(StateOf(m, "Windscreen"), "Close");
    EXPECT_FALSE(m->enterMenuFirst());
    // A close asked once the opening is over goes to the windscreen, the last cover played.
    RunFor(1.0);
    EXPECT_EQ(StateOf(m, "Windscreen"), "Idle");
    m->CloseAllTransitions(0);
    Tick(2);
    EXPECT_EQ(StateOf(m, "Windscreen"), "Close");
}

TEST_F(TransitionTest, ADoubleRequestStartsOneChangeAndTheCoverLiftsWhenAsked) {
    CSceneTransitionManager* m = CreateOpened();
    int first = 0, second = 0;
    m->DeloyTransition([&] { ++first; }, Type::Fade);
    m->DeloyTransition([&] { ++second; }, Type::Fade);
    EXPECT_TRUE(m->isTransiting());
    m->CloseAllTransitions(0);  // too early: cutting the expand short would lose the change
    Tick(2);
    EXPECT_EQ(StateOf(m, "Fade"), "Expand");
    EXPECT_FALSE(qe::EventSystem::Current()->enabled());
    RunFor(0.4);
    EXPECT_EQ(first, 0);  // the action waits for the cover to be complete
    m->DeloyTransition([&] { ++second; }, Type::Fade);
    RunFor(0.2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(m->isTransiting());
    EXPECT_TRUE(m->threatsGO()->activeSelf());

    m->CloseAllTransitions(0.3f);
    RunFor(0.25);
    EXPECT_EQ(StateOf(m, "Fade"), "Expand");  // still holding its closed pose
    RunFor(0.1);
    EXPECT_EQ(StateOf(m, "Fade"), "Close");
    RunFor(0.5);
    EXPECT_TRUE(qe::EventSystem::Current()->enabled());
    EXPECT_FALSE(m->threatsGO()->activeSelf());

    // Covered again, a new request is accepted.
    m->DeloyTransition([&] { ++second; }, Type::Fade);
    RunFor(0.6);
    EXPECT_EQ(second, 1);
}

TEST_F(TransitionTest, AnActionThatRequestsTheNextChangeKeepsThatChangesAction) {
    CSceneTransitionManager* m = CreateOpened();
    int chained = 0;
    m->DeloyTransition([&] { m->DeloyTransition([&] { ++chained; }, Type::Fade); }, Type::Fade);
    RunFor(0.6);
    EXPECT_TRUE(m->isTransiting());
    RunFor(0.6);
    EXPECT_EQ(chained, 1);
}

TEST_F(TransitionTest, CloseGoesToTheControllerThatPlayedLast) {
    CSceneTransitionManager* m = CreateOpened();
    m->DeloyTransition([] {}, Type::Flash);
    RunFor(0.6);
    m->CloseAllTransitions(0);
    Tick(2);
    EXPECT_EQ(StateOf(m, "Flash"), "Close");
    EXPECT_EQ(StateOf(m, "Fade"), "Idle");
    EXPECT_EQ(StateOf(m, "Windscreen"), "Idle");
}

TEST_F(TransitionTest, FourCoversInARowShowTheThreatsInTurnStartingAtTheSecond) {
    CSceneTransitionManager* m = CreateOpened();
    ASSERT_EQ(m->threats().size(), 3u);
    EXPECT_FALSE(m->threatsGO()->activeSelf());  // hidden until a cover shows it
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        m->DeloyTransition([] {}, Type::Fade);
        RunFor(0.6);
        shown.push_back(ActiveThreat(m));
        m->CloseAllTransitions(0);
        RunFor(0.6);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(TransitionTest, AChangeAskedDuringTheOpeningLiftsItsCoverWhenTheNewSceneAsks) {
    // One change completes inside the opening second; the other is still covering when it ends.
    for (double askedAt : {0.1, 0.7}) {
        SCOPED_TRACE(askedAt);
        FreshEngine();
        CSceneTransitionManager* m = Create();
        RunFor(askedAt);
        bool loaded = false;
        m->DeloyTransition([&] { loaded = true; }, Type::Fade);
        for (int i = 0; i < 120 && !loaded; ++i) Tick();
        ASSERT_TRUE(loaded);
        Tick();
        m->CloseAllTransitions(0);  // the new scene's first frame
        RunFor(1.5);
        EXPECT_EQ(StateOf(m, "Fade"), "Idle");
        EXPECT_EQ(StateOf(m, "Windscreen"), "Idle");
        EXPECT_TRUE(qe::EventSystem::Current()->enabled());
        EXPECT_FALSE(m->threatsGO()->activeSelf());
    }
}

TEST_F(TransitionTest, AChangeThatCannotLoadLeavesTheGameInAPlaceToStandWithInputAndNoCover) {
    struct Case {
        const char* from;
        const char* scene;
        const char* why;
    } cases[] = {
        {"Empty", "Nowhere", "not in the build: refused before covering, the game stays where it is"},
        {"QuiboABC_Menu", "Vanished",
         "listed in the build but its file is gone: fails under the cover and the menu comes back, its "
         "cover lifted though it does not ask"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FreshEngine();
        log_.clear();
        ASSERT_TRUE(engine().LoadScene(c.from));
        CSceneTransitionManager* m = CreateOpened();
        ASSERT_EQ(engine().activeSceneName(), c.from);

        SceneCtrlABC::Instance()->LoadNextScene(c.scene);
        RunFor(3.0);
        EXPECT_EQ(engine().activeSceneName(), c.from);
        EXPECT_FALSE(engine().sceneLoadFailed());
        EXPECT_FALSE(m->isTransiting());
        EXPECT_EQ(StateOf(m, "Fade"), "Idle");
        EXPECT_TRUE(qe::EventSystem::Current()->enabled());
        EXPECT_FALSE(m->threatsGO()->activeSelf());
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 1u) << log_.text();
        EXPECT_EQ(log_.count(qe::LogLevel::Error, c.scene), 1u) << log_.text();

        // The game is not stuck: the next change goes through.
        SceneCtrlABC::Instance()->LoadNextScene("QuiboABC_Menu");
        RunFor(3.0);
        EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Menu");
    }
}

TEST_F(TransitionTest, ABrokenTemplateStillChangesScenes) {
    auto remove = [](std::string path) {
        return [path](nlohmann::json& t) { ASSERT_TRUE(RemoveNode(t, path)) << path; };
    };
    auto dropComponent = [](std::string path, std::string type) {
        return [path, type](nlohmann::json& t) {
            nlohmann::json* node = FindNode(t, path);
            ASSERT_NE(node, nullptr) << path;
            auto& cs = (*node)["components"];
            for (auto it = cs.begin(); it != cs.end(); ++it)
                if ((*it)["type"] == type) {
                    cs.erase(it);
                    return;
                }
            FAIL() << type << " not on " << path;
        };
    };
    const std::vector<BrokenCase> cases = {
        {"whole", {}, true, 3, true},
        {"no Fade controller", remove("Fade"), false, 3, true},
        {"Fade without Layers", remove("Fade/Layers"), false, 3, true},
        {"Fade's Layers without an animator", dropComponent("Fade/Layers", "Animator"), false, 3, true},
        {"no LoadingState", remove("LoadingState"), true, 0, false},
        {"no Threats", remove("LoadingState/Threats"), true, 0, false},
        {"a threat without its Path", remove("LoadingState/Threats/Shark/Path"), true, 2, true},
        {"a threat without its Controller", remove("LoadingState/Threats/Fin/Controller"), true, 2, true},
        {"a Path without its line", dropComponent("LoadingState/Threats/Fin/Path", "UILineRenderer"), true, 2,
         true},
        {"no MainChar", remove("LoadingState/MainChar"), true, 3, false},
        {"MainChar without its controller", dropComponent("LoadingState/MainChar", "CLoadingCharController"),
         true, 3, false},
        {"no PirateBot", remove("LoadingState/MainChar/PirateBot"), true, 3, false},
        {"no Windscreen for the opening", remove("Windscreen"), true, 3, true},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        CSceneTransitionManager* m = CreateOpened(c.edit);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->threats().size(), c.threats);
        EXPECT_EQ(m->pirateGraphic() != nullptr, c.character);

        // Two changes in a row, each with its cover lifted: the second must be accepted too.
        for (int change = 0; change < 2; ++change) {
            int ran = 0;
            m->DeloyTransition([&] { ++ran; }, Type::Fade);
            EXPECT_EQ(ran, c.covered ? 0 : 1) << "change " << change;
            RunFor(0.6);
            EXPECT_EQ(ran, 1) << "change " << change;
            EXPECT_FALSE(m->isTransiting());
            m->CloseAllTransitions(0);
            RunFor(0.6);
        }
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
    }
}

TEST_F(TransitionTest, AMissingTemplateOrConfigurationGivesNoManagerAndTheLogSaysTheGameStaysPut) {
    struct Case {
        const char* why;
        std::function<CSceneTransitionManager*()> manager;
        const char* named;  // what the error line must name
    } cases[] = {
        {"the template is missing",
         [] { return CSceneTransitionManager::CreateFromTemplate("TransitionTest/Absent"); },
         "TransitionTest/Absent"},
        // The fixture data has no general configuration at all.
        {"no configuration", [] { return CSceneTransitionManager::Instance(); }, "general configuration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FreshEngine();
        log_.clear();
        ASSERT_TRUE(engine().LoadScene("Empty"));
        Tick();
        EXPECT_EQ(c.manager(), nullptr);
        EXPECT_EQ(RegisteredInstance<CSceneTransitionManager>(), nullptr);
        SceneCtrlABC::Instance()->LoadNextScene("QuiboABC_Menu");
        RunFor(1.0);
        EXPECT_EQ(engine().activeSceneName(), "Empty");
        // One line for the run, and it says what the player gets.
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 1u) << log_.text();
        EXPECT_EQ(log_.count(qe::LogLevel::Error, c.named), 1u) << log_.text();
        EXPECT_EQ(log_.count(qe::LogLevel::Error, "the game stays in the current scene"), 1u) << log_.text();
    }
}

TEST_F(TransitionTest, ASecondCopyOfTheManagerRemovesItselfAndTheFirstStays) {
    CSceneTransitionManager* m = CreateOpened();
    qe::Ref<CSceneTransitionManager> first(m);
    qe::GameObject* copy = qe::Instantiate(m->gameObject());
    qe::Ref<qe::GameObject> copyRef(copy);
    Tick();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(CSceneTransitionManager::Instance(), first.get());
}

}  // namespace
