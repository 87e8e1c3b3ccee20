// What a child saw and heard in one lesson, step by step, and whether every step came in its turn.
#include "game/dev/LessonJudge.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "game/base/CItemName.h"
#include "game/config/GrownUps.h"
#include "game/dev/BotSight.h"
#include "game/lesson/CharacterAnim.h"
#include "game/lesson/EggCtrl.h"
#include "game/lesson/GameCharacterController.h"
#include "game/lesson/SceneOne.h"
#include "game/lesson/SceneTwo.h"
#include "game/ui/UIControllerABC.h"

namespace {

// The cast to unsigned char matters because std::tolower is undefined for a negative char, which a
// byte above 127 can be.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Distance on the screen plane: z is dropped, so two things at different depths but the same x and
// y are 0 apart.
float Apart(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a - b));
}

// A piece further than this from its frame has jumped away; a piece or a word's letter nearer than
// this to where its frame was drawn, when the frame goes, has locked into it.
constexpr float kJumpedUnits = 120.0f;
constexpr float kLockedUnits = 90.0f;
// A refused piece flies home at 15 units a physics step: across the screen in well under this.
constexpr double kFlightHomeSeconds = 2.5;
constexpr float kHomeUnits = 40.0f;
// Sounds that answer a drop or a tap start within a few frames of it.
constexpr double kAnswerSeconds = 0.5;

std::string Taps(int n) {
    return std::to_string(n) + (n == 1 ? " tap" : " taps");
}

}  // namespace

// Starts a lesson by assigning a fresh judge over this one, which puts every time back to -1,
// meaning "not seen yet". Only the drop totals are carried across.
void LessonJudge::Begin(qe::Engine& engine, int letter, double now) {
    // Must come before the reset: the totals are worked out from the pieces, drops and sounds that
    // the assignment wipes. They already include the lessons before, so nothing is counted twice.
    DropCounts past = dropCounts();
    *this = LessonJudge();
    pastDrops_ = past;
    engine_ = &engine;
    letter_ = letter;
    begun_ = now;
    // Starting from the mixer's present count keeps sounds begun before this lesson out of heard_.
    if (qe::AudioSystem* audio = qe::AudioSystem::Current()) heardSerial_ = audio->mixer().startedCount();
}

// Stores the piece's index, which stays good because pieces_ is filled in one go and not changed
// in size until the next Begin. A drop of a piece the judge has not listed yet is not recorded.
void LessonJudge::NoteDrop(CharacterAnim* piece, Drop kind, double now) {
    for (size_t i = 0; i < pieces_.size(); ++i)
        if (pieces_[i].piece.get() == piece) drops_.push_back({i, kind, now});
}

// A piece the judge does not know counts as not locked.
bool LessonJudge::PieceLocked(CharacterAnim* piece) const {
    for (const Piece& p : pieces_)
        if (p.piece.get() == piece) return p.locked >= 0;
    return false;
}

// Adds this lesson's drops to the past ones. Aimed and Stray drops are not tallied.
LessonJudge::DropCounts LessonJudge::dropCounts() const {
    DropCounts c = pastDrops_;
    for (const DropSeen& d : drops_) {
        const Piece& p = pieces_[d.piece];
        if (d.kind == Drop::WrongFrame) {
            ++c.wrongTried;
            // A refusal needs all three signs: the flight home, "wrong" heard within half a
            // second, and no lock by then. For a drop at 10.0, "wrong" at 10.2 and a lock at 14.0
            // still count as refused; a lock at 10.3 does not.
            c.wrongRefused += d.refusedHome && HeardAt("wrong", d.at, d.at + kAnswerSeconds) >= 0 &&
                              (p.locked < 0 || p.locked > d.at + kAnswerSeconds);
        } else if (d.kind == Drop::NearMiss) {
            ++c.nearTried;
            c.nearLocked += p.locked >= d.at && p.locked <= d.at + 1.0;
        }
    }
    return c;
}

// Sounds are stamped with the time of this look, the same clock the sightings use, so a sound and
// a sight from one frame compare as equal. The serial moves past muted sounds too, so they are
// skipped for good.
void LessonJudge::TakeHeard(double now) {
    qe::AudioSystem* audio = qe::AudioSystem::Current();
    if (!audio) return;
    for (auto& s : audio->mixer().StartedSince(heardSerial_)) {
        heardSerial_ = s.serial;
        if (!s.muted) heard_.push_back({now, Lower(s.clip)});
    }
}

