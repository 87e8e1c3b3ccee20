// Orthographic camera maths.
#include "engine/render/Camera.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace qe {

// Converts between world units and screen pixels for a view centred on the transform's position;
// rotation and scale play no part. viewMin and viewMax derive the visible rectangle from the half
// height and the aspect, and the conversions place points within it, flipping y because world y
// points up. Nothing is cached, so a moved camera or resized screen counts from the next call.
QE_REGISTER_COMPONENT(Camera)

void Camera::Bind(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize_)
        .Field("aspect", &Camera::aspect_)
        .Field("backgroundColor", &Camera::backgroundColor_);
}

Camera* Camera::main() {
    Engine& e = Engine::Current();
    for (GameObject* root : e.RootObjects()) {
        for (Camera* c : root->GetComponentsInChildren<Camera>())
            if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

int Camera::pixelWidth() const {
    return Engine::Current().screenWidth();
}
int Camera::pixelHeight() const {
    return Engine::Current().screenHeight();
}

float Camera::aspect() const {
    // Zero or less means unset: an 800 by 600 screen then gives 1.333, and a screen without height
    // falls back to 4:3.
    if (aspect_ > 0.0f) return aspect_;
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 4.0f / 3.0f;
}

glm::vec2 Camera::viewMin() const {
    glm::vec3 p = transform().position();
    // With size 768 and aspect 4:3 at the origin, the corners are (-1024, -768) and (1024, 768).
    return {p.x - orthographicSize_ * aspect(), p.y - orthographicSize_};
}

glm::vec2 Camera::viewMax() const {
    glm::vec3 p = transform().position();
    return {p.x + orthographicSize_ * aspect(), p.y + orthographicSize_};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
    glm::vec2 lo = viewMin(), hi = viewMax();
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    // A screen without width or height maps to the middle of the view on that axis, avoiding a
    // division by zero.
    float u = w > 0 ? s.x / w : 0.5f, v = h > 0 ? s.y / h : 0.5f;
    return {lo.x + u * (hi.x - lo.x), hi.y - v * (hi.y - lo.y), transform().position().z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& p) const {
    glm::vec2 lo = viewMin(), hi = viewMax();
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    return {(p.x - lo.x) / (hi.x - lo.x) * w, (hi.y - p.y) / (hi.y - lo.y) * h, p.z};
}

glm::mat3 Camera::WorldToScreenMatrix() const {
    glm::vec2 lo = viewMin(), hi = viewMax();
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    // For that 2048 by 1536 view on an 800 by 600 screen, sx is 0.390625 and sy is -0.390625; the
    // offsets become 400 and 300, so the world origin lands mid-screen.
    float sx = w / (hi.x - lo.x), sy = -h / (hi.y - lo.y);
    // Column-major: x' = sx * (x - lo.x), y' = sy * (y - hi.y)
    return glm::mat3(glm::vec3(sx, 0, 0), glm::vec3(0, sy, 0), glm::vec3(-lo.x * sx, -hi.y * sy, 1));
}

}  // namespace qe
