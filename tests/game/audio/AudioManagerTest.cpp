// The audio manager on the virtual clock with the null device: one registry per scene, workers that
// overlap and give their sources back one frame after their sound ends, stops, kills and callbacks.
#include <gtest/gtest.h>

#include <functional>

#include "AudioTestSupport.h"
#include "game/audio/AudioManager.h"

namespace {

using qe::GameObject;
using AudioManagerTest = qe::test::AudioEngineTest;

// Counts the audio sources on the manager's object, which shows how many sounds hold a source at
// that moment. The tests below register constant clips, request sounds by name and step the clock
// frame by frame, then compare this count with the worker list, the callbacks and the mixed
// output. A request adds a source and a worker. When the sound is over, an update removes the
// source and runs the callback, and the worker leaves the list at a later update.
size_t SourcesOn(AudioManager* m) {
    return m->gameObject()->GetComponents<qe::AudioSource>().size();
}

TEST_F(AudioManagerTest, OneManagerPerSceneWithItsOwnRegistry) {
    AudioManager* manager = AudioManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name(), "AudioManager");
    EXPECT_EQ(AudioManager::Instance(), manager);
    int named = 0;
    // Adds one for each root object with the name, so repeated Instance() calls that made a second
    // object would give 2.
    for (GameObject* root : engine().RootObjects()) named += root->name() == "AudioManager";
    EXPECT_EQ(named, 1);

    // The reference turns false once the object is destroyed, which makes it possible to ask after
    // the Tick whether the copy is gone.
    qe::Ref<GameObject> copy(GameObject::Create("AnotherManager"));
    copy->AddComponent<AudioManager>();
    Tick();
    EXPECT_FALSE(copy) << "a second copy removes its own object";
    EXPECT_EQ(AudioManager::Instance(), manager);

    // Two seconds long, so the sound is still running when the scene changes. A shorter one could
    // have ended by itself, and the silence checked below would prove nothing.
    manager->AddAudioClip(ConstantClip("Pop", 2.0));
    ASSERT_TRUE(manager->PlayNewSoundV1("Pop", 1.0f, false, false, nullptr));
    EXPECT_GT(AudibleFrames(Listen(1)), 0u);

    // From the scene load on, the plain manager pointer must not be used. Only this reference can
    // tell that the manager is gone.
    qe::Ref<AudioManager> old(manager);
    ASSERT_TRUE(engine().LoadScene("Empty"));
    Tick();
    EXPECT_FALSE(old) << "not kept across scene loads";
    EXPECT_EQ(AudibleFrames(Listen(2)), 0u) << "its sounds are cut with it";
    AudioManager* fresh = AudioManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->DoExist("Pop")) << "the new scene's registry starts empty";
    EXPECT_EQ(fresh->PlayNewSoundV1("Pop", 1.0f, false, false, nullptr), nullptr);
    EXPECT_EQ(SourcesOn(fresh), 0u);
}

// The first sound starts at frame 0 and the second at frame 10, both 30 frames long. The steps 10
// + 1 + 18 + 1 reach frame 30, where the first source goes, and 9 + 1 more reach frame 40, where
// the second goes.
TEST_F(AudioManagerTest, OverlappingRequestsEachGiveTheirSourceBackOneFrameAfterTheirSoundEnds) {
    AudioManager* manager = AudioManager::Instance();
    manager->AddAudioClip(ConstantClip("Pop", 0.5, 0.25f));  // 30 frames long
    int ended = 0;
    auto count = [&] { ++ended; };
    manager->PlayNewSoundV2("Pop", 1.0f, false, false, count);
    Listen(10);
    manager->PlayNewSoundV2("Pop", 1.0f, false, false, count);
    EXPECT_EQ(SourcesOn(manager), 2u);
    EXPECT_EQ(manager->CountWorker("Pop"), 2);
    // Each sound contributes 0.25, so an overlap without cutting gives 0.5.
    EXPECT_FLOAT_EQ(Listen(1)[0], 0.5f) << "the two are heard over each other";

    Listen(18);  // frame 29: the first sound has its last frame still to go
    EXPECT_EQ(SourcesOn(manager), 2u);
    Listen(1);
    EXPECT_EQ(SourcesOn(manager), 1u);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(manager->CountWorker("Pop"), 1);
    Listen(9);
    EXPECT_EQ(SourcesOn(manager), 1u);
    Listen(1);
    EXPECT_EQ(SourcesOn(manager), 0u);
    EXPECT_EQ(ended, 2);
    // The sources are gone already, but the released workers are still listed until one more
    // update sweeps them out.
    Tick();
    EXPECT_TRUE(manager->Workers().empty());
    EXPECT_EQ(audio_->mixer().voiceCount(), 0u);
}

