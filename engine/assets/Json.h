// JSON reading with the limits all packaged and stored data goes through: nesting depth is checked
// before parsing (deep nesting crashes recursive copies and printing), sizes are capped.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace qe {

constexpr int kMaxJsonDepth = 64;
constexpr size_t kMaxJsonFileBytes = 64u * 1024u * 1024u;

// Deepest nesting of objects and arrays in the text, strings skipped.
int JsonNestingDepth(std::string_view text);
// Parses `text`; on failure returns false and describes why in `error` (nothing is thrown).
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);
// Reads a regular file of at most maxBytes; otherwise false, with why in `error` ("is a directory,
// not a file", "is not a regular file", "is larger than N bytes", ...). Never blocks on a FIFO.
bool ReadFileBytes(const std::string& path, std::string& out, size_t maxBytes, std::string& error);

}  // namespace qe
