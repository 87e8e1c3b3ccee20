// The run-time picture: packaged bytes through the engine's checked PNG decoding, into a sprite.
#include "game/lesson/ImageTextAssetABC.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

QE_REGISTER_COMPONENT(ImageTextAssetABC)

void ImageTextAssetABC::Bind(qe::TypeBuilder<ImageTextAssetABC>& t) {
    t.Field("m_Pivot", &ImageTextAssetABC::m_Pivot)
        .Field("m_PixelPerUnit", &ImageTextAssetABC::m_PixelPerUnit)
        .Field("m_ImageText", &ImageTextAssetABC::m_ImageText)
        .Field("m_fDelaytime", &ImageTextAssetABC::m_fDelaytime)
        .Field("type", &ImageTextAssetABC::type);
}

std::string ImageTextAssetABC::StripPng(const std::string& name) {
    static constexpr std::string_view kPng = ".png";
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        if (name.compare(i, kPng.size(), kPng) == 0) {
            i += kPng.size();
        } else {
            out += name[i++];
        }
    }
    return out;
}

void ImageTextAssetABC::Awake() {
    m_sName = m_ImageText ? StripPng(m_ImageText->name()) : std::string();
    if (m_fDelaytime != 0.0f)
        StartCoroutine(BuildAfter(m_fDelaytime));
    else
        Build();
}

qe::Routine ImageTextAssetABC::BuildAfter(float seconds) {
    co_await qe::Seconds(seconds);
    Build();
}

void ImageTextAssetABC::Build() {
    if (m_PixelPerUnit == 0) m_PixelPerUnit = 1;
    m_MainSprite = gameObject()->GetComponent<qe::SpriteRenderer>();
    if (!m_ImageText) return;
    const std::string& bytes = m_ImageText->text();
    // The bytes come from a data file, so they are decoded only by the engine's own checks (PNG
    // signature, header size limits); a picture that fails them (logged there) stays empty and the
    // lesson goes on.
    std::shared_ptr<qe::Texture> texture = qe::Texture::FromBytes(bytes.data(), bytes.size(), m_sName);
    if (!texture) return;
    glm::vec4 rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    auto sprite =
        qe::Sprite::Create(std::move(texture), rect, m_Pivot, static_cast<float>(m_PixelPerUnit), m_sName);
    if (qe::SpriteRenderer* renderer = m_MainSprite.get()) renderer->SetSprite(std::move(sprite));
}
