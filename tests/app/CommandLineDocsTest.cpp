// The options a person can read about are the options the game takes: --help, README's command-line
// block and the man page list the same ones.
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

TEST(CommandLineDocsTest, HelpAndReadmeListTheSameOptionsAndTheParserTakesThem) {
    const std::set<std::string> help = OptionsIn(CommandLineHelp());
    EXPECT_TRUE(help.count("--windowed") && help.count("-w") && help.count("--version")) << Joined(help);
    // Every listed option is one the parser takes (values where it wants one).
    for (const std::string& o : help) {
        std::string error;
        std::vector<std::string> args = {o};
        if (!ParseCommandLine(args, error)) {
            EXPECT_EQ(error, o + " needs a value") << o;
        }
    }

    const std::string readme = ReadText(fs::path(QUIBO_SOURCE_DIR) / "README.md");
    size_t section = readme.find("## Command line");
    ASSERT_NE(section, std::string::npos) << "README has no command-line section";
    size_t open = readme.find("```", section);
    size_t close = readme.find("```", open + 3);
    ASSERT_NE(close, std::string::npos);
    std::string block = readme.substr(open + 3, close - open - 3);
    EXPECT_EQ(Joined(OptionsIn(block)), Joined(help)) << "README's command-line block against --help";
}

TEST(CommandLineDocsTest, TheManPageListsTheSameOptionsAsHelp) {
    const std::set<std::string> help = OptionsIn(CommandLineHelp());
    const fs::path man = fs::path(QUIBO_SOURCE_DIR) / "packaging" / "quibo-abc.6";
    if (!fs::exists(man)) GTEST_SKIP() << "no man page yet at " << man;
    // Each option is a .TP entry whose next line names it, e.g. ".B \-w ", " \-\-windowed".
    std::istringstream lines(ReadText(man));
    std::string tagged;
    bool next = false;
    for (std::string line; std::getline(lines, line);) {
        if (next) {
            std::string plain = PlainManLine(line);
            for (char& c : plain)
                if (c == ',') c = ' ';
            tagged += plain + "\n";
        }
        next = line.rfind(".TP", 0) == 0;
    }
    std::set<std::string> manOptions;
    std::istringstream words(tagged);
    for (std::string word; words >> word;) {
        size_t at = word.find('-');
        if (at != 0 || word.size() < 2 || !OptionChar(word[1])) continue;
        size_t end = 0;
        while (end < word.size() && OptionChar(word[end])) ++end;
        manOptions.insert(word.substr(0, end));
    }
    EXPECT_EQ(Joined(manOptions), Joined(help)) << "the man page's entries against --help";
}

}  // namespace
}  // namespace quibo
