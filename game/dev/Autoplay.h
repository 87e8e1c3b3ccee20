// The autoplay player: plays the whole road as a child does, through the pointer alone (logo,
// intro, the menu's wheel, every lesson's two phases and the end-of-lesson panel's next button),
// reading the scene only to see where to touch. It reports each lesson it finishes, and the step a
// lesson stuck at when one does not end in time. The child-like mode misses, drops on wrong frames,
// taps beside things, hesitates and sometimes leaves a lesson on purpose, then comes back to it.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Random.h"
#include "game/dev/BotScript.h"
#include "game/dev/LessonJudge.h"

namespace qe {
class Engine;
class GameObject;
}  // namespace qe
class CharacterAnim;

class Autoplay {
  public:
    struct Options {
        std::vector<int> letters;  // 0 (A) to 25 (Z), in playing order; empty: all 26 from A
        int rounds = 1;
        bool child = false;
        // Game time a lesson may take from its first frame to its end panel before it counts as stuck.
        double lessonSeconds = 240.0;
        // Game time the way to a lesson (intro, menu, covers) may take.
        double roadSeconds = 90.0;
    };

    Autoplay(Options options, uint64_t seed);

    // Where the report lines go (one call per line, without its end); stdout by default.
    std::function<void(const std::string&)> out;
    // The process's resident memory in kilobytes now, sampled for the per-round peaks; none: not shown.
    std::function<long()> residentKilobytes;

    // Looks at the scene and queues this frame's touches; call once before each engine tick, with
    // the frame's time. False once the whole plan has been played (or given up).
    bool BeforeFrame(qe::Engine& engine, double dtSeconds);

    int planned() const { return static_cast<int>(plan_.size()); }
    int finished() const { return finished_; }
    int leftOnPurpose() const { return leftOnPurpose_; }
    // "autoplay: N of M lessons finished", with the child's lessons left on purpose; the caller prints
    // it when the run ends, however it ends.
    std::string SummaryLine() const;
    // A daily limit that ends the road early counts as the whole plan once its goodbye scene held.
    bool allFinished() const {
        return (finished_ == planned() || goodbyeHeld_) && dropsAsExpected() && buttonFaults_ == 0 &&
               wordsMissed_ == 0;
    }
    // Game time the goodbye scene must keep the child (taps on it included) to have held.
    static constexpr double kGoodbyeHoldSeconds = 20.0;
    bool goodbyeHeld() const { return goodbyeHeld_; }
    int buttonFaults() const { return buttonFaults_; }
    int wordsMissed() const { return wordsMissed_; }
    // Touches made through the finger path and through the mouse path.
    long fingerTouches() const { return touches_[1]; }
    long mouseTouches() const { return touches_[0]; }
    // The child's deliberate drops over the whole run: wrong frames tried and refused, near misses
    // tried and locked in.
    LessonJudge::DropCounts dropCounts() const { return judge_.dropCounts(); }
    bool dropsAsExpected() const {
        const auto c = dropCounts();
        return c.wrongTried == c.wrongRefused && c.nearTried == c.nearLocked;
    }

  private:
    using Script = BotScript;

    Script Run();
    Script PlayOne(int letter, int round);
    Script GoToLesson(int letter);
    Script ChooseOnWheel(int letter);
    Script TapPlay();
    // The day's time is up: the game must go to its goodbye scene by itself and stay there, whatever
    // the child taps. Says how many lessons the day held.
    Script EndOnGoodbye();
    bool TimeIsUp() const;
    Script PressLessonButton(const char* name);
    Script PhaseOne(bool& leftLesson);
    Script DragPiece(qe::Ref<CharacterAnim> piece, bool& locked);
    Script PhaseTwo(bool& leftLesson);
    Script TapEgg();
    Script LetterIntoWord(bool& leftLesson);
    // Once a round: Again, the arrow keys, Previous and Next, and Home, each pressed in the lesson of
    // `letter` and checked by the lesson or screen it opens; the lesson of `letter` is open again after.
    Script TourOfButtons(int letter);
    // Presses a lesson button or an arrow key and waits for the lesson of `expect` to open afresh.
    Script ExpectLesson(const std::string& what, int expect, std::function<void()> press);
    void Key(int sym);
    // Every other touch goes through the finger path; switched only while nothing is queued.
    void PickTouchPath();
    Script Wait(double seconds);
    // Waits until `done` holds, the lesson is overdue or `seconds` pass.
    Script WaitFor(std::function<bool()> done, double seconds);
    // The child's hesitation, a tap beside things, or nothing, drawn at random.
    Script ChildFidgets(double hesitateSeconds, bool strayTap = true);
    // The child presses previous, next or menu now and then; true when it left the lesson.
    Script MaybeLeave(bool& left);

    // One drag of a piece to `toWorld`, released there.
    void DragTo(CharacterAnim* piece, const glm::vec3& toWorld, const glm::vec3& gripOffset);
    glm::vec3 GripPoint(CharacterAnim* piece) const;
    static glm::vec3 HomeOverFrame(CharacterAnim* piece);
    void Tap(const glm::vec2& screen);
    int LessonLetter() const;  // the lesson on the screen, or -1
    bool EndPanelShown() const;
    bool LessonGone() const;  // the lesson being played is no longer on the screen
    bool Overdue() const { return now_ > deadline_; }
    bool PointerIdle() const;
    void Say(const std::string& line) const;
    void SampleMemory();

    Options options_;
    qe::RandomSource random_;
    std::vector<std::pair<int, int>> plan_;  // letter, round
    qe::Engine* engine_ = nullptr;
    Script script_;
    bool started_ = false;
    double now_ = 0.0;
    double deadline_ = 0.0;
    std::string step_;  // what the lesson is waiting for, for the stuck report
    int finished_ = 0;
    bool goodbyeHeld_ = false;
    int leftOnPurpose_ = 0;
    bool leaveUsed_ = false;      // one purposeful leave per lesson
    bool wrongDropUsed_ = false;  // the child's one sure wrong drop of the lesson
    LessonJudge judge_;
    int buttonFaults_ = 0;
    int touredRound_ = 0;  // the last round whose buttons were toured
    int wordsMissed_ = 0;
    int keyUp_ = 0;  // the key to let go of next frame, or 0
    long touches_[2] = {0, 0};
    std::vector<int> wordsSeen_ = std::vector<int>(26, 0);  // per letter, a bit per word finished
    long roundPeakKilobytes_ = 0;
    long frames_ = 0;
    qe::Ref<qe::GameObject> lesson_;      // the lesson being played
    qe::Ref<qe::GameObject> lastLesson_;  // the last one played: a new one has to be opened
};
