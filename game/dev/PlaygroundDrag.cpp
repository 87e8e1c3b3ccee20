// The playground's drag, contact log and tap sound.
#include "game/dev/PlaygroundDrag.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/platform/Log.h"
#include "game/audio/AudioManager.h"

// Three small components for trying out pointer, physics and sound: one moves its object with the
// pointer, one logs and counts collisions, one plays a clip when clicked. They share no state.
QE_REGISTER_COMPONENT(PlaygroundDrag)
QE_REGISTER_COMPONENT(PlaygroundContactLog)
QE_REGISTER_COMPONENT(PlaygroundTapSound)

void PlaygroundDrag::Bind(qe::TypeBuilder<PlaygroundDrag>&) {}
void PlaygroundContactLog::Bind(qe::TypeBuilder<PlaygroundContactLog>&) {}
void PlaygroundTapSound::Bind(qe::TypeBuilder<PlaygroundTapSound>& t) {
    t.Field("p_ClipName", &PlaygroundTapSound::p_ClipName);
}

void PlaygroundDrag::OnPointerDown(qe::PointerEventData& e) {
    // Remembers where the box was gripped so that it does not jump to the pointer: a box at x = 5
    // pressed at x = 4 keeps an offset of 1, and dragging to 7 puts it at 8.
    grabOffset_ = transform().position() - e.pointerCurrentRaycast.worldPosition;
    grabOffset_.z = 0.0f;
}

void PlaygroundDrag::OnDrag(qe::PointerEventData& e) {
    glm::vec3 p = e.pointerCurrentRaycast.worldPosition + grabOffset_;
    // Keeps the box at its own depth, whatever depth the raycast hit.
    p.z = transform().position().z;
    transform().SetPosition(p);
}

namespace {
std::string OtherName(const qe::Collision2D& c) {
    return c.collider && c.collider->gameObject() ? c.collider->gameObject()->name() : std::string("?");
}
}  // namespace

void PlaygroundContactLog::OnCollisionEnter2D(const qe::Collision2D& c) {
    ++contacts;
    qe::Log::Debug("contact begins: " + name() + " touches " + OtherName(c));
}

void PlaygroundContactLog::OnCollisionExit2D(const qe::Collision2D& c) {
    // Balances the count made on entry: touching two objects and leaving one gives 1.
    --contacts;
    qe::Log::Debug("contact ends: " + name() + " leaves " + OtherName(c));
}

void PlaygroundTapSound::OnPointerClick(qe::PointerEventData&) {
    ++taps;
    AudioManager::Instance()->PlayNewSoundV1(p_ClipName, 1.0f, false, false, nullptr);
}
