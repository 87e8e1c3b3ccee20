// Outputs asked for on the command line are probed before the run: what cannot be written is one line,
// and probing never changes or leaves behind a file.
#include "AppTestSupport.h"
#include "app/CommandLine.h"
#include "app/OutputPaths.h"

namespace quibo {
namespace {

namespace fs = std::filesystem;

using OutputPathsTest = test::ScratchFolderTest;

// Exercises the checks made on output paths before a run: one for a single file, one for a folder,
// and the one that applies both kinds to parsed options. They share a convention: an empty string
// means writable, and other text is the reason it is not. Each test starts with a fresh scratch
// folder, while paths under /proc serve as places where nothing can be created, even by root.
TEST_F(OutputPathsTest, FilesAreProbedWithoutATrace) {
    Write(root_ / "existing.png", "old bytes");
    Write(root_ / "a file", "x");
    fs::create_directories(root_ / "a folder");
    // The refusals differ in kind: a folder in the file's place, a parent that does not exist, a
    // parent that is a regular file, and /proc.
    struct Case {
        fs::path path;
        bool writable;
    } cases[] = {
        {root_ / "new.png", true},           {root_ / "existing.png", true},
        {root_ / "a folder", false},         {root_ / "missing" / "x.png", false},
        {root_ / "a file" / "x.png", false}, {"/proc/none/x.png", false},
    };
    for (const Case& c : cases) {
        std::string why = CheckWritableFile(c.path.string());
        EXPECT_EQ(why.empty(), c.writable) << c.path << ": " << why;
    }
    // Checked after the loop, when the probes of both writable paths have run.
    EXPECT_FALSE(fs::exists(root_ / "new.png")) << "a probe leaves no file behind";
    EXPECT_EQ(Read(root_ / "existing.png"), "old bytes") << "a probe changes no file";
}

TEST_F(OutputPathsTest, AScreenshotFolderIsMadeOrRefused) {
    Write(root_ / "a file", "x");
    // Neither level exists yet, so the parent "shots" has to be made too.
    EXPECT_EQ(PrepareWritableFolder((root_ / "shots" / "run 1").string()), "");
    EXPECT_TRUE(fs::is_directory(root_ / "shots" / "run 1"));
    EXPECT_TRUE(fs::is_empty(root_ / "shots" / "run 1")) << "the probe file is gone";
    EXPECT_NE(PrepareWritableFolder((root_ / "a file" / "shots").string()), "");
    // Here the path itself is taken by a file; in the line before, its parent was.
    EXPECT_NE(PrepareWritableFolder((root_ / "a file").string()), "");
    EXPECT_NE(PrepareWritableFolder("/proc/none"), "");
}

TEST_F(OutputPathsTest, TheFirstUnwritableOutputIsNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string expect;  // empty: all writable
    } cases[] = {
        {{"--screenshot", (root_ / "x.png").string(), "--screenshots", (root_ / "s").string(),
          "--record-audio", (root_ / "a.wav").string()},
         ""},
        {{"--screenshot", "/proc/none/x.png"}, "cannot write the screenshot /proc/none/x.png: "},
        {{"--screenshots", "/proc/none"}, "cannot write screenshots into /proc/none: "},
        {{"--record-audio", "/proc/none/a.wav"}, "cannot record audio to /proc/none/a.wav: "},
    };
    for (const Case& c : cases) {
        std::string error;
        auto options = ParseCommandLine(c.args, error);
        ASSERT_TRUE(options) << error;
        // A refusal is compared by its beginning only: rfind from position 0 matches nowhere else,
        // and the system's reason after the colon stays open.
        std::string why = CheckOutputPaths(*options);
        if (c.expect.empty())
            EXPECT_EQ(why, "");
        else
            EXPECT_EQ(why.rfind(c.expect, 0), 0u) << why;
    }
}

}  // namespace
}  // namespace quibo
