// Packaged resources by path (no extension) under assets/Resources/, loaded once and cached.
// Each resource class names its kind, its file extensions and how to load a file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/Codec.h"
#include "engine/assets/detail/LoadProfile.h"

namespace qe {

class Resources {
  public:
    explicit Resources(std::string root);
    const std::string& root() const { return root_; }

    // The current engine's resource of this path, or null when absent or unreadable.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path);
    template <class T>
    std::shared_ptr<T> LoadHere(const std::string& path);

    // The file a resource path names with one of the extensions, or empty when there is none.
    // Paths that leave the resource folder (absolute, "..", backslashes) never name a file.
    std::string Resolve(const std::string& path, const std::vector<std::string>& extensions) const;
    static bool IsSafePath(const std::string& path);
    void Clear() { cache_.clear(); }
    // Lets go of the loaded resources that nothing but this store holds any more (a template that
    // held the last use of a sprite lets that sprite go too), so they leave memory; a later Load
    // reads them afresh. Returns how many went.
    size_t UnloadUnused();

  private:
    std::string root_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    std::map<std::pair<std::type_index, std::string>, bool> missing_;
};

// A text resource (.json, .txt, .bytes): the file's bytes.
class TextAsset {
  public:
    static constexpr const char* kResourceKind = "text";
    static std::vector<std::string> Extensions() { return {".json", ".txt", ".bytes"}; }
    static std::shared_ptr<TextAsset> LoadFile(const std::string& file, const std::string& name);

    TextAsset(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
    const std::string& name() const { return name_; }
    const std::string& text() const { return text_; }

  private:
    std::string name_;
    std::string text_;
};

Resources& CurrentResources();

template <class T>
std::shared_ptr<T> Resources::Load(const std::string& path) {
    return CurrentResources().LoadHere<T>(path);
}

template <class T>
std::shared_ptr<T> Resources::LoadHere(const std::string& path) {
    auto key = std::make_pair(std::type_index(typeid(T)), path);
    if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<T>(it->second);
    if (missing_.count(key)) return nullptr;
    std::string file = Resolve(path, T::Extensions());
    std::shared_ptr<T> loaded;
    if (!file.empty()) {
        std::string name = std::filesystem::path(path).filename().string();
        LoadProfile::Timer timer(&LoadProfile::resourceSeconds);
        loaded = T::LoadFile(file, name);
    }
    if (!loaded) {
        missing_[key] = true;
        return nullptr;
    }
    cache_[key] = loaded;
    return loaded;
}

template <class T>
std::shared_ptr<T> LoadResourceForField(const std::string& path) {
    return Resources::Load<T>(path);
}

}  // namespace qe
