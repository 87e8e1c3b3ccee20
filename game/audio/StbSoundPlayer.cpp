// Animation events to sounds, with optional per-sound play limits.
#include "game/audio/StbSoundPlayer.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/audio/AudioController.h"

// Listens to a skeleton's animation events and turns their names into calls on an AudioController.
// SetupEvent attaches the listeners; an event then passes through TrimEventName and
// ProcessEventSpine to PlayAudio or StopAudio. m_AudioConstraintDic holds the per-sound limits:
// KeepSource notes the source a play returned, Update watches it to count down and fire the
// callback, and the start of a different animation resets them. PlaySound is the direct way in and
// asks IsAbleToPlay first, which event plays do not.
QE_REGISTER_COMPONENT(StbSoundPlayer)

void StbSoundPlayer::Bind(qe::TypeBuilder<StbSoundPlayer>& t) {
    using S = StbSoundPlayer;
    t.Field("p_skeAnim", &S::p_skeAnim)
        .Field("p_skeGraphicMulti", &S::p_skeGraphicMulti)
        .Field("p_audioController", &S::p_audioController)
        .Field("p_unmuteAffter", &S::p_unmuteAffter)
        .Field("p_delayTimeSetup", &S::p_delayTimeSetup)
        .Field("p_turnOffSound", &S::p_turnOffSound)
        .Field("p_reset", &S::p_reset)
        .Field("p_loop", &S::p_loop)
        .Field("p_autoSetup", &S::p_autoSetup)
        .Field("p_ignorePlayingSound", &S::p_ignorePlayingSound);
}

qe::AudioSource* StbSoundPlayer::AudioConstraint::Audio_Source() const {
    return m_AudioSource.get();
}
void StbSoundPlayer::AudioConstraint::SetAudio_Source(qe::AudioSource* s) {
    m_AudioSource = s;
}

void StbSoundPlayer::Awake() {
    IsActive = true;
    if (!p_skeAnim) p_skeAnim = gameObject()->GetComponent<qe::SkeletonAnimation>();
    if (!p_skeGraphicMulti) p_skeGraphicMulti = gameObject()->GetComponent<qe::SkeletonGraphic>();
    if (!p_audioController) p_audioController = gameObject()->GetComponent<AudioController>();
}

void StbSoundPlayer::Start() {
    m_LastAnimName.clear();
    // p_autoSetup wins over the delay, so the listeners are not connected twice; with neither set,
    // Start connects none.
    if (p_delayTimeSetup > 0.0f && !p_autoSetup) StartCoroutine(DelayedSetup());
    if (p_unmuteAffter > 0.0f) StartCoroutine(DelayedUnmute());
    if (p_autoSetup) SetupEvent();
    if (p_turnOffSound)
        if (AudioController* c = p_audioController.get()) c->Mute();
}

qe::Routine StbSoundPlayer::DelayedSetup() {
    co_await qe::Seconds(p_delayTimeSetup);
    SetupEvent();
}

qe::Routine StbSoundPlayer::DelayedUnmute() {
    co_await qe::Seconds(p_unmuteAffter);
    if (AudioController* c = p_audioController.get()) c->UnMute();
    // Starts track 0's animation over, so its events come again with the sound on. If that name is
    // the one last noted, NoteAnimationStarted leaves the constraints as they are.
    if (p_reset)
        if (qe::SkeletonAnimation* ske = p_skeAnim.get())
            if (auto current = ske->state().GetCurrent(0))
                ske->state().SetAnimation(0, current->Animation().name(), p_loop);
}

void StbSoundPlayer::SetupEvent() {
    // Bound to this component: the skeleton may outlive it, and its listeners then go with it.
    auto onEvent = [this](qe::TrackEntry*, const qe::EventData& e) {
        ProcessEventSpine(TrimEventName(e.name), e.volume);
    };
    if (qe::SkeletonAnimation* ske = p_skeAnim.get()) {
        ske->state().Event.connect(this, onEvent);
        ske->state().Start.connect(this, [this](qe::TrackEntry*) {
            // Asks for track 0 instead of using the entry, so a start on another track reports
            // what track 0 is playing.
            qe::SkeletonAnimation* s = p_skeAnim.get();
            auto current = s ? s->state().GetCurrent(0) : nullptr;
            NoteAnimationStarted(current ? current->Animation().name() : std::string());
        });
    }
    if (qe::SkeletonGraphic* g = p_skeGraphicMulti.get()) {
        g->state().Event.connect(this, onEvent);
        g->state().Start.connect(this, [this](qe::TrackEntry* entry) {
            NoteAnimationStarted(entry ? entry->Animation().name() : std::string());
        });
    }
}

void StbSoundPlayer::NoteAnimationStarted(const std::string& name) {
    // Starting the same animation again keeps the counts: of the starts "idle", "idle", "walk",
    // the first and third reset them.
    if (name == m_LastAnimName) return;
    m_LastAnimName = name;
    ResetAudioConstraint();
}