// Stopping, muting and pausing all count as the end of a one-shot. The worker reports itself
// finished at once, yet its source and callback are handled only in the next update, so code that
// calls these must not expect the callback before they return.
TEST_F(AudioManagerTest, StoppedMutedOrPausedOneShotsAreReleasedAtTheNextUpdateWithTheirCallback) {
    struct Case {
        const char* what;
        std::function<void(AudioManager&, AudioWorker&)> act;
    } cases[] = {
        {"StopAudioWorker", [](AudioManager& m, AudioWorker&) { m.StopAudioWorker("Pop"); }},
        {"Mute", [](AudioManager& m, AudioWorker&) { m.Mute(); }},
        {"Pause", [](AudioManager&, AudioWorker& w) { w.Pause(); }},
    };
    AudioManager* manager = AudioManager::Instance();
    manager->AddAudioClip(ConstantClip("Pop", 1.0));
    for (const Case& c : cases) {
        int ended = 0;
        auto worker = manager->PlayNewSoundV1("Pop", 1.0f, false, false, [&] { ++ended; });
        // The handle outlives the release, so the checks below can still question the worker after
        // its source is gone.
        ASSERT_TRUE(worker);
        Listen(2);
        c.act(*manager, *worker);
        EXPECT_FALSE(worker->IsPlaying()) << c.what;
        EXPECT_TRUE(worker->DidFinish()) << c.what;
        EXPECT_EQ(ended, 0) << c.what << ": not before the next update";
        Tick();
        EXPECT_EQ(ended, 1) << c.what;
        EXPECT_TRUE(worker->Released()) << c.what;
        EXPECT_EQ(worker->Source(), nullptr) << c.what;
        EXPECT_EQ(SourcesOn(manager), 0u) << c.what;
        EXPECT_EQ(AudibleFrames(Listen(2)), 0u) << c.what;
        EXPECT_TRUE(manager->Workers().empty()) << c.what;
    }
}

TEST_F(AudioManagerTest, ALoopedWorkerLivesUntilKilledAndEveryCallbackRunsOnce) {
    AudioManager* manager = AudioManager::Instance();
    manager->AddAudioClip(ConstantClip("Loop", 0.25));
    int ended = 0;
    auto count = [&] { ++ended; };
    auto looped = manager->PlayNewSoundV1("Loop", 1.0f, true, false, count);
    std::vector<float> heard = Listen(120);
    // The output is interleaved stereo, so half its size is the number of frames. Each of them
    // must be audible, which fails on a single silent frame between two passes.
    EXPECT_EQ(AudibleFrames(heard), heard.size() / 2) << "two seconds, eight passes, no gap";
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_FALSE(looped->DidFinish());
    EXPECT_EQ(manager->CountWorker("Loop"), 1);
    // Unlike a stop, a kill releases the source immediately, without waiting for an update. The
    // flag says whether the callback runs.
    manager->KillWorker("Loop", false);
    EXPECT_EQ(ended, 0) << "killed without its callback";
    EXPECT_EQ(manager->CountWorker("Loop"), 0);
    EXPECT_EQ(AudibleFrames(Listen(1)), 0u);
    EXPECT_EQ(SourcesOn(manager), 0u);

    auto other = manager->PlayNewSoundV1("Loop", 1.0f, true, false, count);
    manager->KillWorker(other, true);
    EXPECT_EQ(ended, 1) << "killed with its callback, at once";

    // One looping and one plain worker, so cleaning has to end both kinds. Together with the
    // earlier kill that makes 1 + 2 = 3 callbacks.
    manager->PlayNewSoundV1("Loop", 1.0f, true, false, count);
    manager->PlayNewSoundV1("Loop", 1.0f, false, false, count);
    manager->CleanWorkers(true);
    manager->CleanWorkers(true);  // released workers wait in the list until the next update
    EXPECT_EQ(ended, 3);
    Tick(3);
    EXPECT_EQ(ended, 3);
    EXPECT_TRUE(manager->Workers().empty());
}

