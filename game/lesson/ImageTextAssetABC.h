// Builds its object's sprite at run time from the bytes of a packaged picture, and names the sprite
// after the picture: the vocabulary pictures of phase two, whose names are their words.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/routine/Routine.h"

namespace qe {
class SpriteRenderer;
class TextAsset;
}  // namespace qe

class ImageTextAssetABC : public qe::Component {
    QE_COMPONENT(ImageTextAssetABC, qe::Component)
  public:
    // How the sprite's outline is meshed. The renderer draws every sprite as its rectangle, so both
    // draw alike; the setting is kept so pictures say what they were made for.
    enum class SpriteMeshType : int { FullRect = 0, Tight = 1 };

    glm::vec2 m_Pivot{0.5f};                     // fraction of the sprite's size
    int32_t m_PixelPerUnit = 1;                  // 0 counts as 1
    std::shared_ptr<qe::TextAsset> m_ImageText;  // the picture file's bytes; named "<word>.png"
    float m_fDelaytime = 0.0f;  // seconds before the sprite is built; 0 builds it on creation
    SpriteMeshType type = SpriteMeshType::Tight;

    // The picture's word: its asset's name without ".png"; empty without an asset.
    const std::string& SpriteName() const { return m_sName; }
    // Only before the object comes to life; later it changes nothing.
    void setDelay(float t) { m_fDelaytime = t; }

    // The name with every ".png" taken out, as one left-to-right pass.
    static std::string StripPng(const std::string& name);

    void Awake() override;

  private:
    qe::Routine BuildAfter(float seconds);
    void Build();

    qe::Ref<qe::SpriteRenderer> m_MainSprite;
    std::string m_sName;
};
