// The persistent sound table: one per run until it is torn down, then the next scene's takes over.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/SoundManagerABC.h"

namespace {

using qe::GameObject;
using SoundManagerABCTest = qe::test::AudioEngineTest;

// Checks a sound table that outlives scene loads and is reached through one shared Instance(). The
// tests create tables through this helper, each on an object of its own, and tick the engine so
// that destruction and scene changes have happened before they look. They follow a table from its
// first creation, through a rejected second copy, to FreeMemory, which gives up both the instance
// and the clips. The last test hands the table a game object and reads the AudioSource found on it
// afterwards.
SoundManagerABC* NewTable(const char* name) {
    return GameObject::Create(name)->AddComponent<SoundManagerABC>();
}

TEST_F(SoundManagerABCTest, TheFirstTableStaysAcrossScenesAndALaterCopyGoes) {
    SoundManagerABC* first = NewTable("Sounds");
    EXPECT_EQ(SoundManagerABC::Instance(), first);
    // The copy is held by a Ref because the tick destroys it: the Ref then tests false, where a
    // plain pointer would dangle.
    qe::Ref<GameObject> copy(NewTable("SoundsAgain")->gameObject());
    Tick();
    EXPECT_FALSE(copy);
    ASSERT_TRUE(engine().LoadScene("Empty"));
    Tick();
    EXPECT_EQ(SoundManagerABC::Instance(), first) << "it survives the scene load";
}

TEST_F(SoundManagerABCTest, GoingHomeTwiceLeavesExactlyOneTable) {
    NewTable("Sounds");
    for (int home = 0; home < 2; ++home) {
        qe::Ref<SoundManagerABC> old(SoundManagerABC::Instance());
        // The instance is already null when this call returns, before the scene is loaded, so a
        // table created later can take its place.
        old->FreeMemory();
        EXPECT_EQ(SoundManagerABC::Instance(), nullptr);
        ASSERT_TRUE(engine().LoadScene("Empty"));
        Tick();
        EXPECT_FALSE(old) << "torn down with its object";
        NewTable("Sounds");  // the next scene that holds one
        Tick();
    }
    int tables = 0;
    // The comparison adds 1 for a root that carries a table and 0 for the others.
    for (GameObject* root : engine().RootObjects())
        tables += root->GetComponent<SoundManagerABC>() != nullptr;
    EXPECT_EQ(tables, 1);
    EXPECT_NE(SoundManagerABC::Instance(), nullptr);
}

TEST_F(SoundManagerABCTest, TheTeardownReleasesTheClipsOnlyItHeld) {
    SoundManagerABC* table = NewTable("Sounds");
    table->m_aFall = qe::Resources::Load<qe::AudioClip>("AudioTest/tone");
    table->m_listVocabulary = {qe::Resources::Load<qe::AudioClip>("AudioTest/beep48k")};
    ASSERT_NE(table->m_aFall, nullptr);
    ASSERT_NE(table->m_listVocabulary[0], nullptr);
    // Weak pointers watch the clips without owning them; a shared_ptr here would keep both alive
    // and the expiry check could not pass.
    std::weak_ptr<qe::AudioClip> fall = table->m_aFall, word = table->m_listVocabulary[0];
    // The word is still playing on something else, so it must stay.
    GameObject* speaker = GameObject::Create("Speaker");
    speaker->AddComponent<qe::AudioSource>()->clip = word.lock();
    table->FreeMemory();
    EXPECT_TRUE(fall.expired()) << "a clip only the table held leaves memory";
    EXPECT_FALSE(word.expired());
    EXPECT_EQ(qe::Resources::Load<qe::AudioClip>("AudioTest/beep48k"), word.lock());
}

TEST_F(SoundManagerABCTest, PlaysWithoutLoopingAndAnUnknownEffectIsLoggedAndSilent) {
    SoundManagerABC* table = NewTable("Sounds");
    table->m_listAlphabetLoop = {ConstantClip("B", 0.2)};
    table->m_aFall = ConstantClip("Fall", 1.0);
    GameObject* b = GameObject::Create("B");
    // The lower-case "b" has to find the clip named "B".
    table->PlayAlphabetLoop("b", b);
    auto* source = b->GetComponent<qe::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip->name(), "B");
    EXPECT_FALSE(source->loop) << "this table plays its loops once";
    table->PlayEffect(SoundManagerABC::SOUND_EFFECT::FALL, b);
    EXPECT_EQ(source->clip->name(), "Fall");
    EXPECT_FALSE(source->playOnAwake);
    // No sound belongs to 13, and the "Fall" clip of the previous call must be cleared, not left
    // on the source.
    table->PlayEffect(static_cast<SoundManagerABC::SOUND_EFFECT>(13), b);
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_EQ(log_.count(qe::LogLevel::Error, " Bug bug bug everywhere"), 1u);
    table->PlayStoryBoard("Story-Ball", b);
    EXPECT_EQ(source->clip, nullptr) << "the story list is never filled";
    table->Stop(b);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
