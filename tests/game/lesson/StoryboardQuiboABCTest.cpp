// The story text's spot by screen shape: the 4:3 one only on 4:3 screens.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "game/lesson/StoryboardQuiboABC.h"

namespace {

using qe::GameObject;

// Runs the component on small hand-built stories and checks where the text ends up. Each board is
// filled in before its story is switched on, then one tick passes before the position is read.
class StoryboardQuiboABCTest : public qe::test::EngineTest {};

constexpr glm::vec3 kLarge{0.0f, -300.0f, 0.0f};
constexpr glm::vec3 kSmall{120.0f, -250.0f, 0.0f};

TEST_F(StoryboardQuiboABCTest, TheTextStandsAtTheFourByThreeSpotOnlyOnFourByThreeScreens) {
    struct Case {
        int w, h;
        glm::vec3 expected;
    };
    // Width over height is 1.33 for the first two screens, and 1.6, 1.78 and about 2.17 for the
    // others, so 1.6 must already count as wide.
    const Case cases[] = {
        {1024, 768, kLarge}, {2048, 1536, kLarge}, {1280, 800, kSmall},
        {1600, 900, kSmall}, {1560, 720, kSmall},
    };
    for (const Case& c : cases) {
        engine().SetScreenSize(c.w, c.h);
        GameObject* story = GameObject::Create("Story");
        // Kept inactive until the fields are set, so the component does not come to life with
        // unset positions.
        story->SetActive(false);
        GameObject* text = GameObject::Create("Text");
        text->transform().SetParent(&story->transform(), false);
        // A second child, added after the text, shows that the order of children decides which one
        // is taken.
        GameObject::Create("Balloon")->transform().SetParent(&story->transform(), false);
        auto* board = story->AddComponent<StoryboardQuiboABC>();
        board->LagreScreenTextPos = kLarge;
        board->smallScreenTextPos = kSmall;
        story->SetActive(true);
        Tick();
        EXPECT_EQ(board->text.get(), text) << "the first child is the text";
        EXPECT_EQ(text->transform().localPosition(), c.expected) << c.w << "x" << c.h;
    }
}

TEST_F(StoryboardQuiboABCTest, AChildlessStoryPlacesTheTextItWasGivenOrNothing) {
    GameObject* text = GameObject::Create("Text");
    GameObject* story = GameObject::Create("Story");
    story->SetActive(false);
    auto* board = story->AddComponent<StoryboardQuiboABC>();
    board->text = text;
    board->LagreScreenTextPos = kLarge;
    story->SetActive(true);
    GameObject* bare = GameObject::Create("Bare");
    // With neither child nor text, the component must get through the tick and leave its own
    // object at the origin.
    bare->AddComponent<StoryboardQuiboABC>();
    Tick();
    EXPECT_EQ(text->transform().localPosition(), kLarge);
    EXPECT_EQ(bare->transform().localPosition(), glm::vec3(0.0f));
}

}  // namespace
