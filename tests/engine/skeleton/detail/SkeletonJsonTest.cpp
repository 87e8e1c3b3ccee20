// Loading skeleton files: a sound file loads whole; each kind of bad input is reported with the file
// and the item while the rest loads; no input of any shape crashes the loader or the runtime.
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/Json.h"
#include "engine/skeleton/SkeletonTestSupport.h"
#include "engine/skeleton/detail/SkeletonMesh.h"

namespace qe::test {
namespace {

// No skeleton system is added: these tests load data and, where they need a pose, drive Skeleton
// and AnimationState by hand.
class SkeletonLoadTest : public EngineTest {};

TEST_F(SkeletonLoadTest, AFixtureLoadsWhole) {
    auto data = Resources::Load<SkeletonData>("SkeletonTest/Story");
    ASSERT_TRUE(data);
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
    EXPECT_EQ(data->name(), "Story");
    EXPECT_EQ(data->bones().size(), 6u);
    // Parents are held as indices into the bone list, so the name is turned into an index for the
    // comparison.
    EXPECT_EQ(data->FindBone("late")->parent, data->FindBoneIndex("root"));
    EXPECT_EQ(data->slots().size(), 1u);
    EXPECT_EQ(data->defaultSkin().attachmentCount(), 2u);
    EXPECT_EQ(data->events().size(), 2u);
    EXPECT_EQ(data->animations().size(), 4u);
    EXPECT_EQ(data->FindAnimation("Curves")->timelines().size(), 8u);
    EXPECT_EQ(data->FindAnimation("Loop")->events().size(), 4u);
    // Compares the pointers, not the contents: a second load has to hand back the same object.
    EXPECT_EQ(Resources::Load<SkeletonData>("SkeletonTest/Story"), data) << "loaded once, shared";
}

// The example in the format document is what the content is written from: it must load cleanly and
// play as the document says.
TEST_F(SkeletonLoadTest, TheDocumentedExampleLoadsCleanlyAndPlaysAsDescribed) {
    std::string doc, error;
    ASSERT_TRUE(
        ReadFileBytes(std::string(QUIBO_SOURCE_ASSETS) + "/../docs/skeleton-format.md", doc, 1 << 20, error));
    // The heading is found first and the search for the fence starts there, so JSON blocks earlier
    // in the document are passed over.
    size_t section = doc.find("## A complete example");
    ASSERT_NE(section, std::string::npos);
    size_t begin = doc.find("```json\n", section);
    // The opening fence with its line break is 8 characters long. Without skipping them the search
    // would stop at the opening fence itself. A missing fence makes begin npos, and npos + 8 wraps
    // round to 7, which is harmless because the assertions below run before begin is used.
    size_t end = doc.find("```", begin + 8);
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // The example names sprites that need not exist among the fixtures. The loader below answers
    // every path with this one, so no missing picture can count as a problem.
    auto square = Resources::Load<Sprite>("SkeletonTest/Red");
    SkeletonJson reader("example", [&](const std::string&) { return square; });
    auto data = reader.ReadText(doc.substr(begin + 8, end - begin - 8), "Hen");
    ASSERT_TRUE(data);
    // Stricter than getting data back, because a file with bad items still loads.
    EXPECT_EQ(reader.problems(), 0) << log_.text();
    EXPECT_EQ(data->bones().size(), 3u);
    EXPECT_EQ(data->slots().size(), 3u);
    EXPECT_EQ(data->skins().size(), 3u);

    Skeleton skeleton(data);
    AnimationState state(data);
    EXPECT_TRUE(skeleton.SetSkin("Brown"));
    auto story = state.SetAnimation(0, "Story", false);
    ASSERT_TRUE(story);
    EXPECT_FLOAT_EQ(story->durationSeconds(), 3.0f);
    // Connected after SetAnimation, yet the list below begins with Start: the state raises it
    // during a later Update, not inside SetAnimation.
    NotificationLog notifications(state);
    // Four seconds run past the 3 second end. The animation does not loop, so Complete comes once
    // and the entry stays, with no End line.
    AdvanceState(state, 4.0);
    // One Apply after all the updates is enough: the notifications come from Update, and the pose
    // depends only on where the state stands now.
    state.Apply(skeleton);
    EXPECT_EQ(notifications.Take(),
              (std::vector<std::string>{"Start Story", "Event Story Sound Hen_word @0.50",
                                        "Event Story Text Hen @0.50", "Complete Story @3.00"}));
    EXPECT_FLOAT_EQ(skeleton.FindSlot("Body")->color.a, 0.0f);
    // The path is the one written in the Brown skin, although the loader gave the same square for
    // each. It shows which skin the attachment came from.
    EXPECT_EQ(skeleton.FindSlot("Head")->attachment()->spritePath, "Sprites/Hen/HeadBrown");
}

// One faulty file and what must come of it. The texts in logged are fragments, each of which has
// to turn up in some error line; further error lines do not fail the case.
struct BadCase {
    const char* label;
    std::string json;
    std::vector<std::string> logged;  // each in an error line naming the file
    // May be null where the log lines are all there is to check. A failed ASSERT inside it leaves
    // only the lambda, so the remaining cases still run.
    std::function<void(const SkeletonData&)> check;
};

// The members of a sound file without the outer braces, so that With can add animations. The cases
// built on it rely on these names: bones root and arm, slot Hand, attachment Dot and event Sound
// exist, and other names are unknown.
const char* kBase = R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
    "slots": [{"name": "Hand", "bone": "arm", "attachment": "Dot"}],
    "skins": {"default": {"Hand": {"Dot": {"sprite": "SkeletonTest/Blue"}}}},
    "events": {"Sound": {}})";

// Takes the JSON value of the animations member and closes the object. The first piece has to be a
// std::string, as two character pointers cannot be added.
std::string With(const std::string& animations) {
    return std::string("{") + kBase + R"(, "animations": )" + animations + "}";
}

TEST_F(SkeletonLoadTest, BadInputIsReportedAndTheRestLoads) {
    const BadCase cases[] = {
        {"timeline of an unknown bone",
         With(
             R"({"A": {"bones": {"ghost": {"rotate": [{"time": 1}]}, "arm": {"rotate": [{"time": 2, "angle": 5}]}}}})"),
         {"animation 'A', bone 'ghost': no such bone"},
         [](const SkeletonData& d) {
             ASSERT_TRUE(d.FindAnimation("A"));
             // Only the arm's timeline is left; the one for the unknown bone is dropped whole.
             EXPECT_EQ(d.FindAnimation("A")->timelines().size(), 1u);
             EXPECT_FLOAT_EQ(d.FindAnimation("A")->durationSeconds(), 2.0f)
                 << "the left-out key does not count";
         }},
        {"timeline of an unknown slot",
         With(R"({"A": {"slots": {"Foot": {"color": [{"time": 0}]}}}})"),
         {"animation 'A', slot 'Foot': no such slot"},
         [](const SkeletonData& d) { EXPECT_TRUE(d.FindAnimation("A")->timelines().empty()); }},
        {"attachment key of an unknown attachment",
         With(
             R"({"A": {"slots": {"Hand": {"attachment": [{"time": 0, "name": "Fist"}, {"time": 1, "name": null}]}}}})"),
         {"attachment 'Fist' is in no skin"},
         [](const SkeletonData& d) {
             // The at call throws if no timeline was made, so a lost timeline shows as a test
             // failure and not as a read past the end.
             auto* t = dynamic_cast<const AttachmentTimeline*>(d.FindAnimation("A")->timelines().at(0).get());
             ASSERT_TRUE(t);
             // The key naming Fist is dropped. The key with a null name is valid and stays,
             // holding no attachment, which is how a slot is emptied.
             ASSERT_EQ(t->keys.size(), 1u);
             EXPECT_FALSE(t->keys[0].attachment.has_value());
         }},
        {"unknown timeline kinds",
         With(R"({"A": {"bones": {"arm": {"shear": []}}, "slots": {"Hand": {"dark": []}}}})"),
         {"unknown bone timeline", "unknown slot timeline"},
         nullptr},
        {"bone whose parent is missing",
         R"({"bones": [{"name": "root"}, {"name": "a", "parent": "ghost", "x": 3}, {"name": "b", "parent": "a"},
                       {"name": "c", "parent": "d"}, {"name": "d", "parent": "root"}]})",
         {"bone 'a': parent \"ghost\" is not a bone declared before it", "bone 'c': parent \"d\""},
         [](const SkeletonData& d) {
             // A bad parent does not cost the bone: all five are kept. Bone c is reported although
             // d exists, because a parent has to be declared before its children.
             ASSERT_EQ(d.bones().size(), 5u);
             EXPECT_EQ(d.FindBone("a")->parent, -1) << "posed as a root";
             // The child of a repaired bone keeps its link, so the fault does not spread down the
             // chain.
             EXPECT_EQ(d.FindBone("b")->parent, d.FindBoneIndex("a"));
             EXPECT_EQ(d.FindBone("d")->parent, 0);
         }},
        {"bones without names or twice",
         R"({"bones": [{"name": "root"}, {"x": 1}, "arm", {"name": "root", "x": 5}, {"name": "leg"}]})",
         {"bone 1: a bone is an object", "bone 2: a bone is an object", "bone 'root': declared twice"},
         [](const SkeletonData& d) {
             // Of five entries only root and leg remain: one has no name, one is a plain string
             // and one repeats a name.
             EXPECT_EQ(d.bones().size(), 2u);
             // The first declaration wins, so x stays 0 and is not overwritten by the 5 of the
             // second root.
             EXPECT_FLOAT_EQ(d.FindBone("root")->x, 0.0f);
         }},
        {"slot of an unknown bone or attachment",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "A", "bone": "ghost"}, {"name": "B"},
             {"name": "C", "bone": "root", "attachment": "Nothing"}]})",
         {"slot 'A': bone \"ghost\" does not exist", "slot 'B': has no bone",
          "slot 'C': attachment 'Nothing' is in no skin"},
         [](const SkeletonData& d) {
             // A slot needs a bone, so A and B are dropped. An unknown attachment is a lesser
             // fault, and C stays.
             ASSERT_EQ(d.slots().size(), 1u);
             EXPECT_EQ(d.slots()[0].name, "C");
             // C is third in the file but has index 0: indices count the slots that were kept, so
             // they match positions in the list.
             EXPECT_EQ(d.slots()[0].index, 0);
         }},
        {"skin entries of an unknown slot or kind",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "S", "bone": "root"}],
             "skins": {"Blue": {"Ghost": {"X": {}}, "S": {"M": {"type": "mesh"}, "Ok": {"sprite": "SkeletonTest/Blue"}}}}})",
         {"skin 'Blue', slot 'Ghost': no such slot", "attachment 'M': type \"mesh\" is not known"},
         [](const SkeletonData& d) {
             ASSERT_TRUE(d.FindSkin("Blue"));
             // The entry for the unknown slot and the mesh are left out, while the sound
             // attachment beside the mesh is kept.
             EXPECT_EQ(d.FindSkin("Blue")->attachmentCount(), 1u);
             // Attachments are looked up by slot index and name; 0 is slot S, the only one.
             EXPECT_TRUE(d.FindSkin("Blue")->Find(0, "Ok"));
         }},
        {"key times missing, negative or out of order",
         With(
             R"({"A": {"bones": {"arm": {"translate": [{"x": 1}, {"time": -1}, {"time": 0.5}, {"time": 0.2}, {"time": 1}, {"time": "soon"}]}}}})"),
         {"a key has no time", "has a negative time", "key at 0.2 s comes before the key at 0.5 s",
          "time expects a number"},
         [](const SkeletonData& d) {
             auto* t = dynamic_cast<const TranslateTimeline*>(d.FindAnimation("A")->timelines().at(0).get());
             ASSERT_TRUE(t);
             // Of six keys, those at 0.5 and 1 are kept. The key at 0.2 is dropped, not sorted
             // into place, and the key at 1 is then accepted because it follows 0.5.
             EXPECT_EQ(t->keys.size(), 2u);
         }},
        {"negative duration, and keys past an explicit duration",
         With(R"({"A": {"duration": -2, "events": [{"time": 0.5, "name": "Sound"}]},
                  "B": {"duration": 1, "events": [{"time": 0.5, "name": "Sound"}, {"time": 1.5, "name": "Sound"}],
                        "bones": {"arm": {"rotate": [{"time": 3}]}}}})"),
         {"animation 'A': duration expects", "key at 1.5 s is past the duration 1 s",
          "key at 3 s is past the duration 1 s"},
         [](const SkeletonData& d) {
             // The negative duration is ignored and the length comes from the last key, the event
             // at 0.5 s.
             EXPECT_FLOAT_EQ(d.FindAnimation("A")->durationSeconds(), 0.5f);
             // A valid explicit duration holds: the later keys are dropped and do not stretch the
             // animation to 1.5 or 3 s.
             EXPECT_FLOAT_EQ(d.FindAnimation("B")->durationSeconds(), 1.0f);
             EXPECT_EQ(d.FindAnimation("B")->events().size(), 1u);
             // The only rotate key lies at 3 s, past the end. Once it is dropped, the empty
             // timeline is not kept either.
             EXPECT_TRUE(d.FindAnimation("B")->timelines().empty());
         }},
        {"undeclared events",
         With(
             R"({"A": {"events": [{"time": 0, "name": "Shout"}, {"time": 0.1}, {"time": 0.2, "name": "Sound"}]}})"),
         {"event \"Shout\" is not declared", "event without a name is not declared"},
         [](const SkeletonData& d) { EXPECT_EQ(d.FindAnimation("A")->events().size(), 1u); }},
        {"values of the wrong kind keep their defaults",
         R"({"bones": [{"name": "root", "x": "left", "rotation": [1], "scaleX": 1e40}],
             "slots": [{"name": "S", "bone": "root", "color": "red", "attachment": 3}],
             "events": {"E": {"int": 1.5, "float": "x", "string": 4, "volume": 3}},
             "animations": {"A": {"bones": {"root": {"translate": [{"time": 0, "x": "far", "curve": "bouncy"},
                                                                   {"time": 1, "curve": [2, 0, 0.5]}]}}}}})",
         {"bone 'root': x expects a number", "rotation expects a number", "scaleX expects a number",
          "slot 'S': color expects", "attachment expects a name or null",
          "event 'E': int expects a whole number", "float expects a number", "string expects a text",
          "volume expects 0 to 1", "curve expects"},
         [](const SkeletonData& d) {
             const BoneData& root = *d.FindBone("root");
             EXPECT_FLOAT_EQ(root.x, 0.0f);
             // 1e40 is a valid JSON number but too large for a float, whose limit is about 3.4e38.
             // It is refused, so the scale stays 1 and does not become infinite.
             EXPECT_FLOAT_EQ(root.scaleX, 1.0f);
             EXPECT_EQ(d.FindSlot("S")->color, Color::white());
             // 1.5 is refused as a whole number, not cut down to 1.
             EXPECT_EQ(d.FindEvent("E")->intValue, 0);
             EXPECT_FLOAT_EQ(d.FindEvent("E")->volume, 1.0f);
         }},
        {"misspelt fields",
         R"({"bones": [{"name": "root", "rotaton": 5}], "animation": {}})",
         {"bone 'root': unknown field 'rotaton'", "unknown field 'animation'"},
         nullptr},
        {"sections of the wrong shape",
         R"({"bones": {"root": {}}, "slots": 3, "skins": [], "animations": [], "events": "E", "version": 2})",
         {"bones expects a list", "slots expects a list", "skins expects an object",
          "animations expects an object", "events expects an object", "version expects 1"},
         [](const SkeletonData& d) {
             // A section of the wrong shape is reported and passed over, and even a wrong version
             // does not stop the file from giving data.
             EXPECT_TRUE(d.bones().empty());
             EXPECT_EQ(d.skins().size(), 1u) << "the default skin is always there";
         }},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this, a line logged by an earlier case could satisfy this one.
        log_.clear();
        auto data = ReadInlineSkeleton(c.json);
        // Each of these faults must still give data; only the unreadable files of the next test
        // give none.
        ASSERT_TRUE(data);
        for (const std::string& expected : c.logged) {
            bool found = false;
            // A match has to be an error, begin with the file name and contain the expected text,
            // all in the same line.
            for (const auto& line : log_.lines())
                found =
                    found || (line.level == LogLevel::Error && line.text.find("inline.skel.json: ") == 0 &&
                              line.text.find(expected) != std::string::npos);
            // Carries on after a failure, so one run lists each missing line of a case together
            // with the whole log.
            EXPECT_TRUE(found) << "expected a line with: " << expected << "\n" << log_.text();
        }
        if (c.check) c.check(*data);
    }
}

