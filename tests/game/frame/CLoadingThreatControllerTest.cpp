// The loading cover's threats: walking their paths (looping, back and forth, once), a fin's rise,
// its water chunk following without turning, and the reset when a threat is switched on again.
#include <gtest/gtest.h>

#include "TransitionFixture.h"

namespace {

using namespace transition_test;

class TransitionThreatTest : public TransitionTest {
  protected:
    void SetUp() override {
        TransitionTest::SetUp();
        m_ = CreateOpened();
        ASSERT_NE(m_, nullptr);
        ASSERT_EQ(m_->threats().size(), 3u);
        m_->threatsGO()->SetActive(true);
        m_->DisableAllThreats();
    }
    CLoadingThreatController* Threat(int i) { return m_->threats()[static_cast<size_t>(i)].get(); }
    static glm::vec2 Pos(CLoadingThreatController* t) { return t->m_ThreatRectTrans->anchoredPosition(); }

    // The path points the threat stands on, in the order it reaches them, over `seconds`.
    std::vector<int> Visits(CLoadingThreatController* t, double seconds) {
        std::vector<int> visits;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            Tick();
            const auto& path = t->m_PathPointList;
            for (size_t k = 0; k < path.size(); ++k) {
                glm::vec2 d = Pos(t) - path[k];
                if (glm::dot(d, d) <= 4.0f && (visits.empty() || visits.back() != static_cast<int>(k)))
                    visits.push_back(static_cast<int>(k));
            }
        }
        return visits;
    }

    CSceneTransitionManager* m_ = nullptr;
};

TEST_F(TransitionThreatTest, TheManagerHandsEachThreatTheDrawnPath) {
    EXPECT_EQ(Threat(0)->m_PathPointList, (std::vector<glm::vec2>{{100, 100}, {500, 100}, {500, 300}}));
    EXPECT_EQ(Threat(1)->m_PathPointList.size(), 4u);
    EXPECT_EQ(Threat(2)->m_PathPointList.size(), 3u);
}

TEST_F(TransitionThreatTest, AYoyoThreatTurnsBackAtEachEnd) {
    CLoadingThreatController* shark = Threat(1);  // four points 100 apart, 400 units a second
    shark->EnableGO(true);
    std::vector<int> visits = Visits(shark, 2.8);
    ASSERT_GE(visits.size(), 10u);
    visits.resize(10);
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2, 3}));
}

TEST_F(TransitionThreatTest, AThreatFacesTheWayItSwims) {
    CLoadingThreatController* shark = Threat(1);
    shark->EnableGO(true);
    RunFor(0.5);  // heading out along +x
    glm::vec3 right = shark->transform().localRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(right.x, 1.0f, 1e-5);
    RunFor(0.5);  // turned back at point 3
    right = shark->transform().localRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(right.x, -1.0f, 1e-5);
}

TEST_F(TransitionThreatTest, AOnceThreatRestsAtItsLastPointUntilSwitchedOnAgain) {
    CLoadingThreatController* tentacle = Threat(2);  // 0, 60, 120 along x
    tentacle->EnableGO(true);
    EXPECT_EQ(Visits(tentacle, 1.0), (std::vector<int>{0, 1, 2}));
    glm::vec2 last = Pos(tentacle);
    EXPECT_NEAR(last.x, 120.0f, 1e-3);
    RunFor(0.5);
    EXPECT_EQ(Pos(tentacle), last);
    tentacle->EnableGO(false);
    tentacle->EnableGO(true);
    EXPECT_EQ(Pos(tentacle), glm::vec2(0, 0));  // back at its start
    EXPECT_EQ(Visits(tentacle, 1.0), (std::vector<int>{0, 1, 2}));
}

// A back-and-forth fin starts over at each activation: it rises by its offset while standing
// still, and only then swims, its water chunk moving with it without turning.
TEST_F(TransitionTest, AFinRisesFirstThenSwimsWithItsWaterBesideIt) {
    for (float offsetY : {40.0f, 0.0f}) {
        SCOPED_TRACE(offsetY);
        FreshEngine();
        CSceneTransitionManager* m = CreateOpened([offsetY](nlohmann::json& t) {
            auto& c = (*FindNode(t, "LoadingState/Threats/Fin/Controller"))["components"][1];
            c["m_MovementType"] = "Yoyo";
            c["m_MovementOffsetY"] = offsetY;
        });
        m->threatsGO()->SetActive(true);
        m->DisableAllThreats();
        CLoadingThreatController* fin = m->threats()[0].get();
        qe::RectTransform* chunk = fin->m_WaterChunkRectTrans.get();
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->transform().parent(), fin->transform().parent());  // taken out of the fin
        // ...keeping its place: 40 below the fin, which stands at (100, 60) from the bottom-left of the
        // 2048 x 1536 canvas, while the chunk now counts from the canvas centre.
        EXPECT_NEAR(fin->m_DefaultWaterAnchorPos.x, 100 - 1024, 1e-3);
        EXPECT_NEAR(fin->m_DefaultWaterAnchorPos.y, 60 - 40 - 768, 1e-3);
        EXPECT_FALSE(chunk->gameObject()->activeSelf());  // switched off with its fin
        glm::vec2 chunkStart(fin->m_DefaultWaterAnchorPos);

        fin->EnableGO(true);
        EXPECT_TRUE(chunk->gameObject()->activeSelf());
        auto pos = [&] { return fin->m_ThreatRectTrans->anchoredPosition(); };
        const glm::vec2 rest(100, 60);  // where the fixture's fin starts every time
        EXPECT_EQ(pos(), rest);
        for (int frame = 1; frame <= 20; ++frame) {  // 0.35 s of rising, standing still
            Tick();
            EXPECT_EQ(pos().x, rest.x) << "frame " << frame;
            EXPECT_GE(pos().y, rest.y) << "frame " << frame;
            EXPECT_LE(pos().y, rest.y + offsetY) << "frame " << frame;
        }
        Tick(10);
        glm::vec2 swum = pos() - rest - glm::vec2(0, offsetY);
        EXPECT_GT(glm::length(swum), 20.0f);
        glm::vec2 chunkMoved = chunk->anchoredPosition() - chunkStart;
        EXPECT_NEAR(chunkMoved.x, swum.x, 1e-3);
        EXPECT_NEAR(chunkMoved.y, swum.y, 1e-3);
        EXPECT_EQ(chunk->transform().localRotation(), glm::quat(1, 0, 0, 0));
    }
}

TEST_F(TransitionThreatTest, AContinuousThreatGoesRoundItsLoopAndResumesWhereItStopped) {
    CLoadingThreatController* fin = Threat(0);
    fin->m_MovementOffsetY = 0.0f;  // no rise: the fin swims after 0.35 s of rising by nothing
    fin->EnableGO(true);
    std::vector<int> visits = Visits(fin, 4.0);
    ASSERT_GE(visits.size(), 5u);
    EXPECT_EQ(std::vector<int>(visits.begin(), visits.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));
    glm::vec2 stopped = Pos(fin);
    fin->EnableGO(false);
    RunFor(0.5);
    fin->EnableGO(true);
    EXPECT_EQ(Pos(fin), stopped);
}

}  // namespace
