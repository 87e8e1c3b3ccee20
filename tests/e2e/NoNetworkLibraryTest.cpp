// The packaged game names no promotion host, so it asks nothing of the network and never even
// loads the network library (and the thirty-odd libraries it brings) while a child plays: the menu
// and a lesson, the two screens with a promotion banner, run without it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/ui/UIControllerABC.h"

namespace {

bool NetworkLibraryLoaded() {
    void* so = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
    if (so) dlclose(so);  // NOLOAD took a reference of its own
    return so != nullptr;
}

class NoNetworkLibraryTest : public qe::test::AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        qe::InstallHeadlessSystems(engine(), 1024, 768);
    }
};

TEST_F(NoNetworkLibraryTest, TheMenuAndALessonRunWithoutLoadingIt) {
    ASSERT_FALSE(NetworkLibraryLoaded()) << "linked into the game: every start loads it";
    UIControllerABC::m_isBackFromGame() = false;
    ASSERT_TRUE(engine().LoadScene("QuiboABC_Menu"));
    RunFor(5.0);
    SaveScene::Scene() = 2;
    ASSERT_TRUE(engine().LoadScene("QuiboABC_Gameplay"));
    RunFor(5.0);
    EXPECT_FALSE(NetworkLibraryLoaded());
}

}  // namespace
