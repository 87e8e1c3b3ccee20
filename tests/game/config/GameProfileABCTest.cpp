// The profile flags: their texts, saving to disk, the story variant key, and a store left by a newer
// version of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestEngine.h"
#include "engine/platform/Prefs.h"
#include "game/config/GameProfileABC.h"

namespace {

using ProfileTest = qe::test::EngineTest;

// Checks profile flags that are kept in the preferences as the texts "true" and "false". The tests
// write through GameProfileABC and read back through the engine's preferences, or through a second
// Prefs on the same folder to see what reached the disk. Flags can be named by enum value or by
// plain text, and both lead to the same entry.
TEST_F(ProfileTest, FlagsAreTheTextsTrueAndFalseAndAbsentReadsFalse) {
    EXPECT_FALSE(GameProfileABC::GetProfileBool(PROFILE_BOOL_ABC::NOFIRSTPLAY));
    EXPECT_FALSE(GameProfileABC::GetProfileBool("Story_A"));
    GameProfileABC::SaveProfileBool(PROFILE_BOOL_ABC::NOFIRSTPLAY, true);
    EXPECT_TRUE(GameProfileABC::GetProfileBool("NOFIRSTPLAY"));
    GameProfileABC::SaveProfileBool("Story_A", false);
    EXPECT_EQ(engine().prefs().GetString("Story_A", "absent"), "false");
    // The match is exact: other spellings and stand-alone words for yes read as false.
    for (const char* text : {"True", "TRUE", "", "1", "yes"}) {
        engine().prefs().SetString("X", text);
        EXPECT_FALSE(GameProfileABC::GetProfileBool("X")) << text;
    }
}

TEST_F(ProfileTest, EverySaveIsOnDiskAndRaisesOnsave) {
    int raised = 0;
    qe::ScopedConnection counting = GameProfileABC::Onsave().connect([&] { ++raised; });
    GameProfileABC::SaveProfileBool("Story_B", true);
    // Saving an unchanged value still raises the signal.
    GameProfileABC::SaveProfileBool("Story_B", true);
    EXPECT_EQ(raised, 2);
    qe::Prefs reread(TempDir());
    EXPECT_EQ(reread.GetString("Story_B"), "true");
    GameProfileABC::SetAnalyticEventStatus("evt", true);
    // An analytic status is stored as the integer 1 and does not raise Onsave.
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(GameProfileABC::GetAnalyticEventStatus("evt"));
    EXPECT_EQ(qe::Prefs(TempDir()).GetInt("evt"), 1);
}

TEST_F(ProfileTest, TheStoryVariantKeyAlternates) {
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        // The absent key reads false first, and saving the inverse each round makes the value
        // alternate.
        bool v = GameProfileABC::GetProfileBool("Story_C");
        seen.push_back(v);
        GameProfileABC::SaveProfileBool("Story_C", !v);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
}

// After going back to an older release, the newer one's store is left for it: this run plays on with
// its flags kept in memory, never replaces the file, and says so once however often it saves.
TEST_F(ProfileTest, ANewerVersionsStoreIsLeftForIt) {
    namespace fs = std::filesystem;
    const fs::path store = fs::path(TempDir()) / "prefs.json";
    const std::string newer = R"({"entries":{"NOFIRSTPLAY":{"s":"true"},"A":{"s":"true"}},"version":7})";
    std::ofstream(store) << newer;
    EXPECT_FALSE(GameProfileABC::GetProfileBool(PROFILE_BOOL_ABC::NOFIRSTPLAY));
    for (int i = 0; i < 5; ++i) GameProfileABC::SaveProfileBool("Story_A", i % 2 == 0);
    GameProfileABC::SaveProfileBool(PROFILE_BOOL_ABC::NOFIRSTPLAY, true);
    EXPECT_TRUE(GameProfileABC::GetProfileBool("Story_A"));
    EXPECT_TRUE(GameProfileABC::GetProfileBool(PROFILE_BOOL_ABC::NOFIRSTPLAY));

    std::ostringstream onDisk;
    onDisk << std::ifstream(store).rdbuf();
    EXPECT_EQ(onDisk.str(), newer);
    EXPECT_EQ(std::distance(fs::directory_iterator(store.parent_path()), fs::directory_iterator()), 1);
    EXPECT_EQ(log_.count("Prefs:"), 1u) << log_.text();
    EXPECT_EQ(log_.count(qe::LogLevel::Warning, "written by a newer version of the game (format 7"), 1u)
        << log_.text();
}

}  // namespace
