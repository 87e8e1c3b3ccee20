// Files the game reads but did not write: only regular files within their cap are read, and a
// FIFO, a device or a folder where a file belongs is named as such instead of blocking or misleading.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FifoWatchdog.h"
#include "TestEngine.h"
#include "engine/assets/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/detail/FileRead.h"

namespace qe::test {
namespace {

namespace fs = std::filesystem;

// Each test puts a regular file, folder, FIFO or link where the engine expects a file, runs one
// reader on it and checks the outcome and the wording of the error. The readers go from
// ReadFileBytes and ReadRegularFile up to the Prefs constructor and Engine::LoadFirstScene. A
// FifoWatchdog is set up on the FIFO's path before each read and asked right after it, so a read
// that hangs on a FIFO shows up as a failed expectation.
class FileReadTest : public EngineTest {
  protected:
    // Replaces the base fixture's SetUp, which therefore doesn't run; the build list test makes
    // its own engine.
    void SetUp() override {}
    fs::path Root() { return fs::path(TempDir()); }
    // The parent folders are made first because mkfifo doesn't create them, and it fails if the
    // path already exists. A failed ASSERT here leaves only this helper, so the calling test
    // carries on.
    void MakeFifo(const fs::path& p) {
        fs::create_directories(p.parent_path());
        ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
    }
};

TEST_F(FileReadTest, OnlyRegularFilesWithinTheCapAreRead) {
    const fs::path root = Root();
    std::ofstream(root / "small") << "12345";
    std::ofstream(root / "large") << std::string(100, 'x');
    fs::create_directories(root / "folder");
    MakeFifo(root / "fifo");
    struct Case {
        const char* name;
        std::string path;
        bool ok;
        const char* message;
    };
    // "missing folder" goes through a regular file as if it were a folder, and must read as plain
    // absence. "at the cap" uses the same 5-byte file as the first case, but with a cap of 5.
    const Case cases[] = {
        {"regular file", (root / "small").string(), true, ""},
        {"at the cap", (root / "small").string(), true, ""},
        {"over the cap", (root / "large").string(), false, "is larger than 10 bytes"},
        {"missing", (root / "absent").string(), false, "does not exist"},
        {"missing folder", (root / "small" / "below").string(), false, "does not exist"},
        {"directory", (root / "folder").string(), false, "is a directory, not a file"},
        {"FIFO", (root / "fifo").string(), false, "is not a regular file"},
        {"device", "/dev/zero", false, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FifoWatchdog watchdog((root / "fifo").string());
        std::string bytes, error;
        // The name is compared as a std::string because comparing two char pointers would compare
        // addresses. The cap is inclusive: 5 bytes pass at 5, while 100 bytes fail at 10.
        bool ok = ReadFileBytes(c.path, bytes, c.name == std::string("at the cap") ? 5 : 10, error);
        EXPECT_FALSE(watchdog.Finish()) << "the read blocked";
        EXPECT_EQ(ok, c.ok) << error;
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(bytes, c.ok ? "12345" : "");
    }
}

// Game data may be installed as links and is read through them; a file that must be the path itself
// reports a link, or anything else that is not a regular file, without opening it.
TEST_F(FileReadTest, LinksAreFollowedOnlyWhenAsked) {
    const fs::path root = Root();
    std::ofstream(root / "real") << "12345";
    fs::create_symlink(root / "real", root / "link");
    fs::create_symlink(root / "nowhere", root / "dangling");
    MakeFifo(root / "fifo");
    fs::create_symlink(root / "fifo", root / "link to fifo");
    struct Case {
        const char* name;
        FileLinks links;
        FileReadStatus status;
        bool link;
    };
    // With Refuse the path itself is judged, so a dangling link is NotAFile rather than Missing.
    // The link flag is set only when a link is refused: it stays false for a link that was
    // followed and for a bare FIFO.
    const Case cases[] = {
        {"link", FileLinks::Follow, FileReadStatus::Ok, false},
        {"link", FileLinks::Refuse, FileReadStatus::NotAFile, true},
        {"dangling", FileLinks::Follow, FileReadStatus::Missing, false},
        {"dangling", FileLinks::Refuse, FileReadStatus::NotAFile, true},
        {"link to fifo", FileLinks::Refuse, FileReadStatus::NotAFile, true},
        {"fifo", FileLinks::Refuse, FileReadStatus::NotAFile, false},
        {"real", FileLinks::Refuse, FileReadStatus::Ok, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.links == FileLinks::Refuse ? ", refused" : ", followed"));
        FifoWatchdog watchdog((root / "fifo").string());
        // The case name doubles as the file name under the root.
        FileReadResult read = ReadRegularFile((root / c.name).string(), 10, c.links);
        EXPECT_FALSE(watchdog.Finish()) << "the read blocked";
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.link, c.link);
        EXPECT_EQ(read.bytes, c.status == FileReadStatus::Ok ? "12345" : "");
        if (c.link) {
            EXPECT_EQ(DescribeReadFailure(read, 10), "is a symbolic link, not a file");
        }
    }
}

TEST_F(FileReadTest, AFifoOrFolderAtThePreferencesFileIsSetAsideWithoutBlocking) {
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        // Each pass has its own folder, so the second finds nothing set aside by the first and
        // again expects the suffix 1.
        const fs::path folder = Root() / (fifo ? "fifo" : "folder");
        const fs::path store = folder / "prefs.json";
        if (fifo)
            MakeFifo(store);
        else
            fs::create_directories(store);
        log_.clear();
        // Must come before the Prefs constructor, which already reads the file.
        FifoWatchdog watchdog(store.string());
        Prefs prefs(folder.string());
        EXPECT_FALSE(watchdog.Finish()) << "loading the preferences blocked";
        EXPECT_EQ(log_.count(LogLevel::Error, fifo ? "is not a regular file" : "is a directory, not a file"),
                  1u)
            << log_.text();
        // Kept aside, and the store is usable at once.
        EXPECT_TRUE(fs::exists(folder / "prefs.json.corrupt-1"));
        prefs.SetInt("a", 2);
        ASSERT_TRUE(prefs.Save());
        // A second Prefs on the same folder proves the value reached the disk and not just memory.
        EXPECT_EQ(Prefs(folder.string()).GetInt("a"), 2);
    }
}

TEST_F(FileReadTest, AFifoOrFolderAtTheBuildListIsReportedWithoutBlocking) {
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        const fs::path data = Root() / (fifo ? "fifo" : "folder");
        const fs::path build = data / "Scenes" / "build.json";
        if (fifo)
            MakeFifo(build);
        else
            fs::create_directories(build);
        EngineOptions o;
        o.dataDir = data.string();
        o.prefsDir = (Root() / "prefs").string();
        // The second pass replaces the first pass's engine, since the data folder is given at
        // construction.
        engine_ = std::make_unique<Engine>(o);
        // Cleared after the engine is built, so only messages from loading the scene are counted.
        log_.clear();
        FifoWatchdog watchdog(build.string());
        EXPECT_FALSE(engine().LoadFirstScene());
        EXPECT_FALSE(watchdog.Finish()) << "reading the build list blocked";
        // The path is part of the expected text, so the log must say which file was at fault, and
        // say it exactly once.
        EXPECT_EQ(
            log_.count(LogLevel::Error, build.string() + ": " +
                                            (fifo ? "is not a regular file" : "is a directory, not a file")),
            1u)
            << log_.text();
    }
}

}  // namespace
}  // namespace qe::test
