// An orthographic camera: what part of the world the screen shows, and the conversions between them.
// Screen positions are pixels of the game screen with y down, as SDL reports them.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"

namespace qe {

class Camera : public Component {
    QE_COMPONENT(Camera, Component)
  public:
    // The first active, enabled camera tagged "MainCamera", or null.
    static Camera* main();

    float orthographicSize() const { return orthographicSize_; }  // half the view's height, in world units
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Width over height. Follows the screen until something sets it.
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.0f; }
    const Color& backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
    int pixelWidth() const;
    int pixelHeight() const;

    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;  // z of the result is the camera's z
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;   // z of the result is the world z
    // The world rectangle in view: min and max corners.
    glm::vec2 viewMin() const;
    glm::vec2 viewMax() const;
    // World to screen pixels, for renderers.
    glm::mat3 WorldToScreenMatrix() const;

  private:
    float orthographicSize_ = 768.0f;
    float aspect_ = 0.0f;  // 0: the screen's
    Color backgroundColor_{0.55f, 0.8f, 0.95f, 1.0f};
};

}  // namespace qe
