// Resource lookup and the text resource.
#include "engine/assets/Resources.h"

#include "engine/assets/Json.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace qe {

Resources::Resources(std::string root) : root_(std::move(root)) {}

Resources& CurrentResources() {
    return Engine::Current().resources();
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

std::shared_ptr<TextAsset> TextAsset::LoadFile(const std::string& file, const std::string& name) {
    std::string text, error;
    if (!ReadFileBytes(file, text, kMaxJsonFileBytes, error)) {
        Log::Error(file + " " + error);
        return nullptr;
    }
    return std::make_shared<TextAsset>(name, std::move(text));
}

}  // namespace qe
