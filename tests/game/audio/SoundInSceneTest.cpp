// The scene's sound table on the null audio device: clips found by name ignoring case, each sound
// played on the object that makes it, a new sound cutting the last one on that object.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/SoundInScene.h"
#include "game/config/GrownUps.h"

namespace {

using qe::GameObject;

// Fills a SoundInScene with short generated clips and checks which of them ends up on which
// object. SetUp starts the audio engine through the base fixture first, then builds the table.
// Each test asks the table for sounds on named objects and reads the outcome from the AudioSource
// the table put there, through Source and ClipOn. The last test swaps in its own letter lists and
// also goes through GrownUps, whose letter-sound setting changes what PlayAlphaOnce picks.
class SoundInSceneTest : public qe::test::AudioEngineTest {
  protected:
    void SetUp() override {
        AudioEngineTest::SetUp();
        table_ = GameObject::Create("Sounds")->AddComponent<SoundInScene>();
        table_->m_listAlphabetOnce = {ConstantClip("Letter-A", 1.0), ConstantClip("Letter-B", 1.0)};
        table_->m_listAlphabetLoop = {ConstantClip("B", 0.2)};
        // Two names that differ only in case, so a search that ignores case has two candidates and
        // the test can tell which one wins.
        table_->m_listVocabulary = {ConstantClip("Word-Ball", 1.0), ConstantClip("word-ball", 1.0)};
        table_->m_listVoices = {ConstantClip("Story-Ball", 1.0)};
        table_->m_aQuestion = ConstantClip("Question", 1.0);
        table_->m_aBallonPop = ConstantClip("Balloon-Pop", 1.0);
    }
    static qe::AudioSource* Source(GameObject* go) { return go->GetComponent<qe::AudioSource>(); }
    // Gives an empty string both for an object without a source and for a source without a clip,
    // so a missing sound fails a comparison instead of dereferencing null.
    static std::string ClipOn(GameObject* go) {
        qe::AudioSource* s = Source(go);
        return s && s->clip ? s->clip->name() : "";
    }
    SoundInScene* table_ = nullptr;
};

TEST_F(SoundInSceneTest, EachOperationFindsItsClipIgnoringCaseAndPlaysItOnTheObject) {
    GameObject* b = GameObject::Create("b");
    struct Case {
        std::function<void()> play;
        std::string clip;
        bool loop;
    } cases[] = {
        {[&] { table_->PlayAlphaOnce(b->name(), b); }, "Letter-B", false},  // "b" finds "Letter-B"
        {[&] { table_->PlayAlphaLoop("b", b); }, "B", true},
        {[&] { table_->PlayVocabulary("WORD-BALL", b); }, "Word-Ball", false},  // the first match wins
        {[&] { table_->PlayVoice(0, b); }, "Story-Ball", false},
        {[&] { table_->PlayEffect(b, SoundInScene::SoundName::EQuestion); }, "Question", false},
    };
    for (const Case& c : cases) {
        c.play();
        // ASSERT rather than EXPECT, because the checks below dereference the source.
        ASSERT_NE(Source(b), nullptr) << "a source is added to an object without one";
        EXPECT_EQ(ClipOn(b), c.clip);
        EXPECT_EQ(Source(b)->loop, c.loop) << c.clip;
        EXPECT_TRUE(Source(b)->isPlaying()) << c.clip;
        // Clears clip and loop flag between rows, so that no row passes on what the last one left.
        // PlayEffect needs this most, since it does not set the loop flag itself.
        table_->Stop(b);
    }
    EXPECT_EQ(b->GetComponents<qe::AudioSource>().size(), 1u) << "one source per object, reused";
}

TEST_F(SoundInSceneTest, ANewSoundCutsTheLastOnTheSameObjectOnly) {
    GameObject* eye = GameObject::Create("Eye");
    GameObject* balloon = GameObject::Create("Balloon");
    table_->PlayEffect(eye, SoundInScene::SoundName::EQuestion);
    table_->PlayEffect(balloon, SoundInScene::SoundName::EBallonPop);
    Tick(3);
    EXPECT_TRUE(Source(eye)->isPlaying()) << "the pop is on the balloon, not on the eye";
    // The three frames above moved the position off zero; without that, the later "less than
    // before" could not show a restart.
    const int before = Source(eye)->timeSamples();
    EXPECT_GT(before, 0);
    table_->PlayAlphaOnce("A", eye);
    EXPECT_EQ(ClipOn(eye), "Letter-A");
    EXPECT_LT(Source(eye)->timeSamples(), before) << "started again from the beginning";
    EXPECT_EQ(ClipOn(balloon), "Balloon-Pop");
}

TEST_F(SoundInSceneTest, ALoopPlaysUntilStoppedAndNamesThatMatchNothingOnlySilence) {
    GameObject* piece = GameObject::Create("B");
    table_->PlayAlphaLoop("B", piece);
    RunFor(1.0);  // five times the clip's length
    EXPECT_TRUE(Source(piece)->isPlaying());
    // Stop also drops the clip and the loop flag, so the object is left as if nothing had been
    // played on it.
    table_->Stop(piece);
    EXPECT_FALSE(Source(piece)->isPlaying());
    EXPECT_EQ(Source(piece)->clip, nullptr);
    EXPECT_FALSE(Source(piece)->loop);

    table_->PlayAlphaOnce("A", piece);
    // The letter is cut even though the search finds nothing, so a wrong name gives silence, not
    // the previous sound running on.
    table_->PlayVocabulary("Word-Nothing", piece);
    EXPECT_FALSE(Source(piece)->isPlaying()) << "the unknown word still cut the letter";
    // The voice list holds one clip, so 0 is its only valid index.
    table_->PlayVoice(7, piece);  // no such voice: only stops
    EXPECT_FALSE(Source(piece)->isPlaying());

    GameObject* bare = GameObject::Create("Bare");
    table_->Stop(bare);
    EXPECT_EQ(Source(bare), nullptr) << "stopping adds no source";
}

TEST_F(SoundInSceneTest, AnEffectLeavesTheLoopFlagAndAnUnknownOneReplaysTheHeldClip) {
    GameObject* go = GameObject::Create("Go");
    table_->PlayAlphaLoop("B", go);
    table_->PlayEffect(go, SoundInScene::SoundName::EBallonPop);
    EXPECT_EQ(ClipOn(go), "Balloon-Pop");
    EXPECT_TRUE(Source(go)->loop) << "an effect keeps the loop flag it found";
    // A value outside the named effects selects no new clip, so the source starts again with the
    // one it holds.
    table_->PlayEffect(go, static_cast<SoundInScene::SoundName>(42));
    EXPECT_EQ(ClipOn(go), "Balloon-Pop");
    EXPECT_TRUE(Source(go)->isPlaying());
}

TEST_F(SoundInSceneTest, TheTableOfTheSceneRegistersAndGoesWithIt) {
    EXPECT_EQ(SoundInScene::Instance(), table_);
    auto* second = GameObject::Create("Later")->AddComponent<SoundInScene>();
    EXPECT_EQ(SoundInScene::Instance(), second) << "a later table takes the registration";
    qe::Destroy(second->gameObject());
    Tick();
    // Null and not table_: the first table is still alive, but a registration taken over is not
    // handed back.
    EXPECT_EQ(SoundInScene::Instance(), nullptr);
}

}  // namespace

