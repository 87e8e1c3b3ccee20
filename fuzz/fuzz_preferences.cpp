// Fuzzes the preferences file: loading it (and setting a bad one aside), reading and saving again.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "engine/platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::fuzz::QuietLog();
    const std::string folder = qe::fuzz::ScratchFolder() + "/store";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    qe::fuzz::WriteScratch("store/prefs.json", std::string_view(reinterpret_cast<const char*>(data), size));
    {
        qe::Prefs prefs(folder);
        prefs.GetInt("CurrentLetter");
        prefs.GetString("Language");
        prefs.SetInt("Fuzz", 1);
        prefs.Save();
    }
    qe::Prefs again(folder);
    if (again.GetInt("Fuzz") != 1) __builtin_trap();  // what was saved must read back
    return 0;
}