TEST_F(AudioManagerTest, UnknownNamesPlayNothingAndSayNothing) {
    AudioManager* manager = AudioManager::Instance();
    auto pop = ConstantClip("Pop", 0.5);
    manager->AddAudioClip(pop);
    // A null clip is ignored without a log line, as the empty log below shows.
    manager->AddAudioClip(nullptr);
    EXPECT_EQ(manager->PlayNewSoundV1("Wrong", 1.0f, false, false, nullptr), nullptr);
    EXPECT_EQ(manager->PlayNewSoundV2("Wrong", 1.0f, false, false, nullptr), nullptr);
    auto* own = GameObject::Create("Own")->AddComponent<qe::AudioSource>();
    EXPECT_EQ(manager->PlayNewSound(own, "Wrong"), nullptr);
    EXPECT_FALSE(own->isPlaying());
    EXPECT_EQ(SourcesOn(manager), 0u);
    EXPECT_TRUE(manager->Workers().empty());
    EXPECT_TRUE(log_.lines().empty()) << log_.text();

    // On the caller's own source: no worker, no new source.
    EXPECT_EQ(manager->PlayNewSound(own, "Pop"), pop);
    EXPECT_EQ(own->clip, pop);
    EXPECT_TRUE(own->isPlaying());
    EXPECT_EQ(manager->CountWorker("Pop"), 0);
    EXPECT_EQ(SourcesOn(manager), 0u);
}

TEST_F(AudioManagerTest, CallbacksMayStartSoundsAndDelayedActionsWaitForGameTime) {
    AudioManager* manager = AudioManager::Instance();
    manager->AddAudioClip(ConstantClip("Pop", 0.25));
    int chained = 0;
    // Named as a std::function because the lambda passes itself on and captures itself by
    // reference. It must stay alive until the last sound has ended.
    std::function<void()> again = [&] {
        // The first two callbacks start another sound and the third does not, which gives three
        // sounds in all, 45 of the 60 frames heard below. The play happens inside the manager's
        // own update, so its worker list has to cope with growing at that point.
        if (++chained < 3) manager->PlayNewSoundV1("Pop", 1.0f, false, false, again);
    };
    manager->PlayNewSoundV1("Pop", 1.0f, false, false, again);
    std::vector<float> heard = Listen(60);
    EXPECT_EQ(chained, 3);
    // Three quarter-second sounds, each started in the update its predecessor ended in.
    EXPECT_EQ(AudibleFrames(heard), 3u * 12000u);
    Tick();
    EXPECT_EQ(SourcesOn(manager), 0u);
    EXPECT_TRUE(manager->Workers().empty());

    bool ran = false;
    manager->PlayDelay(0.5f, [&] { ran = true; });
    // Stops short of the half second, and the next step passes it at 0.55 s.
    RunFor(0.45);
    EXPECT_FALSE(ran);
    RunFor(0.1);
    EXPECT_TRUE(ran);
}

}  // namespace
