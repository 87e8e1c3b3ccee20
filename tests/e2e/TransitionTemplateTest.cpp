// The packaged transition template: it has every cover and the whole loading state, and every cover
// shows the chase and the fright long enough to be seen before the scene changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/animator/Animator.h"
#include "engine/input/EventSystem.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/RenderSystem.h"
#include "engine/ui/UILineRenderer.h"
#include "game/base/ENumCollection.h"
#include "game/frame/CLoadingThreatController.h"
#include "game/frame/CSceneTransitionManager.h"

namespace {

using Type = ENumCollection::SceneTransitionType;

class TransitionPackagedTest : public qe::test::AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        qe::InstallHeadlessSystems(engine(), 640, 480);
    }
};

TEST_F(TransitionPackagedTest, TheTemplateHasEveryCoverAndTheWholeLoadingState) {
    CSceneTransitionManager* m = CSceneTransitionManager::Instance();
    ASSERT_NE(m, nullptr) << log_.text();
    std::set<Type> kinds;
    for (const auto& c : m->controllers()) {
        kinds.insert(c->TransitionType());
        qe::Animator* a = c->transitionAnimator();
        ASSERT_NE(a, nullptr) << ENumCollection::Name(c->TransitionType());
        for (const char* state : {"Idle", "Expand", "Loop", "Close"})
            EXPECT_GE(a->controller()->FindState(state), 0) << state;
    }
    EXPECT_EQ(kinds, (std::set<Type>{Type::Rainbow, Type::Windscreen, Type::Flash, Type::Fade}));
    ASSERT_GE(m->threats().size(), 3u);
    std::set<CLoadingThreatController::ThreatType> threatKinds;
    for (const auto& t : m->threats()) {
        threatKinds.insert(t->m_ThreatType);
        EXPECT_GE(t->m_PathPointList.size(), 2u);
        EXPECT_NE(t->m_WaterChunkImg.get(), nullptr);
    }
    EXPECT_EQ(threatKinds.size(), 3u);
    EXPECT_NE(m->pirateController(), nullptr);
    EXPECT_NE(m->pirateGraphic(), nullptr);
}

TEST_F(TransitionPackagedTest, EveryCoverShowsTheChaseAndTheFrightBeforeTheSceneChanges) {
    CSceneTransitionManager* m = CSceneTransitionManager::Instance();
    ASSERT_NE(m, nullptr) << log_.text();
    ASSERT_NE(m->pirateGraphic(), nullptr);
    RunFor(2.0);
    auto* render = engine().GetSystem<qe::RenderSystem>();
    // With nothing else on screen, the screen's middle shows the clear colour until a cover is up.
    qe::Color bare = render->graphics().ReadPixel(320, 240);
    const char* shots = std::getenv("QUIBO_TRANSITION_SHOTS");
    constexpr double kFrame = 1.0 / 60;
    for (Type kind : {Type::Fade, Type::Windscreen, Type::Flash, Type::Rainbow}) {
        SCOPED_TRACE(ENumCollection::Name(kind));
        bool changed = false;
        m->DeloyTransition([&] { changed = true; }, kind);
        double seconds = 0, shownAt = -1;
        bool coveredWhenShown = false;
        CLoadingThreatController* threat = nullptr;
        glm::vec2 threatFrom{0.0f};
        while (!changed && seconds < 3.0) {
            Tick();
            seconds += kFrame;
            if (shownAt < 0 && m->threatsGO()->activeSelf()) {
                shownAt = seconds;
                coveredWhenShown = render->graphics().ReadPixel(320, 240) != bare;
                threat = m->threats()[static_cast<size_t>(m->threatIndex())].get();
                threatFrom = threat->m_ThreatRectTrans->anchoredPosition();
            }
            if (shots && shownAt > 0 && std::fmod(seconds - shownAt, 0.3) < kFrame / 2)
                render->RequestScreenshot(std::string(shots) + "/" + ENumCollection::Name(kind) + "-" +
                                          std::to_string(static_cast<int>((seconds - shownAt) * 1000)) +
                                          "ms.png");
        }
        ASSERT_TRUE(changed);
        ASSERT_GE(shownAt, 0.0) << "the loading state never came up";
        // The loading state comes up once the cover is closed ...
        EXPECT_GE(shownAt, 0.3);
        EXPECT_LE(shownAt, 0.7);
        EXPECT_TRUE(coveredWhenShown);
        // ... and stays long enough to see the threat chase the character and the character take
        // fright half a second in, but no longer than that.
        double loading = seconds - shownAt;
        EXPECT_GE(loading, 1.2 - 1.5 * kFrame);  // the two events land on frames
        EXPECT_LE(loading, 1.3);
        EXPECT_GT(glm::distance(threat->m_ThreatRectTrans->anchoredPosition(), threatFrom), 100.0f);
        EXPECT_EQ(m->pirateGraphic()->AnimationState().GetCurrent(0)->Animation().name(), "Bot_Swim_Scare");
        Tick();
        EXPECT_NE(render->graphics().ReadPixel(320, 240), bare);
        m->CloseAllTransitions(0);
        RunFor(1.2);
        EXPECT_TRUE(qe::EventSystem::Current()->enabled());
        EXPECT_FALSE(m->threatsGO()->activeSelf());
    }
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
}

}  // namespace
