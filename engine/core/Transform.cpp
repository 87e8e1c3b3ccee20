// Transform maths and hierarchy upkeep.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace qe {

namespace {
// Derives world position, rotation and scale from local values by recursing up the parents on
// every call; nothing is cached, so a parent's change shows at once in its descendants. World
// setters go the other way, undoing the parent's part and storing only local values. Angles in
// degrees are converted to and from the stored quaternion. SetParent checks the request and leaves
// the move to GameObject::ChangeParent, which calls back into DetachFromParent.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Values a hair under 360 from rounding read back as 0, so angles compare as people expect.
    if (d >= 359.9995f) d = 0.0f;
    return d;
}
}  // namespace

glm::quat Transform::FromEulerDegrees(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    // z, then x, then y applied to the object, as scene editors conventionally do.
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEulerDegrees(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    // Inverse of y * x * z order.
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    // asin stays within -90 to 90, so other pitches come back as an equal rotation in different
    // angles: (120, 0, 0) reads as (60, 180, 180).
    float x = std::asin(sinX);
    float y, z;
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // With x near 90 or -90, y and z turn about the same axis and only their combination is
        // known. z is set to 0 and y takes it all: (90, 30, 10) reads as about (90, 20, 0).
        y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const {
    return ToEulerDegrees(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    localRotation_ = FromEulerDegrees(d);
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    // Scale acts first, then rotation, then translation: with scale 2, a quarter turn about z and
    // offset (5, 0, 0), the point (1, 0, 0) lands at (5, 2, 0).
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    return parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f))
                   : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition_ = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const {
    return ToEulerDegrees(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(FromEulerDegrees(d));
}

glm::vec3 Transform::lossyScale() const {
    // A plain per-axis product that ignores rotation: a child turned 90 degrees about z under
    // scale (2, 1, 1) still reports 2 on x.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at the transform itself, so it counts as its own child; SetParent relies on this to
    // refuse an object as its own parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Removal keeps the order of the remaining siblings.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    owner_->ChangeParent(newParent, worldPositionStays);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts the siblings left after removal: moving A to 1 in A, B, C gives B, A, C.
    // Clamping lets SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->owner_->name() == name) return c;
    return nullptr;
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->owner_->name() == name) return c;
        // A child's whole subtree is searched before the next sibling, so a deep match under the
        // first child wins over a later direct child.
        if (Transform* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

}  // namespace qe
