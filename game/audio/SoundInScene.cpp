// Playing and stopping the scene's sounds on the objects that make them.
#include "game/audio/SoundInScene.h"

#include <cctype>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "game/base/Singleton.h"
#include "game/config/GrownUps.h"

// Turns a request for a letter, word, voice or effect into a clip and plays it on the AudioSource
// of the caller's object, stopping that source first. Named requests go through FindClip and then
// PlayOn; effects go through EffectClip and leave the loop flag as it was. A letter sound starts
// its looping clip as a one-shot, measures with FirstSoundFrames where the first repeat ends, and
// leaves StopAtFrame to cut it there. Awake registers the table for Instance(), and OnDestroy
// gives up both the clips and that registration.
QE_REGISTER_COMPONENT(SoundInScene)

void SoundInScene::Bind(qe::TypeBuilder<SoundInScene>& t) {
    t.Field("m_listAlphabetOnce", &SoundInScene::m_listAlphabetOnce)
        .Field("m_listAlphabetLoop", &SoundInScene::m_listAlphabetLoop)
        .Field("m_listVocabulary", &SoundInScene::m_listVocabulary)
        .Field("m_listVoices", &SoundInScene::m_listVoices)
        .Field("m_aEggAppear", &SoundInScene::m_aEggAppear)
        .Field("m_aEggCrack", &SoundInScene::m_aEggCrack)
        .Field("m_aFrameAppear", &SoundInScene::m_aFrameAppear)
        .Field("m_aImageJump", &SoundInScene::m_aImageJump)
        .Field("m_aImageLight", &SoundInScene::m_aImageLight)
        .Field("m_aExactly", &SoundInScene::m_aExactly)
        .Field("m_aFinishGame", &SoundInScene::m_aFinishGame)
        .Field("m_aMiss", &SoundInScene::m_aMiss)
        .Field("m_aQuestion", &SoundInScene::m_aQuestion)
        .Field("m_aBallonPop", &SoundInScene::m_aBallonPop);
}

