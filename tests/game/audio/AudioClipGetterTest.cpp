// Clip getters register their clips with the scene's audio manager on their first frame; the first
// clip of a name wins.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "game/audio/AudioClipGetter.h"
#include "game/audio/AudioManager.h"
#include "game/base/Singleton.h"

namespace {

using qe::GameObject;
using AudioManagerTest = qe::test::AudioEngineTest;

TEST_F(AudioManagerTest, GettersRegisterOnTheirFirstFrameAndTheFirstClipOfANameWins) {
    auto first = ConstantClip("Pop", 0.5, 0.25f);
    auto second = ConstantClip("Pop", 0.5, 0.75f);
    auto wrong = ConstantClip("Wrong", 0.5, 0.5f);
    auto* a = GameObject::Create("GetterA")->AddComponent<AudioClipGetter>();
    a->p_AudioClipList = {first, nullptr, wrong};  // a clip missing from the data is skipped
    auto* b = GameObject::Create("GetterB")->AddComponent<AudioClipGetter>();
    b->p_AudioClipList = {second};
    EXPECT_EQ(RegisteredInstance<AudioManager>(), nullptr) << "nothing before the first frame";
    Tick();
    AudioManager* manager = AudioManager::Instance();
    EXPECT_EQ(manager->GetAudioClip("Pop"), first);
    EXPECT_EQ(manager->GetAudioClip("Wrong"), wrong);
    EXPECT_EQ(manager->GetAudioClip("pop"), nullptr) << "names are case-sensitive";

    auto worker = manager->PlayNewSoundV1("Pop", 1.0f, false, false, nullptr);
    ASSERT_TRUE(worker);
    EXPECT_EQ(worker->Clip(), first);
    EXPECT_FLOAT_EQ(Listen(1)[0], 0.25f);

    manager->RemoveAudioClip(second);  // not the registered one: nothing changes
    EXPECT_EQ(manager->GetAudioClip("Pop"), first);
    manager->RemoveAudioClip(first);
    EXPECT_FALSE(manager->DoExist("Pop"));
}

}  // namespace
