// The fade screen: step counts, alphas, refusals and the registration.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/frame/FadeScreen.h"

namespace {

class FadeScreenTest : public qe::test::EngineTest {
  protected:
    // Records the alpha the cover shows at the end of each frame until it finishes.
    std::vector<float> Run(FadeScreen* f, int maxFrames = 400) {
        std::vector<float> alphas;
        bool finished = false;
        qe::ScopedConnection watching = f->OnFinish.connect([&] { finished = true; });
        qe::Ref<qe::SpriteRenderer> r(f->sprite());
        float last = -1;
        for (int i = 0; i < maxFrames && !finished; ++i) {
            Tick();
            if (r && r->color().a != last) alphas.push_back(last = r->color().a);
        }
        return alphas;
    }
};

TEST_F(FadeScreenTest, FadeOutWithTheDefaultStrengthTakesFiftyStepsAndStays) {
    FadeScreen* f = FadeScreen::_Instance();
    qe::Ref<qe::GameObject> go(f->gameObject());
    f->FadeOut(0, 1, false);
    EXPECT_NEAR(f->sprite()->color().a, 3.0f / 255, 1e-6);  // the first step runs at once
    std::vector<float> alphas = Run(f);
    ASSERT_EQ(alphas.size(), 50u);
    EXPECT_NEAR(alphas.back(), 150.0f / 255, 1e-4);
    Tick(5);
    EXPECT_TRUE(go);            // no destroy: the cover stays
    f->FadeOut(255, 1, false);  // and refuses any further fade
    EXPECT_NEAR(f->sprite()->color().a, 150.0f / 255, 1e-4);
}

TEST_F(FadeScreenTest, FadeOutAndInGoesUpAndDownThenDestroysTheObject) {
    FadeScreen* f = FadeScreen::_Instance();
    qe::Ref<qe::GameObject> go(f->gameObject());
    f->FadeOutAndIn(255, 1.8f, false);
    f->FadeOutAndIn(100, 0.1f, false);  // a second request while the first runs changes nothing
    std::vector<float> alphas = Run(f);
    auto peak = std::max_element(alphas.begin(), alphas.end());
    EXPECT_NEAR(*peak, 1.0f, 1e-4);
    EXPECT_EQ(alphas.back(), 0.0f);
    EXPECT_EQ(peak - alphas.begin(), 44);  // 45 steps up, the first before any frame
    Tick();
    EXPECT_FALSE(go);
    // A later request gets a fresh, idle fade screen.
    FadeScreen* fresh = FadeScreen::_Instance();
    EXPECT_FALSE(fresh->isPlaying());
}

TEST_F(FadeScreenTest, DisablingTheObjectStopsTheFadeWhereItIs) {
    FadeScreen* f = FadeScreen::_Instance();
    f->FadeOutAndIn(255, 1.0f, false);
    Tick(10);
    float held = f->sprite()->color().a;
    f->EnableGO(false);
    Tick(60);
    EXPECT_EQ(f->sprite()->color().a, held);
    EXPECT_FALSE(f->gameObject()->activeSelf());
}

TEST_F(FadeScreenTest, ATimeShorterThanOneStepFinishesAtOnce) {
    FadeScreen* f = FadeScreen::_Instance();
    qe::Ref<qe::GameObject> go(f->gameObject());
    int finished = 0;
    qe::ScopedConnection counting = f->OnFinish.connect([&] { ++finished; });
    f->FadeIn(200, 0.01f);
    EXPECT_EQ(finished, 1);
    Tick();
    EXPECT_FALSE(go);
}

TEST_F(FadeScreenTest, TheCoverIsOnTheUiLayerAndCoversAnyScreen) {
    FadeScreen* f = FadeScreen::_Instance();
    EXPECT_EQ(f->sprite()->sortingLayerName(), "UI");
    EXPECT_EQ(f->transform().localScale(), glm::vec3(10000, 10000, 1));
    EXPECT_EQ(FadeScreen::_Instance(), f);
}

}  // namespace