TEST_F(SkeletonLoadTest, UnreadableFilesGiveNoDataAndSayWhy) {
    struct Case {
        const char* label;
        std::string text;
        const char* logged;
    };
    // The brackets of the last case are balanced, so the text is valid JSON; the depth limit is
    // what has to turn it away.
    const Case cases[] = {
        {"not JSON", "{\"bones\": [", "not valid JSON"},
        {"not an object", "[1, 2]", "a skeleton file holds one JSON object"},
        {"nested too deep", std::string(200, '[') + std::string(200, ']'), "nested deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log_.clear();
        EXPECT_EQ(ReadInlineSkeleton(c.text), nullptr);
        EXPECT_EQ(log_.count(LogLevel::Error, c.logged), 1u) << log_.text();
    }
    log_.clear();
    // The same refusal through the asset path, where the message has to name the real file with
    // its extension.
    EXPECT_EQ(Resources::Load<SkeletonData>("SkeletonTest/NotJson"), nullptr);
    EXPECT_EQ(log_.count(LogLevel::Error, "SkeletonTest/NotJson.skel.json: not valid JSON"), 1u)
        << log_.text();
    // A file that does not exist also gives null, without throwing.
    EXPECT_EQ(Resources::Load<SkeletonData>("SkeletonTest/Nothing"), nullptr);
}

TEST_F(SkeletonLoadTest, SizesAreCapped) {
    nlohmann::json j;
    j["bones"] = nlohmann::json::array();
    // Ten bones over the limit. With the cap of 1024 that the log line names, 1034 are offered and
    // the last ten dropped.
    for (size_t i = 0; i < SkeletonJson::kMaxBones + 10; ++i)
        j["bones"].push_back({{"name", "b" + std::to_string(i)}});
    nlohmann::json keys = nlohmann::json::array();
    // The times rise by 0.01 s per key, so none is dropped for being out of order and the cap
    // alone decides how many remain.
    for (size_t i = 0; i < SkeletonJson::kMaxKeysPerTimeline + 5; ++i) keys.push_back({{"time", i * 0.01}});
    // Indexing creates the missing objects on the way down. The timeline belongs to b0, the first
    // bone, which the cap on bones leaves in place.
    j["animations"]["A"]["bones"]["b0"]["rotate"] = keys;
    auto data = ReadInlineSkeleton(j.dump());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bones().size(), SkeletonJson::kMaxBones);
    auto* t = dynamic_cast<const RotateTimeline*>(data->FindAnimation("A")->timelines().at(0).get());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->keys.size(), SkeletonJson::kMaxKeysPerTimeline);
    // Going over a limit is reported once, not once for each item dropped.
    EXPECT_EQ(log_.count(LogLevel::Error, "more than 1024 bones"), 1u);
    EXPECT_EQ(log_.count(LogLevel::Error, "more than 10000 keys"), 1u);
}

