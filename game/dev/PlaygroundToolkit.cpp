// Endless yoyo tweens and logged button taps for the toolkit playground.
#include "game/dev/PlaygroundToolkit.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/platform/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

// Keeps one object moving and pulsing with two endless tweens, and counts and logs the taps of a
// button. Each component sets itself up in Start and needs no later call.
QE_REGISTER_COMPONENT(PlaygroundTween)
QE_REGISTER_COMPONENT(PlaygroundButtonLog)

void PlaygroundTween::Bind(qe::TypeBuilder<PlaygroundTween>& t) {
    t.Field("p_To", &PlaygroundTween::p_To).Field("p_Seconds", &PlaygroundTween::p_Seconds);
}
void PlaygroundButtonLog::Bind(qe::TypeBuilder<PlaygroundButtonLog>&) {}

void PlaygroundTween::Start() {
    qe::DOMove(transform(), p_To, p_Seconds).SetEase(qe::Ease::InOutQuad).SetLoops(-1, qe::LoopType::Yoyo);
    // A scale leg lasts half a move leg: at 1.5 seconds the object swells for 0.75 and shrinks for
    // 0.75 while it crosses once.
    qe::DOScale(transform(), transform().localScale() * 1.25f, p_Seconds * 0.5f)
        .SetLoops(-1, qe::LoopType::Yoyo);
}

void PlaygroundButtonLog::Start() {
    // Without a button on the same object nothing is connected and taps stays 0.
    if (auto* b = gameObject()->GetComponent<qe::Button>())
        b->onClick.connect(this, [this] {
            ++taps;
            qe::Log::Debug("button tapped: " + name());
        });
}
