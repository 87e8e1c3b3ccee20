// Fuzzes the packaged general configuration as the game reads it.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/assets/Json.h"
#include "game/config/CGeneralGameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::fuzz::QuietLog();
    nlohmann::json j;
    std::string error;
    if (!qe::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), j, error)) return 0;
    if (!j.is_object()) return 0;  // the manager refuses anything else before reading it
    CGeneralGameConfig config(&j);
    return 0;
}
