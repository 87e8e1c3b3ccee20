// Numbers from scene and template files: anything non-finite, beyond its field's type or beyond what
// physics can take is refused at load with file, object and field; and a world pose that ends up
// beyond bounds at run time keeps its body out of Box2D instead of tripping an assertion there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "CoreTestComponents.h"
#include "TestEngine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace qe::test {
namespace {

// Feeds out-of-range numbers in two ways, from scene files and from code while the engine runs,
// and checks that they are turned away. The fixture's LoadScene writes a build with one scene,
// starts a new engine with physics, empties the log, loads and ticks three times, so the log
// covers just that load and those ticks. The first two tests judge load errors and the values left
// in the fields; the last puts one body through a run of bad values and checks that it still falls
// and lands afterwards.
class DataNumbersTest : public EngineTest {
  protected:
    // Replaces the base set-up with nothing; the engine a test uses is created by LoadScene once
    // the files are written.
    void SetUp() override {}
    // Loads a scene of `objects` with physics running, and steps it.
    void LoadScene(const std::string& objects) {
        const std::filesystem::path data = std::filesystem::path(TempDir()) / "data";
        std::filesystem::create_directories(data / "Scenes");
        // Opening for writing truncates, so a test can call this repeatedly and each call replaces
        // the scene of the last.
        std::ofstream(data / "Scenes" / "build.json") << R"({"scenes": ["Numbers"]})";
        std::ofstream(data / "Scenes" / "Numbers.scene.json") << "{\"objects\": " << objects << "}";
        EngineOptions o;
        o.dataDir = data.string();
        o.prefsDir = TempDir() + "/prefs";
        engine_ = std::make_unique<Engine>(o);
        engine_->AddSystem(std::make_unique<PhysicsSystem>());
        log_.clear();
        // A failure here returns from this helper only, so the tests check for their object before
        // using it.
        ASSERT_TRUE(engine_->LoadFirstScene());
        Tick(3);
    }
};

TEST_F(DataNumbersTest, NumbersOutOfTheirFieldsRangeAreTheWrongKind) {
    struct Case {
        // A piece of JSON placed inside Thing's braces after its name, so it needs whole pairs and
        // no comma at either end.
        const char* field;  // as the error names it
        const char* object;
        bool refused;
    };
    // -3000000000 lies below the 32-bit minimum of -2147483648, and 18446744073709551615 is 2^64 -
    // 1, which would turn into -1 if cut to 32 bits. For vectors one bad element is enough: [0,
    // 1e39, 0] is refused under the field's name, without an index. A position of 2e6 and a scale
    // of 1e20 fit a float but are still refused, while a rotation of 720, two full turns, is
    // accepted.
    const Case cases[] = {
        {R"("components": [{"type": "FieldHolder", "count": 1e10}])", "FieldHolder.count", true},
        {R"("components": [{"type": "FieldHolder", "count": -3000000000}])", "FieldHolder.count", true},
        {R"("components": [{"type": "FieldHolder", "count": 18446744073709551615}])", "FieldHolder.count",
         true},
        {R"("components": [{"type": "FieldHolder", "count": 2.5}])", "FieldHolder.count", true},
        {R"("components": [{"type": "FieldHolder", "count": 3.0}])", "FieldHolder.count", false},
        {R"("components": [{"type": "FieldHolder", "speed": 1e39}])", "FieldHolder.speed", true},
        {R"("components": [{"type": "FieldHolder", "speed": 3.5e38}])", "FieldHolder.speed", true},
        {R"("components": [{"type": "FieldHolder", "offset": [0, 1e39, 0]}])", "FieldHolder.offset", true},
        {R"("components": [{"type": "FieldHolder", "tint": [1, 1e39, 1]}])", "FieldHolder.tint", true},
        {R"("components": [{"type": "SpriteRenderer", "m_SortingOrder": 1e10}])",
         "SpriteRenderer.m_SortingOrder", true},
        {R"("components": [{"type": "SpriteRenderer", "m_SortingOrder": -7}])",
         "SpriteRenderer.m_SortingOrder", false},
        {R"("components": [{"type": "Rigidbody2D", "m_Mass": 1e39}])", "Rigidbody2D.m_Mass", true},
        {R"("components": [{"type": "Rigidbody2D", "m_Mass": -1}])", "Rigidbody2D.m_Mass", true},
        {R"("components": [{"type": "Rigidbody2D", "m_Mass": 1e7}])", "Rigidbody2D.m_Mass", true},
        {R"("components": [{"type": "Rigidbody2D", "m_Mass": 2.5}])", "Rigidbody2D.m_Mass", false},
        {R"("components": [{"type": "Rigidbody2D", "m_GravityScale": 1e30}])", "Rigidbody2D.m_GravityScale",
         true},
        {R"("components": [{"type": "Rigidbody2D", "m_BodyType": 4294967296}])", "Rigidbody2D.m_BodyType",
         true},
        {R"("components": [{"type": "BoxCollider2D", "m_Size": [1e30, 10]}])", "BoxCollider2D.m_Size", true},
        {R"("components": [{"type": "BoxCollider2D", "m_Offset": [0, -1e9]}])", "BoxCollider2D.m_Offset",
         true},
        {R"("components": [{"type": "BoxCollider2D", "m_Size": [400, 300]}])", "BoxCollider2D.m_Size", false},
        {R"("transform": {"position": [1e39, 0]})", "transform.position", true},
        {R"("transform": {"position": [0, 2e6]})", "transform.position", true},
        {R"("transform": {"rotation": 1e39})", "transform.rotation", true},
        {R"("transform": {"rotation": [0, 0, -1e39]})", "transform.rotation", true},
        {R"("transform": {"scale": 1e20})", "transform.scale", true},
        {R"("transform": {"position": [-500, 300], "rotation": 720, "scale": [2, 0.5]})", "transform", false},
        {R"("layer": 4294967296)", "layer", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // With Thing under Root, the expected path Root/Thing also proves that errors give the
        // place in the tree.
        LoadScene(std::string(R"([{"name": "Root", "children": [{"name": "Thing", )") + c.field + "}]}]");
        ASSERT_NE(engine().Find("Thing"), nullptr);
        const std::string where =
            "Numbers.scene.json: object 'Root/Thing': field '" + std::string(c.object) + "'";
        if (!c.refused) {
            EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
        } else if (std::string(c.object) == "layer") {
            EXPECT_EQ(log_.count(LogLevel::Error, where + ": expects a layer name or a number"), 1u)
                << log_.text();
        } else {
            EXPECT_EQ(log_.count(LogLevel::Error, where + ": has a value of the wrong kind"), 1u)
                << log_.text();
        }
    }
}

TEST_F(DataNumbersTest, ARefusedNumberLeavesTheFieldAsItWas) {
    LoadScene(R"([{"name": "Thing", "transform": {"position": [1e39, 5]},
                   "components": [{"type": "FieldHolder", "count": 1e10, "speed": 1e39},
                                  {"type": "Rigidbody2D", "m_Mass": 1e39, "m_GravityScale": 1e30}]}])");
    GameObject* thing = engine().Find("Thing");
    ASSERT_NE(thing, nullptr) << log_.text();
    EXPECT_EQ(thing->GetComponent<FieldHolder>()->count, 0);
    EXPECT_EQ(thing->GetComponent<FieldHolder>()->speed, 0.0f);
    // The mass and gravity scale stay at 1, not 0, so a refused number is skipped rather than
    // stored as zero.
    EXPECT_EQ(thing->GetComponent<Rigidbody2D>()->mass, 1.0f);
    EXPECT_EQ(thing->GetComponent<Rigidbody2D>()->gravityScale, 1.0f);
    EXPECT_EQ(thing->transform().localPosition().x, 0.0f);  // the position was refused whole
}