std::string StbSoundPlayer::TrimEventName(const std::string& name) {
    static const std::string kPrefix = "AUDIO_";
    std::string out = name;
    // Searches from the beginning after each removal, so every occurrence goes, wherever it
    // stands: "AUDIO_Pop_LOOP" gives "Pop_LOOP".
    for (size_t at; (at = out.find(kPrefix)) != std::string::npos;) out.erase(at, kPrefix.size());
    return out;
}

void StbSoundPlayer::ProcessEventSpine(const std::string& name, float volume) {
    // A skeleton is frozen by its own time scale as much as by its animation state's.
    if (qe::SkeletonAnimation* s = p_skeAnim.get();
        s && (s->timeScale == 0.0f || s->state().timeScale == 0.0f))
        return;
    if (qe::SkeletonGraphic* g = p_skeGraphicMulti.get();
        g && (g->timeScale == 0.0f || g->state().timeScale == 0.0f))
        return;
    if (!IsActive) return;
    // Splits at the first underscore, so a sound name cannot contain one: "Pop_loop" gives "Pop"
    // and "LOOP", while "Big_Pop_loop" gives "Big" and "POP_LOOP", which matches no command and
    // plays "Big" once.
    size_t underscore = name.find('_');
    std::string sound = name.substr(0, underscore);
    std::string command;
    if (underscore != std::string::npos) {
        command = name.substr(underscore + 1);
        std::transform(command.begin(), command.end(), command.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    }
    if (command == "STOP") {
        StopAudio(sound);
        return;
    }
    // A volume of 0 is replaced by 1, so an event cannot ask for a silent play.
    PlayAudio(sound, command == "LOOP", volume == 0.0f ? 1.0f : volume, command == "CONT");
}

void StbSoundPlayer::KeepSource(const std::string& sound, qe::AudioSource* source) {
    auto it = m_AudioConstraintDic.find(sound);
    if (it == m_AudioConstraintDic.end()) return;
    if (it->second.Audio_Source()) it->second.SetCurLoopCount(it->second.CurLoopCount() - 1);
    it->second.SetAudio_Source(source);
}

void StbSoundPlayer::PlayAudio(const std::string& soundName, bool loop, float volume, bool isDupli) {
    AudioController* c = p_audioController.get();
    if (!c) return;
    if (isDupli) {
        // A duplicated play bypasses KeepSource, so it leaves the sound's constraint untouched.
        c->PlayAudioNameDuplicated(soundName, loop, volume);
        return;
    }
    KeepSource(soundName, c->PlayAudioName(soundName, loop, volume, p_ignorePlayingSound));
}

void StbSoundPlayer::StopAudio(const std::string& soundName) {
    if (AudioController* c = p_audioController.get()) c->DecreaseVolumnAndStop(soundName, 0.0f, 0.5f);
}

void StbSoundPlayer::PlaySound(const std::string& soundName) {
    AudioController* c = p_audioController.get();
    if (!c || !IsAbleToPlay(soundName)) return;
    KeepSource(soundName, c->PlayAudioName(soundName, false));
}

// The callback is moved into the map; clang-tidy 14 does not see the move through try_emplace.
void StbSoundPlayer::RegisterAudioConstraint(
    const std::string& audioName, int loopCount,
    std::function<void()> callback) {  // NOLINT(performance-unnecessary-value-param)
    // try_emplace leaves an existing entry alone: registering a name again changes neither its
    // count nor its callback unless RemoveAudioConstraint was called in between.
    m_AudioConstraintDic.try_emplace(audioName, audioName, loopCount, std::move(callback));
}

void StbSoundPlayer::RemoveAudioConstraint(const std::string& audioName) {
    m_AudioConstraintDic.erase(audioName);
}

void StbSoundPlayer::ResetAudioConstraint() {
    for (auto& [_, c] : m_AudioConstraintDic) c.ResetData();
}

bool StbSoundPlayer::IsAbleToPlay(const std::string& audioName) const {
    auto it = m_AudioConstraintDic.find(audioName);
    // A count of 0 still lets the sound play; it is refused from -1 down, and a sound with no
    // constraint is not limited.
    return it == m_AudioConstraintDic.end() || it->second.CurLoopCount() >= 0;
}

void StbSoundPlayer::Update() {
    for (auto& [_, c] : m_AudioConstraintDic) {
        qe::AudioSource* s = c.Audio_Source();
        if (!s) continue;
        // With the count at 0, a source that has finished takes it to -1, and the callback waits
        // for a later Update because the two branches exclude each other.
        if (!s->isPlaying() && c.CurLoopCount() >= 0) {
            c.SetCurLoopCount(c.CurLoopCount() - 1);
        } else if (c.Callback() && c.CurLoopCount() < 0) {
            // The callback is taken out before it is called, so it runs once and finds its slot
            // already empty if it looks at the constraint again.
            auto cb = std::move(c.Callback());
            c.Callback() = nullptr;
            cb();
        }
    }
}
