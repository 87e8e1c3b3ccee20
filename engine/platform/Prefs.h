// The player's persistent settings: text and integer entries kept in one JSON file in a folder,
// replaced atomically on Save so that a crash or power cut never leaves a broken store.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace qe {

// Used from the main thread only.
class Prefs {
  public:
    static constexpr std::size_t kMaxFileBytes = 1 << 20;  // a larger file is not even read
    static constexpr int kMaxDepth = 64;                   // deeper nesting is refused before it is built
    static constexpr std::size_t kMaxKeyBytes = 1024;
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    static constexpr unsigned kKeptCopies = 3;                // of stores that could not be read
    static constexpr std::size_t kKeptHeadBytes = 64 * 1024;  // of a kept copy over kMaxFileBytes

    // Loads folder/prefs.json, making the folder when missing. A store that cannot be read, or that is
    // not a regular file (a link is never followed), is moved aside as prefs.json.corrupt-N and the
    // prefs start empty; only the newest kKeptCopies such copies are kept, and one too large to be a
    // store as the head of it. A store written by a newer version of the game is left as it is and
    // never replaced: the prefs start empty and, as with an empty folder or one that cannot be made or
    // used, the entries last for this run only and nothing is written (one warning says which).
    explicit Prefs(const std::string& folder);

    // The user's preference folder for this organisation and application from SDL (which makes it), or
    // empty with one warning when there is none.
    static std::string DefaultFolder(const std::string& organisation, const std::string& application);

    // Text and integer entries are different kinds: reading a key as the other kind gives the default.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Writes every entry. On failure the previous file is left as it was, the error is logged (once
    // per kind of failure until a save succeeds again) and false is returned.
    // A store without a usable folder, or beside a newer version's store, writes nothing and returns
    // false without logging again.
    bool Save();

    // Empty when nothing is stored.
    const std::string& FilePath() const { return filePath_; }
    bool persistent() const { return !filePath_.empty(); }

    // Test seam: called before each chunk of the new file is written with the bytes written so far;
    // returning false fails that write as a full disk would. An empty hook restores normal writing.
    using WriteHook = std::function<bool(std::size_t bytesSoFar)>;
    void SetWriteHookForTest(WriteHook hook) { writeHook_ = std::move(hook); }

  private:
    using Value = std::variant<std::string, int>;

    enum class Loaded { Entries, Empty, Newer };
    Loaded Load();
    const Value* Find(std::string_view key) const;
    void Store(std::string_view key, Value value);
    void ReportSaveFailure(unsigned kind, const std::string& message);

    std::string filePath_;
    std::map<std::string, Value, std::less<>> entries_;
    WriteHook writeHook_;
    unsigned reportedFailures_ = 0;  // a bit per failure kind already logged since the last good save
};

}  // namespace qe
