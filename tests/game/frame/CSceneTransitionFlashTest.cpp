// The flash cover: the colour it picks for its circles, the water and the wave, white from an empty
// colour list, and no tint at all when one of its circles is missing.
#include <gtest/gtest.h>

#include <algorithm>

#include "TransitionFixture.h"
#include "engine/skeleton/Slot.h"
#include "game/frame/CSceneTransitionFlash.h"

namespace {

using namespace transition_test;

// Checks where the colour picked by the transition manager ends up. A flash picks it while its
// cover closes, and the same value must then show on the flash's circles, on the water of the
// threats and on the wave slot; a fade leaves it white. The tests share one cycle: request a
// change, run 0.6 seconds so that the cover is complete, read the colours, then close and run
// again so that the next request is accepted. Two edited templates cover an empty colour list and
// a missing circle.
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
        // Every threat is checked, not just the one on show, so the tint may not depend on whose
        // turn it is.
        for (const auto& threat : m->threats()) {
            EXPECT_EQ(threat->m_WaterChunkImg->color(), c);
            EXPECT_EQ(threat->m_WaterCoverImg->color(), c);
        }
        // The test stops here if the slot is missing, because the next line reads through the
        // pointer.
        ASSERT_NE(m->pirateWaveSlot(), nullptr);
        EXPECT_EQ(m->pirateWaveSlot()->color, c);
        m->CloseAllTransitions(0);
        RunFor(0.6);
    }
    // Each option adds 1 if it was picked at all, however often: four reds and two greens give 1 +
    // 1 + 0 = 2.
    int distinct = 0;
    for (const qe::Color& option : {qe::Color(1, 0, 0, 1), qe::Color(0, 1, 0, 1), qe::Color(0, 0, 1, 1)})
        distinct += std::count(picked.begin(), picked.end(), option) > 0;
    EXPECT_EQ(std::count_if(picked.begin(), picked.end(),
                            [](const qe::Color& c) { return c == qe::Color::white(); }),
              0);
    EXPECT_GE(distinct, 2);  // six seeded picks from three colours are not all the same
}

TEST_F(TransitionTest, AnEmptyColourArrayGivesWhite) {
    // The edit finds the colour list by position, in the third component of the template's root,
    // so reordering the fixture's components means changing this index.
    CSceneTransitionManager* m = CreateOpened(
        [](nlohmann::json& t) { t["components"][2]["m_TransitionColorArr"] = nlohmann::json::array(); });
    EXPECT_EQ(m->GetRandomTransitionColor(), qe::Color::white());
    m->DeloyTransition([] {}, Type::Flash);
    RunFor(0.6);
    auto* flash = dynamic_cast<CSceneTransitionFlash*>(m->currentController());
    EXPECT_EQ(flash->m_FullCircleImg->color(), qe::Color::white());
}

TEST_F(TransitionTest, AFlashWithoutOneOfItsCirclesLeavesThemAllUntinted) {
    CSceneTransitionManager* m = CreateOpened(
        [](nlohmann::json& t) { ASSERT_TRUE(RemoveNode(t, "Flash/Layers/Group/Circle Start")); });
    m->DeloyTransition([] {}, Type::Flash);
    RunFor(0.6);
    EXPECT_NE(m->mainTransitionColor(), qe::Color::white());  // a colour was still picked
    // The four remaining circles are looked up by name under the Flash object, so the check does
    // not rely on the controller's own references to them.
    qe::GameObject* layers = Utilities::FindObject(m->gameObject(), "Flash");
    for (const char* circle : {"Circle Follower", "Circle Follower Fade", "Full Circle", "Circle Fade"}) {
        qe::GameObject* go = Utilities::FindObject(layers, circle);
        ASSERT_NE(go, nullptr) << circle;
        EXPECT_EQ(go->GetComponent<qe::Image>()->color(), qe::Color::white()) << circle;
    }
}

}  // namespace
