// Prefs: round trips across a reload, unreadable, linked and newer stores, failed writes that keep the
// last good copy, and a writer killed at random moments that never leaves a broken or stale store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FifoWatchdog.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

// Runs the Prefs store against real files. A test puts something at the store's path, by hand or
// through Save(), constructs a Prefs on that folder, and compares what it reads, what it logs and
// what then lies on disk. Loading happens in the constructor, so a second Prefs on the same folder
// plays the part of the next start. Where load messages matter, the LogCapture is created before
// the Prefs it listens to. The last test moves the writer into a child process, so that it can be
// killed in the middle of a save.
extern char** environ;

namespace qe {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact. A missing file reads as an empty string, just like an empty
// one, so where the difference matters the tests also check the folder's names.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Makes the parent folders first, because most cases use a folder that does not exist yet. The
// temporary stream closes at the end of the statement, so the bytes can be read back on the next
// line.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A directory iterator gives entries in no fixed order, so they are sorted before being compared
// with a literal list.
std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives arrays inside arrays: Nested(2) is "[[]]". As a member of an object the text sits one
// level deeper than depth says, since the object counts as a level too.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

class PrefsTest : public testing::Test {
  protected:
    // mkdtemp replaces the X's in place and creates the folder, which is why it gets the string's
    // own writable buffer and why root_ is taken from the string afterwards.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quibo-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    // remove_all deletes a symbolic link itself and does not follow it, so links left by a test do
    // no harm to their targets.
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_F(PrefsTest, EntriesSurviveAReload) {
    const fs::path folder = root_ / "not" / "yet" / "there";
    // The length is given because the array holds a NUL: 4 characters before it, the NUL, and 7
    // after it make 12. Built without a length, the string would end after "nul ".
    const std::string withNul("nul \0 inside", 12);
    {
        LogCapture log;
        Prefs prefs(folder.string());
        prefs.SetString("name", "Zoë 🦊");
        prefs.SetString("empty", "");
        prefs.SetString("tricky", "quote \" backslash \\ tab \t newline \n");
        prefs.SetString("withNul", withNul);
        prefs.SetString("", "empty key");
        prefs.SetInt("min", INT_MIN);
        prefs.SetInt("max", INT_MAX);
        prefs.SetInt("negative", -7);
        prefs.SetString("kind", "text");
        prefs.SetInt("kind", 5);
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(log.lines().size(), 0u) << log.text();
    }
    // The finished store stands alone: a temporary file left behind by the save would show up
    // here.
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{"prefs.json"});
    nlohmann::json file = nlohmann::json::parse(ReadFile(folder / "prefs.json"));
    EXPECT_EQ(file["version"], 1);
    // Pins the format on disk: an entry is an object with one member, whose name tells the kind,
    // "i" for an integer and "s" for text. Changing it would make stores already written
    // unreadable.
    EXPECT_EQ(file["entries"]["max"], nlohmann::json({{"i", INT_MAX}}));
    EXPECT_EQ(file["entries"]["name"], nlohmann::json({{"s", "Zoë 🦊"}}));

