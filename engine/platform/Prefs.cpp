// Prefs: the JSON model of the store, its validation on load and its serialisation on save.
#include "engine/platform/Prefs.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/detail/AtomicFile.h"
#include "engine/platform/detail/FileRead.h"

namespace qe {
namespace {

using nlohmann::json;
using Entries = std::map<std::string, std::variant<std::string, int>, std::less<>>;

constexpr int kFormatVersion = 1;
constexpr auto kReplaceInvalid = json::error_handler_t::replace;
constexpr unsigned kTooLargeFailure = 1u;

// Invalid UTF-8 becomes U+FFFD exactly as the file writer would make it, so what this session reads
// back is what the next session will read from the file.
std::string ValidUtf8(std::string_view text) {
    std::string quoted = json(std::string(text)).dump(-1, ' ', false, kReplaceInvalid);
    return json::parse(quoted).get<std::string>();
}

bool FitsInt(const json& number) {
    if (number.is_number_unsigned()) return number.get<std::uint64_t>() <= INT_MAX;
    if (!number.is_number_integer()) return false;
    std::int64_t value = number.get<std::int64_t>();
    return value >= INT_MIN && value <= INT_MAX;
}

struct ParseOutcome {
    std::string problem;  // what is wrong with the file; empty when it was read
    std::string newer;    // the version of a file from a newer version of the game, which is not read
};

// Fills entries from the file's text (entries are partial when there is a problem).
ParseOutcome ParseStore(const std::string& bytes, Entries& entries) {
    bool tooDeep = false;
    json::parser_callback_t limitDepth = [&tooDeep](int depth, json::parse_event_t event, json&) {
        bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (opens && depth >= Prefs::kMaxDepth) tooDeep = true;
        return !tooDeep;  // once too deep, build nothing more
    };
    json root = json::parse(bytes, limitDepth, /*allow_exceptions=*/false);
    if (tooDeep) return {"nested deeper than " + std::to_string(Prefs::kMaxDepth) + " levels", {}};
    if (root.is_discarded()) return {"not valid UTF-8 JSON", {}};
    if (!root.is_object()) return {"not a JSON object", {}};
    auto version = root.find("version");
    // Members a later version adds are ignored, so a newer version number means this build cannot
    // know what the entries mean: nothing is read rather than a guess.
    if (version != root.end() && version->is_number_integer() && *version > kFormatVersion) {
        return {{}, version->dump()};
    }
    if (version == root.end() || !version->is_number_integer() || *version != kFormatVersion) {
        return {"missing its version or of an unknown version", {}};
    }
    auto list = root.find("entries");
    if (list == root.end() || !list->is_object()) return {"missing its entries", {}};
    for (const auto& [key, entry] : list->items()) {
        if (!entry.is_object() || entry.size() != 1) return {"holding an entry of the wrong shape", {}};
        if (auto text = entry.find("s"); text != entry.end() && text->is_string()) {
            entries.emplace(key, text->get<std::string>());
        } else if (auto number = entry.find("i"); number != entry.end() && FitsInt(*number)) {
            entries.emplace(key, number->get<int>());
        } else {
            return {"holding an entry of the wrong shape", {}};
        }
    }
    return {};
}

constexpr atomic_file::AsideLimits kAsideLimits{Prefs::kKeptCopies, Prefs::kMaxFileBytes,
                                                Prefs::kKeptHeadBytes};

// Made when missing, so a folder that can never hold the store is known before anything is kept in it.
std::string UnusableFolderReason(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(folder, ec)) return "not a folder";
    if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) return std::strerror(errno);
    return {};
}

}  // namespace

Prefs::Prefs(const std::string& folder) {
    if (folder.empty()) return;  // a store for this run only, by the caller's choice
    if (std::string why = UnusableFolderReason(folder); !why.empty()) {
        Log::Warning("Prefs: the preference folder " + folder + " cannot be used (" + why +
                     "); nothing is stored this run");
        return;
    }
    filePath_ = (std::filesystem::path(folder) / "prefs.json").string();
    if (Load() == Loaded::Newer) {
        filePath_.clear();  // that version's store, and everything beside it, stays as it is
        return;
    }
    // A temporary file can only be left over from a save that was interrupted; the store is intact.
    std::error_code ignored;
    std::filesystem::remove(filePath_ + ".tmp", ignored);
    // Copies kept by an earlier version of the game without a limit go now, not at the next bad store.
    if (unsigned removed = atomic_file::TidyAside(filePath_, kAsideLimits)) {
        Log::Debug("Prefs: removed " + std::to_string(removed) + " old copies of unreadable stores beside " +
                   filePath_);
    }
}

std::string Prefs::DefaultFolder(const std::string& organisation, const std::string& application) {
    char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!path) {
        Log::Warning(std::string("Prefs: no preference folder (") + SDL_GetError() +
                     "); nothing is stored this run");
        return {};
    }
    std::string folder(path);
    SDL_free(path);
    return folder;
}