// Both sides are lower-cased, so callers may write a clip's name in any case. The end is left out:
// a sound at exactly `to` does not count.
double LessonJudge::HeardAt(const std::string& clip, double from, double to) const {
    const std::string want = Lower(clip);
    for (const Heard& h : heard_)
        if (h.at >= from && h.at < to && h.clip == want) return h.at;
    return -1;
}

int LessonJudge::HeardCount(const std::string& clip, double from, double to) const {
    const std::string want = Lower(clip);
    int n = 0;
    for (const Heard& h : heard_) n += h.at >= from && h.at < to && h.clip == want;
    return n;
}

// Sounds are taken first, before the checks that may return early, so none is missed while no
// lesson stands. The phases are not exclusive: with both scenes active, both are watched in the
// same frame.
void LessonJudge::Observe(double now) {
    if (!engine_) return;
    TakeHeard(now);
    GameCharacterController* lesson = GameCharacterController::Instance();
    if (!lesson) return;
    if (lesson->m_gSceneOne.get() && lesson->m_gSceneOne->activeInHierarchy()) ObservePhaseOne(now);
    if (lesson->m_gSceneTwo.get() && lesson->m_gSceneTwo->activeInHierarchy()) ObservePhaseTwo(now);
    UIControllerABC* ui = UIControllerABC::Instance();
    const bool up = ui && ui->m_gUIEndGame.get() && ui->m_gUIEndGame->activeInHierarchy();
    // Only the change from hidden to shown is noted, so a panel that stays up for a hundred frames
    // is one entry, and a second entry means it came up again.
    if (up && !endPanelUp_) endPanels_.push_back(now);
    endPanelUp_ = up;
}

// Moves each piece through frame seen, jumped, rested and locked. Each time is written once, when
// its step is first seen, and later steps wait for earlier ones.
void LessonJudge::ObservePhaseOne(double now) {
    SceneOne* one = SceneOne::Instance();
    if (!one) return;
    // Listed once only, since recorded drops refer to pieces by their place here.
    if (pieces_.empty())
        for (auto& p : one->m_listChar)
            if (p.get()) pieces_.push_back({p, p->m_CharFrame, p->gameObject()->name()});
    for (size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        if (!p.piece.get()) continue;
        glm::vec3 at;
        const bool drawn = BotSight::Drawn(p.piece->gameObject(), &at);
        if (drawn) {
            const glm::vec3 pos = p.piece->transform().position();
            // Counts frames in a row in which the piece moved under half a unit. A frame in which
            // it is not drawn leaves the count as it was.
            p.stillFrames = Apart(pos, p.pos) < 0.5f ? p.stillFrames + 1 : 0;
            p.pos = pos;
            p.at = at;
        }
        glm::vec3 frameAt;
        // The frame alone: the piece may stand under it in the hierarchy of another template.
        const bool frameDrawn = BotSight::DrawnItself(p.frame.get(), &frameAt);
        // The frame's place is kept up to date only until the lock, so the last place it was drawn
        // remains to measure against once it is gone.
        if (frameDrawn && p.locked < 0) {
            p.frameAt = frameAt;
            p.frameSeen = p.frameShown = true;
        }
        if (drawn && p.frameSeen && p.jumped < 0 && Apart(p.at, p.frameAt) > kJumpedUnits) p.jumped = now;
        // Ten still frames after the jump mark the piece's home, which refused drops are later
        // measured against.
        if (p.jumped >= 0 && p.rested < 0 && p.stillFrames >= 10) {
            p.rested = now;
            p.rest = p.pos;
        }
        // A lock is read from the frame vanishing, not from the piece. The jump must have been
        // seen first, and the distance uses the frame's last drawn place, as it has none now.
        if (p.frameShown && !frameDrawn && p.locked < 0 && p.jumped >= 0) {
            p.locked = now;
            p.lockedOff = Apart(p.at, p.frameAt);
            p.frameShown = false;
        }
    }
    // Runs after the pieces are updated, so it judges this frame's positions. Three still frames
    // near home are asked for, so a piece merely passing over its home does not count; once set,
    // the mark stays.
    for (DropSeen& d : drops_) {
        const Piece& p = pieces_[d.piece];
        if (!d.refusedHome && now - d.at <= kFlightHomeSeconds && p.stillFrames >= 3 &&
            Apart(p.pos, p.rest) < kHomeUnits)
            d.refusedHome = true;
    }
}

