// The persistent sound table's registration, playback and teardown.
#include "game/audio/SoundManagerABC.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "game/audio/SoundInScene.h"
#include "game/base/Singleton.h"

// Keeps a table of clips and plays them on the caller's object. It borrows SoundInScene's static
// FindClip and PlayOn, so names match without regard to case, a new sound cuts the object's last
// one, and no SoundInScene needs to be registered. Awake claims the registration and Instance()
// hands it out. FreeMemory empties the table and destroys its object, after which a pointer
// fetched earlier must not be used.
QE_REGISTER_COMPONENT(SoundManagerABC)

void SoundManagerABC::Bind(qe::TypeBuilder<SoundManagerABC>& t) {
    t.Field("m_listVocabulary", &SoundManagerABC::m_listVocabulary)
        .Field("m_listAlphabetOnce", &SoundManagerABC::m_listAlphabetOnce)
        .Field("m_listAlphabetLoop", &SoundManagerABC::m_listAlphabetLoop)
        .Field("m_aEggAppear", &SoundManagerABC::m_aEggAppear)
        .Field("m_aEggCrack", &SoundManagerABC::m_aEggCrack)
        .Field("m_aFrameAppear", &SoundManagerABC::m_aFrameAppear)
        .Field("m_aQuestion", &SoundManagerABC::m_aQuestion)
        .Field("m_aImageLight", &SoundManagerABC::m_aImageLight)
        .Field("m_aImageJump", &SoundManagerABC::m_aImageJump)
        .Field("m_aButtonClick", &SoundManagerABC::m_aButtonClick)
        .Field("m_aExactly", &SoundManagerABC::m_aExactly)
        .Field("m_aFinishGame", &SoundManagerABC::m_aFinishGame)
        .Field("m_aMiss", &SoundManagerABC::m_aMiss)
        .Field("m_aBallonPop", &SoundManagerABC::m_aBallonPop)
        .Field("m_aFall", &SoundManagerABC::m_aFall)
        .Field("m_aBackground", &SoundManagerABC::m_aBackground);
}

SoundManagerABC* SoundManagerABC::Instance() {
    return RegisteredInstance<SoundManagerABC>();
}

void SoundManagerABC::Awake() {
    // Another table still alive keeps its place; this copy's object goes.
    RegisterFirstInstance(this, true);
}

void SoundManagerABC::OnDestroy() {
    ClearInstance(this);
}

// Returns the slot itself, not a copy, so PlayEffect can read it and FreeMemory can empty it
// through the same switch; null means a value outside the enumeration.
std::shared_ptr<qe::AudioClip>* SoundManagerABC::EffectClip(SOUND_EFFECT sound) {
    switch (sound) {
        case SOUND_EFFECT::EGG_APPEAR:
            return &m_aEggAppear;
        case SOUND_EFFECT::EGG_CRACK:
            return &m_aEggCrack;
        case SOUND_EFFECT::FRAME_APPEAR:
            return &m_aFrameAppear;
        case SOUND_EFFECT::QUESTION:
            return &m_aQuestion;
        case SOUND_EFFECT::IMAGE_LIGHT:
            return &m_aImageLight;
        case SOUND_EFFECT::IMAGE_JUMP:
            return &m_aImageJump;
        case SOUND_EFFECT::BUTTON_CLICK:
            return &m_aButtonClick;
        case SOUND_EFFECT::EXACTLY:
            return &m_aExactly;
        case SOUND_EFFECT::FINISH_GAME:
            return &m_aFinishGame;
        case SOUND_EFFECT::MISS:
            return &m_aMiss;
        case SOUND_EFFECT::BALLONPOP:
            return &m_aBallonPop;
        case SOUND_EFFECT::FALL:
            return &m_aFall;
        case SOUND_EFFECT::BACKGROUND:
            return &m_aBackground;
    }
    return nullptr;
}

void SoundManagerABC::Stop(qe::GameObject* go) {
    if (!go) return;
    auto* source = go->GetComponent<qe::AudioSource>();
    if (!source) return;
    // Drops the source's hold on the clip, so that this object no longer keeps it loaded.
    source->clip.reset();
    source->loop = false;
    source->Stop();
}

void SoundManagerABC::FreeMemory() {
    for (auto* list : {&m_listVocabulary, &m_listAlphabetOnce, &m_listAlphabetLoop, &m_listStoryBoard}) {
        // clear() keeps the vector's buffer; shrink_to_fit asks for that back too.
        list->clear();
        list->shrink_to_fit();
    }
    // Counts on BACKGROUND being the last enumerator and on EffectClip having a case for each
    // value up to it.
    for (int i = 0; i <= static_cast<int>(SOUND_EFFECT::BACKGROUND); ++i)
        EffectClip(static_cast<SOUND_EFFECT>(i))->reset();
    // Given up here rather than left to OnDestroy, so Instance() stops returning the emptied table
    // even if the engine removes the object later.
    ClearInstance(this);
    qe::Destroy(gameObject());
    // Going home is the moment to give back what the lessons loaded and nothing holds any more.
    qe::CurrentResources().UnloadUnused();
}

void SoundManagerABC::PlayAlphabetOnce(const std::string& name, qe::GameObject* go) {
    // The name is looked up as given, without the "Letter-" prefix that
    // SoundInScene::PlayAlphaOnce adds.
    SoundInScene::PlayOn(go, SoundInScene::FindClip(m_listAlphabetOnce, name), false, false);
}

void SoundManagerABC::PlayAlphabetLoop(const std::string& name, qe::GameObject* go) {
    SoundInScene::PlayOn(go, SoundInScene::FindClip(m_listAlphabetLoop, name), false, false);
}

void SoundManagerABC::PlayStoryBoard(const std::string& name, qe::GameObject* go) {
    SoundInScene::PlayOn(go, SoundInScene::FindClip(m_listStoryBoard, name), false, false);
}

void SoundManagerABC::PlayVocabulary(const std::string& name, qe::GameObject* go) {
    SoundInScene::PlayOn(go, SoundInScene::FindClip(m_listVocabulary, name), false, false);
}

void SoundManagerABC::PlayEffect(SOUND_EFFECT sound, qe::GameObject* go) {
    std::shared_ptr<qe::AudioClip>* clip = EffectClip(sound);
    // An unknown effect is logged and then played as no clip, so the object still falls silent.
    if (!clip) qe::Log::Error(" Bug bug bug everywhere");
    SoundInScene::PlayOn(go, clip ? *clip : nullptr, false, true);
}
