// Scenes, templates and resources from data, and how bad data is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CoreTestComponents.h"
#include "TestEngine.h"
#include "engine/assets/Json.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"

namespace qe::test {
namespace {

// SetUp is emptied so that no engine exists while the files are being written. A test must call
// Write or WriteScene first, then Start, and only then use engine().
class DataTest : public EngineTest {
  protected:
    // Each test writes its own small data folder, then starts an engine on it.
    void SetUp() override {}
    // Parent folders are created on demand, so a nested name such as
    // "Scenes/Dev/Sub/Deeper.scene.json" needs no preparation.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path p = std::filesystem::path(TempDir()) / "data" / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // Data and preferences get separate folders under the test's temporary folder, so neither
    // mixes with the other.
    void Start() {
        EngineOptions o;
        o.dataDir = TempDir() + "/data";
        o.prefsDir = TempDir() + "/prefs";
        engine_ = std::make_unique<Engine>(o);
    }
    // The objects text is pasted in unchanged and must be a complete JSON array. The name may
    // contain folders: "Dev/Bench" ends up as Scenes/Dev/Bench.scene.json.
    void WriteScene(const std::string& name, const std::string& objects) {
        Write("Scenes/" + name + ".scene.json", "{\"objects\": " + objects + "}");
    }
};

// Root refers to its own grandchild and to "Other", which comes later in the file, so references
// can only be resolved once the objects they name have been built.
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
    // The last two digits of "#FF000080" are the alpha: hex 80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(f->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(f->offset, glm::vec3(1, 2, 3));
    GameObject* arm = root->transform().Find("Arm")->gameObject();
    EXPECT_FALSE(arm->activeSelf());
    // The file gives the layer by name, and the object holds its number: "Ignore Raycast" is layer
    // 2.
    EXPECT_EQ(arm->layer(), 2);
    // Hand sits under Arm, which is inactive, so this also shows that a reference reaches objects
    // below an inactive parent.
    EXPECT_EQ(f->target.get(), arm->transform().Find("Hand")->gameObject());
    EXPECT_EQ(f->target->tag(), "Player");
    EXPECT_EQ(f->peer.get(), engine().Find("Other")->GetComponent<FieldHolder>());
    EXPECT_FALSE(f->peer->enabled());
    // The null entry keeps its place in the list as an empty reference. Dropping it would give a
    // size of 1 and shift later entries.
    ASSERT_EQ(f->list.size(), 2u);
    EXPECT_EQ(f->list[0].get(), arm);
    EXPECT_FALSE(f->list[1]);
    EXPECT_NEAR(root->transform().eulerAngles().z, 90, 1e-3);
    // A single number for scale applies to all three axes, so 2 becomes (2, 2, 2).
    EXPECT_EQ(root->transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

// The faults sit at different levels: an object field, a component type, a component's fields, its
// references and a whole list entry. Each must cost only itself.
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
    // The unknown type comes before FieldHolder in the same list, and FieldHolder itself has bad
    // fields, yet the component must still be added.
    ASSERT_NE(engine().Find("A")->GetComponent<FieldHolder>(), nullptr);
    ASSERT_NE(engine().Find("B"), nullptr);
    // The two failed references differ: "A/Missing" names no object at all, while "B" exists but
    // lacks the component that the field needs.
    const char* expected[] = {"object 'A': field 'colour': unknown object field",
                              "field 'NoSuchType': unknown component type",
                              "field 'FieldHolder.count': has a value of the wrong kind",
                              "field 'FieldHolder.nope': unknown field",
                              "field 'FieldHolder.target': reference 'A/Missing' names no object",
                              "field 'FieldHolder.peer': object 'B' has no FieldHolder",
                              "an object entry is not a JSON object"};
    // The count must be exactly 1, so a fault that is reported twice fails just like one that is
    // not reported.
    for (const char* e : expected) EXPECT_EQ(log_.count(LogLevel::Error, e), 1u) << e << "\n" << log_.text();
    EXPECT_TRUE(log_.contains("Bad.scene.json")) << log_.text();
}

TEST_F(DataTest, UnreadableScenesAreLoggedAndLeaveTheCurrentOneInPlace) {
    Write("Scenes/build.json", R"({"scenes": ["Start", "Broken", "Deep"]})");
    WriteScene("Start", R"([{"name": "Here"}])");
    Write("Scenes/Broken.scene.json", "{ not json");
    // A hundred nested arrays are well-formed JSON, so this file can only be refused for its
    // depth, which exceeds the limit of 64.
    Write("Scenes/Deep.scene.json", std::string(100, '[') + std::string(100, ']'));
    Start();
    engine().LoadFirstScene();
    Tick();
    EXPECT_FALSE(engine().LoadScene("Missing"));
    // The call is repeated on purpose: both attempts fail, but the count below allows one error
    // line for the two of them.
    EXPECT_FALSE(engine().LoadScene("Missing"));
    EXPECT_EQ(log_.count(LogLevel::Error, "scene 'Missing' is not in the build"), 1u);
    engine().LoadScene("Broken");
    Tick();
    EXPECT_TRUE(log_.contains("not valid JSON"));
    engine().LoadScene("Deep");
    Tick();
    EXPECT_TRUE(log_.contains("nested deeper than 64 levels"));
}

// Bench loads although build.json lists only "Start".
TEST_F(DataTest, DeveloperScenesLoadByNameFromTheDevFolderOnly) {
    Write("Scenes/build.json", R"({"scenes": ["Start"]})");
    WriteScene("Start", R"([{"name": "Here"}])");
    WriteScene("Dev/Bench", R"([{"name": "OnTheBench"}])");
    WriteScene("Dev/Sub/Deeper", R"([{"name": "Deeper"}])");
    WriteScene("Outside", R"([{"name": "Outside"}])");
    Start();
    ASSERT_TRUE(engine().LoadScene("Bench"));
    Tick();
    EXPECT_EQ(engine().activeSceneName(), "Bench");
    EXPECT_NE(engine().Find("OnTheBench"), nullptr);
    // Loading a developer scene must not add it to the list of build scenes.
    EXPECT_EQ(engine().buildScenes(), std::vector<std::string>{"Start"});
    // Nothing outside the build but a plain name in the Dev folder: no paths, no scene beside the build.
    for (const char* name : {"Outside", "../Outside", "Sub/Deeper", "..", "Dev/Bench", ""})
        EXPECT_FALSE(engine().LoadScene(name)) << name;
    // None of the refused names may have replaced the scene that was loaded before them.
    EXPECT_EQ(engine().activeSceneName(), "Bench");
}

// References inside a template start below its own root: Cart uses "Front/Hub", not
// "Cart/Front/Hub". The name given beside a nested template replaces that template's own name, so
// two Wheels can be told apart as "Front" and "Back".
TEST_F(DataTest, TemplatesInstantiateFreshTreesAndNestOtherTemplates) {
    Write("Resources/Prefabs/Wheel.prefab.json", R"({"name": "Wheel", "children": [{"name": "Hub"}]})");
    Write("Resources/Prefabs/Cart.prefab.json", R"({"name": "Cart",
        "components": [{"type": "FieldHolder", "target": {"ref": "Front/Hub"}}],
        "children": [{"prefab": "Prefabs/Wheel", "name": "Front", "transform": {"position": [5, 0]}},
                     {"prefab": "Prefabs/Wheel", "name": "Back"}]})");
    Start();
    auto prefab = Resources::Load<Prefab>("Prefabs/Cart");
    ASSERT_NE(prefab, nullptr);
    GameObject* a = Instantiate(prefab);
    GameObject* b = Instantiate(prefab);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    GameObject* hub = a->transform().Find("Front")->Find("Hub")->gameObject();
    EXPECT_EQ(a->GetComponent<FieldHolder>()->target.get(), hub);
    // The second cart must point at its own hub. Sharing the first one's would mean that
    // references were resolved once for the template instead of for each copy.
    EXPECT_NE(b->GetComponent<FieldHolder>()->target.get(), hub);
    // A position with two numbers leaves z at 0.
    EXPECT_EQ(a->transform().Find("Front")->localPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

TEST_F(DataTest, ResourcePathsNeverLeaveTheResourceFolder) {
    // This file really exists one level above Resources, so "../secret" and "Config/../../secret"
    // lead to something that could be read, and a null result shows that the path itself was
    // refused.
    Write("secret.json", "{}");
    Write("Resources/Config/Ok.json", "{}");
    Start();
    EXPECT_NE(Resources::Load<TextAsset>("Config/Ok"), nullptr);
    for (const char* bad : {"../secret", "/etc/passwd", "Config/../../secret", "Config\\Ok", ""})
        EXPECT_EQ(Resources::Load<TextAsset>(bad), nullptr) << bad;
    // This path is well formed and merely has no file behind it; the result is null as well.
    EXPECT_EQ(Resources::Load<TextAsset>("Config/Absent"), nullptr);
}

TEST(JsonTest, NestingIsMeasuredOutsideStrings) {
    // The object, the array and the inner object make 3. The brackets in the string do not count,
    // and the escaped quote must not end the string, or the brackets after it would be taken for
    // real ones.
    EXPECT_EQ(JsonNestingDepth(R"({"a": [1, {"b": "[[[[\"]]]"}]})"), 3);
    nlohmann::json j;
    std::string err;
    // The limit is inclusive: 64 levels still parse and 65 do not.
    EXPECT_TRUE(ParseJson(std::string(64, '[') + std::string(64, ']'), j, err));
    EXPECT_FALSE(ParseJson(std::string(65, '[') + std::string(65, ']'), j, err));
    // Here the depth is fine and the text is cut off, so the failure comes from the syntax.
    EXPECT_FALSE(ParseJson("{\"a\": ", j, err));
}

}  // namespace
}  // namespace qe::test