// Follows phase two as a chain: egg, break, picture, rise, word, lock, story. Each link opens only
// when the one before has its time, so something drawn too early is not taken for a later step.
void LessonJudge::ObservePhaseTwo(double now) {
    SceneTwo* two = SceneTwo::Instance();
    if (!two) return;
    qe::GameObject* scene = two->gameObject();
    // Searches until an egg is found, passing over the scene's own m_gEgg. Without a separate
    // whole-egg object, the egg itself is watched instead.
    if (!egg_.get() && eggSeen_ < 0)
        for (EggCtrl* egg : scene->GetComponentsInChildren<EggCtrl>())
            if (egg->gameObject() != two->m_gEgg.get()) {
                egg_ = egg->gameObject();
                eggWhole_ = egg->p_EggFullGO.get() ? egg->p_EggFullGO : egg_;
                cracks_ = egg->p_EggCrackList;
            }
    glm::vec3 at;
    if (BotSight::Drawn(eggWhole_.get(), &at)) {
        if (eggSeen_ < 0) eggSeen_ = now;
        const glm::vec3 pos = eggWhole_->transform().position();  // a shake turns it, the drop moves it
        eggStill_ = Apart(pos, eggAt_) < 0.5f ? eggStill_ + 1 : 0;
        eggAt_ = pos;
        // Six still frames in a row count as landed, so a single slow frame during the fall does
        // not.
        if (eggLanded_ < 0 && eggStill_ >= 6) eggLanded_ = now;
        int shown = 0;
        for (auto& c : cracks_) shown += BotSight::DrawnItself(c.get());
        if (!eggTaps_.empty()) {
            // Cracks are credited to the latest tap, keeping the highest number seen. If two taps
            // were noted between looks, the earlier one keeps 0.
            cracksAfterTap_.resize(eggTaps_.size(), 0);
            cracksAfterTap_.back() = std::max(cracksAfterTap_.back(), shown);
        }
    } else if (eggSeen_ >= 0 && eggBroke_ < 0) {
        // The egg has broken when the whole egg, seen before, is no longer drawn.
        eggBroke_ = now;
    }

    // The picture that hatched: one of the two the lesson holds, whichever is drawn.
    if (eggBroke_ >= 0 && !picture_.get())
        for (size_t i = 0; i < two->m_listItem.size(); ++i)
            if (auto& item = two->m_listItem[i]; BotSight::Drawn(item.get())) {
                picture_ = item;
                pictureIndex_ = static_cast<int>(i);
                if (auto* name = item->GetComponent<CItemName>()) {
                    word_ = name->p_ItemName;
                    wordSound_ = name->p_SoundName;
                }
            }
    glm::vec3 pictureAt;
    if (picture_.get() && pictureRose_ < 0 && BotSight::Drawn(picture_.get(), &pictureAt)) {
        // The rise is measured from the lowest point seen, and must also end above zero. From a
        // low of -300 the picture must pass 0, not just -150; from -100 it must pass 50.
        pictureLowest_ = std::min(pictureLowest_, pictureAt.y);
        if (pictureAt.y - pictureLowest_ > 150.0f && pictureAt.y > 0.0f) pictureRose_ = now;
    }

    // The word with the letter's empty frame in front of it.
    if (!mainLetter_.get() && two->m_gMainChar.get()) {
        mainLetter_ = two->m_gMainChar;
        if (auto* anim = mainLetter_->GetComponent<CharacterAnim>()) wordFrame_ = anim->m_CharFrame;
    }
    glm::vec3 textAt, frameAt;
    qe::GameObject* text = two->m_gTextVocabulary.get();
    const bool frameDrawn = pictureRose_ >= 0 && BotSight::DrawnItself(wordFrame_.get(), &frameAt);
    if (wordShown_ < 0 && frameDrawn && BotSight::DrawnItself(text, &textAt)) {
        auto* renderer = text->GetComponent<qe::TextRenderer>();
        // The text must be the word without its first letter, as the empty frame stands for that:
        // for "apple" it is "pple". The size check comes first because substr(1) throws on an
        // empty string.
        const bool spelt = renderer && word_.size() > 1 && renderer->text() == word_.substr(1);
        if (spelt && frameAt.x < textAt.x) wordShown_ = now;
    }
    if (wordShown_ >= 0 && wordLocked_ < 0) {
        glm::vec3 letterAt;
        BotSight::Drawn(mainLetter_.get(), &letterAt);
        // While the frame is drawn its place is refreshed; the first look without it is the lock,
        // measured against the last place kept.
        if (frameDrawn) {
            wordFrameAt_ = frameAt;
            wordFrameShown_ = true;
        } else if (wordFrameShown_) {
            wordLocked_ = now;
            wordLockedOff_ = Apart(letterAt, wordFrameAt_);
        }
    }

    // The story: whichever of the two is drawn once the word is whole.
    if (wordLocked_ >= 0 && story_ < 0)
        for (size_t i = 0; i < two->m_listStory.size(); ++i)
            if (BotSight::Drawn(two->m_listStory[i].get())) {
                story_ = static_cast<int>(i);
                storyShown_ = now;
                if (i < two->m_listVoice.size() && two->m_listVoice[i])
                    storyVoice_ = two->m_listVoice[i]->name();
                // The length of the animation on track 0 tells how long the story should last. It
                // stays 0 when there is no skeleton or no current entry.
                if (auto* skeleton = two->m_listStory[i]->GetComponentInChildren<qe::SkeletonAnimation>())
                    if (auto entry = skeleton->state().GetCurrent(0))
                        storySeconds_ = entry->durationSeconds();
            }
}

