// The menu's opening on a small fixture (two parts of half a second each) and the balloon string.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/render/LineRenderer.h"
#include "game/menu/LineBallon.h"
#include "game/menu/Menu.h"
#include "game/ui/UIControllerABC.h"

namespace {

using qe::GameObject;

// Fixture whose tests build the tree themselves through MakeMenu, not in SetUp, so a test can set
// static state such as the back-from-game flag before the menu wakes.
class MenuTest : public qe::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tap test touches (500, 400), which has to lie inside this 1024 by 768 screen.
        qe::InstallHeadlessSystems(engine(), 1024, 768);
    }
    // Builds the whole tree from JSON and fills root_ and menu_. Nothing has run yet when it
    // returns, so a test ticks once before it looks at what the menu shows. It returns void
    // because ASSERT_NE may only be used in such a function.
    void MakeMenu(bool withMusic = true) {
        nlohmann::json data = nlohmann::json::parse(R"({"name": "MenuRoot", "children": [
            {"name": "Part1", "active": false, "components": [
                {"type": "SkeletonAnimation", "skeletonDataAsset": {"skeleton": "SkeletonTest/Story"},
                 "animationName": "Once", "loop": false}]},
            {"name": "Part2", "active": false, "components": [
                {"type": "SkeletonAnimation", "skeletonDataAsset": {"skeleton": "SkeletonTest/Story"},
                 "animationName": "Once", "loop": false}]},
            {"name": "IntroSound", "active": false},
            {"name": "Content"},
            {"name": "MenuPanel", "active": false},
            {"name": "Ui", "components": [{"type": "UIControllerABC", "m_gUIMenu": {"ref": "MenuPanel"}}]},
            {"name": "Music", "components": [
                {"type": "AudioSource", "clip": {"clip": "AudioTest/tone"}, "loop": true, "playOnAwake": true}]},
            {"name": "Menu", "components": [
                {"type": "Menu", "m_prfIntro_2_1": {"ref": "Part1"}, "m_prfIntro_2_2": {"ref": "Part2"},
                 "m_AudioIntro": {"ref": "IntroSound"}, "m_Menu": {"ref": "Content"},
                 "m_musicBG": {"ref": "Music"}}]}]})");
        // Relies on Menu being the last child and on its component being the first in its list.
        // Only the reference goes: the Music object stays in the tree and still plays on its own.
        if (!withMusic) data["children"].back()["components"][0].erase("m_musicBG");
        root_ = qe::Instantiate(qe::Prefab::FromJson(data, "MenuRoot", "menu test"));
        ASSERT_NE(root_, nullptr);
        menu_ = Child("Menu")->GetComponent<Menu>();
    }
    // The name has to exist, since the result of Find is used unchecked. Hidden children must be
    // found too, as the tests look up parts that are switched off.
    GameObject* Child(const char* name) { return root_->transform().Find(name)->gameObject(); }
    // Reads the object's own flag, not that of its parents.
    bool Shown(const char* name) { return Child(name)->activeSelf(); }

    GameObject* root_ = nullptr;
    Menu* menu_ = nullptr;
};

TEST_F(MenuTest, TheOpeningPlaysItsTwoPartsThenShowsTheMenu) {
    MakeMenu();
    Tick();
    EXPECT_EQ(Menu::Instance(), menu_);
    EXPECT_TRUE(Shown("Part1"));
    EXPECT_FALSE(Shown("Part2"));
    EXPECT_TRUE(Shown("IntroSound"));
    EXPECT_FALSE(Shown("Content")) << "the wheel waits for the opening";
    // 0.55 s is just past the first part's half second and well short of the second part's end at
    // about 1 s.
    RunFor(0.55);
    EXPECT_FALSE(Shown("Part1"));
    EXPECT_TRUE(Shown("Part2"));
    // About 1.15 s have now run, more than the two halves together, so the menu has to be up.
    RunFor(0.6);
    EXPECT_EQ(menu_->currentState(), Menu::state::MENU);
    EXPECT_TRUE(Shown("Content"));
    EXPECT_TRUE(Shown("MenuPanel"));
    EXPECT_FALSE(Shown("Part2"));
    EXPECT_FALSE(Shown("IntroSound"));
}

