// The generated skeletons over the real assets: every file loads without a problem and says what the
// manifest says of it, the names the scenes wire up exist, and every word's story plays its voice cue,
// then its caption cue, and ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "ManifestFixture.h"
#include "engine/animator/detail/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/skeleton/detail/Skeleton.h"

namespace {

using nlohmann::json;
using qe::Resources;
using qe::SkeletonData;

// The tests read the generated files through the manifest and the resource loader, with manifest_
// and log_ coming from the base fixture, so a file, a name or a length that drifts from the
// manifest fails here without a scene being run.
class AnimationAssetsTest : public qe::test::ManifestTest {
  protected:
    void SetUp() override {
        ManifestTest::SetUp();
        // Listed() is const and indexes this key with [], which nlohmann::json does not allow for
        // a missing key on a const object; a fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(manifest_.contains("animations"));
    }
    // Every skeleton the manifest lists, by resource path, with its entry.
    std::vector<std::pair<std::string, json>> Listed() const {
        std::vector<std::pair<std::string, json>> out;
        for (auto& [name, entry] : manifest_["animations"].items()) {
            // Stories sit one level deeper, word by word, and each names a single animation. They
            // are reshaped to the layout of the other entries so that one loop can check both.
            if (name == "stories") {
                for (auto& [word, story] : entry.items()) {
                    json e = story;
                    // For an animation "Story" of 8 s this builds {"Story": {"seconds": 8, "loop":
                    // false}}.
                    e["animations"] = {{story["animation"].get<std::string>(),
                                        {{"seconds", story["seconds"]}, {"loop", false}}}};
                    // Only the two cues common to the stories are listed; a story's own AUDIO_
                    // event is checked by the test that plays it.
                    e["events"] = json::array({"Sound", "Text"});
                    out.emplace_back(story["path"].get<std::string>(), e);
                }
            } else if (entry.is_object()) {
                out.emplace_back(entry["path"].get<std::string>(), entry);
            }
        }
        return out;
    }
};

TEST_F(AnimationAssetsTest, EveryFileLoadsCleanlyAndHoldsWhatTheManifestLists) {
    auto listed = Listed();
    // A floor, so that a manifest with few or no entries cannot pass by giving the loop nothing to
    // check.
    ASSERT_GE(listed.size(), 60u);
    std::set<std::string> paths;
    for (auto& [path, entry] : listed) {
        SCOPED_TRACE(path);
        paths.insert(path);
        auto data = Resources::Load<SkeletonData>(path);
        ASSERT_TRUE(data);
        for (auto& [anim, facts] : entry["animations"].items()) {
            const qe::Animation* a = data->FindAnimation(anim);
            ASSERT_TRUE(a) << "animation " << anim;
            EXPECT_NEAR(a->durationSeconds(), facts["seconds"].get<float>(), 1e-3) << anim;
        }
        // The entry is a non-const copy, so [] on a key it lacks adds a null, and looping over a
        // null runs zero times: an entry without skins is simply not checked for them.
        for (auto& skin : entry["skins"]) EXPECT_TRUE(data->FindSkin(skin.get<std::string>())) << skin;
        for (auto& slot : entry.value("slots", json::array()))
            EXPECT_TRUE(data->FindSlot(slot.get<std::string>())) << slot;
        for (auto& ev : entry["events"]) EXPECT_TRUE(data->FindEvent(ev.get<std::string>())) << ev;
        // Every attachment's picture was found: a missing sprite would draw nothing.
        for (auto& skin : data->skins())
            for (size_t s = 0; s < data->slots().size(); ++s)
                for (auto& [name, att] : skin->attachments(static_cast<int>(s)))
                    EXPECT_TRUE(att.sprite) << skin->name() << " " << name << " " << att.spritePath;
    }
    // Read once all files have loaded, so a message about any one of them fails the test.
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
    EXPECT_EQ(log_.count(qe::LogLevel::Warning), 0u) << log_.text();

    // Nothing in the folder goes unlisted, so the scene engineers can find every file from the manifest.
    namespace fs = std::filesystem;
    fs::path root = fs::path(QUIBO_SOURCE_ASSETS) / "Resources";
    for (auto& f : fs::recursive_directory_iterator(root / "Animations")) {
        // Taken relative to Resources and with forward slashes, the path has the same form as the
        // manifest's.
        std::string rel = fs::relative(f.path(), root).generic_string();
        // The suffix is 10 characters long, so "Animations/Logo.skel.json" is looked up as
        // "Animations/Logo".
        if (rel.size() > 10 && rel.ends_with(".skel.json")) {
            EXPECT_TRUE(paths.count(rel.substr(0, rel.size() - 10))) << rel << " is not in the manifest";
        }
    }
}

struct Wanted {
    const char* path;
    const char* animation;
    // Both bounds are inclusive, in seconds.
    float minSeconds, maxSeconds;
};

TEST_F(AnimationAssetsTest, TheScenesFindTheNamesTheyPlay) {
    const Wanted wanted[] = {
        {"Animations/Loading_Zintaro", "Bot_Swim", 0.8f, 1.2f},
        {"Animations/Loading_Zintaro", "Bot_Swim_Scare", 0.5f, 1.0f},
        {"Animations/Threat_DorsalFin", "Idle", 0.5f, 3.0f},
        {"Animations/Threat_HungryShark", "Idle", 0.5f, 3.0f},
        {"Animations/Threat_Tentacle", "Idle", 0.5f, 3.0f},
        {"Animations/Egg_Shell", "Break", 1.8001f, 3.0f},
        {"Animations/Egg_Shell", "Idle", 1.0f, 3.0f},
        {"Animations/Logo", "Logo", 1.5f, 2.5f},
        {"Animations/Intro", "Intro", 2.5f, 3.5f},
        {"Animations/Intro", "Idle", 1.0f, 4.0f},
        {"Animations/Menu_Balloons", "Balloons_Rise", 3.5f, 4.5f},
        {"Animations/Menu_Letters", "Letters_Gather", 3.5f, 4.5f},
    };
    for (const Wanted& w : wanted) {
        auto data = Resources::Load<SkeletonData>(w.path);
        ASSERT_TRUE(data) << w.path;
        const qe::Animation* a = data->FindAnimation(w.animation);
        ASSERT_TRUE(a) << w.path << " " << w.animation;
        EXPECT_GE(a->durationSeconds(), w.minSeconds) << w.path << " " << w.animation;
        EXPECT_LE(a->durationSeconds(), w.maxSeconds) << w.path << " " << w.animation;
    }
    auto bot = Resources::Load<SkeletonData>("Animations/Loading_Zintaro");
    // The table's ranges overlap: a scared stroke of 1.0 s and a plain one of 0.9 s would both
    // fit, so the order needs its own check. Neither pointer can be null here, since the loop
    // above has already asserted both names.
    EXPECT_LT(bot->FindAnimation("Bot_Swim_Scare")->durationSeconds(),
              bot->FindAnimation("Bot_Swim")->durationSeconds())
        << "the scared stroke is the faster one";
    ASSERT_TRUE(bot->FindSlot("Loading_Zintaro/Effect_Nuoc2"));

    // Each boat skin swaps the boat's picture under the one attachment name the slot shows.
    qe::Skeleton skeleton(bot);
    // The skin is set first and the slots are reset after it, so the attachment read is the one
    // this skin gives and not one left from the previous turn. Boat_3 must show
    // Sprites/Transition/Boat_3.
    for (int k = 1; k <= 5; ++k) {
        std::string skin = "Boat_" + std::to_string(k);
        ASSERT_TRUE(skeleton.SetSkin(skin)) << skin;
        skeleton.SetSlotsToSetupPose();
        const qe::Slot* boat = skeleton.FindSlot("Boat");
        ASSERT_TRUE(boat && boat->attachment()) << skin;
        EXPECT_EQ(boat->attachment()->spritePath, "Sprites/Transition/" + skin);
    }
    for (const char* slot : {"Top", "Bottom", "Top/Decor", "Bottom/Decor", "Centre"})
        EXPECT_TRUE(Resources::Load<SkeletonData>("Animations/Egg_Shell")->FindSlot(slot)) << slot;
}

TEST_F(AnimationAssetsTest, EveryWordsStoryCuesItsVoiceThenItsCaptionAndEnds) {
    int stories = 0;
    for (auto& letter : manifest_["letters"]) {
        for (auto& word : letter["words"]) {
            std::string name = word["word"];
            SCOPED_TRACE(name);
            auto data = Resources::Load<SkeletonData>(word["storySkeleton"].get<std::string>());
            ASSERT_TRUE(data);
            const qe::Animation* story = data->FindAnimation("Story");
            ASSERT_TRUE(story);
            // A beginning, a middle and an end: long enough to be a story, short enough to wait for.
            const float length = story->durationSeconds();
            EXPECT_GE(length, 6.0f);
            EXPECT_LE(length, 10.0f);

            // A new skeleton and state for each word, so no pose or cue carries over from the
            // story before.
            qe::Skeleton skeleton(data);
            qe::AnimationState state(data);
            std::vector<std::pair<std::string, float>> cues, sounds;
            // -1 stands for "never completed" and fails the comparison with the length below.
            float played = 0.0f, completedAt = -1.0f;
            // Declared after the state and the lists its handler writes to, so the connection is
            // destroyed before them.
            qe::ScopedConnection cueing =
                state.Event.connect([&](qe::TrackEntry* e, const qe::EventData& ev) {
                    // rfind from position 0 is a prefix test. Whatever is not an AUDIO_ event
                    // lands in cues, so a stray event breaks the count of two.
                    auto& list = ev.name.rfind("AUDIO_", 0) == 0 ? sounds : cues;
                    list.emplace_back(ev.name + ":" + ev.stringValue, e->AnimationTime());
                });
            qe::ScopedConnection completing =
                state.Complete.connect([&](qe::TrackEntry*) { completedAt = played; });
            state.SetAnimation(0, "Story", false);
            // Where every bone stands a little before the end: the last pose must hold from there.
            std::vector<qe::Affine2> heldPose;
            // 660 frames make 11 s, past the 10 s a story may last, so one of allowed length has
            // ended and then been held for about a second.
            for (int frame = 0; frame < 11 * 60; ++frame) {
                state.Update(1.0f / 60.0f);
                // Advanced between Update and Apply, so a completion raised in the first is
                // stamped one frame earlier than one raised in the second; the tolerance of two
                // frames below takes either.
                played += 1.0f / 60.0f;
                state.Apply(skeleton);
                skeleton.UpdateWorldTransform();
                // Taken once, on the first frame in the last half second: at about 7.5 s for a
                // story of 8 s.
                if (heldPose.empty() && played >= length - 0.5f)
                    for (const auto& bone : skeleton.bones()) heldPose.push_back(bone.world());
            }
            // Fatal, because the lines below index both cues.
            ASSERT_EQ(cues.size(), 2u);
            EXPECT_EQ(cues[0].first, "Sound:" + word["storyClip"]["clip"].get<std::string>());
            EXPECT_NEAR(cues[0].second, 0.2f, 0.05f);
            EXPECT_EQ(cues[1].first, "Text:" + word["storyText"].get<std::string>());
            EXPECT_NEAR(cues[1].second, 0.5f, 0.05f);
            EXPECT_NEAR(completedAt, length, 1.0f / 30.0f);
            // The voice line fits before the story ends.
            EXPECT_LT(0.2f + word["storyClip"]["seconds"].get<float>(), length);
            // Its own sound plays under the voice, by the name the story's sound player knows, and
            // is over before the last pose.
            ASSERT_FALSE(sounds.empty());
            const auto& effect = word["storySound"];
            // Each effect must start before the pose snapshot's time, so at 7.5 s it would be too
            // late in a story of 8 s.
            for (const auto& [cue, at] : sounds) {
                EXPECT_EQ(cue, effect["event"].get<std::string>() + ":");
                EXPECT_LT(at, length - 0.5f);
            }
            // Checks the manifest against itself: the event is the sound's name with AUDIO_ in
            // front.
            EXPECT_EQ(effect["event"].get<std::string>(), "AUDIO_" + effect["name"].get<std::string>());
            // The last pose stands still until the end panel comes over it.
            ASSERT_EQ(heldPose.size(), skeleton.bones().size());
            // The skeleton now stands as it did at 11 s, so any bone that moved, turned or scaled
            // beyond these tolerances since the snapshot is reported by name.
            for (size_t i = 0; i < heldPose.size(); ++i) {
                const qe::Affine2& now = skeleton.bones()[i].world();
                EXPECT_NEAR(now.x, heldPose[i].x, 0.5f) << skeleton.bones()[i].data().name;
                EXPECT_NEAR(now.y, heldPose[i].y, 0.5f) << skeleton.bones()[i].data().name;
                EXPECT_NEAR(now.a, heldPose[i].a, 0.01f) << skeleton.bones()[i].data().name;
                EXPECT_NEAR(now.d, heldPose[i].d, 0.01f) << skeleton.bones()[i].data().name;
            }
            ++stories;
        }
    }
    // A failed ASSERT leaves the whole test, so this line also guards against a manifest whose
    // letters or words are missing and would otherwise leave the loops empty.
    EXPECT_EQ(stories, 52);
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
}

}  // namespace

namespace {

// The menu characters' eyes: a state machine over the two eye sprites.
using MenuEyesTest = qe::test::AssetsTest;

TEST_F(MenuEyesTest, TheMenuEyesHaveTheirStates) {
    auto eyes = qe::Resources::Load<qe::AnimatorController>("Animations/Menu/Eyes");
    ASSERT_TRUE(eyes) << log_.text();
    // FindState gives an index, and 0 is a valid one, so the check is for not negative rather than
    // for non-zero.
    for (const char* state : {"Idle", "Blink", "LookLeft", "LookRight", "Surprised"})
        EXPECT_GE(eyes->FindState(state), 0) << state;
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
}

}  // namespace
