// Scenes from data: the tree and its references, bad entries reported with where they are, unreadable
// scenes, and developer scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoreTestComponents.h"
#include "engine/assets/DataFolderFixture.h"
#include "engine/assets/Resources.h"

namespace qe::test {
namespace {

// The data is written before Start(), then a scene is asked for and one Tick passes before results
// are read; the tests below keep that order. The references here point forward: Root's component
// names Arm, Hand and Other, which come later in the data, so they can only be filled in once
// those objects exist.
TEST_F(DataTest, ASceneBuildsItsTreeWithReferencesByPath) {
    Write("Scenes/build.json", R"({"scenes": ["Main"]})");
    WriteScene("Main", R"([
      {"name": "Root", "transform": {"position": [10, 20], "rotation": 90, "scale": 2},
       "components": [{"type": "FieldHolder", "count": 3, "speed": 1.5, "flag": true, "label": "hi",
                       "tint": "#FF000080", "offset": [1, 2, 3],
                       "target": {"ref": "Root/Arm/Hand"}, "peer": {"ref": "Other"},
                       "list": [{"ref": "Root/Arm"}, null]}],
       "children": [{"name": "Arm", "active": false, "layer": "Ignore Raycast",
                     "children": [{"name": "Hand", "tag": "Player"}]}]},
      {"name": "Other", "components": [{"type": "FieldHolder", "enabled": false}]}
    ])");
    Start();
    ASSERT_TRUE(engine().LoadFirstScene());
    Tick();
    GameObject* root = engine().Find("Root");
    ASSERT_NE(root, nullptr);
    auto* f = root->GetComponent<FieldHolder>();
    EXPECT_EQ(f->count, 3);
    EXPECT_FLOAT_EQ(f->speed, 1.5f);
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->label, "hi");
    // The last pair of hex digits in the tint is its alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(f->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(f->offset, glm::vec3(1, 2, 3));
    GameObject* arm = root->transform().Find("Arm")->gameObject();
    EXPECT_FALSE(arm->activeSelf());
    // The layer is given by name in the data and ends up as its index, 2.
    EXPECT_EQ(arm->layer(), 2);
    // Hand sits below the inactive Arm, so a reference must also resolve to an object in an
    // inactive branch.
    EXPECT_EQ(f->target.get(), arm->transform().Find("Hand")->gameObject());
    EXPECT_EQ(f->target->tag(), "Player");
    // Both fields use the same "ref" form; the field's type decides what is stored. For target it
    // is the object itself, for peer the FieldHolder component on the named object, here a
    // disabled one.
    EXPECT_EQ(f->peer.get(), engine().Find("Other")->GetComponent<FieldHolder>());
    EXPECT_FALSE(f->peer->enabled());
    // A null in a list keeps its slot as an empty reference, so the entries after it would not
    // shift.
    ASSERT_EQ(f->list.size(), 2u);
    EXPECT_EQ(f->list[0].get(), arm);
    EXPECT_FALSE(f->list[1]);
    // A single number for rotation turns about z, and a single number for scale applies to all
    // three axes: 2 becomes (2, 2, 2).
    EXPECT_NEAR(root->transform().eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(root->transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

// Every fault in this scene must cost only its own entry or field. NoSuchType stands before the
// FieldHolder on the same object, so finding that FieldHolder shows that a refused component does
// not end the list.
TEST_F(DataTest, BadEntriesAreReportedWithFileObjectAndFieldAndTheRestLoads) {
    Write("Scenes/build.json", R"({"scenes": ["Bad"]})");
    WriteScene("Bad", R"([
      {"name": "A", "colour": 3,
       "components": [{"type": "NoSuchType"}, {"type": "FieldHolder", "count": "three", "nope": 1,
                       "target": {"ref": "A/Missing"}, "peer": {"ref": "B"}}]},
      {"name": "B"},
      7
    ])");
    Start();
    ASSERT_TRUE(engine().LoadFirstScene());
    Tick();
    ASSERT_NE(engine().Find("A"), nullptr);
    ASSERT_NE(engine().Find("A")->GetComponent<FieldHolder>(), nullptr);
    ASSERT_NE(engine().Find("B"), nullptr);
    // An object's own field is named alone, a component's field as Type.field. The two reference
    // failures differ: A/Missing leads to no object, while B exists but lacks the component that
    // peer needs.
    const char* expected[] = {"object 'A': field 'colour': unknown object field",
                              "field 'NoSuchType': unknown component type",
                              "field 'FieldHolder.count': has a value of the wrong kind",
                              "field 'FieldHolder.nope': unknown field",
                              "field 'FieldHolder.target': reference 'A/Missing' names no object",
                              "field 'FieldHolder.peer': object 'B' has no FieldHolder",
                              "an object entry is not a JSON object"};
    // Exactly one line for each fault: neither swallowed nor repeated.
    for (const char* e : expected) EXPECT_EQ(log_.count(LogLevel::Error, e), 1u) << e << "\n" << log_.text();
    EXPECT_TRUE(log_.contains("Bad.scene.json")) << log_.text();
}

TEST_F(DataTest, UnreadableScenesAreLoggedAndLeaveTheCurrentOneInPlace) {
    Write("Scenes/build.json", R"({"scenes": ["Start", "Broken", "Deep"]})");
    WriteScene("Start", R"([{"name": "Here"}])");
    Write("Scenes/Broken.scene.json", "{ not json");
    // The brackets balance, so this is well-formed JSON; 100 levels against a limit of 64 is the
    // only thing that refuses it.
    Write("Scenes/Deep.scene.json", std::string(100, '[') + std::string(100, ']'));
    Start();
    engine().LoadFirstScene();
    Tick();
    EXPECT_FALSE(engine().LoadScene("Missing"));
    EXPECT_FALSE(engine().LoadScene("Missing"));
    // Asked for twice, logged once: a game that retries each frame does not flood the log.
    EXPECT_EQ(log_.count(LogLevel::Error, "scene 'Missing' is not in the build"), 1u);
    engine().LoadScene("Broken");
    Tick();
    EXPECT_TRUE(log_.contains("not valid JSON"));
    engine().LoadScene("Deep");
    Tick();
    EXPECT_TRUE(log_.contains("nested deeper than 64 levels"));
}

// Each case goes from a good Start to a damaged Next and checks three things: where the engine
// lands, whether the load counts as failed, and how many error lines were written.
TEST_F(DataTest, AnUnreadableSceneAfterTheFirstFallsBackInTheSameFrameAndAFailedFallbackIsFinal) {
    // The road: Start loads, then Next is asked for in each of its damaged forms; the game's fallback
    // answers with `back`.
    struct Case {
        const char* what;
        const char* next;  // what Next.scene.json holds; null: no file at all
        // An empty answer means there is no scene to go back to.
        const char* back;  // the fallback's answer
        // When no fallback can be loaded, this is still the name of the last scene tried: Next
        // itself, or Broken.
        const char* landed;
        bool failed;
        const char* line;  // words of the one error line
    } cases[] = {
        {"not JSON", "{ not json", "Start", "Start", false, "not valid JSON"},
        {"empty", "", "Home", "Home", false, "not valid JSON"},
        {"the wrong shape", "{\"name\": \"Next\"}", "Start", "Start", false, "needs an \"objects\" list"},
        {"its file gone", nullptr, "Start", "Start", false, "Next.scene.json"},
        {"nowhere to go back to", "{ not json", "", "Next", true, "not valid JSON"},
        {"going back to itself", "{ not json", "Next", "Next", true, "not valid JSON"},
        {"a fallback that fails too", "{ not json", "Broken", "Broken", true, "could not be loaded either"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine_.reset();  // first, so the next engine is the current one on its own
        // Without this, the case with no file would find the Next.scene.json left by the case
        // before it.
        std::filesystem::remove_all(TempDir() + "/data");
        Write("Scenes/build.json", R"({"scenes": ["Start", "Home", "Next", "Broken"]})");
        WriteScene("Start", R"([{"name": "StartMarker"}])");
        WriteScene("Home", R"([{"name": "HomeMarker"}])");
        Write("Scenes/Broken.scene.json", "[");
        // Null and "" are different cases: null leaves the file out, "" writes an empty one, which
        // is then refused as invalid JSON.
        if (c.next) Write("Scenes/Next.scene.json", c.next);
        Start();
        std::vector<std::string> asked;
        engine().SetSceneFallback([&](const std::string& failed, const std::string& lastLoaded) {
            asked.push_back(failed + " after " + lastLoaded);
            return std::string(c.back);
        });
        ASSERT_TRUE(engine().LoadFirstScene());
        Tick();
        // Drops what loading Start logged, so the counts below belong to Next and its fallback
        // alone.
        log_.clear();
        ASSERT_TRUE(engine().LoadScene("Next")) << "a scene of the build is accepted, its file there or not";
        Tick();
        // One call in every case, even when the answer is Next again or the answer fails too.
        // Asking again after a failed fallback could go round for ever.
        EXPECT_EQ(asked, std::vector<std::string>{"Next after Start"});
        EXPECT_EQ(engine().activeSceneName(), c.landed);
        EXPECT_EQ(engine().sceneLoadFailed(), c.failed);
        if (!c.failed) {
            // The marker's name is built from the scene's: landing in Home looks for HomeMarker.
            // Only one Tick has run since Next was asked for, so the failure and the fallback both
            // fit in it.
            EXPECT_NE(engine().Find(std::string(c.landed) + "Marker"), nullptr) << "in the same frame";
        }
        EXPECT_EQ(log_.count(LogLevel::Error, "Next.scene.json"), 1u) << log_.text();
        EXPECT_EQ(log_.count(LogLevel::Error, c.line), 1u) << log_.text();
        // Only the Broken case adds a second line, for the fallback's own failure. Answering Next
        // does not read the file again, so it stays at one. The std::string makes this compare
        // text, not pointers.
        EXPECT_EQ(log_.count(LogLevel::Error), std::string(c.back) == "Broken" ? 2u : 1u) << log_.text();
    }
}

// The fallback would answer with a perfectly good Home, so the zero calls come from there being no
// scene loaded before, not from a lack of anywhere to go.
TEST_F(DataTest, TheFirstSceneUnreadableHasNothingToFallBackTo) {
    Write("Scenes/build.json", R"({"scenes": ["Start", "Home"]})");
    Write("Scenes/Start.scene.json", "{\"objects\": [");
    WriteScene("Home", R"([{"name": "HomeMarker"}])");
    Start();
    int asked = 0;
    engine().SetSceneFallback([&](const std::string&, const std::string&) {
        ++asked;
        return std::string("Home");
    });
    // True although the file is cut off: the result says the request was accepted, and the failure
    // shows after the Tick in sceneLoadFailed().
    ASSERT_TRUE(engine().LoadFirstScene());
    Tick();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(engine().sceneLoadFailed());
    EXPECT_EQ(log_.count(LogLevel::Error, "Start.scene.json"), 1u) << log_.text();
    EXPECT_EQ(log_.count(LogLevel::Error), 1u) << log_.text();
}

TEST_F(DataTest, DeveloperScenesLoadByNameFromTheDevFolderOnly) {
    Write("Scenes/build.json", R"({"scenes": ["Start"]})");
    WriteScene("Start", R"([{"name": "Here"}])");
    WriteScene("Dev/Bench", R"([{"name": "OnTheBench"}])");
    WriteScene("Dev/Sub/Deeper", R"([{"name": "Deeper"}])");
    WriteScene("Outside", R"([{"name": "Outside"}])");
    Start();
    // Bench is not listed in build.json, and no first scene was loaded, so a developer scene can
    // also be the one a session opens with.
    ASSERT_TRUE(engine().LoadScene("Bench"));
    Tick();
    EXPECT_EQ(engine().activeSceneName(), "Bench");
    EXPECT_NE(engine().Find("OnTheBench"), nullptr);
    EXPECT_EQ(engine().buildScenes(), std::vector<std::string>{"Start"});
    // Nothing outside the build but a plain name in the Dev folder: no paths, no scene beside the build.
    for (const char* name : {"Outside", "../Outside", "Sub/Deeper", "..", "Dev/Bench", ""})
        EXPECT_FALSE(engine().LoadScene(name)) << name;
    // Bench is still active after the refused names above.
    EXPECT_EQ(engine().activeSceneName(), "Bench");
}

TEST_F(DataTest, LoadingASceneLetsGoOfWhatOnlyTheCacheStillHolds) {
    Write("Scenes/build.json", R"({"scenes": ["First", "Second"]})");
    WriteScene("First", R"([{"name": "One"}])");
    WriteScene("Second", R"([{"name": "Two"}])");
    Write("Resources/Config/Kept.txt", "kept");
    Write("Resources/Config/Left.txt", "left");
    Start();
    ASSERT_TRUE(engine().LoadFirstScene());
    Tick();
    std::shared_ptr<TextAsset> kept = Resources::Load<TextAsset>("Config/Kept");
    // The shared_ptr that Load returns dies at the end of this statement, so from here only the
    // store owns Left, and the weak_ptr can watch it go without keeping it alive.
    std::weak_ptr<TextAsset> left = Resources::Load<TextAsset>("Config/Left");
    ASSERT_NE(kept, nullptr);
    ASSERT_FALSE(left.expired()) << "the store keeps what it loaded while the scene runs";
    ASSERT_TRUE(engine().LoadScene("Second"));
    Tick();
    EXPECT_TRUE(left.expired()) << "what the old scene used and no one holds leaves with it";
    // Comparing the pointers shows the same object comes back, not a second copy read from the
    // file.
    EXPECT_EQ(Resources::Load<TextAsset>("Config/Kept"), kept)
        << "what is still held stays the same resource";
}

}  // namespace
}  // namespace qe::test
