// Game object: activation, components and re-parenting, with the lifecycle calls they cause.
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Log.h"

namespace qe {

// Switches objects on and off, attaches components and moves objects in the hierarchy, telling the
// engine about each change. SetActive and ChangeParent both read activeInHierarchy before touching
// anything, then pass that old value to OnActiveChanged once the new state is in place. The scene
// is taken from the topmost ancestor, so an object's own scene_ is ignored while it has a parent.
// The free functions at the end forward to the current engine.
GameObject::GameObject(Engine& engine, std::string name, int scene)
    : engine_(&engine), name_(std::move(name)), scene_(scene), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Engine::Current().CreateObject(std::move(name));
}

int GameObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->scene_;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before the flag flips. Under an inactive parent it is false both before and after,
    // although activeSelf_ changes.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    engine_->OnActiveChanged(this, was);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.factory) {
        Log::Error("cannot add component of abstract type " + type.name);
        return nullptr;
    }
    std::unique_ptr<Component> c = type.factory();
    // Kept because the move into components_ empties c; gameObject_ is set before the engine hears
    // of the component.
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    engine_->OnComponentAdded(raw);
    return raw;
}

void GameObject::ChangeParent(Transform* newParent, bool worldPositionStays) {
    bool was = activeInHierarchy();
    glm::vec3 worldPos = transform_.position();
    glm::quat worldRot = transform_.rotation();
    glm::vec3 worldScale = transform_.lossyScale();
    bool wasRoot = transform_.parent() == nullptr;
    // Must be read before detaching, while the walk to the old root still works.
    int oldScene = scene();
    transform_.DetachFromParent();
    if (newParent) {
        transform_.parent_ = newParent;
        newParent->children_.push_back(&transform_);
    }
    if (wasRoot && newParent)
        engine_->roots_.erase(std::remove(engine_->roots_.begin(), engine_->roots_.end(), this),
                              engine_->roots_.end());
    // SetParent turns away an unchanged parent, so an object coming from there had a parent and is
    // not yet among the roots.
    if (!newParent) {
        scene_ = oldScene;  // a detached object stays in the scene it was in
        engine_->roots_.push_back(this);
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        glm::vec3 s = worldScale;
        // Per axis, world scale 6 under parent scale 2 becomes local 3; a zero parent axis cannot
        // be divided by, so the world value is kept.
        for (int i = 0; i < 3; ++i)
            s[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        transform_.SetLocalScale(s);
    }
    engine_->OnActiveChanged(this, was);
}

void Destroy(Object* object) {
    Engine::Current().Destroy(object);
}
void Destroy(Object* object, float delaySeconds) {
    Engine::Current().Destroy(object, delaySeconds);
}
void DontDestroyOnLoad(GameObject* object) {
    Engine::Current().MarkPersistent(object);
}

}  // namespace qe