TEST_F(SkeletonLoadTest, AMissingSpriteIsReportedOnceAndDrawsNothing) {
    auto data = Resources::Load<SkeletonData>("SkeletonTest/MissingSprite");
    ASSERT_TRUE(data);
    EXPECT_EQ(log_.count(LogLevel::Error, "sprite 'SkeletonTest/NoSuchSprite' not found"), 1u) << log_.text();
    // The line leads to the exact entry: file, skin, slot and attachment.
    EXPECT_TRUE(log_.contains("MissingSprite.skel.json: skin 'default', slot 'Left', attachment 'Ghost'"));
    Skeleton skeleton(data);
    ASSERT_TRUE(skeleton.FindSlot("Left")->attachment())
        << "the attachment exists, only its picture is missing";
    SkeletonMesh mesh;
    mesh.Build(skeleton, glm::mat4(1.0f));
    // A slot whose attachment has no sprite adds nothing to the mesh, and building it is no error.
    EXPECT_TRUE(mesh.empty());
}

// Every value of a sound file replaced in turn by values of other kinds: each variant loads or is
// refused with a log line, and a skeleton of it can be posed and played without faults.
TEST_F(SkeletonLoadTest, NoValueOfAnyKindBreaksLoadingOrPlaying) {
    std::string text, error;
    ASSERT_TRUE(ReadFileBytes(std::string(QUIBO_TEST_FIXTURES) + "/Resources/SkeletonTest/Story.skel.json",
                              text, 1 << 20, error));
    nlohmann::json original;
    ASSERT_TRUE(ParseJson(text, original, error));
    std::vector<nlohmann::json::json_pointer> paths;
    // A std::function, because the lambda has to call itself through the captured name.
    std::function<void(const nlohmann::json&, const nlohmann::json::json_pointer&)> walk =
        [&](const nlohmann::json& j, const nlohmann::json::json_pointer& at) {
            // Containers are recorded as well as plain values, and the first path is the root, so
            // whole sections and the whole document get replaced too.
            paths.push_back(at);
            if (j.is_object())
                for (auto it = j.begin(); it != j.end(); ++it) walk(it.value(), at / it.key());
            if (j.is_array())
                for (size_t i = 0; i < j.size(); ++i) walk(j[i], at / i);
        };
    walk(original, nlohmann::json::json_pointer());
    // Chosen to get past simple checks: 1e30 still fits in a float, "root" is the name of a real
    // bone and so can become a duplicate or a wrong reference, and the empty containers have the
    // right shape but no content.
    const nlohmann::json replacements[] = {nullptr,
                                           -1,
                                           1e30,
                                           "root",
                                           nlohmann::json::array(),
                                           nlohmann::json::object(),
                                           nlohmann::json::array({1, 2, 3, 4})};
    size_t loaded = 0;
    for (const auto& path : paths) {
        for (const auto& r : replacements) {
            // A fresh copy each time, so a variant differs from the sound file in exactly one
            // place.
            nlohmann::json variant = original;
            variant[path] = r;
            auto data = ReadInlineSkeleton(variant.dump());
            // Being refused is a valid result here. The loop asserts nothing: it fails by
            // crashing, throwing or hanging.
            if (!data) continue;
            ++loaded;
            Skeleton skeleton(data);
            AnimationState state(data);
            for (const auto& a : data->animations()) {
                // Takes over track 0 from the animation before it, so switching between damaged
                // animations is exercised as well. The raw pointer stays valid because data
                // outlives the state.
                state.SetAnimation(0, a.get(), true);
                state.AddAnimation(1, a.get(), false, 0.1f);
                // Covers a step of no time, ordinary steps, and one of a million seconds that
                // takes a looping animation round a great many times in a single Update.
                for (float dt : {0.0f, 0.3f, 1.7f, 1e6f}) {
                    state.Update(dt);
                    state.Apply(skeleton);
                    skeleton.UpdateWorldTransform();
                }
            }
            // Built outside the animation loop, so variants that lost all their animations are
            // meshed too.
            SkeletonMesh mesh;
            mesh.Build(skeleton, glm::mat4(1.0f));
        }
    }
    // These guard against a test that passes without testing: the walk has to have found the
    // file's values, and some damage has to have been noticed.
    EXPECT_GT(paths.size(), 100u);
    // Each path has seven variants, so on average more than one in seven has to load and be
    // played.
    EXPECT_GT(loaded, paths.size());
    EXPECT_GT(log_.count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace qe::test