// The first fault found is the answer. Combos come last because they sort by lock times, which are
// known to be set only once both phases have passed.
std::string LessonJudge::Verdict() const {
    if (std::string v = PhaseOneVerdict(); !v.empty()) return v;
    if (std::string v = PhaseTwoVerdict(); !v.empty()) return v;
    return CombosVerdict();
}

// Voices are checked first, then each piece's steps, then the drops, and last that the egg did not
// appear before the final lock.
std::string LessonJudge::PhaseOneVerdict() const {
    if (pieces_.empty()) return "no pieces";
    // Each piece says its letter while its frame pulses, before any of them jumps away.
    double firstJump = 1e18;
    for (const Piece& p : pieces_)
        if (p.jumped >= 0) firstJump = std::min(firstJump, p.jumped);
    // A grown-up may have chosen letter sounds: the letter's looping sound clip, said once.
    const bool sounds = GrownUps::Settings().letterSounds;
    for (const Piece& p : pieces_) {
        int same = 0;
        // Pieces that share a name, whatever its case, need one saying each: with "A" and "a" the
        // clip must be heard twice. A piece counts itself, so at least one is asked for.
        for (const Piece& q : pieces_) same += Lower(q.name) == Lower(p.name);
        if (HeardCount(sounds ? p.name : "Letter-" + p.name, begun_, firstJump) < same)
            return "piece " + p.name + (sounds ? " did not say its sound" : " did not say its letter");
    }
    double lastLock = -1;
    for (const Piece& p : pieces_) {
        if (!p.frameSeen) return "piece " + p.name + " had no frame";
        if (p.jumped < 0) return "piece " + p.name + " did not jump away";
        if (p.locked < 0) return "piece " + p.name + " did not lock in";
        if (p.lockedOff > kLockedUnits) {
            char line[120];
            std::snprintf(line, sizeof line, "piece %s locked in %.0f units away from its own frame",
                          p.name.c_str(), p.lockedOff);
            return line;
        }
        lastLock = std::max(lastLock, p.locked);
    }
    for (const DropSeen& d : drops_) {
        const Piece& p = pieces_[d.piece];
        // A lock is reported before a missing "wrong" or a missing flight home, since it is the
        // plainest failure of the three.
        if (d.kind == Drop::WrongFrame) {
            if (p.locked >= d.at && p.locked <= d.at + kAnswerSeconds)
                return "piece " + p.name + " locked in on a wrong frame";
            if (HeardAt("wrong", d.at, d.at + kAnswerSeconds) < 0)
                return "piece " + p.name + " dropped on a wrong frame: no \"Wrong\"";
            if (!d.refusedHome) return "piece " + p.name + " dropped on a wrong frame did not fly home";
        } else if (d.kind == Drop::NearMiss && !(p.locked >= d.at && p.locked <= d.at + 1.0)) {
            return "piece " + p.name + " dropped near its frame did not lock in";
        }
    }
    if (eggSeen_ >= 0 && eggSeen_ < lastLock) return "the egg came before phase one ended";
    return "";
}

