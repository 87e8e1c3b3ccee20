// The scene-change cover: one change at a time, the opening cover, closing the last cover played,
// the order of the threats and the flash colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TransitionFixture.h"
#include "engine/input/EventSystem.h"
#include "engine/skeleton/Slot.h"
#include "engine/ui/CanvasRenderer.h"
#include "game/frame/CSceneTransitionFlash.h"
#include "game/frame/SceneCtrlABC.h"

namespace {

using namespace transition_test;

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

TEST_F(TransitionTest, AFlashPicksAColourForItsCirclesTheWaterAndTheWave) {
    CSceneTransitionManager* m = CreateOpened();
    m->DeloyTransition([] {}, Type::Fade);  // not a flash: the colour stays
    RunFor(0.6);
    EXPECT_EQ(m->mainTransitionColor(), qe::Color::white());
    m->CloseAllTransitions(0);
    RunFor(0.6);

    std::vector<qe::Color> picked;
    for (int i = 0; i < 6; ++i) {
        m->DeloyTransition([] {}, Type::Flash);
        RunFor(0.6);
        qe::Color c = m->mainTransitionColor();
        picked.push_back(c);
        auto* flash = dynamic_cast<CSceneTransitionFlash*>(m->currentController());
        ASSERT_NE(flash, nullptr);
        for (qe::Image* circle :
             {flash->m_CircleFollowerImg.get(), flash->m_CircleFollowerFadeImg.get(),
              flash->m_CircleStartImg.get(), flash->m_CircleFadeImg.get(), flash->m_FullCircleImg.get()}) {
            ASSERT_NE(circle, nullptr);
            EXPECT_EQ(circle->color(), c);
        }
        for (const auto& threat : m->threats()) {
            EXPECT_EQ(threat->m_WaterChunkImg->color(), c);
            EXPECT_EQ(threat->m_WaterCoverImg->color(), c);
        }
        ASSERT_NE(m->pirateWaveSlot(), nullptr);
        EXPECT_EQ(m->pirateWaveSlot()->color, c);
        m->CloseAllTransitions(0);
        RunFor(0.6);
    }
    int distinct = 0;
    for (const qe::Color& option : {qe::Color(1, 0, 0, 1), qe::Color(0, 1, 0, 1), qe::Color(0, 0, 1, 1)})
        distinct += std::count(picked.begin(), picked.end(), option) > 0;
    EXPECT_EQ(std::count_if(picked.begin(), picked.end(),
                            [](const qe::Color& c) { return c == qe::Color::white(); }),
              0);
    EXPECT_GE(distinct, 2);  // six seeded picks from three colours are not all the same
}

TEST_F(TransitionTest, AnEmptyColourArrayGivesWhite) {
    CSceneTransitionManager* m = CreateOpened(
        [](nlohmann::json& t) { t["components"][2]["m_TransitionColorArr"] = nlohmann::json::array(); });
    EXPECT_EQ(m->GetRandomTransitionColor(), qe::Color::white());
    m->DeloyTransition([] {}, Type::Flash);
    RunFor(0.6);
    auto* flash = dynamic_cast<CSceneTransitionFlash*>(m->currentController());
    EXPECT_EQ(flash->m_FullCircleImg->color(), qe::Color::white());
}

TEST_F(TransitionTest, TheCharacterSwimsThenTakesFrightHalfASecondAfterTheThreatAppears) {
    CSceneTransitionManager* m = CreateOpened();
    qe::SkeletonGraphic* bot = m->pirateGraphic();
    ASSERT_NE(bot, nullptr);
    auto* renderer = bot->gameObject()->GetComponent<qe::CanvasRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->alpha(), 0.0f);  // hidden on the manager's first frame
    EXPECT_EQ(bot->transform().localScale(), glm::vec3(0.0f));

    m->DeloyTransition([] {}, Type::Fade);
    RunFor(0.3);  // past the show events at 0.25 s
    EXPECT_EQ(renderer->alpha(), 1.0f);
    EXPECT_EQ(bot->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(bot->AnimationState().GetCurrent(0)->Animation().name(), "Bot_Swim");
    RunFor(0.5);
    auto scared = bot->AnimationState().GetCurrent(0);
    EXPECT_EQ(scared->Animation().name(), "Bot_Swim_Scare");
    EXPECT_TRUE(scared->loop());

    m->CloseAllTransitions(0);
    RunFor(0.1);
    EXPECT_EQ(renderer->alpha(), 0.0f);
}

TEST_F(TransitionTest, SkinsArePickedByTheSeededRandomSourceAndMissingOnesFallBackToBoat5) {
    CSceneTransitionManager* m = CreateOpened();
    CLoadingCharController* character = m->pirateController();
    ASSERT_NE(character, nullptr);
    qe::RandomSource expected = engine().random();  // a copy: the same draws to come
    // The fixture skeleton has only the odd boats; the even picks must wear Boat_5.
    static const char* const kWorn[] = {"Boat_1", "Boat_5", "Boat_3", "Boat_5", "Boat_5"};
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        character->RandomSkin();
        int pick = expected.Range(0, 5);
        const qe::Skin* skin = m->pirateGraphic()->skeleton().skin();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->name(), kWorn[pick]) << "draw " << i << " picked " << pick;
        seen.insert(skin->name());
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(TransitionTest, AChangeAskedDuringTheOpeningLiftsItsCoverWhenTheNewSceneAsks) {
    // One change completes inside the opening second; the other is still covering when it ends.
    for (double askedAt : {0.1, 0.7}) {
        SCOPED_TRACE(askedAt);
        engine_.reset();
        engine_ = std::make_unique<qe::Engine>(Options());
        qe::InstallHeadlessSystems(engine(), 320, 240);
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

TEST_F(TransitionTest, AChangeThatCannotLoadLeavesTheGameInItsSceneWithInputAndNoCover) {
    struct Case {
        const char* scene;
        const char* why;
    } cases[] = {
        {"Nowhere", "not in the build: refused before covering"},
        {"Vanished", "listed in the build but its file is gone: fails under the cover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine_.reset();
        engine_ = std::make_unique<qe::Engine>(Options());
        qe::InstallHeadlessSystems(engine(), 320, 240);
        log_.clear();
        ASSERT_TRUE(engine().LoadScene("Empty"));
        CSceneTransitionManager* m = CreateOpened();
        ASSERT_EQ(engine().activeSceneName(), "Empty");

        SceneCtrlABC::Instance()->LoadNextScene(c.scene);
        RunFor(3.0);
        EXPECT_EQ(engine().activeSceneName(), "Empty");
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

}  // namespace
