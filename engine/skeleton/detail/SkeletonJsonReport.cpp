// Logging and typed field reading for the skeleton loader.
#include "engine/skeleton/detail/SkeletonJsonReport.h"

#include <cmath>
#include <limits>

#include "engine/assets/Codec.h"
#include "engine/platform/Log.h"

namespace qe {

// Counts and logs the problems of one source, and reads optional JSON fields into values the
// caller has already set to defaults. Each reader looks the key up, returns quietly when it is
// absent, and sends a value it cannot accept to Error, which prefixes the source and item.
std::string Quoted(const char* kind, const std::string& name) {
    return std::string(kind) + " '" + name + "'";
}

// The total is known only once reading is over, so the summary waits for destruction: 103 problems
// give 100 lines and then "3 more".
SkeletonJsonReport::~SkeletonJsonReport() {
    if (problems_ > kMaxLoggedProblems)
        Log::Error(source_ + ": " + std::to_string(problems_ - kMaxLoggedProblems) +
                   " more problems not shown");
}

void SkeletonJsonReport::Error(const std::string& item, const std::string& problem) {
    // Counts before checking the limit, so problems() stays exact even when nothing more is
    // logged.
    if (++problems_ > kMaxLoggedProblems) return;
    Log::Error(source_ + ": " + (item.empty() ? problem : item + ": " + problem));
}

// A number beyond 1e9 in either direction is reported in the same words as a wrong kind, and `out`
// keeps its value.
void SkeletonJsonReport::Number(const nlohmann::json& object, const char* key, float& out,
                                const std::string& item) {
    auto it = object.find(key);
    if (it == object.end()) return;
    // Above float range a value would read as infinity and poison every pose it touches.
    if (!it->is_number() || std::fabs(it->get<double>()) > 1e9)
        Error(item, std::string(key) + " expects a number");
    else
        out = it->get<float>();
}

void SkeletonJsonReport::Integer(const nlohmann::json& object, const char* key, int& out,
                                 const std::string& item) {
    auto it = object.find(key);
    if (it == object.end()) return;
    // The range is checked in 64 bits before narrowing to int. A value written as 3.0 is reported
    // too, since the library stores it as floating point.
    if (it->is_number_integer() && it->get<int64_t>() >= std::numeric_limits<int>::min() &&
        it->get<int64_t>() <= std::numeric_limits<int>::max())
        out = it->get<int>();
    else
        Error(item, std::string(key) + " expects a whole number");
}

void SkeletonJsonReport::Text(const nlohmann::json& object, const char* key, std::string& out,
                              const std::string& item) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        Error(item, std::string(key) + " expects a text");
}

void SkeletonJsonReport::ColorField(const nlohmann::json& object, const char* key, Color& out,
                                    const std::string& item) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (!codec::ReadColor(*it, out))
        Error(item, std::string(key) + " expects \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] from 0 to 1");
}

void SkeletonJsonReport::UnknownFields(const nlohmann::json& object, std::initializer_list<const char*> known,
                                       const std::string& item) {
    // `object` must be a JSON object: asking for a key while iterating over an array throws.
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) Error(item, "unknown field '" + it.key() + "'");
    }
}

}  // namespace qe