// The order of checks is also what makes them sound: each return guarantees that the times used
// further down have been set.
std::string LessonJudge::PhaseTwoVerdict() const {
    if (eggSeen_ < 0) return "no egg";
    if (eggLanded_ < 0) return "the egg did not land";
    const int taps = static_cast<int>(eggTaps_.size());
    if (eggBroke_ < 0) return "the egg did not hatch after " + Taps(taps);
    int before = 0;
    // Only taps before the break count, so late taps on an empty place do no harm. Exactly three
    // also guarantees that the loop below finds eggTaps_[0] to [2].
    for (double t : eggTaps_) before += t < eggBroke_;
    if (before != 3) return "hatched after " + Taps(before);
    static const int kCracksBy[] = {1, 4, 5};  // the last of the third tap's cracks comes with the break
    for (int k = 0; k < 3; ++k) {
        const double at = eggTaps_[static_cast<size_t>(k)];
        if (HeardAt("Egg-Shell-Break", at, at + kAnswerSeconds) < 0)
            return "tap " + std::to_string(k + 1) + " on the egg was not heard";
        const int cracks = k < static_cast<int>(cracksAfterTap_.size()) ? cracksAfterTap_[k] : 0;
        // The first tap needs 1 crack and the second 4. The third asks for 5 but lets 4 pass.
        if (cracks < kCracksBy[k] && !(k == 2 && cracks >= 4))
            return "tap " + std::to_string(k + 1) + " showed " + std::to_string(cracks) + " cracks";
    }
    if (!picture_.get()) return "no picture hatched";
    if (pictureRose_ < 0) return "the picture did not rise";
    // Before the letter is dragged in, the word is said as the picture rises and again as the
    // letter's empty frame pulses; the saying once it locks does not stand in for either.
    const double lockedAt = wordLocked_ >= 0 ? wordLocked_ : 1e18;
    const int saidBefore = wordSound_.empty() ? 0 : HeardCount(wordSound_, eggBroke_, lockedAt);
    if (saidBefore == 0) return "the word was not spoken";
    if (saidBefore < 2)
        return "the word was said once before the letter went in: the frame's pulse did not say it";
    if (wordShown_ < 0) return "the word was not shown with the letter's frame";
    if (wordLocked_ < 0) return "the letter did not lock into the word";
    if (wordLockedOff_ > kLockedUnits) return "the letter locked in away from the word's frame";
    if (HeardAt(wordSound_, wordLocked_) < 0) return "the word was not spoken again";
    if (story_ < 0) return "no story";
    if (storyVoice_.empty() || HeardAt(storyVoice_, storyShown_) < 0)
        return "the story's voice was not heard";
    if (endPanels_.empty()) return "no end panel";
    // The panel may come up to a quarter of a second early: for a story shown at 40.0 and lasting
    // 12, from 51.75 on.
    if (endPanels_.front() < storyShown_ + storySeconds_ - 0.25)
        return "the end panel came before the story ended";
    if (endPanels_.size() > 1) return "the end panel came " + std::to_string(endPanels_.size()) + " times";
    return "";
}

// Puts all locks in order of time, the word's letter among them, and checks the number in the
// combo clip each one played.
std::string LessonJudge::CombosVerdict() const {
    // Every lock-in plays the next combo note; a "Wrong" starts the count again.
    std::vector<std::pair<double, std::string>> locks;
    for (const Piece& p : pieces_) locks.emplace_back(p.locked, "piece " + p.name);
    locks.emplace_back(wordLocked_, "the letter in the word");
    std::sort(locks.begin(), locks.end());
    int level = 1;
    double since = begun_;
    for (const auto& [at, who] : locks) {
        // Looks only between the previous lock and this one. A "wrong" in the same frame as a lock
        // falls to the next one.
        if (HeardAt("wrong", since, at) >= 0) level = 1;
        // Heard in the frame the frame went, or the next.
        int played = 0;
        for (const Heard& h : heard_)
            if (h.at >= at && h.at <= at + 0.04 && h.clip.rfind("combo-", 0) == 0) {
                // Reads the number after the six characters of "combo-", so "combo-3" gives 3.
                // With no combo heard, played stays 0, which no level equals.
                played = std::atoi(h.clip.c_str() + 6);
                break;
            }
        if (played != level)
            return who + " played combo " + std::to_string(played) + ", not " + std::to_string(level);
        // Levels run from 1 to 9 and round again: 3 becomes 4, and 9 becomes 1.
        level = level % 9 + 1;
        since = at;
    }
    return "";
}
