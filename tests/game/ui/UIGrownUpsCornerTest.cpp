// Holding the game still behind the corner: game time stops, the scene's voices and music pause
// where they are while the audio manager's one-shots play out (a paused one would count as ended),
// and all of it takes up again from there when the corner closes, or when it goes with its scene.
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/ui/UIGrownUpsCorner.h"

namespace ui_test {
namespace {

class UIGrownUpsCornerTest : public UiGameTest {
  protected:
    UIGrownUpsCorner* MakeCorner() {
        GameObject* go = Element("GrownUpsCorner", canvas_, {0, 0}, {2048, 1536}, false);
        auto* corner = go->AddComponent<UIGrownUpsCorner>();
        corner->p_Board = Element("Board", go, {0, 0}, {2048, 1536}, false);
        corner->p_HomePage = Element("Home", corner->p_Board.get(), {0, 0}, {1700, 1300});
        corner->p_SettingsPage = Element("Settings", corner->p_Board.get(), {0, 0}, {1700, 1300});
        go->SetActive(true);
        return corner;
    }
};

TEST_F(UIGrownUpsCornerTest, TheGamesVoicesMusicAndTimeWaitWhileItIsOpenAndGoOnFromThereAfter) {
    UIGrownUpsCorner* corner = MakeCorner();
    int ended = 0;
    AudioManager::Instance()->PlayNewSoundV1("Wrong", 1.0f, false, false, [&ended] { ++ended; });
    GameObject* voice = GameObject::Create("Voice");
    auto* line = voice->AddComponent<qe::AudioSource>();
    line->clip = qe::AudioClip::FromSamples("Line", 1, 48000, std::vector<float>(48000, 0.1f));
    line->Play();
    RunFor(0.2);
    const double gameTime = engine().time().time;

    corner->Open();
    EXPECT_TRUE(corner->p_Board->activeSelf());
    EXPECT_TRUE(corner->p_HomePage->activeSelf());
    EXPECT_FALSE(corner->p_SettingsPage->activeSelf());
    Tick();
    const int lineAt = line->timeSamples();
    RunFor(3.0);
    EXPECT_TRUE(line->isPaused());
    EXPECT_EQ(line->timeSamples(), lineAt);
    EXPECT_EQ(ended, 1) << "the one-shot played out, its end once";
    EXPECT_EQ(engine().time().time, gameTime) << "game time stood still";
    EXPECT_TRUE(UIGrownUpsCorner::GameHeld());

    corner->Close();
    EXPECT_FALSE(corner->p_Board->activeSelf());
    EXPECT_EQ(qe::Time::timeScale(), 1.0f);
    RunFor(0.2);
    EXPECT_TRUE(line->isPlaying());
    EXPECT_GT(line->timeSamples(), lineAt);
    RunFor(1.0);
    EXPECT_FALSE(line->isPlaying()) << "the rest of the line, and no more";
    EXPECT_FALSE(UIGrownUpsCorner::GameHeld());
}

TEST_F(UIGrownUpsCornerTest, ACornerThatGoesWithItsSceneLeavesTimeRunning) {
    UIGrownUpsCorner* corner = MakeCorner();
    corner->Open();
    ASSERT_EQ(qe::Time::timeScale(), 0.0f);
    qe::Destroy(corner->gameObject());
    Tick();
    EXPECT_EQ(qe::Time::timeScale(), 1.0f);
    EXPECT_EQ(UIGrownUpsCorner::OpenOne(), nullptr);
}

}  // namespace
}  // namespace ui_test
