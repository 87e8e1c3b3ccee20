// Load and clone contexts, and names for enumeration values read from data.
#include "engine/assets/TypeRegistry.h"

#include <map>

#include "engine/platform/Log.h"

namespace qe {

// Supports loading and cloning with located error lines, the lookup from originals to copies, and
// names for enumeration values. Error trusts the position last written to the context, so the
// loader must keep objectPath and field current.
void LoadContext::Error(const std::string& message) {
    ++errors;
    std::string line = file;
    if (!objectPath.empty()) line += ": object '" + objectPath + "'";
    if (!field.empty()) line += ": field '" + field + "'";
    Log::Error(line + ": " + message);
}

// An object outside the copied tree is returned unchanged, so the copy goes on sharing it with the
// original.
Object* CloneContext::Map(Object* original) const {
    if (!original) return nullptr;
    auto it = copies.find(original->handle().index);
    return it != copies.end() ? it->second : original;
}

namespace {
// A function-local static is built on first use, so registration works during static
// initialisation too.
std::map<std::type_index, std::vector<std::pair<std::string, int>>>& EnumTable() {
    static std::map<std::type_index, std::vector<std::pair<std::string, int>>> table;
    return table;
}
}  // namespace

void RegisterEnumNames(std::type_index type, std::vector<std::pair<std::string, int>> names) {
    EnumTable()[type] = std::move(names);
}

// `value` is left untouched when nothing matches.
bool LookupEnumName(std::type_index type, const std::string& name, int& value) {
    auto it = EnumTable().find(type);
    if (it == EnumTable().end()) return false;
    for (auto& [n, v] : it->second)
        if (n == name) {
            value = v;
            return true;
        }
    return false;
}

}  // namespace qe
