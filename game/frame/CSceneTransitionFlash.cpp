// The flash cover's circles: looked up once by name under "Layers", all five or none.
#include "game/frame/CSceneTransitionFlash.h"

#include "engine/assets/TypeRegistry.h"
#include "game/util/Utilities.h"

// Awake gathers the five circle images, and SetTransitionColor later gives them one shared colour
// when the manager picks it for the current cover. Both steps check the whole set before changing
// anything, so the circles never end up in mixed colours.
QE_REGISTER_COMPONENT(CSceneTransitionFlash)

void CSceneTransitionFlash::Bind(qe::TypeBuilder<CSceneTransitionFlash>&) {}

void CSceneTransitionFlash::Awake() {
    CSceneTransitionController::Awake();
    qe::GameObject* layers = Utilities::FindObjectChild(gameObject(), "Layers");
    if (!layers) return;
    qe::GameObject* found[5] = {
        Utilities::FindObjectChild(layers, "Circle Follower"),
        Utilities::FindObjectChild(layers, "Circle Follower Fade"),
        Utilities::FindObject(layers, "Circle Start"),
        Utilities::FindObject(layers, "Circle Fade"),
        Utilities::FindObjectChild(layers, "Full Circle"),
    };
    // A half-tinted flash looks broken; with any circle missing the flash keeps its own colours.
    for (qe::GameObject* go : found)
        if (!go) return;
    // Fields are assigned only after every object was found. An object without an Image can still
    // leave its field null, which SetTransitionColor checks for.
    m_CircleFollowerImg = found[0]->GetComponent<qe::Image>();
    m_CircleFollowerFadeImg = found[1]->GetComponent<qe::Image>();
    m_CircleStartImg = found[2]->GetComponent<qe::Image>();
    m_CircleFadeImg = found[3]->GetComponent<qe::Image>();
    m_FullCircleImg = found[4]->GetComponent<qe::Image>();
}

void CSceneTransitionFlash::SetTransitionColor(const qe::Color& transitionColor) {
    if (!transitionManager()) return;
    qe::Image* images[5] = {m_CircleFollowerImg.get(), m_CircleFollowerFadeImg.get(), m_CircleStartImg.get(),
                            m_CircleFadeImg.get(), m_FullCircleImg.get()};
    // A separate pass before tinting: with only the fourth image null, a single combined loop
    // would already have coloured three.
    for (qe::Image* image : images)
        if (!image) return;
    for (qe::Image* image : images) image->SetColor(transitionColor);
}
