// Guarded JSON parsing.
#include "engine/assets/Json.h"

#include "engine/platform/detail/FileRead.h"

namespace qe {

// Reads JSON from text or a file under fixed limits, reporting failures through a bool and an
// error string. ReadJsonFile passes the size cap to ReadFileBytes and hands the bytes to
// ParseJson, which measures nesting with a flat scan before the recursive structure is built. The
// scan only counts brackets outside strings and leaves syntax errors to the parser.
int JsonNestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and the brackets behind it stay uncounted.
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
            continue;
        }
        switch (ch) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[':
                if (++depth > deepest) deepest = depth;
                break;
            case '}':
            case ']':
                // A stray closing bracket must not take the depth below zero, or later openings
                // would be undercounted.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error) {
    // Exactly 64 levels still pass; 65 are refused.
    if (JsonNestingDepth(text) > kMaxJsonDepth) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }
}

bool ReadFileBytes(const std::string& path, std::string& out, size_t maxBytes, std::string& error) {
    FileReadResult read = ReadRegularFile(path, maxBytes);
    if (read.status != FileReadStatus::Ok) {
        error = DescribeReadFailure(read, maxBytes);
        return false;
    }
    out = std::move(read.bytes);
    return true;
}

bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
    std::string text;
    if (!ReadFileBytes(path, text, kMaxJsonFileBytes, error)) return false;
    return ParseJson(text, out, error);
}

}  // namespace qe
