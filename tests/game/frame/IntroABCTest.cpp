// The intro on a small fixture: an intro animation of half a second followed by a short idle loop,
// so the loop's completions come round while the intro is leaving.
#include <gtest/gtest.h>

#include <algorithm>

#include "TransitionFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/PointerEventData.h"
#include "game/audio/AudioManager.h"
#include "game/base/Singleton.h"
#include "game/frame/IntroABC.h"

namespace {

using namespace transition_test;

class IntroTest : public TransitionTest {
  protected:
    IntroABC* MakeIntro() {
        nlohmann::json data = nlohmann::json::parse(R"({"name": "IntroRoot", "children": [
            {"name": "Intro", "components": [
                {"type": "SkeletonAnimation", "skeletonDataAsset": {"skeleton": "SkeletonTest/Story"},
                 "animationName": "Once", "loop": false},
                {"type": "SkeletonFollowUp", "p_Then": "Short", "p_Loop": true}]},
            {"name": "PlayButton", "active": false, "components": []},
            {"name": "IntroABC", "components": [
                {"type": "IntroABC", "m_LogoImg": {"ref": "Intro"}, "m_PlayButton": {"ref": "PlayButton"},
                 "m_Intro": {"ref": "Intro"}}]}]})");
        qe::GameObject* root = qe::Instantiate(qe::Prefab::FromJson(data, "Intro", "intro test"));
        return root->transform().Find("IntroABC")->gameObject()->GetComponent<IntroABC>();
    }
};

TEST_F(IntroTest, PressingPlayAgainAndAgainLeavesOnceWithOneSound) {
    ASSERT_NE(CSceneTransitionManager::CreateFromTemplate(kGoodTemplate), nullptr);
    IntroABC* intro = MakeIntro();
    ASSERT_NE(intro, nullptr);
    // Long enough to still be playing when a second press could start it again.
    AudioManager::Instance()->AddAudioClip(
        qe::AudioClip::FromSamples("Bonus-Item", 1, 48000, std::vector<float>(48000 * 10, 0.25f)));
    for (int i = 0; i < 120 && !intro->canPlay(); ++i) Tick();
    ASSERT_TRUE(intro->canPlay());
    RunFor(1.0);  // past the opening cover

    qe::Ref<IntroABC> alive(intro);
    qe::PointerEventData press;
    int sounds = 0;
    for (int frame = 0; frame < 300 && alive; ++frame) {
        if (frame % 3 == 0) alive->OnPointerDown(press);  // a child drumming on the button
        Tick();
        if (AudioManager* audio = RegisteredInstance<AudioManager>())
            sounds = std::max(sounds, audio->CountWorker("Bonus-Item"));
    }
    EXPECT_EQ(sounds, 1);
    EXPECT_FALSE(alive) << "the intro left with its scene";
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Menu");
}

}  // namespace