// Each of these reached Box2D and aborted the game on one of its assertions.
TEST_F(DataNumbersTest, PosesAndSettingsBeyondWhatPhysicsTakesNeverReachBox2D) {
    // Every level is within the load bounds; together they put the box 10^18 units out.
    LoadScene(R"([{"name": "Far", "transform": {"scale": 10000}, "children": [
                    {"name": "Farther", "transform": {"scale": 10000}, "children": [
                      {"name": "Body", "transform": {"position": [1000000, 0]},
                       "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "m_Size": [10, 10]}]}]}]},
                  {"name": "Ground", "transform": {"position": [0, -200]},
                   "components": [{"type": "BoxCollider2D", "m_Size": [2000, 100]}]},
                  {"name": "Ball", "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D",
                                                                                "m_Size": [50, 50]}]}])");
    // Body's world x is 10^6 * 10^4 * 10^4 = 10^14, which a float can hold, so the check is
    // against a bound and not just for infinity. Three ticks have passed and the count is still 1,
    // so the message does not repeat each step.
    EXPECT_EQ(log_.count(LogLevel::Error, "Rigidbody2D on 'Body': its world pose is not finite"), 1u)
        << log_.text();
    EXPECT_EQ(log_.count(LogLevel::Error, "BoxCollider2D on 'Body': its world box is beyond"), 1u)
        << log_.text();

    GameObject* ball = engine().Find("Ball");
    auto* rb = ball->GetComponent<Rigidbody2D>();
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    // These changes happen after loading, through setters and plain fields, so the load checks
    // cannot catch them. Each runs alone on a ball that was just put back to valid values.
    const Step steps[] = {
        {"a position of 1e39",
         [&] {
             // The product passes the largest float and becomes infinity, as a float cannot hold
             // 1e39.
             ball->transform().SetPosition({1e38f * 10.0f, 0, 0});
         }},
        {"an infinite angle",
         [&] {
             ball->transform().SetLocalEulerAngles({0, 0, inf});
         }},
        {"a parent scale of 1e20 times a child position of 1e20",
         [&] {
             // Each factor is finite; only the world position, 1e20 * 1e20 = 1e40, overflows, so
             // the bad value appears only once the parent's scale is multiplied in.
             GameObject* parent = GameObject::Create("Huge");
             parent->transform().SetLocalScale(glm::vec3(1e20f));
             ball->transform().SetParent(&parent->transform(), false);
             ball->transform().SetLocalPosition({1e20f, 0, 0});
         }},
        {"an infinite mass", [&] { rb->mass = inf; }},
        {"a gravity scale of 1e30", [&] { rb->gravityScale = 1e30f; }},
        {"a gravity scale that is not a number", [&] { rb->gravityScale = nan; }},
        {"a velocity that is not a number",
         [&] {
             rb->SetVelocity({nan, 0});
         }},
        {"a teleport to infinity",
         [&] {
             rb->SetPosition({inf, 0});
         }},
        {"a huge box",
         [&] {
             ball->GetComponent<BoxCollider2D>()->size = {1e30f, 1e30f};
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Detaching comes first: under the parent scaled by 1e20, the world position and rotation
        // below would be worked out through that scale.
        ball->transform().SetParent(nullptr, false);
        ball->transform().SetPosition({0, 0, 0});
        ball->transform().SetRotation(glm::quat(1, 0, 0, 0));
        rb->mass = 1.0f;
        rb->gravityScale = 1.0f;
        ball->GetComponent<BoxCollider2D>()->size = {50, 50};
        Tick(2);
        s.apply();
        // There is no expectation here: the step passes if five ticks run without an assertion
        // ending the process.
        Tick(5);
    }
    // Back within bounds, the ball is simulated again: it falls onto the ground.
    ball->transform().SetParent(nullptr, false);
    ball->transform().SetPosition({0, 0, 0});
    ball->transform().SetRotation(glm::quat(1, 0, 0, 0));
    rb->mass = 1.0f;
    rb->gravityScale = 1.0f;
    // The resets in the loop leave velocity alone; here it is zeroed so the fall starts from rest.
    rb->SetVelocity({0, 0});
    ball->GetComponent<BoxCollider2D>()->size = {50, 50};
    RunFor(2.0);
    // The ground's top is at -200 + 100 / 2 = -150 and half the ball's height is 25, so its centre
    // rests at -125.
    EXPECT_NEAR(ball->transform().position().y, -125.0f, 3.0f);
}

}  // namespace
}  // namespace qe::test
