// One burst of a word: its text objects pop up one after another where the screen was touched, fly
// up drifting to one side, and shrink away; the burst removes itself when the last one is gone.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"

class EffectTextClickScreenControll : public qe::Component {
    QE_COMPONENT(EffectTextClickScreenControll, qe::Component)
  public:
    static constexpr float kStagger = 0.3f;  // seconds between one text object's start and the next's
    static constexpr float kPopScale = 1.0f / 7.0f;
    static constexpr float kDrift = 200.0f;  // sideways swing, each way
    static constexpr float kRise = 500.0f;
    static constexpr float kRiseSeconds = 1.4f;
    static constexpr float kFadeRise = 100.0f;
    static constexpr float kFadeSeconds = 0.5f;

    // The burst's text objects, each with a text renderer.
    std::vector<qe::Ref<qe::GameObject>> m_ListTransText;

    // `_Direc` is +1 to drift right, -1 to drift left.
    void Click(const glm::vec3& _PosClick, const std::vector<qe::Color>& _ListColor, const std::string& _Text,
               int32_t _Direc);
    // `_CountGetRd` distinct indices in [0, `_CountMax`), in the order drawn; never more than there are.
    static std::vector<int32_t> GetListRandom(int32_t _CountMax, int32_t _CountGetRd);
    void RemoveObj();

  private:
    void Fly(qe::GameObject* text, int32_t direction, bool last);
    void Shrink(qe::GameObject* text, bool last);
};
