// The JSON reader's nesting measure and limit.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Json.h"

namespace qe::test {
namespace {

// Checks how nesting depth is counted and that parsing accepts 64 levels, refuses 65 and fails on
// cut-off text.
TEST(JsonTest, NestingIsMeasuredOutsideStrings) {
    // Object, array, object make 3; the brackets and the escaped quote inside the string add
    // nothing.
    EXPECT_EQ(JsonNestingDepth(R"({"a": [1, {"b": "[[[[\"]]]"}]})"), 3);
    nlohmann::json j;
    std::string err;
    EXPECT_TRUE(ParseJson(std::string(64, '[') + std::string(64, ']'), j, err));
    EXPECT_FALSE(ParseJson(std::string(65, '[') + std::string(65, ']'), j, err));
    EXPECT_FALSE(ParseJson("{\"a\": ", j, err));
}

}  // namespace
}  // namespace qe::test
