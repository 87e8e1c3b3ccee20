// Fonts from bytes that are no font, and a font asked for under the wrong extension.
#include "TextRendererFixture.h"
#include "engine/render/Font.h"

namespace qe::test {
namespace {

TEST_F(RenderTextTest, FontBytesThatAreNoFontGiveNull) {
    EXPECT_EQ(Font::FromBytes("not a font at all", "Broken"), nullptr);
    EXPECT_EQ(Font::FromBytes("", "Empty"), nullptr);
    EXPECT_EQ(log_.count(LogLevel::Error, "cannot be opened"), 2u) << log_.text();
    EXPECT_EQ(Resources::Load<Font>("RenderTest/NotAnImage"), nullptr);  // wrong extension: absent
}

}  // namespace
}  // namespace qe::test