namespace {
std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

SoundInScene* SoundInScene::Instance() {
    return RegisteredInstance<SoundInScene>();
}

void SoundInScene::Awake() {
    RegisterInstance(this);
}

void SoundInScene::OnDestroy() {
    // The keys are raw pointers that keep no clip alive, so the measurements go with the clips; a
    // later clip at a reused address would match an old entry.
    m_firstSoundFrames.clear();
    m_listAlphabetOnce.clear();
    m_listAlphabetLoop.clear();
    m_listVocabulary.clear();
    m_listVoices.clear();
    for (auto* c : {&m_aEggAppear, &m_aEggCrack, &m_aFrameAppear, &m_aImageJump, &m_aImageLight, &m_aExactly,
                    &m_aFinishGame, &m_aMiss, &m_aQuestion, &m_aBallonPop})
        c->reset();
    ClearInstance(this);
}

std::shared_ptr<qe::AudioClip> SoundInScene::FindClip(const std::vector<std::shared_ptr<qe::AudioClip>>& list,
                                                      const std::string& name) {
    const std::string wanted = Lower(name);
    for (const auto& clip : list)
        if (clip && Lower(clip->name()) == wanted) return clip;
    return nullptr;
}

void SoundInScene::PlayOn(qe::GameObject* go, const std::shared_ptr<qe::AudioClip>& clip, bool loop,
                          bool noPlayOnAwake) {
    if (!go) return;
    qe::AudioSource* source = SourceOf(*go);
    if (source->isPlaying()) source->Stop();
    source->clip = clip;
    source->loop = loop;
    if (noPlayOnAwake) source->playOnAwake = false;
    source->Play();
}

qe::AudioSource* SoundInScene::SourceOf(qe::GameObject& go) {
    if (auto* s = go.GetComponent<qe::AudioSource>()) return s;
    return go.AddComponent<qe::AudioSource>();
}

void SoundInScene::PlayAlphaOnce(const std::string& name, qe::GameObject* go) {
    if (GrownUps::Settings().letterSounds) {
        PlayLetterSound(name, go);
        return;
    }
    // Letter names are stored as "Letter-A" and letter sounds under the bare letter, so the two
    // lists are searched with different keys.
    PlayOn(go, FindClip(m_listAlphabetOnce, "Letter-" + name), false, false);
}

int SoundInScene::FirstSoundFrames(const qe::AudioClip& clip) {
    // A looping letter sound is the sound and a pause, a few times over: the first pause ends it.
    constexpr float kQuiet = 0.02f;
    const int frames = clip.samples();
    const int pause = clip.frequency() * 8 / 100;  // 80 ms of quiet is a pause, not a consonant's gap
    // At 44100 Hz the pause is 3528 frames and the tail 1323: quiet that begins at frame 20000 is
    // accepted as a pause at 23528, and the cut falls at 21323, 30 ms into the quiet.
    const int tail = clip.frequency() * 3 / 100;
    auto loud = [&](int f) {
        for (int c = 0; c < clip.channels(); ++c)
            if (std::fabs(clip.Sample(f, c)) > kQuiet) return true;
        return false;
    };
    // Leading silence is stepped over first, or it would be taken for the pause. A clip with no
    // loud frame runs out here and returns its full length.
    int f = 0;
    while (f < frames && !loud(f)) ++f;
    int quietSince = -1;
    for (; f < frames; ++f) {
        // A loud frame forgets the quiet run, so gaps shorter than the pause do not add up.
        if (loud(f)) {
            quietSince = -1;
        } else if (quietSince < 0) {
            quietSince = f;
        } else if (f - quietSince >= pause) {
            return std::min(frames, quietSince + tail);
        }
    }
    return frames;
}

float SoundInScene::PlayLetterSound(const std::string& name, qe::GameObject* go) {
    std::shared_ptr<qe::AudioClip> clip = FindClip(m_listAlphabetLoop, name);
    // Comes before the null check so that a missing clip still silences the object.
    PlayOn(go, clip, false, false);
    if (!clip || !go) return 0.0f;
    auto known = m_firstSoundFrames.find(clip.get());
    if (known == m_firstSoundFrames.end())
        known = m_firstSoundFrames.emplace(clip.get(), FirstSoundFrames(*clip)).first;
    if (known->second < clip->samples())
        StartCoroutine(StopAtFrame(SourceOf(*go), clip.get(), known->second));
    return static_cast<float>(known->second) / static_cast<float>(clip->frequency());
}

// Waits on the source's own position rather than on game time, so a pause of the game or of the
// sound holds the cut at the same place in the sound.
qe::Routine SoundInScene::StopAtFrame(qe::Ref<qe::AudioSource> source, const qe::AudioClip* clip, int frame) {
    // True once the source is gone, holds another clip or has stopped. The clip pointer is only
    // compared, never followed, so the clip itself need not be alive.
    auto moved = [source, clip] {
        qe::AudioSource* s = source.get();
        return !s || s->clip.get() != clip || !(s->isPlaying() || s->isPaused());
    };
    co_await qe::Until([&] { return moved() || source->timeSamples() >= frame; });
    // The wait also ends when another sound has taken the source; stopping it then would cut that
    // new sound.
    if (!moved()) source->Stop();
}

void SoundInScene::PlayAlphaLoop(const std::string& name, qe::GameObject* go) {
    PlayOn(go, FindClip(m_listAlphabetLoop, name), true, false);
}

void SoundInScene::PlayVocabulary(const std::string& name, qe::GameObject* go) {
    PlayOn(go, FindClip(m_listVocabulary, name), false, false);
}

void SoundInScene::PlayVoice(const std::shared_ptr<qe::AudioClip>& clip, qe::GameObject* go) {
    PlayOn(go, clip, false, true);
}

void SoundInScene::PlayVoice(int voiceIndex, qe::GameObject* go) {
    // A bad index silences the object but adds no audio source to it, which a valid index may do.
    if (voiceIndex < 0 || voiceIndex >= static_cast<int>(m_listVoices.size())) {
        if (go)
            if (auto* s = go->GetComponent<qe::AudioSource>(); s && s->isPlaying()) s->Stop();
        return;
    }
    PlayOn(go, m_listVoices[static_cast<size_t>(voiceIndex)], false, true);
}

// A null pointer means an unknown name, while a known effect with no clip set gives a pointer to
// an empty shared_ptr. PlayEffect keeps the old clip in the first case and clears it in the
// second.
const std::shared_ptr<qe::AudioClip>* SoundInScene::EffectClip(SoundName name) const {
    switch (name) {
        case SoundName::EEggAppear:
            return &m_aEggAppear;
        case SoundName::EEggCrack:
            return &m_aEggCrack;
        case SoundName::EFrameAppear:
            return &m_aFrameAppear;
        case SoundName::EImageJump:
            return &m_aImageJump;
        case SoundName::EImageLight:
            return &m_aImageLight;
        case SoundName::EExactly:
            return &m_aExactly;
        case SoundName::EFinish:
            return &m_aFinishGame;
        case SoundName::EMiss:
            return &m_aMiss;
        case SoundName::EQuestion:
            return &m_aQuestion;
        case SoundName::EBallonPop:
            return &m_aBallonPop;
    }
    return nullptr;
}

void SoundInScene::PlayEffect(qe::GameObject* go, SoundName name) {
    if (!go) return;
    qe::AudioSource* source = SourceOf(*go);
    if (source->isPlaying()) source->Stop();
    // An unknown effect plays the source again with whatever it holds; the loop flag is left alone.
    if (const auto* clip = EffectClip(name)) source->clip = *clip;
    source->Play();
}

void SoundInScene::PrefetchLetter(const std::string& letter) const {
    auto ahead = [](const std::shared_ptr<qe::AudioClip>& clip) {
        if (clip) clip->Prefetch();
    };
    ahead(FindClip(m_listAlphabetOnce, "Letter-" + letter));
    ahead(FindClip(m_listAlphabetLoop, letter));
    // For "C" the prefix is "word-c": "Word-Cat" passes and "Word-Apple" does not. rfind from
    // position 0 tests only the start of the name.
    const std::string wordPrefix = Lower("Word-" + letter);
    for (const auto& clip : m_listVocabulary)
        if (clip && Lower(clip->name()).rfind(wordPrefix, 0) == 0) ahead(clip);
    // Relies on EBallonPop staying the last enumerator and on EffectClip having a case for every
    // value up to it, as its result is dereferenced directly.
    for (int i = 0; i <= static_cast<int>(SoundName::EBallonPop); ++i)
        ahead(*EffectClip(static_cast<SoundName>(i)));
}

void SoundInScene::Stop(qe::GameObject* go) {
    if (!go) return;
    auto* source = go->GetComponent<qe::AudioSource>();
    if (!source) return;
    // Taking the clip away also ends a waiting StopAtFrame, which sees that the source no longer
    // holds its clip.
    source->clip.reset();
    source->loop = false;
    source->Stop();
}