    LogCapture log;
    Prefs prefs(folder.string());
    EXPECT_EQ(prefs.GetString("name"), "Zoë 🦊");
    EXPECT_TRUE(prefs.HasKey("empty"));
    // An empty text is a stored value, so the caller's default must not take its place.
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
    EXPECT_EQ(prefs.GetString("tricky"), "quote \" backslash \\ tab \t newline \n");
    EXPECT_EQ(prefs.GetString("withNul"), withNul);
    EXPECT_EQ(prefs.GetString(""), "empty key");
    EXPECT_EQ(prefs.GetInt("min"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("max"), INT_MAX);
    EXPECT_EQ(prefs.GetInt("negative"), -7);
    // One entry, one kind: the later integer replaced the text, and each kind reads the other's default.
    EXPECT_EQ(prefs.GetInt("kind", 0), 5);
    EXPECT_EQ(prefs.GetString("kind", "default"), "default");
    EXPECT_EQ(prefs.GetInt("name", 42), 42);
    EXPECT_FALSE(prefs.HasKey("gone"));
    EXPECT_EQ(prefs.GetInt("gone", -1), -1);
    EXPECT_EQ(log.lines().size(), 0u) << log.text();
}

// A folder that cannot hold the store keeps the entries for this run and writes nothing anywhere (the
// working folder included), saying so once; no folder at all is the caller's choice and says nothing.
TEST_F(PrefsTest, WithoutAUsableFolderNothingIsStored) {
    WriteFile(root_ / "a file", "not a folder");
    struct Case {
        std::string folder;
        int warnings;
    } cases[] = {
        {(root_ / "a file").string(), 1},
        {(root_ / "a file" / "below").string(), 1},
        {"", 0},
    };
    // The working folder belongs to the whole process, so it is put back at the end for the tests
    // that follow. Meanwhile it is an empty folder, where a store written to a relative path would
    // be noticed.
    const fs::path cwd = fs::current_path();
    fs::create_directories(root_ / "cwd");
    fs::current_path(root_ / "cwd");
    for (const Case& c : cases) {
        LogCapture log;
        Prefs prefs(c.folder);
        EXPECT_FALSE(prefs.persistent()) << c.folder;
        prefs.SetInt("kept", 3);
        EXPECT_EQ(prefs.GetInt("kept"), 3) << c.folder;
        EXPECT_FALSE(prefs.Save()) << c.folder;
        EXPECT_FALSE(prefs.Save()) << c.folder;
        // Counted after two failed saves, so a warning repeated on every Save() would fail here.
        EXPECT_EQ(log.count(LogLevel::Warning, "nothing is stored"), static_cast<size_t>(c.warnings))
            << log.text();
        EXPECT_EQ(log.lines().size(), static_cast<size_t>(c.warnings)) << log.text();
    }
    EXPECT_TRUE(FileNames(root_ / "cwd").empty());
    EXPECT_EQ(ReadFile(root_ / "a file"), "not a folder");
    fs::current_path(cwd);
}

// Each store is refused as a whole, moved to a numbered copy with its bytes unchanged, and
// reported in one line; then the same Prefs must be able to save a new store.
TEST_F(PrefsTest, UnreadableStoresReadEmptyAndAreKeptAside) {
    const std::string good = R"({"version":1,"entries":{"a":{"s":"x"}})";
    std::string garbage;
    // The bytes follow a formula, so a failure can be repeated. As 37 is odd, the first 256 steps
    // go through every byte value once, starting 11, 48, 85.
    for (int i = 0; i < 600; ++i) garbage.push_back(char((i * 37 + 11) % 256));
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Several cases hold a sound entry "a" beside a single flaw, so finding "a" would mean that
    // part of a bad store was used. The text before the filler in the store cut short at the cap
    // is 34 bytes, which makes that file exactly kMaxFileBytes long and not too large. The integer
    // out of range is 2^32, which would become 0 if it were cut to 32 bits.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"truncated", R"({"version":1,"entries":{"a":{"s":"hel)"},
        {"binary garbage", garbage},
        {"invalid UTF-8 in a value", "{\"version\":1,\"entries\":{\"a\":{\"s\":\"ok \xff\xfe\"}}}"},
        // Read and refused, but small enough to be a store this game could have written: kept whole.
        {"cut short at the cap",
         R"({"version":1,"entries":{"a":{"s":")" + std::string(Prefs::kMaxFileBytes - 34, 'x')},
        {"100-deep nesting", good.substr(0, good.size() - 1) + R"(,"extra":)" + Nested(100) + "}"},
        {"65 levels deep", good.substr(0, good.size() - 1) + R"(,"extra":)" + Nested(64) + "}"},
        {"top-level array", R"([{"version":1,"entries":{}}])"},
        {"version 0", R"({"version":0,"entries":{"a":{"s":"x"}}})"},
        {"negative version", R"({"version":-3,"entries":{"a":{"s":"x"}}})"},
        {"fractional version", R"({"version":2.5,"entries":{"a":{"s":"x"}}})"},
        {"version as text", R"({"version":"2","entries":{"a":{"s":"x"}}})"},
        {"no version", R"({"entries":{"a":{"s":"x"}}})"},
        {"entries as an array", R"({"version":1,"entries":[{"s":"x"}]})"},
        {"entry as a bare string", R"({"version":1,"entries":{"a":"x"}})"},
        {"entry of both kinds", R"({"version":1,"entries":{"a":{"s":"x","i":1}}})"},
        {"text entry holding a number", R"({"version":1,"entries":{"a":{"s":5}}})"},
        {"integer entry holding a fraction", R"({"version":1,"entries":{"a":{"i":1.5}}})"},
        {"integer out of range", R"({"version":1,"entries":{"a":{"i":4294967296}}})"},
        {"empty entry", R"({"version":1,"entries":{"a":{}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root_ / c.name;
        WriteFile(folder / "prefs.json", c.bytes);
        LogCapture log;
        Prefs prefs(folder.string());
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(log.count(LogLevel::Error, prefs.FilePath()), 1u) << log.text();
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
        // Nothing has been saved yet, so the constructor itself must have moved the store away,
        // not copied it.
        EXPECT_EQ(FileNames(folder), std::vector<std::string>{"prefs.json.corrupt-1"});
        // Compared inside EXPECT_TRUE, so that a mismatch does not print up to a megabyte of raw
        // bytes.
        EXPECT_TRUE(ReadFile(folder / "prefs.json.corrupt-1") == c.bytes);

        // The store starts over from empty and is usable at once.
        prefs.SetInt("a", 1);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Prefs(folder.string()).GetInt("a"), 1);
        // Still the one line from loading: neither the save nor the reload just above may add
        // another.
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
}

TEST_F(PrefsTest, NestingUpToTheLimitAndUnknownMembersAreAccepted) {
    // The 63 arrays and the object around them make 64 levels. The member "later" is unknown to
    // this version and must be skipped without a message.
    WriteFile(root_ / "prefs.json", R"({"version":1,"later":)" + Nested(63) + R"(,"entries":{"a":{"i":3}}})");
    LogCapture log;
    Prefs prefs(root_.string());
    EXPECT_EQ(prefs.GetInt("a"), 3);
    EXPECT_EQ(log.lines().size(), 0u) << log.text();
}

// Bad stores in a row: the newest few are kept, oldest first under the numbers 1 to kKeptCopies, so
// neither the copies nor their numbers grow however often the store goes bad.
TEST_F(PrefsTest, OnlyTheNewestCopiesAreKept) {
    for (int bad = 1; bad <= 6; ++bad) {
        SCOPED_TRACE("bad store " + std::to_string(bad));
        WriteFile(root_ / "prefs.json", "bad " + std::to_string(bad));
        LogCapture log;
        Prefs prefs(root_.string());
        const int kept = std::min(bad, static_cast<int>(Prefs::kKeptCopies));
        // The new copy takes the highest number in use after the older ones have moved down, and
        // the message must name that final number.
        EXPECT_EQ(
            log.count(LogLevel::Error, "kept as " + prefs.FilePath() + ".corrupt-" + std::to_string(kept)),
            1u)
            << log.text();
        std::vector<std::string> names;
        for (int n = 1; n <= kept; ++n) {
            names.push_back("prefs.json.corrupt-" + std::to_string(n));
            // With three copies kept, the fifth bad store gives kept = 3, so the copies 1, 2 and 3
            // must hold "bad 3", "bad 4" and "bad 5".
            EXPECT_EQ(ReadFile(root_ / names.back()), "bad " + std::to_string(bad - kept + n));
        }
        // No prefs.json is expected, since the bad store was moved aside and this Prefs has not
        // saved.
        EXPECT_EQ(FileNames(root_), names);
    }
}

// Each entry of a folder as `ls -F` shows it: a link ends in @, a folder in /, a FIFO in |.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // Looks at the entry itself and not at what it points to. With status() a link to a file
        // would pass for a file, and a dangling one for something missing.
        fs::file_type type = entry.symlink_status().type();
        if (type == fs::file_type::symlink) name += "@";
        if (type == fs::file_type::directory) name += "/";
        if (type == fs::file_type::fifo) name += "|";
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The corrupt case cuts this to its first 30 bytes, which end right after "s" and before any
// value, so the rest cannot be parsed.
const std::string kStoreWithProgress = R"({"entries":{"NOFIRSTPLAY":{"s":"true"}},"version":1})";

// The content repeats the original number, so after copies are renumbered a check can still tell
// which one it is looking at.
void WriteCopies(const fs::path& folder, std::initializer_list<int> numbers) {
    for (int n : numbers)
        WriteFile(folder / ("prefs.json.corrupt-" + std::to_string(n)), "old " + std::to_string(n));
}

// What a child's progress becomes for each thing that can sit at the store's path: what this run
// reads, what is on disk once it saved, and the one line that says what happened.
TEST_F(PrefsTest, EveryStateOfTheStoreKeepsTheChildsProgressSafe) {
    const std::vector<std::string> savedAndOneCopy = {"prefs.json", "prefs.json.corrupt-1"};
    // The loop below runs make, loads, saves twice, compares after with the listing, reloads if
    // the case saves, and calls check last. The level means nothing when logged is empty.
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> make;
        // Holds for this run and, where the case saves, for the next start as well.
        bool readsProgress;
        bool saves;
        std::vector<std::string> after;
        LogLevel level;
        std::string logged;  // what the one line logged says; empty when nothing is
        std::function<void(const fs::path& folder)> check = nullptr;
    };
    const std::vector<Case> cases = {
        {"good",
         [](const fs::path& f) { WriteFile(f / "prefs.json", kStoreWithProgress); },
         true,
         true,
         {"prefs.json"},
         LogLevel::Error,
         ""},
        {"missing", [](const fs::path&) {}, false, true, {"prefs.json"}, LogLevel::Error, ""},
        {"corrupt", [](const fs::path& f) { WriteFile(f / "prefs.json", kStoreWithProgress.substr(0, 30)); },
         false, true, savedAndOneCopy, LogLevel::Error,
         "prefs.json is not valid UTF-8 JSON, so the preferences start empty; it is kept as "},
        {"50 MB",
         [](const fs::path& f) {
             WriteFile(f / "prefs.json", kStoreWithProgress);
             // Grows the file with zero bytes behind a sound store, so its size alone decides, and
             // the head that is kept still begins with readable text.
             fs::resize_file(f / "prefs.json", 50 << 20);
         },
         false, true, savedAndOneCopy, LogLevel::Error,
         "is larger than 1048576 bytes, so the preferences start empty; it is kept as ",
         [](const fs::path& f) {
             // Only its head, enough to tell what it was.
             EXPECT_EQ(fs::file_size(f / "prefs.json.corrupt-1"), Prefs::kKeptHeadBytes);
             EXPECT_EQ(ReadFile(f / "prefs.json.corrupt-1").substr(0, kStoreWithProgress.size()),
                       kStoreWithProgress);
         }},
        {"newer version",
         [](const fs::path& f) {
             WriteFile(f / "prefs.json", R"({"entries":{"NOFIRSTPLAY":{"s":"true"}},"version":2})");
             // One copy more than a load normally leaves. All four must survive, which shows that
             // the tidying of old copies also stops when the store belongs to a newer version.
             WriteCopies(f, {1, 2, 3, 4});
             // A save writes through this name, so finding it unchanged shows that no save was
             // even begun.
             WriteFile(f / "prefs.json.tmp", "that version's own");
         },
         false,
         false,
         {"prefs.json", "prefs.json.corrupt-1", "prefs.json.corrupt-2", "prefs.json.corrupt-3",
          "prefs.json.corrupt-4", "prefs.json.tmp"},
         LogLevel::Warning,
         "was written by a newer version of the game (format 2, this one reads 1); it is left as it is, the "
         "preferences start empty and nothing is stored this run"},
        {"link to a good store",
         [](const fs::path& f) {
             // The target lies outside the tested folder and is a sound store, yet its progress
             // must not be read: the link is refused for being a link.
             WriteFile(f.parent_path() / "link target" / "prefs.json", kStoreWithProgress);
             fs::create_symlink(f.parent_path() / "link target" / "prefs.json", f / "prefs.json");
         },
         false,
         true,
         {"prefs.json", "prefs.json.corrupt-1@"},
         LogLevel::Error,
         "prefs.json is a symbolic link, not a file, so the preferences start empty; it is kept as ",
         [](const fs::path& f) {
             const fs::path target = f.parent_path() / "link target" / "prefs.json";
             EXPECT_EQ(ReadFile(target), kStoreWithProgress);
             // The link itself was renamed and still points to the same place; its target was
             // neither moved nor copied.
             EXPECT_EQ(fs::read_symlink(f / "prefs.json.corrupt-1"), target);
         }},
        {"link to nowhere",
         [](const fs::path& f) { fs::create_symlink(f / "nowhere", f / "prefs.json"); },
         false,
         true,
         {"prefs.json", "prefs.json.corrupt-1@"},
         LogLevel::Error,
         "prefs.json is a symbolic link, not a file",
         [](const fs::path& f) { EXPECT_EQ(fs::read_symlink(f / "prefs.json.corrupt-1"), f / "nowhere"); }},
        {"directory",
         [](const fs::path& f) { WriteFile(f / "prefs.json" / "inside", "someone's"); },
         false,
         true,
         {"prefs.json", "prefs.json.corrupt-1/"},
         LogLevel::Error,
         "prefs.json is a directory, not a file",
         [](const fs::path& f) { EXPECT_EQ(ReadFile(f / "prefs.json.corrupt-1" / "inside"), "someone's"); }},
        {"FIFO",
         [](const fs::path& f) { ASSERT_EQ(mkfifo((f / "prefs.json").c_str(), 0600), 0); },
         false,
         true,
         {"prefs.json", "prefs.json.corrupt-1|"},
         LogLevel::Error,
         "prefs.json is not a regular file"},
        {"good, with many copies from an older release",
         [](const fs::path& f) {
             WriteFile(f / "prefs.json", kStoreWithProgress);
             // The highest numbers are the newest, so 4, 5 and 7 stay and become 1, 2 and 3, while
             // the old 1, 2 and 3 are the three removed. This happens even though the store itself
             // is good.
             WriteCopies(f, {1, 2, 3, 4, 5, 7});
             // A copy of 3 MiB is above the size kept for a head, so it must be cut down while it
             // is renumbered.
             fs::resize_file(f / "prefs.json.corrupt-5", 3 << 20);
             // The leading zeros set it apart from the game's own copies. Read as the number 10 it
             // would count as the newest and push out another copy.
             WriteFile(f / "prefs.json.corrupt-0010", "not a name this game gives");
         },
         true,
         true,
         {"prefs.json", "prefs.json.corrupt-0010", "prefs.json.corrupt-1", "prefs.json.corrupt-2",
          "prefs.json.corrupt-3"},
         LogLevel::Debug,
         "removed 3 old copies of unreadable stores",
         [](const fs::path& f) {
             EXPECT_EQ(ReadFile(f / "prefs.json.corrupt-1"), "old 4");
             EXPECT_EQ(fs::file_size(f / "prefs.json.corrupt-2"), Prefs::kKeptHeadBytes);
             EXPECT_EQ(ReadFile(f / "prefs.json.corrupt-2").substr(0, 5), "old 5");
             EXPECT_EQ(ReadFile(f / "prefs.json.corrupt-3"), "old 7");
         }},
        {"corrupt, with copies left after gaps",
         [](const fs::path& f) {
             WriteFile(f / "prefs.json", "bad");
             // Age goes by number, not by text, where "10" would sort before "9". So 9 and 10 are
             // kept as 1 and 2, the bad store becomes 3, and copy 2 is dropped without a log line
             // of its own.
             WriteCopies(f, {2, 9, 10});
         },
         false,
         true,
         {"prefs.json", "prefs.json.corrupt-1", "prefs.json.corrupt-2", "prefs.json.corrupt-3"},
         LogLevel::Error,
         "is not valid UTF-8 JSON, so the preferences start empty; it is kept as ",
         [](const fs::path& f) {
             EXPECT_EQ(ReadFile(f / "prefs.json.corrupt-1"), "old 9");
             EXPECT_EQ(ReadFile(f / "prefs.json.corrupt-2"), "old 10");
             EXPECT_EQ(ReadFile(f / "prefs.json.corrupt-3"), "bad");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root_ / c.name;
        const fs::path store = folder / "prefs.json";
        fs::create_directories(folder);
        c.make(folder);
        // Asked before any read, because opening a FIFO here would block and a directory has no
        // bytes to compare.
        const bool wasFile = fs::symlink_status(store).type() == fs::file_type::regular;
        const std::string before = wasFile ? ReadFile(store) : "";

        LogCapture log;
        // Opening a FIFO for reading waits until someone opens it for writing, so a Prefs that did
        // this would hang the test run. The watchdog spans just the constructor, where the store
        // is read.
        test::FifoWatchdog watchdog(store.string());
        Prefs prefs(folder.string());
        EXPECT_FALSE(watchdog.Finish()) << "loading the store blocked";
        EXPECT_EQ(prefs.GetString("NOFIRSTPLAY", "false") == "true", c.readsProgress);
        prefs.SetString("Story_A", "true");
        EXPECT_EQ(prefs.Save(), c.saves);
        // A second save must end the same way and, by the line count below, add nothing to the
        // log.
        EXPECT_EQ(prefs.Save(), c.saves);
        EXPECT_EQ(prefs.GetString("Story_A"), "true") << "lost within the run";
        EXPECT_EQ(Listing(folder), c.after);
        if (c.logged.empty()) {
            EXPECT_EQ(log.lines().size(), 0u) << log.text();
        } else {
            EXPECT_EQ(log.lines().size(), 1u) << log.text();
            EXPECT_EQ(log.count(c.level, c.logged), 1u) << log.text();
        }
        if (c.level == LogLevel::Error && !c.logged.empty()) {
            EXPECT_TRUE(log.contains("kept as " + prefs.FilePath() + ".corrupt-")) << log.text();
        }

        if (c.saves) {
            EXPECT_EQ(fs::symlink_status(store).type(), fs::file_type::regular);
            // A capture of its own, so the next start is judged apart from the messages of the
            // first.
            LogCapture reread;
            Prefs again(folder.string());
            EXPECT_EQ(again.GetString("Story_A"), "true");
            EXPECT_EQ(again.GetString("NOFIRSTPLAY", "false") == "true", c.readsProgress);
            EXPECT_EQ(reread.lines().size(), 0u) << reread.text();
        } else {
            // For any other kind of entry, before would be empty and the comparison below would
            // say nothing.
            EXPECT_TRUE(wasFile);
            EXPECT_EQ(ReadFile(store), before) << "the store was changed";
            EXPECT_EQ(ReadFile(folder / "prefs.json.tmp"), "that version's own");
        }
        if (c.check) c.check(folder);
    }
}

// Links planted after the store was read, at the store or at its temporary file, are replaced by a
// save; what they point to is never written.
TEST_F(PrefsTest, ASaveNeverWritesThroughALink) {
    for (const std::string planted : {"prefs.json", "prefs.json.tmp"}) {
        SCOPED_TRACE(planted);
        const fs::path folder = root_ / ("planted " + planted);
        const fs::path victim = root_ / ("victim of " + planted);
        WriteFile(victim, "not the store");
        // The constructor creates the folder, which has to exist before a link can be planted in
        // it. It also finds no store yet, so the link arrives after the load.
        Prefs prefs(folder.string());
        fs::create_symlink(victim, folder / planted);
        prefs.SetInt("a", 1);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(ReadFile(victim), "not the store");
        // Without an @ behind the name, prefs.json is a real file again, and a link planted at the
        // temporary name is gone too.
        EXPECT_EQ(Listing(folder), std::vector<std::string>{"prefs.json"});
        EXPECT_EQ(Prefs(folder.string()).GetInt("a"), 1);
    }
}

// nlohmann refuses to write invalid UTF-8; the store repairs it on the way in, so the file stays
// readable and the value reads the same before and after a reload.
TEST_F(PrefsTest, InvalidUtf8FromTheCallerStillSavesAReadableStore) {
    const std::string badValue = "Zo\xff\xfe!";
    // 0xC3 opens a two-byte character whose second byte is missing here.
    const std::string badKey = "key\xc3";
    std::string inSession;
    {
        Prefs prefs(root_.string());
        prefs.SetString("name", badValue);
        prefs.SetInt(badKey, 9);
        // Taken before the save, to show that the value was repaired when it was set and not when
        // it was written.
        inSession = prefs.GetString("name");
        EXPECT_EQ(prefs.GetInt(badKey), 9);
        ASSERT_TRUE(prefs.Save());
    }
    // These three bytes are U+FFFD, the replacement character, in UTF-8.
    EXPECT_NE(inSession.find("\xEF\xBF\xBD"), std::string::npos) << inSession;
    LogCapture log;
    Prefs prefs(root_.string());
    EXPECT_EQ(log.lines().size(), 0u) << log.text();
    EXPECT_EQ(prefs.GetString("name"), inSession);
    // The file holds the repaired key while the caller still passes the broken one, so lookups
    // must repair a key in the same way as the setters.
    EXPECT_EQ(prefs.GetInt(badKey), 9);
}

TEST_F(PrefsTest, FailedWriteKeepsTheLastGoodCopy) {
    // The new file is written in 4 KiB chunks; fail before the first, second and third.
    for (std::size_t failAt : {0u, 4096u, 8192u}) {
        SCOPED_TRACE("failing at byte " + std::to_string(failAt));
        const fs::path folder = root_ / std::to_string(failAt);
        Prefs prefs(folder.string());
        prefs.SetInt("counter", 1);
        // The text alone passes 8192 bytes, so a third chunk exists and the last failure point is
        // reached.
        prefs.SetString("blob", std::string(12000, 'b'));
        ASSERT_TRUE(prefs.Save());
        const std::string good = ReadFile(prefs.FilePath());

        LogCapture log;
        prefs.SetInt("counter", 2);
        // The hook is given the bytes written so far, and false makes the write fail. With failAt
        // 4096 it allows the call at 0 and refuses the one at 4096, after one full chunk.
        prefs.SetWriteHookForTest([failAt](std::size_t bytesSoFar) { return bytesSoFar < failAt; });
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(ReadFile(prefs.FilePath()), good);
        // The half-written temporary file must be gone as well.
        EXPECT_EQ(FileNames(folder), std::vector<std::string>{"prefs.json"});
        EXPECT_EQ(log.count(LogLevel::Error, "previous file is kept"), 1u) << log.text();
        // The failed value 2 lives on in prefs, but a new start must still find the 1 that was
        // last saved.
        EXPECT_EQ(Prefs(folder.string()).GetInt("counter"), 1);

        // The same failure again is not logged again; after a good save it is news once more.
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
        prefs.SetWriteHookForTest(nullptr);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Prefs(folder.string()).GetInt("counter"), 2);
        prefs.SetWriteHookForTest([](std::size_t) { return false; });
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(log.lines().size(), 2u) << log.text();
    }
}

TEST_F(PrefsTest, NothingIsStoredThatCouldNotBeReadBack) {
    Prefs prefs(root_.string());
    prefs.SetInt("counter", 1);
    ASSERT_TRUE(prefs.Save());
    const std::string good = ReadFile(prefs.FilePath());

    LogCapture log;
    // One byte over the cap is refused when it is set, so the entry is missing from this run too
    // and does not wait for Save() to fail.
    prefs.SetString("long text", std::string(Prefs::kMaxTextBytes + 1, 't'));
    prefs.SetInt(std::string(Prefs::kMaxKeyBytes + 1, 'k'), 1);
    EXPECT_EQ(prefs.HasKey("long text"), false);
    EXPECT_EQ(log.count(LogLevel::Error, "not stored"), 2u) << log.text();

    // Each entry is within its cap but together they pass the file cap: saving would make a store
    // that the next start refuses, so the old file stays.
    for (int i = 0; i < 17; ++i)
        prefs.SetString("page" + std::to_string(i), std::string(Prefs::kMaxTextBytes, 'p'));
    // Drops the two refusals above, so the count below belongs to the save alone.
    log.clear();
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.count(LogLevel::Error, "previous file is kept"), 1u) << log.text();
    EXPECT_EQ(ReadFile(prefs.FilePath()), good);
}

// Reads what the child has printed so far; false once it closed its output.
bool ReadChildOutput(int fd, std::string& out, int timeoutMs) {
    pollfd ready{fd, POLLIN, 0};
    // A timeout and an interrupted wait both count as still open with nothing added, so a caller
    // that waits for a child needs a time limit of its own.
    if (poll(&ready, 1, timeoutMs) <= 0) return true;
    char buffer[4096];
    ssize_t got = read(fd, buffer, sizeof buffer);
    // A result of 0 means that every write end of the pipe is closed, which happens here once the
    // child is gone.
    if (got <= 0) return false;
    out.append(buffer, std::size_t(got));
    return true;
}

// Counts just the lines that are complete, as a kill may cut the last one. In "7\n8\n9" the last
// newline is at 3 and the one before it at 1, so the result is 8. Without any newline it is -1.
int LastCompletedSave(const std::string& out) {
    std::size_t end = out.rfind('\n');
    if (end == std::string::npos) return -1;
    std::size_t begin = out.rfind('\n', end - 1);
    begin = begin == std::string::npos ? 0 : begin + 1;
    return std::stoi(out.substr(begin, end - begin));
}

TEST_F(PrefsTest, KilledWriterNeverLeavesABrokenOrStaleStore) {
    const std::string tool = QUIBO_TOOL_prefs_crash_writer;
    const std::string folder = root_.string();
    constexpr int kRuns = 40;
    int stored = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Spreads the kills evenly from 0 to 30000 microseconds, about 769 apart: run 1 waits 769
        // and run 39 the full 30000.
        const auto delay = std::chrono::microseconds(run * 30000 / (kRuns - 1));
        SCOPED_TRACE("run " + std::to_string(run) + ", killed " + std::to_string(delay.count()) + " us in");
        int pipeFds[2];
        // With O_CLOEXEC the child loses both pipe ends when it starts the tool. The copy that
        // adddup2 places on its standard output does not carry the flag and stays open.
        ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        std::vector<std::string> args = {tool, folder, "1000000"};
        std::vector<char*> argv;
        // The pointers lead into args, which must therefore stay alive and unchanged until the
        // spawn.
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // While the parent holds a write end, reading never reports the end of the output, and the
        // draining loop below would not finish.
        close(pipeFds[1]);
        ASSERT_EQ(spawned, 0) << tool;

        // Kill only once the writer is in its loop, so every delay lands somewhere inside a save.
        std::string out;
        bool open = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (open && out.find('\n') == std::string::npos && std::chrono::steady_clock::now() < giveUp) {
            open = ReadChildOutput(pipeFds[0], out, 100);
        }
        std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
        int status = 0;
        // Once the child is reaped it can print nothing more, so draining the pipe afterwards
        // yields its last words and then the end.
        waitpid(pid, &status, 0);
        while (open) open = ReadChildOutput(pipeFds[0], out, 1000);
        close(pipeFds[0]);
        ASSERT_NE(out.find('\n'), std::string::npos) << "the writer reported no save";
        // A writer that stopped on its own was not interrupted, and the run would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;

        const int reported = LastCompletedSave(out);
        LogCapture log;
        Prefs prefs(folder);
        EXPECT_EQ(log.lines().size(), 0u) << log.text();
        const int counter = prefs.GetInt("counter", -1);
        // The save in flight may have reached its rename before the kill, but never more than that one.
        EXPECT_GE(counter, reported);
        EXPECT_LE(counter, reported + 1);
        // The runs share one folder, so the counter must go on from the store that the killed
        // writer before it left; falling back to an older store or an empty one fails here.
        EXPECT_GT(counter, stored);
        // The letter follows from the counter, 27 giving 'b', so a store mixed from two saves
        // would not match. The text is also long enough to need several chunks.
        EXPECT_EQ(prefs.GetString("padding"), std::string(16 * 1024, char('a' + counter % 26)));
        // A kill in the middle of a write can leave a temporary file, and loading alone has to
        // clear it away.
        EXPECT_EQ(FileNames(root_), std::vector<std::string>{"prefs.json"});
        stored = counter;
    }
}

}  // namespace
}  // namespace qe
