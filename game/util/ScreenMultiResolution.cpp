// The three screen-adaptation helpers.
#include "game/util/ScreenMultiResolution.h"

#include "engine/assets/TypeRegistry.h"
#include "game/util/CCameraMultipleResolution.h"

// Three independent components react to the screen's ratio: one enlarges a camera's view and a
// list of objects, one sets its own object's scale, and one sets a camera's aspect. Each adapts
// once at start and then passes its Adapt to a ScreenSizeFollower, so Adapt must give the same
// result when run again on the same screen.
QE_REGISTER_COMPONENT(ScreenMultiResolution)
QE_REGISTER_COMPONENT(ScaleMultiResolution)
QE_REGISTER_COMPONENT(ScreenResolutionABC)

void ScreenMultiResolution::Bind(qe::TypeBuilder<ScreenMultiResolution>& t) {
    t.Field("ScaleObject", &ScreenMultiResolution::ScaleObject)
        .Field("targetAspect", &ScreenMultiResolution::targetAspect);
}
void ScaleMultiResolution::Bind(qe::TypeBuilder<ScaleMultiResolution>& t) {
    t.Field("scaleRatio_16_9", &ScaleMultiResolution::scaleRatio_16_9)
        .Field("scaleRatio_4_3", &ScaleMultiResolution::scaleRatio_4_3)
        .Field("scaleRatio_19_9", &ScaleMultiResolution::scaleRatio_19_9);
}
void ScreenResolutionABC::Bind(qe::TypeBuilder<ScreenResolutionABC>& t) {
    t.Field("m_Camera", &ScreenResolutionABC::m_Camera);
}

void ScreenMultiResolution::Awake() {
    Adapt();
    m_ScreenFollower.Follow(this, &ScreenMultiResolution::Adapt);
}

void ScreenMultiResolution::Adapt() {
    // A screen ratio of 1.42 against 1.775 gives 0.8, so a camera size of 5 becomes 6.25 and the
    // listed objects grow by 1.25.
    float f = CCameraMultipleResolution::GetCurrentAspectRatio() / targetAspect;
    float divisor = (f >= 1.0f || f <= 0.0f) ? 1.0f : f;  // 1: this screen is not narrower than the target
    if (auto* cam = gameObject()->GetComponent<qe::Camera>()) {
        // A size this component did not set (the camera fit adapting first) is the new base.
        float size = cam->orthographicSize();
        // m_SetSize starts at -1, which makes the first run take the camera's own size as the
        // base.
        if (size != m_SetSize) m_BaseSize = size;
        m_SetSize = m_BaseSize / divisor;
        cam->SetOrthographicSize(m_SetSize);
    }
    // The old divisor is taken out as the new one goes in: from 0.8 to 1 the factor is 0.8, which
    // brings 1.25 back to 1. m_Divisor must therefore change only after the loop.
    for (auto& ref : ScaleObject)
        if (qe::GameObject* go = ref.get())
            go->transform().SetLocalScale(go->transform().localScale() * (m_Divisor / divisor));
    m_Divisor = divisor;
}

void ScaleMultiResolution::Awake() {
    Adapt();
    m_ScreenFollower.Follow(this, &ScaleMultiResolution::Adapt);
}

void ScaleMultiResolution::Adapt() {
    float r = CCameraMultipleResolution::GetCurrentAspectRatio();
    // The limits are about 1.343 and 1.788, so 1.5 takes scaleRatio_16_9 and 2.1 takes
    // scaleRatio_19_9; a ratio of 0 falls to scaleRatio_4_3.
    float s = r <= 4.0f / 3.0f + 0.01f ? scaleRatio_4_3
                                       : (r <= 16.0f / 9.0f + 0.01f ? scaleRatio_16_9 : scaleRatio_19_9);
    transform().SetLocalScale(glm::vec3(s));
}

void ScreenResolutionABC::Start() {
    Adapt();
    m_ScreenFollower.Follow(this, &ScreenResolutionABC::Adapt);
}

void ScreenResolutionABC::Adapt() {
    if (qe::Camera* cam = m_Camera.get()) cam->SetAspect(CCameraMultipleResolution::GetCurrentAspectRatio());
}
