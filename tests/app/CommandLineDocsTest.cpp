// The options a person can read about are the options the game takes: --help comes from the option
// table, README's command-line block is --help as it is, and the man page has one entry per row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/CommandLine.h"

namespace quibo {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool OptionChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

// Every "-x" and "--long-name" that opens an entry: first on its line, or after ", " following another.
std::set<std::string> OptionsIn(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        size_t i = line.find_first_not_of(" \t");
        while (i != std::string::npos && i + 1 < line.size() && line[i] == '-') {
            size_t j = i;
            while (j < line.size() && OptionChar(line[j])) ++j;
            out.insert(line.substr(i, j - i));
            if (line.compare(j, 2, ", ") != 0) break;
            i = j + 2;
        }
    }
    return out;
}

// A man page line as plain text: "\-" as "-", font escapes, request names and quotes gone.
std::string PlainManLine(std::string line) {
    std::string out;
    if (line.rfind(".", 0) == 0) line = line.substr(std::min(line.size(), line.find_first_of(" \t")));
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            if (line[i + 1] == '-') out += '-';
            i += line[i + 1] == 'f' ? 2 : 1;  // \fB, \fI, \fR, \fP
            continue;
        }
        if (line[i] != '"') out += line[i];
    }
    return out;
}

std::string Joined(const std::set<std::string>& options) {
    std::string out;
    for (const std::string& o : options) out += o + " ";
    return out;
}

// How an option is named where a person reads about it: "-w, --windowed", "--window WxH".
std::string Entry(const CommandLineOption& option) {
    std::string entry = option.shortName.empty() ? "" : std::string(option.shortName) + ", ";
    entry += option.name;
    if (option.kind != ValueKind::None) entry += " " + std::string(option.valueName);
    return entry;
}

TEST(CommandLineDocsTest, HelpListsEveryOptionOfTheTableAndTheParserTakesEach) {
    const std::set<std::string> help = OptionsIn(CommandLineHelp());
    std::set<std::string> table;
    for (const CommandLineOption& option : CommandLineOptions()) {
        table.insert(std::string(option.name));
        if (!option.shortName.empty()) table.insert(std::string(option.shortName));
        EXPECT_NE(CommandLineHelp().find(Entry(option) + " "), std::string::npos) << Entry(option);
        EXPECT_FALSE(option.help.empty()) << option.name;
        // A switch is taken alone; an option with a value asks for it, and names what a bad one is.
        for (std::string_view typed : {option.name, option.shortName}) {
            if (typed.empty()) continue;
            std::string error;
            auto parsed = ParseCommandLine({std::string(typed)}, error);
            if (option.kind == ValueKind::None) {
                EXPECT_TRUE(parsed) << typed << ": " << error;
            } else {
                EXPECT_FALSE(parsed) << typed;
                EXPECT_EQ(error, std::string(typed) + " needs a value: " + std::string(option.name) + " " +
                                     std::string(option.valueName));
                EXPECT_TRUE(option.kind == ValueKind::Text || !option.error.empty()) << typed;
            }
        }
    }
    EXPECT_EQ(Joined(help), Joined(table));
}

TEST(CommandLineDocsTest, ReadmeShowsTheHelpTextAsItIs) {
    const std::string readme = ReadText(fs::path(QUIBO_SOURCE_DIR) / "README.md");
    size_t section = readme.find("## Command line");
    ASSERT_NE(section, std::string::npos) << "README has no command-line section";
    size_t open = readme.find("```\n", section);
    ASSERT_NE(open, std::string::npos);
    size_t close = readme.find("```", open + 4);
    ASSERT_NE(close, std::string::npos);
    std::string help = CommandLineHelp();
    help.erase(0, std::string("usage: ").size());  // README shows the synopsis without the word
    EXPECT_EQ(readme.substr(open + 4, close - open - 4), help)
        << "README's command-line block against --help";
}

TEST(CommandLineDocsTest, TheManPageHasAnEntryForEachOptionInTheTablesOrder) {
    const fs::path man = fs::path(QUIBO_SOURCE_DIR) / "packaging" / "quibo-abc.6";
    ASSERT_TRUE(fs::exists(man)) << man;
    // Each option is a .TP entry whose next line names it and its value, e.g. ".B \\-w, \\-\\-windowed"
    // or ".BI \\-\\-window " WxH"". The entries of OPTIONS are the ones whose name starts with a dash.
    std::vector<std::string> entries;
    std::istringstream lines(ReadText(man));
    bool next = false;
    for (std::string line; std::getline(lines, line);) {
        if (next) {
            std::istringstream words(PlainManLine(line));
            std::string entry;
            for (std::string word; words >> word;) entry += (entry.empty() ? "" : " ") + word;
            if (entry.rfind("-", 0) == 0) entries.push_back(entry);
        }
        next = line.rfind(".TP", 0) == 0;
    }
    std::vector<std::string> table;
    for (const CommandLineOption& option : CommandLineOptions()) table.push_back(Entry(option));
    EXPECT_EQ(testing::PrintToString(entries), testing::PrintToString(table))
        << "the man page's entries against the option table";
}

}  // namespace
}  // namespace quibo