TEST_F(MenuTest, ATapDuringPartOneShowsTheMenuAtOnce) {
    MakeMenu();
    Tick(5);
    engine().GetSystem<qe::InputSystem>()->driver().Tap({500, 400});
    Tick(2);
    EXPECT_EQ(menu_->currentState(), Menu::state::MENU);
    EXPECT_TRUE(Shown("Content"));
    EXPECT_FALSE(Shown("Part1"));
    // Longer than the full second both parts would have taken, so a second part still waiting its
    // turn would have shown itself by the end.
    RunFor(1.5);
    EXPECT_FALSE(Shown("Part2")) << "part two never comes";
}

TEST_F(MenuTest, BackFromALessonTheMenuShowsOnTheFirstFrame) {
    // Set before the tree is made, because the menu has to know it by its first frame to skip the
    // opening.
    UIControllerABC::m_isBackFromGame() = true;
    MakeMenu();
    Tick();
    EXPECT_EQ(menu_->currentState(), Menu::state::MENU);
    EXPECT_TRUE(Shown("Content"));
    EXPECT_TRUE(Shown("MenuPanel"));
    EXPECT_FALSE(Shown("Part1"));
    EXPECT_FALSE(Shown("IntroSound"));
}

TEST_F(MenuTest, TheHomeButtonStopsTheMusicAndAMenuWithoutMusicIgnoresIt) {
    MakeMenu();
    Tick();
    auto* music = Child("Music")->GetComponent<qe::AudioSource>();
    ASSERT_TRUE(music->isPlaying());
    Menu::Instance()->StopBgMusic();
    EXPECT_FALSE(music->isPlaying());
    qe::Destroy(root_);
    // The destruction is complete only after a frame, and Instance() is checked after that.
    Tick();
    EXPECT_EQ(Menu::Instance(), nullptr) << "a destroyed menu is no longer reached";

    MakeMenu(false);
    Tick();
    // Looked up again because the earlier pointer belonged to the destroyed tree.
    music = Child("Music")->GetComponent<qe::AudioSource>();
    Menu::Instance()->StopBgMusic();
    EXPECT_TRUE(music->isPlaying()) << "a music the menu does not own plays on";
}

TEST_F(MenuTest, TheBalloonStringHangsToItsAnchorInTheBalloonsOwnSpace) {
    GameObject* holder = GameObject::Create("Letter");
    GameObject* balloon = GameObject::Create("Balloon");
    GameObject* anchor = GameObject::Create("Anchor");
    balloon->transform().SetParent(&holder->transform(), false);
    anchor->transform().SetParent(&holder->transform(), false);
    balloon->transform().SetLocalPosition({0, 100, 0});
    balloon->transform().SetLocalScale({1, 2, 1});
    anchor->transform().SetLocalPosition({0, 0, 0});
    auto* line = balloon->AddComponent<qe::LineRenderer>();
    auto* string = balloon->AddComponent<LineBallon>();
    string->m_point = anchor;
    string->m_Color = qe::Color{0.2f, 0.3f, 0.4f, 1.0f};
    Tick();
    ASSERT_EQ(line->positionCount(), 2u);
    EXPECT_EQ(line->positions()[0], glm::vec3(0, 0, 0));
    // The anchor is 100 below the balloon in the holder's space. Divided by the balloon's vertical
    // scale of 2, that is -50 in the balloon's own space.
    EXPECT_EQ(line->positions()[1], glm::vec3(0, -50, 0));
    // The two points are in the balloon's space, so a renderer reading them as world positions
    // would draw the string in the wrong place.
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_FLOAT_EQ(line->startColor.b, 0.4f);
}

}  // namespace
