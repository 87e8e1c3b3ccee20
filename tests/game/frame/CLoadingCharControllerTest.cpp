// The loading character: it swims, then takes fright half a second after the threat appears, and its
// skin comes from the seeded random source.
#include <gtest/gtest.h>

#include <set>

#include "TransitionFixture.h"
#include "engine/ui/CanvasRenderer.h"
#include "game/frame/CLoadingCharController.h"

namespace {

using namespace transition_test;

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

}  // namespace
