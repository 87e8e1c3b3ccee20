// Fuzzes the preferences file: loading it (and setting a bad one aside), reading and saving again.
// A store from a newer version is never written (nor one whose entries would grow past the cap), so
// when nothing was saved the file must still hold the input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::fuzz::QuietLog();
    const std::string folder = qe::fuzz::ScratchFolder() + "/store";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    qe::fuzz::WriteScratch("store/prefs.json", input);
    bool saved = false;
    {
        qe::Prefs prefs(folder);
        prefs.GetInt("CurrentLetter");
        prefs.GetString("Language");
        prefs.SetInt("Fuzz", 1);
        saved = prefs.Save();
    }
    qe::Prefs again(folder);
    if (saved && again.GetInt("Fuzz") != 1) __builtin_trap();  // what was saved must read back
    if (!saved) {
        std::ifstream in(folder + "/prefs.json", std::ios::binary);
        std::ostringstream kept;
        kept << in.rdbuf();
        if (kept.str() != input) __builtin_trap();  // a newer version's store is left as it was
    }
    return 0;
}
