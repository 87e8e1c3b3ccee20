// An audio worker's settings reach its source on the next frame, and its progress follows playback.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioWorker.h"

namespace {

using AudioManagerTest = qe::test::AudioEngineTest;

TEST_F(AudioManagerTest, WorkerSettingsReachItsSourceOnTheNextFrameAndProgressFollowsPlayback) {
    AudioManager* manager = AudioManager::Instance();
    manager->AddAudioClip(ConstantClip("Pop", 0.5, 0.5f));
    auto worker = manager->PlayNewSoundV1("Pop", 0.5f, false, false, nullptr);
    ASSERT_TRUE(worker);
    EXPECT_FLOAT_EQ(worker->Progress(), 0.0f);
    EXPECT_FLOAT_EQ(Listen(1)[0], 0.25f);
    worker->m_Volume = 1.0f;
    worker->m_IsLoop = true;
    Tick();
    EXPECT_FLOAT_EQ(worker->Source()->volume, 1.0f);
    EXPECT_TRUE(worker->Source()->loop);
    EXPECT_FLOAT_EQ(Listen(1)[0], 0.5f);
    Listen(12);  // 15 frames in all: half of the clip
    EXPECT_FLOAT_EQ(worker->Progress(), 0.5f);
    worker->Reset();
    EXPECT_FLOAT_EQ(worker->Progress(), 0.0f);
    Listen(45);
    EXPECT_TRUE(worker->IsPlaying()) << "looped since the flag changed";
    worker->Kill(false);
    EXPECT_FLOAT_EQ(worker->Progress(), 0.0f);
    worker->Play();  // released: nothing to play on
    EXPECT_FALSE(worker->IsPlaying());
}

}  // namespace
