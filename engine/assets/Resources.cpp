// Resource lookup and the text resource.
#include "engine/assets/Resources.h"

#include "engine/assets/Json.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace qe {

Resources::Resources(std::string root) : root_(std::move(root)) {}

namespace {
// Each engine has its own store, opened on its data folder on first use and gone with the engine.
struct EngineResources {
    std::unique_ptr<Resources> store;
};
}  // namespace

Resources& CurrentResources() {
    Engine& engine = Engine::Current();
    auto& slot = engine.State<EngineResources>();
    if (!slot.store) {
        const std::string& dataDir = engine.options().dataDir;
        slot.store = std::make_unique<Resources>(dataDir.empty() ? std::string() : dataDir + "/Resources");
    }
    return *slot.store;
}

bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path.size() > 512 || path[0] == '/') return false;
    for (char ch : path)
        if (ch == '\\' || ch == ':' || static_cast<unsigned char>(ch) < 0x20) return false;
    for (const auto& part : std::filesystem::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}

std::string Resources::Resolve(const std::string& path, const std::vector<std::string>& extensions) const {
    if (root_.empty() || !IsSafePath(path)) return {};
    for (const std::string& ext : extensions) {
        std::string file = root_ + "/" + path + ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

size_t Resources::UnloadUnused() {
    size_t released = 0;
    // Dropping one resource can leave another held by nothing but the store: go round until none is.
    for (bool again = true; again;) {
        again = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

std::shared_ptr<TextAsset> TextAsset::LoadFile(const std::string& file, const std::string& name) {
    std::string text, error;
    if (!ReadFileBytes(file, text, kMaxJsonFileBytes, error)) {
        Log::Error(file + " " + error);
        return nullptr;
    }
    return std::make_shared<TextAsset>(name, std::move(text));
}

}  // namespace qe
