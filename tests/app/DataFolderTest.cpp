// Finding the game's data: the folder given, the installed layout, a build tree, the source tree, in
// that order, and one line naming what is wrong when none will do.
#include "AppTestSupport.h"
#include "app/DataFolder.h"

namespace quibo {
namespace {

namespace fs = std::filesystem;

using DataFolderTest = test::ScratchFolderTest;

TEST_F(DataFolderTest, AGivenFolderMustHoldTheGame) {
    MakeDataFolder(root_ / "good");
    Write(root_ / "a file", "x");
    MakeDataFolder(root_ / "no resources");
    fs::remove_all(root_ / "no resources" / "Resources");
    fs::create_directories(root_ / "no build" / "Resources");
    fs::create_directories(root_ / "build is a folder" / "Scenes" / "build.json");
    fs::create_directories(root_ / "build is a folder" / "Resources");
    struct Case {
        std::string dir, why;  // why empty: usable
    } cases[] = {
        {"good", ""},
        {"missing", "no such folder"},
        {"a file", "not a folder"},
        {"no resources", "no Resources folder"},
        {"no build", "no Scenes/build.json"},
        {"build is a folder", "no Scenes/build.json"},
    };
    for (const Case& c : cases) {
        const std::string dir = (root_ / c.dir).string();
        DataFolderResult found = FindDataFolder(dir, (root_ / "good").string(), (root_ / "good").string());
        if (c.why.empty()) {
            EXPECT_EQ(found.path, dir);
            EXPECT_EQ(found.error, "");
        } else {
            // A folder the player named is never swapped for another one silently.
            EXPECT_EQ(found.path, "") << c.dir;
            EXPECT_NE(found.error.find(dir), std::string::npos) << found.error;
            EXPECT_NE(found.error.find(c.why), std::string::npos) << c.dir << ": " << found.error;
        }
    }
}

TEST_F(DataFolderTest, WithoutOneTheInstalledLayoutComesFirstThenABuildTreeThenTheSource) {
    const fs::path prefix = root_ / "prefix";
    const fs::path bin = prefix / "bin";
    const fs::path source = root_ / "source" / "assets";
    fs::create_directories(bin / "deeper");
    struct Step {
        fs::path make;  // made usable before the lookup
        fs::path exeDir;
        fs::path expect;
    } steps[] = {
        {source, bin, source},
        {prefix / "assets", bin / "deeper", prefix / "assets"},  // up the tree, as in a build folder
        {bin / "assets", bin, bin / "assets"},                   // beside the program
        {prefix / "share" / "quibo-abc", bin, prefix / "share" / "quibo-abc"},
    };
    for (const Step& s : steps) {
        MakeDataFolder(s.make);
        DataFolderResult found = FindDataFolder("", s.exeDir.string() + "/", source.string());
        EXPECT_EQ(found.path, s.expect.string()) << "from " << s.exeDir;
    }
}

TEST_F(DataFolderTest, NoneFoundSaysHowToGiveOne) {
    // A build names the source tree it would fall back on; a package, built without one, names none.
    for (const std::string& compiledIn : {(root_ / "gone").string(), std::string()}) {
        DataFolderResult found = FindDataFolder("", (root_ / "bin").string(), compiledIn);
        EXPECT_EQ(found.path, "");
        EXPECT_NE(found.error.find("--data DIR"), std::string::npos) << found.error;
        EXPECT_EQ(found.error.find('\n'), std::string::npos) << "one line";
        EXPECT_NE(found.error.find("../share/quibo-abc"), std::string::npos) << found.error;
        if (compiledIn.empty())
            EXPECT_EQ(found.error.find("source"), std::string::npos) << found.error;
        else
            EXPECT_NE(found.error.find(compiledIn), std::string::npos) << found.error;
    }
}

}  // namespace
}  // namespace quibo
