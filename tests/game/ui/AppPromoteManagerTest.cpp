// The banner's two faces: the picture shows on the first frame, and the "more" icon replaces it by
// making it transparent, its colour otherwise kept.
#include "UiTestScene.h"
#include "game/ui/AppPromoteManager.h"

namespace qe::test {
namespace {

using AppPromoteManagerTest = UiTest;

TEST_F(AppPromoteManagerTest, ThePictureShowsFirstAndTheMoreIconTakesItsPlaceByAlphaAlone) {
    Canvas* canvas = MakeCanvas();
    const Color tint{0.2f, 0.6f, 0.9f, 0.0f};
    Image* picture = MakeImage("Picture", canvas->gameObject(), tint, {0, 0}, {200, 100});
    GameObject* more = GameObject::Create("More");
    auto* manager = GameObject::Create("Promote")->AddComponent<AppPromoteManager>();
    manager->image = picture;
    manager->more = more;
    Tick();
    EXPECT_FALSE(more->activeSelf());
    EXPECT_EQ(picture->color(), (Color{tint.r, tint.g, tint.b, 1.0f}));

    manager->ShowIconMore();
    EXPECT_TRUE(more->activeSelf());
    EXPECT_EQ(picture->color(), tint);
    manager->ShowImage();
    EXPECT_FALSE(more->activeSelf());
    EXPECT_EQ(picture->color().a, 1.0f);

    // Without its pieces it does nothing rather than fail.
    auto* bare = GameObject::Create("Bare")->AddComponent<AppPromoteManager>();
    Tick();
    bare->ShowIconMore();
}

}  // namespace
}  // namespace qe::test