namespace {

// A looping letter sound: the sound, a pause, the sound again; said once, only the first is heard.
TEST_F(SoundInSceneTest, ALetterSoundIsSaidOnceUpToItsFirstPauseWhenAGrownUpChoseSounds) {
    // One second of mono sound at 48 kHz: a tone up to frame 12000, silence to frame 30000, then a
    // second sound.
    std::vector<float> pcm(48000, 0.0f);
    for (int f = 2400; f < 12000; ++f)
        pcm[static_cast<size_t>(f)] = (f % 40 < 20) ? 0.5f : -0.5f;  // 50-250 ms
    for (int f = 30000; f < 40000; ++f) pcm[static_cast<size_t>(f)] = 0.5f;
    auto loop = qe::AudioClip::FromSamples("M", 1, 48000, pcm);
    const int first = SoundInScene::FirstSoundFrames(*loop);
    EXPECT_GE(first, 12000);
    // 5% of a second is 2400 frames, so the cut must fall between 0.25 and 0.30 s.
    EXPECT_LE(first, 12000 + 48000 * 5 / 100) << "ends within the pause, with a short tail";
    EXPECT_EQ(SoundInScene::FirstSoundFrames(*ConstantClip("steady", 0.5, 0.3f)), 24000)
        << "no pause: all of it";

    table_->m_listAlphabetLoop = {loop};
    table_->m_listAlphabetOnce = {ConstantClip("Letter-M", 1.0)};
    GameObject* m = GameObject::Create("M");
    table_->PlayAlphaOnce("M", m);
    EXPECT_EQ(ClipOn(m), "Letter-M") << "names by default";
    GrownUps::SetLetterSounds(true);
    table_->PlayAlphaOnce("m", m);
    EXPECT_EQ(ClipOn(m), "M");
    EXPECT_FALSE(Source(m)->loop);
    Listen(12);  // 0.2 s: still sounding
    EXPECT_TRUE(Source(m)->isPlaying());
    // Now 0.4 s in: past the latest allowed cut at 0.30 s, but before the second sound at 0.625 s.
    Listen(12);
    EXPECT_FALSE(Source(m)->isPlaying()) << "stopped at the first pause, not at the clip's end (1 s)";
}

}  // namespace
