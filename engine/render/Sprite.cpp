// Sprite loading with its optional sidecar data.
#include "engine/render/Sprite.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/Json.h"
#include "engine/platform/Log.h"

namespace qe {

namespace {
bool ReadVec(const nlohmann::json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Reads what the sidecar says; a bad entry is reported with the file and keeps the default.
void ReadSidecar(const std::string& file, glm::vec4& rect, glm::vec2& pivot, float& pixelsPerUnit,
                 glm::vec4& border) {
    nlohmann::json j;
    std::string error;
    if (!ReadJsonFile(file, j, error)) {
        Log::Error(file + " " + error);
        return;
    }
    if (!j.is_object()) {
        Log::Error(file + ": expects an object with pivot, pixelsPerUnit and rect");
        return;
    }
    if (j.contains("pivot") && !ReadVec(j["pivot"], &pivot.x, 2)) Log::Error(file + ": pivot expects [x, y]");
    if (j.contains("rect") && !ReadVec(j["rect"], &rect.x, 4))
        Log::Error(file + ": rect expects [x, y, width, height]");
    if (j.contains("border") && !ReadVec(j["border"], &border.x, 4))
        Log::Error(file + ": border expects [left, bottom, right, top]");
    if (j.contains("pixelsPerUnit")) {
        const auto& p = j["pixelsPerUnit"];
        if (p.is_number() && p.get<float>() > 0.0f)
            pixelsPerUnit = p.get<float>();
        else
            Log::Error(file + ": pixelsPerUnit expects a number above 0");
    }
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, glm::vec4 rect, glm::vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
    if (!texture) return nullptr;
    auto s = std::shared_ptr<Sprite>(new Sprite());
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    if (rect.z <= 0.0f || rect.w <= 0.0f) rect = {0.0f, 0.0f, tw, th};
    // A rectangle reaching past the picture would sample outside it; keep it inside.
    rect.x = std::clamp(rect.x, 0.0f, tw - 1.0f);
    rect.y = std::clamp(rect.y, 0.0f, th - 1.0f);
    rect.z = std::clamp(rect.z, 1.0f, tw - rect.x);
    rect.w = std::clamp(rect.w, 1.0f, th - rect.y);
    // Two statements, not a conditional: a conditional's result would copy the name, not move it.
    if (name.empty())
        s->name_ = texture->name();
    else
        s->name_ = std::move(name);
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    return s;
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& file, const std::string& name) {
    auto texture = Texture::LoadFile(file, name);
    if (!texture) return nullptr;
    glm::vec4 rect(0.0f);
    glm::vec2 pivot(0.5f);
    float ppu = 1.0f;
    glm::vec4 border(0.0f);
    std::filesystem::path sidecar = std::filesystem::path(file).replace_extension(".sprite.json");
    std::error_code ec;
    if (std::filesystem::is_regular_file(sidecar, ec))
        ReadSidecar(sidecar.string(), rect, pivot, ppu, border);
    // Known only now: how large the picture is drawn, so a big one can be uploaded at that size.
    texture->SetUnitsPerPixel(1.0f / ppu);
    auto sprite = Create(std::move(texture), rect, pivot, ppu, name);
    if (sprite) {
        // Borders that overlap would slice nothing sensible: keep each pair inside the rectangle.
        border = glm::max(border, glm::vec4(0.0f));
        if (border.x + border.z > sprite->rect_.z) border.x = border.z = 0.0f;
        if (border.y + border.w > sprite->rect_.w) border.y = border.w = 0.0f;
        sprite->border_ = border;
    }
    return sprite;
}

glm::vec4 Sprite::uvRect() const {
    float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    return {rect_.x / tw, rect_.y / th, (rect_.x + rect_.z) / tw, (rect_.y + rect_.w) / th};
}

}  // namespace qe
