// Test helper: saves a rising counter in a loop, reporting each completed save on stdout, so that a
// test can kill it at any moment and check what the store kept.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/Prefs.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: prefs_crash_writer DIR N\n");
        return 2;
    }
    long saves = std::strtol(argv[2], nullptr, 10);
    qe::Prefs prefs(argv[1]);
    // Continuing from the stored value keeps the counter rising across runs in one folder. The padding
    // spreads each save over several writes and tells the test which save the file came from.
    int first = prefs.GetInt("counter", 0) + 1;
    for (int i = first; i < first + saves; ++i) {
        prefs.SetInt("counter", i);
        prefs.SetString("padding", std::string(16 * 1024, char('a' + i % 26)));
        if (!prefs.Save()) return 1;
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
