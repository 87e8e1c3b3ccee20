// Numbers from scene and template files: anything non-finite, beyond its field's type or beyond what
// physics can take is refused at load with file, object and field, and leaves the field as it was.
#include <gtest/gtest.h>

#include <string>

#include "CoreTestComponents.h"
#include "DataNumbersFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace qe::test {
namespace {

// Loads small scenes holding extreme numbers and checks both sides of a refusal: what is logged,
// and what the field holds afterwards. The table-driven test splices each fragment into the same
// two-level scene and compares the error log with the outcome the row expects. The second test
// puts several bad numbers on one object and reads the untouched values back.
TEST_F(DataNumbersTest, NumbersOutOfTheirFieldsRangeAreTheWrongKind) {
    struct Case {
        // JSON spliced as it stands into the object Thing, so it has to be one or more complete
        // key and value pairs without a trailing comma.
        const char* field;  // as the error names it
        // The name quoted in the expected error, as component and field or as an object key;
        // accepted rows do not compare it.
        const char* object;
        bool refused;
    };
    // Some rows fit the type but not the narrower range of the field: a mass of 1e7 fits a float
    // and is still refused. Others sit just past the type: 3.5e38 is above the largest float,
    // about 3.4e38, and 4294967296 is 2^32, which would become 0 if cut to 32 bits. A whole number
    // written as 3.0 is accepted for an integer field, 2.5 is not.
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
        LoadScene(std::string(R"([{"name": "Root", "children": [{"name": "Thing", )") + c.field + "}]}]");
        // A refused field must not cost the object: Thing has to exist in refused rows too.
        ASSERT_NE(engine().Find("Thing"), nullptr);
        const std::string where =
            "Numbers.scene.json: object 'Root/Thing': field '" + std::string(c.object) + "'";
        if (!c.refused) {
            EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
        } else if (std::string(c.object) == "layer") {
            // A layer can be given by name or by number, so its refusal has its own wording.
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
    // The mass is expected to be 1, which tells a value left alone from one reset to zero.
    EXPECT_EQ(thing->GetComponent<Rigidbody2D>()->mass, 1.0f);
    EXPECT_EQ(thing->GetComponent<Rigidbody2D>()->gravityScale, 1.0f);
    EXPECT_EQ(thing->transform().localPosition().x, 0.0f);  // the position was refused whole
}

}  // namespace
}  // namespace qe::test