Prefs::Loaded Prefs::Load() {
    atomic_file::ReadResult read = atomic_file::ReadCapped(filePath_, kMaxFileBytes);
    std::string problem;
    if (read.status == atomic_file::ReadStatus::Missing) return Loaded::Empty;
    if (read.status != atomic_file::ReadStatus::Ok) {
        problem = DescribeReadFailure(read, kMaxFileBytes);
    } else {
        Entries loaded;
        ParseOutcome parsed = ParseStore(read.bytes, loaded);
        if (!parsed.newer.empty()) {
            Log::Warning(
                "Prefs: " + filePath_ + " was written by a newer version of the game (format " +
                parsed.newer + ", this one reads " + std::to_string(kFormatVersion) +
                "); it is left as it is, the preferences start empty and nothing is stored this run");
            return Loaded::Newer;
        }
        if (parsed.problem.empty()) {
            entries_ = std::move(loaded);
            return Loaded::Entries;
        }
        problem = "is " + parsed.problem;
    }
    atomic_file::AsideResult aside = atomic_file::MoveAside(filePath_, kAsideLimits);
    std::string kept;
    if (aside.removed) {
        kept = "; it could not be cut short, so it is not kept";
    } else if (aside.name.empty()) {
        kept = std::string("; it could not be moved aside (") + std::strerror(aside.error) + ")";
    } else {
        kept = "; it is kept as " + aside.name;
        if (aside.cut) kept += " (its first " + std::to_string(kKeptHeadBytes) + " bytes only)";
    }
    Log::Error("Prefs: " + filePath_ + " " + problem + ", so the preferences start empty" + kept);
    return Loaded::Empty;
}

const Prefs::Value* Prefs::Find(std::string_view key) const {
    auto it = entries_.find(key);
    // Keys are stored as valid UTF-8, so only a key that is not can still match once repaired.
    if (it == entries_.end()) it = entries_.find(ValidUtf8(key));
    return it == entries_.end() ? nullptr : &it->second;
}

void Prefs::Store(std::string_view key, Value value) {
    std::string validKey = ValidUtf8(key);
    if (validKey.size() > kMaxKeyBytes) {
        Log::Error("Prefs: a key of " + std::to_string(validKey.size()) + " bytes is longer than the " +
                   std::to_string(kMaxKeyBytes) + " allowed; not stored");
        return;
    }
    entries_.insert_or_assign(std::move(validKey), std::move(value));
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    std::string text = ValidUtf8(value);
    if (text.size() > kMaxTextBytes) {
        Log::Error("Prefs: the text for \"" + std::string(key.substr(0, 64)) + "\" is " +
                   std::to_string(text.size()) + " bytes, more than the " + std::to_string(kMaxTextBytes) +
                   " allowed; not stored");
        return;
    }
    Store(key, std::move(text));
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
    Store(key, value);
}

bool Prefs::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void Prefs::DeleteKey(std::string_view key) {
    entries_.erase(ValidUtf8(key));
}

bool Prefs::Save() {
    if (filePath_.empty()) return false;  // nothing is stored; the missing folder was reported once
    json list = json::object();
    for (const auto& [key, value] : entries_) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            list[key] = json::object({{"s", *text}});
        } else {
            list[key] = json::object({{"i", std::get<int>(value)}});
        }
    }
    json root = json::object({{"version", kFormatVersion}, {"entries", std::move(list)}});
    std::string bytes = root.dump(2, ' ', false, kReplaceInvalid) + "\n";
    // Writing what the next load would refuse would lose everything, so keep the old file instead.
    if (bytes.size() > kMaxFileBytes) {
        ReportSaveFailure(kTooLargeFailure, "Prefs: not saved: the store would be " +
                                                std::to_string(bytes.size()) + " bytes, more than the " +
                                                std::to_string(kMaxFileBytes) +
                                                " that can be read back; the previous file is kept");
        return false;
    }
    atomic_file::WriteResult result = atomic_file::Replace(filePath_, bytes, writeHook_);
    if (!result.ok()) {
        std::string message = "Prefs: could not save " + filePath_ + ": " +
                              std::string(atomic_file::StepName(result.failedStep)) + " failed (" +
                              std::strerror(result.error) + ")";
        // Only the folder sync comes after the rename; before it the old file is untouched.
        if (result.failedStep != atomic_file::WriteStep::SyncFolder) message += "; the previous file is kept";
        ReportSaveFailure(2u << static_cast<unsigned>(result.failedStep), message);
        return false;
    }
    reportedFailures_ = 0;
    return true;
}

// A game that saves after every letter would otherwise repeat the same full-disk error all session.
void Prefs::ReportSaveFailure(unsigned kind, const std::string& message) {
    if (reportedFailures_ & kind) return;
    reportedFailures_ |= kind;
    Log::Error(message);
}

}  // namespace qe
