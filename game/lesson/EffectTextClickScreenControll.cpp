// A burst's choreography.
#include "game/lesson/EffectTextClickScreenControll.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/render/TextRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"

QE_REGISTER_COMPONENT(EffectTextClickScreenControll)

void EffectTextClickScreenControll::Bind(qe::TypeBuilder<EffectTextClickScreenControll>& t) {
    t.Field("m_ListTransText", &EffectTextClickScreenControll::m_ListTransText);
}

// Draws random values and keeps those not yet picked, so the result is distinct and in draw order:
// draws 2, 2, 4, 0 with three wanted give {2, 4, 0}. A count of zero or less gives an empty list.
std::vector<int32_t> EffectTextClickScreenControll::GetListRandom(int32_t _CountMax, int32_t _CountGetRd) {
    std::vector<int32_t> picked;
    // Asking for more distinct values than exist would never finish.
    int32_t wanted = std::clamp(_CountGetRd, 0, std::max(_CountMax, 0));
    while (static_cast<int32_t>(picked.size()) < wanted) {
        int32_t v = qe::Random::Range(0, _CountMax);
        if (std::find(picked.begin(), picked.end(), v) == picked.end()) picked.push_back(v);
    }
    return picked;
}

void EffectTextClickScreenControll::Click(const glm::vec3& _PosClick,
                                          const std::vector<qe::Color>& _ListColor, const std::string& _Text,
                                          int32_t _Direc) {
    // Must come before the loop over the words, which places each one at this object's position.
    transform().SetPosition(_PosClick);
    const int32_t n = static_cast<int32_t>(m_ListTransText.size());
    // Too few colours to give each word its own: the words keep the colours they were made with.
    std::vector<int32_t> colours;
    // n counts the whole list, including entries that turn out unusable below, so colours holds an
    // index for each word or is empty.
    if (static_cast<int32_t>(_ListColor.size()) >= n)
        colours = GetListRandom(static_cast<int32_t>(_ListColor.size()), n);

    // Only the text objects that can show a word take part; the last of those removes the burst.
    std::vector<qe::GameObject*> texts;
    for (const qe::Ref<qe::GameObject>& ref : m_ListTransText) {
        qe::GameObject* go = ref.get();
        if (!go || !go->GetComponent<qe::TextRenderer>()) break;
        texts.push_back(go);
    }
    // With no word there is no tween whose end could remove the burst, so it goes at once.
    if (texts.empty()) {
        RemoveObj();
        return;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        qe::GameObject* go = texts[i];
        qe::Transform& t = go->transform();
        t.SetPosition(transform().position());
        t.SetLocalScale(glm::vec3(0.0f));
        auto* text = go->GetComponent<qe::TextRenderer>();
        text->SetText(_Text);
        if (i < colours.size()) text->SetColor(_ListColor[static_cast<size_t>(colours[i])]);
        bool last = i + 1 == texts.size();
        qe::Ref<qe::GameObject> ref = go;
        qe::Ref<EffectTextClickScreenControll> self = this;
        // The stagger is the length of the pop, not a delay: all pops start together, word 0 takes
        // no time and word 2 takes 2 * kStagger. The words therefore take off one after another,
        // the last in the list latest.
        qe::DOScale(t, kPopScale, static_cast<float>(i) * kStagger)
            .SetEase(qe::Ease::Linear)
            .OnComplete([self, ref, _Direc, last] {
                if (self && ref) self->Fly(ref.get(), _Direc, last);
            });
    }
}

void EffectTextClickScreenControll::Fly(qe::GameObject* text, int32_t direction, bool last) {
    qe::Transform& t = text->transform();
    const glm::vec3 at = t.localPosition();
    qe::DOScale(t, 1.0f, 1.0f);
    // Sways between the start and kDrift to the side given by the sign of direction, half a second
    // each way. It loops without end and never completes, so the next stage hangs on the rise
    // below.
    qe::DOLocalMoveX(t, at.x + static_cast<float>(direction) * kDrift, 0.5f)
        .SetEase(qe::Ease::Linear)
        .SetLoops(-1, qe::LoopType::Yoyo);
    qe::Ref<qe::GameObject> ref = text;
    qe::Ref<EffectTextClickScreenControll> self = this;
    qe::DOLocalMoveY(t, at.y + kRise, kRiseSeconds).SetEase(qe::Ease::Linear).OnComplete([self, ref, last] {
        if (self && ref) self->Shrink(ref.get(), last);
    });
}

void EffectTextClickScreenControll::Shrink(qe::GameObject* text, bool last) {
    qe::Transform& t = text->transform();
    qe::DOLocalMoveY(t, t.localPosition().y + kFadeRise, kFadeSeconds);
    qe::Ref<qe::GameObject> ref = text;
    qe::Ref<EffectTextClickScreenControll> self = this;
    // Every word spends the same time rising and shrinking, so the one that popped last also ends
    // last, and removing the burst then cuts no other word short.
    qe::DOScale(t, 0.0f, kFadeSeconds).SetEase(qe::Ease::Linear).OnComplete([self, ref, last] {
        if (qe::GameObject* g = ref.get()) g->SetActive(false);
        if (last && self) self->RemoveObj();
    });
}

void EffectTextClickScreenControll::RemoveObj() {
    qe::Destroy(gameObject());
}
