// The judge of one lesson: what the child saw and heard at each step of both phases, taken from what
// is drawn (renderers on the screen, where they stand) and what the mixer started, never from the
// components' own counters. It reads the lesson's objects only to know what to look at.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"

namespace qe {
class Engine;
class GameObject;
}  // namespace qe
class CharacterAnim;

class LessonJudge {
  public:
    // A lesson of `letter` (0 to 25) has opened: everything seen before is forgotten.
    void Begin(qe::Engine& engine, int letter, double now);
    // Looks at the screen and the mixer once a frame.
    void Observe(double now);

    // What the player did, so the judge knows what to expect of the screen.
    void NoteEggTap(double now) { eggTaps_.push_back(now); }
    enum class Drop { Aimed, NearMiss, WrongFrame, Stray };
    void NoteDrop(CharacterAnim* piece, Drop kind, double now);

    // What the player may go by: the judge's own sight.
    bool PieceLocked(CharacterAnim* piece) const;
    bool EggLanded() const { return eggLanded_ >= 0; }
    bool EggHatched() const { return eggBroke_ >= 0; }
    bool LetterInWord() const { return wordLocked_ >= 0; }
    int eggTaps() const { return static_cast<int>(eggTaps_.size()); }
    // Which of the lesson's two words hatched (0 or 1, by the picture drawn); -1 before one did.
    int word() const { return pictureIndex_; }

    // The first step that was missing, wrong or out of order ("no egg", "hatched after 1 tap");
    // empty when every step of the lesson was seen and heard in order.
    std::string Verdict() const;

    // Child mode's deliberate drops and what became of them, summed over every lesson judged.
    struct DropCounts {
        long wrongTried = 0, wrongRefused = 0, nearTried = 0, nearLocked = 0;
    };
    DropCounts dropCounts() const;

  private:
    struct Piece {
        qe::Ref<CharacterAnim> piece;
        qe::Ref<qe::GameObject> frame;
        std::string name;  // the object's name, which names its letter sound
        glm::vec3 frameAt{0.0f}, frameSize{0.0f};
        bool frameSeen = false, frameShown = false;
        glm::vec3 at{0.0f};    // the middle of what is drawn of it
        glm::vec3 pos{0.0f};   // where it stands (its drawing's anchor); an idle pose moves only `at`
        glm::vec3 rest{0.0f};  // where it came to rest after its jump: home
        int stillFrames = 0;
        double jumped = -1, rested = -1, locked = -1;
        float lockedOff = 0.0f;  // how far from its own frame it was drawn when the frame went
    };
    struct Heard {
        double at;
        std::string clip;  // lower case
    };
    struct DropSeen {
        size_t piece;
        Drop kind;
        double at;
        bool refusedHome = false;  // drawn back at its rest within the time a flight home takes
    };
    void ObservePhaseOne(double now);
    void ObservePhaseTwo(double now);
    void TakeHeard(double now);
    // First time `clip` was heard in [from, to); -1 when it was not.
    double HeardAt(const std::string& clip, double from, double to = 1e18) const;
    int HeardCount(const std::string& clip, double from, double to) const;
    std::string PhaseOneVerdict() const;
    std::string PhaseTwoVerdict() const;
    std::string CombosVerdict() const;

    qe::Engine* engine_ = nullptr;
    int letter_ = -1;
    double begun_ = 0;
    uint64_t heardSerial_ = 0;
    std::vector<Heard> heard_;
    std::vector<Piece> pieces_;
    std::vector<DropSeen> drops_;
    DropCounts pastDrops_;  // of lessons judged before this one

    // Phase two, in the order a child sees it.
    qe::Ref<qe::GameObject> egg_, eggWhole_;
    std::vector<qe::Ref<qe::GameObject>> cracks_;
    glm::vec3 eggAt_{0.0f};
    int eggStill_ = 0;
    double eggSeen_ = -1, eggLanded_ = -1, eggBroke_ = -1;
    std::vector<double> eggTaps_;
    std::vector<int> cracksAfterTap_;  // the most crack overlays drawn after each tap
    qe::Ref<qe::GameObject> picture_;
    int pictureIndex_ = -1;
    std::string word_, wordSound_;
    float pictureLowest_ = 1e9f;
    double pictureRose_ = -1, wordShown_ = -1, wordLocked_ = -1;
    qe::Ref<qe::GameObject> wordFrame_, mainLetter_;
    glm::vec3 wordFrameAt_{0.0f};
    bool wordFrameShown_ = false;
    float wordLockedOff_ = 0.0f;
    int story_ = -1;
    double storyShown_ = -1, storySeconds_ = 0;
    std::string storyVoice_;
    std::vector<double> endPanels_;
    bool endPanelUp_ = false;
};
