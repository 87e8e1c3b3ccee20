// The autoplay player's road and lessons, step by step.
#include "game/dev/Autoplay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/base/GlobalDefine.h"
#include "game/config/GrownUps.h"
#include "game/dev/BotKeys.h"
#include "game/dev/BotSight.h"
#include "game/frame/DailyLimit.h"
#include "game/frame/IntroABC.h"
#include "game/lesson/CharacterDragAnimation.h"
#include "game/lesson/EggCtrl.h"
#include "game/lesson/GameCharacterController.h"
#include "game/lesson/SceneOne.h"
#include "game/lesson/SceneTwo.h"
#include "game/menu/DragWheel.h"
#include "game/menu/Menu.h"
#include "game/menu/MenuCharacter.h"
#include "game/ui/UIControllerABC.h"

namespace {

using NextFrame = BotScript::NextFrame;

// Letters travel through this player as indexes from 0 to 25; this turns one into its name for the
// log lines, so 0 gives "A" and 25 gives "Z".
std::string LetterName(int letter) {
    return std::string(1, static_cast<char>('A' + letter));
}

// The input system is looked up afresh at each use, and the callers below take null to mean there
// is nothing to press on.
qe::InputSystem* Input() {
    return qe::InputSystem::Current();
}

// A null piece, or one that is not a CharacterDragAnimation, fails the cast and counts as not
// draggable, so callers may pass whatever they hold. The state alone is not enough: the piece must
// also be playing and active in the hierarchy.
bool Draggable(CharacterAnim* piece) {
    auto* drag = dynamic_cast<CharacterDragAnimation*>(piece);
    return drag && drag->m_isPlay && piece->state() == CharacterAnim::State::DRAGnDROP &&
           piece->gameObject()->activeInHierarchy();
}

}  // namespace

// The whole run is laid out here as a flat list of letter and round pairs, which Run() then walks
// from front to back. A seed fixes the child's random draws.
Autoplay::Autoplay(Options options, uint64_t seed) : options_(std::move(options)), random_(seed) {
    // An empty letter list stands for the whole alphabet. It has to be filled before the plan is
    // built from it.
    if (options_.letters.empty())
        for (int i = 0; i < 26; ++i) options_.letters.push_back(i);
    // Rounds are the outer loop, so the entries of one round lie next to each other: letters 0 and
    // 2 over two rounds give (0,1), (2,1), (0,2), (2,2). Run() finds the end of a round by that
    // order. A round count below one is played as one.
    for (int r = 1; r <= std::max(options_.rounds, 1); ++r)
        for (int letter : options_.letters) plan_.emplace_back(letter, r);
    // The default sink flushes after each line, so the log is up to date even if the process dies
    // in the middle of a lesson. A caller may replace it, or empty it to silence Say().
    out = [](const std::string& line) {
        std::fputs((line + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
}

// Called once a frame. The order matters: the clock moves first, then the judge looks, then a held
// key is let go, and last the script runs on until it next waits. The script thus acts on the
// judge's view of this frame. The result is whatever Resume() reports.
bool Autoplay::BeforeFrame(qe::Engine& engine, double dtSeconds) {
    // Set before the script starts, since the steps of Run() use the engine without testing it.
    engine_ = &engine;
    if (!started_) {
        started_ = true;
        script_ = Run();
        script_.Start();
    }
    // All waits and deadlines are measured on this clock, the sum of the frame times passed in,
    // and not on the wall clock.
    now_ += dtSeconds;
    judge_.Observe(now_);
    // A key pressed by the script in one call is released at the start of the next, so the game
    // gets a frame with the key down. Zero means no key is held.
    if (keyUp_) {
        if (qe::InputSystem* input = Input()) {
            BotKeys::Send(*input, keyUp_, false);
        }
        keyUp_ = 0;
    }
    // Memory is sampled on every thirtieth frame; Run() adds one more sample where a round ends.
    if (++frames_ % 30 == 0) SampleMemory();
    return script_.Resume();
}

// A goodbye scene that held takes the place of the usual count, because a run stopped by the time
// limit is not expected to finish its plan.
std::string Autoplay::SummaryLine() const {
    if (goodbyeHeld_) return "autoplay: time limit reached after " + std::to_string(finished_) + " lessons";
    std::string line =
        "autoplay: " + std::to_string(finished_) + " of " + std::to_string(planned()) + " lessons finished";
    if (options_.child) {
        const auto c = dropCounts();
        line += " (" + std::to_string(leftOnPurpose_) + " left on purpose and played again; wrong drops " +
                std::to_string(c.wrongRefused) + " of " + std::to_string(c.wrongTried) +
                " refused, near misses " + std::to_string(c.nearLocked) + " of " +
                std::to_string(c.nearTried) + " locked in)";
    }
    return line;
}

void Autoplay::Say(const std::string& line) const {
    if (out) out(line);
}

// The memory probe is optional. The peak grows until Run() prints it and sets it back to zero for
// the next round.
void Autoplay::SampleMemory() {
    if (residentKilobytes) roundPeakKilobytes_ = std::max(roundPeakKilobytes_, residentKilobytes());
}

// Without an input system the pointer counts as idle, so a wait for it ends at once instead of
// running to its timeout.
bool Autoplay::PointerIdle() const {
    qe::InputSystem* input = Input();
    return !input || input->driver().idle();
}

// Gestures alternate between mouse and finger by count: from 0 and 0 the first goes to the mouse,
// at 1 mouse and 0 finger the next goes to the finger, at 1 and 1 the mouse is due again. The kind
// is switched only while the pointer is idle, so a gesture under way keeps the one it began with.
// If it is busy, the new gesture is counted under the kind in use.
void Autoplay::PickTouchPath() {
    qe::InputSystem* input = Input();
    if (!input) return;
    auto& pointer = input->driver();
    if (pointer.idle()) pointer.SetUseTouch(touches_[1] < touches_[0]);
    ++touches_[pointer.useTouch() ? 1 : 0];
}

void Autoplay::Tap(const glm::vec2& screen) {
    PickTouchPath();
    if (qe::InputSystem* input = Input()) input->driver().Tap(screen);
}

// Sends the press now and leaves the release to the next BeforeFrame(). There is room for one held
// key, so a second press must wait until the first is released.
void Autoplay::Key(int sym) {
    qe::InputSystem* input = Input();
    if (!input) return;
    BotKeys::Send(*input, sym, true);
    keyUp_ = sym;
}

// Gives -1 unless the gameplay scene is active and its controller exists. A result of 0 or more
// therefore also tells the caller that GameCharacterController::Instance() is not null.
int Autoplay::LessonLetter() const {
    if (!engine_ || engine_->activeSceneName() != GlobalDefine::QUIBOABC_OLD_GAMEPLAY) return -1;
    GameCharacterController* lesson = GameCharacterController::Instance();
    return lesson ? static_cast<int>(lesson->m_SceneName) : -1;
}

bool Autoplay::EndPanelShown() const {
    UIControllerABC* ui = UIControllerABC::Instance();
    qe::GameObject* panel = ui ? ui->m_gUIEndGame.get() : nullptr;
    return panel && panel->activeInHierarchy();
}

// Compares objects, not letters: the same letter opened again has a new controller object and
// still means that the lesson being played is gone. It also answers true when no lesson has been
// recorded.
bool Autoplay::LessonGone() const {
    GameCharacterController* lesson = GameCharacterController::Instance();
    return !lesson_.get() || !lesson || lesson->gameObject() != lesson_.get();
}

// Runs its full time whatever the deadline says; loops that use it test Overdue() themselves.
BotScript Autoplay::Wait(double seconds) {
    const double until = now_ + seconds;
    while (now_ < until) co_await NextFrame{};
}

// Ends when the condition holds, when the time is up or when Overdue() says so, and does not tell
// which, so callers test the condition again afterwards. The condition is taken by value to live
// in the coroutine; what a lambda captures by reference stays alive because the caller is
// suspended in the co_await.
BotScript Autoplay::WaitFor(std::function<bool()> done, double seconds) {
    const double until = now_ + seconds;
    while (!done() && now_ < until && !Overdue()) co_await NextFrame{};
}

// Plays the plan in order. A lesson that gets stuck is reported by PlayOne() and the run goes on
// with the next one; only the time limit ends it early, and then the closing tallies are skipped.
BotScript Autoplay::Run() {
    for (size_t i = 0; i < plan_.size(); ++i) {
        const auto [letter, round] = plan_[i];
        co_await PlayOne(letter, round);
        if (TimeIsUp()) {
            co_await EndOnGoodbye();
            co_return;
        }
        // A round is over when the plan ends or the next entry carries another round number. The
        // first test also keeps the index i + 1 inside the plan.
        const bool roundEnds = i + 1 == plan_.size() || plan_[i + 1].second != round;
        if (roundEnds) {
            SampleMemory();
            char line[160];
            std::snprintf(line, sizeof line, "autoplay: round %d of %d ends, %d lessons finished so far",
                          round, std::max(options_.rounds, 1), finished_);
            std::string text = line;
            if (residentKilobytes) {
                std::snprintf(line, sizeof line, ", peak resident memory this round %.1f MB",
                              static_cast<double>(roundPeakKilobytes_) / 1024.0);
                text += line;
            }
            Say(text);
            roundPeakKilobytes_ = 0;
        }
    }
    // Two rounds or more alternate each letter's two words: every one must have been played. (A child
    // who leaves a lesson after its word was chosen moves the alternation on, so only the tidy player
    // is held to it.)
    if (options_.rounds >= 2 && !options_.child)
        for (int letter : options_.letters)
            if (wordsSeen_[static_cast<size_t>(letter)] != 3) {
                // The mask has bit 0 for the first word and bit 1 for the second, so 3 means both
                // were finished. A mask of 1 has bit 0 set, and the message names word 2.
                ++wordsMissed_;
                Say("autoplay: lesson " + LetterName(letter) + ": word " +
                    (wordsSeen_[static_cast<size_t>(letter)] & 1 ? "2" : "1") + " was never finished in " +
                    std::to_string(options_.rounds) + " rounds");
            }
    char line[120];
    std::snprintf(line, sizeof line, "autoplay: %ld touches by finger, %ld by mouse", touches_[1],
                  touches_[0]);
    Say(line);
}

// Either sign is enough: the limit may be reached while the game is still in another scene, and
// the goodbye scene may already be up.
bool Autoplay::TimeIsUp() const {
    return GrownUps::TimeLimitReached() ||
           (engine_ && engine_->activeSceneName() == DailyLimit::kGoodbyeScene);
}

BotScript Autoplay::EndOnGoodbye() {
    step_ = "the goodbye scene";
    // A fresh deadline is needed, since the lesson's own may have passed already and would end the
    // wait below at once.
    deadline_ = now_ + options_.roadSeconds;
    co_await WaitFor([&] { return engine_->activeSceneName() == DailyLimit::kGoodbyeScene; },
                     options_.roadSeconds);
    if (engine_->activeSceneName() != DailyLimit::kGoodbyeScene) {
        Say("autoplay: the time limit was reached but the game stayed in " + engine_->activeSceneName());
        co_return;
    }
    // A child taps about the screen; no tap may lead anywhere.
    deadline_ = now_ + kGoodbyeHoldSeconds + 1.0;
    const double until = now_ + kGoodbyeHoldSeconds;
    // Taps at a random spot about every two seconds and then looks whether the game has moved. The
    // pointer plays a tap over later frames, so what it causes shows up in a following pass.
    while (now_ < until) {
        co_await Wait(2.0);
        // The screen size is read again for each tap, so the spot still fits if the window has
        // changed.
        const int w = engine_->screenWidth(), h = engine_->screenHeight();
        Tap({random_.Range(0.1f, 0.9f) * static_cast<float>(w),
             random_.Range(0.3f, 0.9f) * static_cast<float>(h)});
        // A lesson controller counts as a failure even while the scene name is still right,
        // because it means that a lesson has opened.
        if (engine_->activeSceneName() != DailyLimit::kGoodbyeScene || GameCharacterController::Instance()) {
            // The hold time less what is left of it gives the seconds that have passed: with 4
            // seconds gone, until - now_ is the hold time minus 4, and the text says 4.
            Say("autoplay: the goodbye scene did not hold: " + engine_->activeSceneName() + " after " +
                std::to_string(static_cast<int>(kGoodbyeHoldSeconds - (until - now_))) + " s");
            co_return;
        }
    }
    // Reached only when the full time went by without a change of scene or a lesson; SummaryLine()
    // then reports the run as ended by the limit.
    goodbyeHeld_ = true;
}

// One entry of the plan: travel to the lesson, play both phases, then ask the judge. It counts as
// finished only if the end panel is up and the judge has no complaint. Leaving on purpose starts
// another attempt; any other failure writes a line and gives up on the entry.
BotScript Autoplay::PlayOne(int letter, int round) {
    const std::string name = LetterName(letter);
    leaveUsed_ = false;
    // A child who left on purpose comes back; each lesson is left at most once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The road has its own time limit, which the tour of buttons shares. The lesson gets a new
        // one once it is open, so a slow road does not eat into it.
        deadline_ = now_ + options_.roadSeconds;
        step_ = "the way to the lesson";
        co_await GoToLesson(letter);
        if (TimeIsUp() && LessonLetter() != letter) co_return;  // the day ended on the way
        if (LessonLetter() != letter || Overdue()) {
            Say("autoplay: lesson " + name + " stuck at " + step_ + " (scene " +
                (engine_ ? engine_->activeSceneName() : std::string("none")) + ")");
            co_return;
        }
        // Finds the first entry of this round. The search cannot come up empty, because the entry
        // being played has that round number itself.
        const bool firstOfRound = std::find_if(plan_.begin(), plan_.end(), [&](const auto& p) {
                                      return p.second == round;
                                  })->first == letter;
        // The tour is made once a round, on the first letter, and by the tidy player only. It ends
        // in a newly opened lesson of the same letter, which is checked before play goes on.
        if (!options_.child && firstOfRound && attempt == 0 && touredRound_ < round) {
            touredRound_ = round;
            co_await TourOfButtons(letter);
            if (LessonLetter() != letter || Overdue()) {
                Say("autoplay: lesson " + name + " stuck at " + step_);
                co_return;
            }
        }
        // Instance() cannot be null here: LessonLetter() has just matched a letter of 0 or more.
        // This object is what LessonGone() compares with, and as lastLesson_ it keeps GoToLesson()
        // from taking the same opened lesson for a new one.
        lesson_ = GameCharacterController::Instance()->gameObject();
        lastLesson_ = lesson_;
        judge_.Begin(*engine_, letter, now_);
        wrongDropUsed_ = false;
        const double started = now_;
        deadline_ = now_ + options_.lessonSeconds;
        bool left = false;
        co_await PhaseOne(left);
        // The child walked out, so the next attempt starts again from the road. leaveUsed_ stays
        // set, which keeps the child from leaving a second time.
        if (left) continue;
        if (!Overdue() && !LessonGone()) co_await PhaseTwo(left);
        if (left) continue;
        if (Overdue() || LessonGone() || !EndPanelShown()) {
            const std::string verdict = judge_.Verdict();
            Say("autoplay: lesson " + name + " stuck at " + step_ + " after " +
                std::to_string(static_cast<int>(now_ - started)) + " s" +
                (LessonGone() ? " (the lesson closed)" : "") + (verdict.empty() ? "" : ": " + verdict));
            co_return;
        }
        // The end panel is up: a moment more shows whether it comes only once.
        co_await Wait(1.0);
        // An empty verdict means the judge has nothing against the lesson; any text is the
        // complaint itself and is printed as it is.
        if (const std::string verdict = judge_.Verdict(); !verdict.empty()) {
            Say("autoplay: lesson " + name + ": " + verdict);
            co_return;
        }
        ++finished_;
        // Word 0 sets the value 1 and word 1 the value 2, the mask Run() checks at the end. A
        // negative word means none is known, and it must not reach the shift.
        if (judge_.word() >= 0) wordsSeen_[static_cast<size_t>(letter)] |= 1 << judge_.word();
        char line[160];
        SceneTwo* two = SceneTwo::Instance();
        std::snprintf(line, sizeof line, "autoplay: lesson %s finished in %.1f s (round %d, word %d)",
                      name.c_str(), now_ - started, round, two ? two->variant() + 1 : 0);
        Say(line);
        co_return;
    }
    Say("autoplay: lesson " + name + " was left too often");
}

// Presses something once and checks that it opens the expected lesson. The text is held by
// reference across the waits, so the call must be awaited in the same expression that creates it.
BotScript Autoplay::ExpectLesson(const std::string& what, int expect, std::function<void()> press) {
    step_ = what;
    co_await WaitFor([&] { return BotSight::TakesInput(*engine_) && PointerIdle(); }, 15.0);
    GameCharacterController* before = GameCharacterController::Instance();
    // The old lesson's object is remembered because the letter alone proves nothing: Again and the
    // down arrow lead back to the same letter.
    qe::Ref<qe::GameObject> was = before ? before->gameObject() : nullptr;
    press();
    co_await WaitFor(
        [&] {
            GameCharacterController* now = GameCharacterController::Instance();
            return now && now->gameObject() != was.get() && LessonLetter() == expect &&
                   BotSight::TakesInput(*engine_);
        },
        15.0);
    GameCharacterController* now = GameCharacterController::Instance();
    if (!now || now->gameObject() == was.get() || LessonLetter() != expect) {
        ++buttonFaults_;
        Say("autoplay: lesson " + LetterName(expect) + ": " + what + " did not open it");
    }
}

// Tries the ways out of a lesson one after another. Each expected letter follows from the step
// before it, so the order cannot be changed freely. For letter 2 the lessons go 2, 3, 2, 2, 1, 2,
// then to the menu and back to 2 by the wheel.
BotScript Autoplay::TourOfButtons(int letter) {
    // The alphabet is a ring: from 25 the next is 0, from 0 the previous is 25. Adding 25 instead
    // of taking away 1 keeps the remainder from going negative.
    const int next = (letter + 1) % 26, previous = (letter + 25) % 26;
    const int faultsBefore = buttonFaults_;
    // Makes a press for ExpectLesson(). The button is looked up when the press happens, because
    // every new lesson may bring its own panel. If it is not found nothing is tapped, the wait
    // runs out and the step is counted as a fault.
    auto button = [this](const char* name) {
        return [this, name] {
            UIControllerABC* ui = UIControllerABC::Instance();
            glm::vec2 at;
            if (ui && BotSight::ButtonCentre(BotSight::FindBelow(ui->m_gUIInGame.get(), name), at)) Tap(at);
        };
    };
    co_await ExpectLesson("the Again button", letter, button("Again"));
    co_await ExpectLesson("the right arrow key", next, [this] { Key(SDLK_RIGHT); });
    co_await ExpectLesson("the left arrow key", letter, [this] { Key(SDLK_LEFT); });
    co_await ExpectLesson("the down arrow key", letter, [this] { Key(SDLK_DOWN); });
    co_await ExpectLesson("the Previous button", previous, button("Previous"));
    co_await ExpectLesson("the Next button", letter, button("Next"));
    // Home: the menu, and from there the wheel back to the letter.
    step_ = "the Menu button";
    co_await WaitFor([&] { return BotSight::TakesInput(*engine_) && PointerIdle(); }, 15.0);
    button("Menu")();
    co_await WaitFor([&] { return engine_->activeSceneName() == GlobalDefine::QUIBOABC_OLD_MENU; }, 15.0);
    if (engine_->activeSceneName() != GlobalDefine::QUIBOABC_OLD_MENU) {
        ++buttonFaults_;
        Say("autoplay: lesson " + LetterName(letter) + ": the Menu button did not go home");
    }
    // With no last lesson on record, whatever lesson the wheel opens counts as fresh for
    // GoToLesson().
    lastLesson_ = nullptr;
    co_await GoToLesson(letter);
    if (buttonFaults_ == faultsBefore)
        Say("autoplay: in lesson " + LetterName(letter) +
            ", Again, the arrow keys, Previous, Next and Menu each opened what they should");
}

// Looks at the active scene on each pass and takes one step towards the letter, so it can start
// from anywhere and recover from a lost press. It returns nothing: it also ends on the deadline or
// in the goodbye scene, and the caller checks LessonLetter().
BotScript Autoplay::GoToLesson(int letter) {
    while (!Overdue()) {
        if (!BotSight::TakesInput(*engine_) || !PointerIdle()) {
            co_await NextFrame{};
            continue;
        }
        const std::string scene = engine_->activeSceneName();
        if (scene == GlobalDefine::QUIBOABC_OLD_GAMEPLAY) {
            const int shown = LessonLetter();
            GameCharacterController* lesson = GameCharacterController::Instance();
            // The lesson's controller may not be there yet although the scene is active; another
            // frame is given to it.
            if (shown < 0 || !lesson) {
                co_await NextFrame{};
                continue;
            }
            // The right letter is not enough. After a lesson has been played its object is still
            // on the screen, and going there again must open a new one.
            const bool fresh = lesson->gameObject() != lastLesson_.get();
            if (shown == letter && fresh) co_return;
            // With letter 2 open, 3 is reached by Next, 1 by Previous, 2 once more by Again, and 7
            // by way of the Menu and its wheel.
            const char* button = shown == letter               ? "Again"
                                 : letter == (shown + 1) % 26  ? "Next"
                                 : letter == (shown + 25) % 26 ? "Previous"
                                                               : "Menu";
            step_ = std::string("the lesson's ") + button + " button";
            co_await PressLessonButton(button);
        } else if (scene == GlobalDefine::QUIBOABC_OLD_MENU) {
            step_ = "the wheel";
            co_await ChooseOnWheel(letter);
        } else if (scene == GlobalDefine::QUIBOABC_OLD_INTRO) {
            step_ = "the intro's play button";
            co_await TapPlay();
        } else if (scene == DailyLimit::kGoodbyeScene) {
            co_return;
        } else {
            co_await NextFrame{};  // the logo plays by itself
        }
    }
}

// Presses a button of whichever panel is up, the end panel before the one in the game, and waits
// for another scene or another lesson object. It reports nothing, so a caller must look at where
// the game is afterwards.
BotScript Autoplay::PressLessonButton(const char* name) {
    UIControllerABC* ui = UIControllerABC::Instance();
    if (!ui) co_return;
    qe::GameObject* panel = EndPanelShown() ? ui->m_gUIEndGame.get() : ui->m_gUIInGame.get();
    glm::vec2 at;
    if (!panel || !BotSight::ButtonCentre(BotSight::FindBelow(panel, name), at)) {
        // A frame is given up before returning, so that the loop in GoToLesson() does not spin
        // without letting the game go on.
        co_await NextFrame{};
        co_return;
    }
    GameCharacterController* before = GameCharacterController::Instance();
    qe::Ref<qe::GameObject> was = before ? before->gameObject() : nullptr;
    const std::string scene = engine_->activeSceneName();
    Tap(at);
    // A press that came while a cover was closing is dropped; the caller looks again.
    co_await WaitFor(
        [&] {
            GameCharacterController* now = GameCharacterController::Instance();
            return engine_->activeSceneName() != scene || (now && now->gameObject() != was.get());
        },
        10.0);
}

BotScript Autoplay::TapPlay() {
    qe::GameObject* root = BotSight::Root(*engine_, "IntroABC");
    IntroABC* intro = root ? root->GetComponent<IntroABC>() : nullptr;
    if (!intro || !intro->canPlay()) {
        co_await NextFrame{};
        co_return;
    }
    glm::vec2 at;
    // The button's own collider is tried first, then the one on the intro's root, and the middle
    // of the screen if neither gives a point.
    if (!BotSight::ColliderCentre(intro->m_PlayButton.get(), at) && !BotSight::ColliderCentre(root, at))
        at = {engine_->screenWidth() * 0.5f, engine_->screenHeight() * 0.5f};
    Tap(at);
    co_await WaitFor([&] { return engine_->activeSceneName() != GlobalDefine::QUIBOABC_OLD_INTRO; }, 6.0);
}

// Turns the menu's wheel until the wanted letter is on the screen, then taps it. Each pass makes
// at most one gesture and starts by reading the menu and the wheel anew.
BotScript Autoplay::ChooseOnWheel(int letter) {
    float lastRotation = -1.0f;
    int stillFrames = 0;
    bool childDragged = false;
    while (!Overdue() && engine_->activeSceneName() == GlobalDefine::QUIBOABC_OLD_MENU) {
        Menu* menu = Menu::Instance();
        if (!menu || !BotSight::TakesInput(*engine_) || !PointerIdle()) {
            co_await NextFrame{};
            continue;
        }
        if (menu->currentState() == Menu::state::INTRO) {
            // A tap skips the opening.
            Tap({engine_->screenWidth() * 0.5f, engine_->screenHeight() * 0.4f});
            co_await Wait(0.5);
            continue;
        }
        qe::GameObject* wheelObject = engine_->Find("Wheel");
        DragWheel* wheel = wheelObject ? wheelObject->GetComponent<DragWheel>() : nullptr;
        if (!wheel || !wheel->canClick()) {
            co_await NextFrame{};
            continue;
        }
        // A letter has already been chosen, so another tap would serve no purpose; what is left is
        // to wait for the menu to go.
        if (wheel->isDone()) {
            co_await WaitFor([&] { return engine_->activeSceneName() != GlobalDefine::QUIBOABC_OLD_MENU; },
                             10.0);
            co_return;
        }
        // Touches land on a wheel at rest.
        const float r = wheel->rotation();
        // The wheel is at rest after ten frames in a row that turned it by less than 0.001; any
        // larger change starts the count again.
        stillFrames = std::abs(r - lastRotation) < 1e-3f ? stillFrames + 1 : 0;
        lastRotation = r;
        if (stillFrames < 10) {
            co_await NextFrame{};
            continue;
        }
        if (options_.child && !childDragged && random_.value() < 0.5f) {
            // A child spins the wheel a little first.
            childDragged = true;
            const float w = static_cast<float>(engine_->screenWidth()),
                        h = static_cast<float>(engine_->screenHeight());
            const float dir = random_.value() < 0.5f ? 1.0f : -1.0f;
            if (qe::InputSystem* input = Input())
                input->driver().Drag({w * (0.5f - 0.2f * dir), h * 0.55f},
                                     {w * (0.5f + 0.2f * dir), h * 0.55f}, random_.Range(4, 20));
            co_await Wait(2.0);
            continue;
        }
        // A tap on any letter chooses it, so the wheel is turned by hand until the letter is on the
        // screen; a drag across the top of the wheel turns it the way the finger goes.
        const auto& letters = wheel->letters();
        MenuCharacter* wanted =
            letter < static_cast<int>(letters.size()) ? letters[static_cast<size_t>(letter)].get() : nullptr;
        if (!wanted) {
            co_await NextFrame{};
            continue;
        }
        glm::vec2 at;
        // A letter on the screen is tapped at once. The next pass then finds the wheel done, or
        // tries again if the tap did not take.
        if (BotSight::ColliderCentre(wanted->gameObject(), at) && BotSight::OnScreen(*engine_, at)) {
            Tap(at);
            co_await Wait(0.6);
            continue;
        }
        const glm::vec3 off = wanted->transform().position() - wheelObject->transform().position();
        // The arguments are x and then y, which puts zero at the top: an offset of (1, 1) gives 45
        // degrees and (-1, 0) gives -90. The factor turns radians into degrees.
        const float degrees = std::atan2(off.x, off.y) * 57.29578f;  // 0 straight up, positive to the right
        const float w = static_cast<float>(engine_->screenWidth()),
                    h = static_cast<float>(engine_->screenHeight());
        const float dir =
            degrees > 0.0f ? -1.0f : 1.0f;  // a letter on the right comes in with a drag to the left
        // Further round, a longer drag; close by, a short one that does not overshoot.
        const float half = std::clamp(std::abs(degrees) / 180.0f, 0.05f, 0.25f);
        // A letter 90 degrees to the right gives dir -1 and half 0.25, so the finger goes from
        // 0.75 to 0.25 of the width. At 9 degrees half is 0.05 and the path runs from 0.55 to
        // 0.45. Beyond 45 degrees the drag grows no longer.
        if (qe::InputSystem* input = Input()) {
            auto& pointer = input->driver();
            pointer.Down({w * (0.5f - half * dir), h * 0.55f});
            pointer.MoveTo({w * (0.5f + half * dir), h * 0.55f}, 20);
            pointer.Wait(3);  // the finger comes to rest: the wheel settles on the nearest letter
            pointer.Up();
        }
        // The drag has set the wheel moving, so ten still frames are asked for again before the
        // next gesture.
        stillFrames = 0;
        co_await Wait(1.0);
    }
}

// The spot where a piece sits on its frame: the frame's position raised by half the piece's drawn
// height. A sprite 200 high at scale 0.5 is lifted by 50. Without a sprite nothing is added, and a
// piece without a frame uses its home position.
glm::vec3 Autoplay::HomeOverFrame(CharacterAnim* piece) {
    qe::GameObject* frame = piece->m_CharFrame.get();
    if (!frame) return piece->homePosition();
    auto* sprite = piece->gameObject()->GetComponent<qe::SpriteRenderer>();
    float h =
        sprite && sprite->sprite() ? sprite->sprite()->size().y * piece->transform().localScale().y : 0.0f;
    return frame->transform().position() + glm::vec3(0, h / 2, 0);
}

// The point of the piece's touch area nearest its middle that no other piece's area covers: pieces
// that jumped close overlap, and a press goes to only one of them.
glm::vec3 Autoplay::GripPoint(CharacterAnim* piece) const {
    auto* box = piece->gameObject()->GetComponent<qe::BoxCollider2D>();
    glm::vec3 best = piece->transform().position();
    if (!box) return best;
    // Pieces of both scenes are gathered, since either scene may have some that lie over this one.
    std::vector<qe::GameObject*> others;
    if (SceneOne* one = SceneOne::Instance())
        for (auto& p : one->m_listChar)
            if (p.get() && p.get() != piece) others.push_back(p->gameObject());
    if (SceneTwo* two = SceneTwo::Instance())
        for (auto& p : two->m_listChar)
            if (p.get() && p.get() != piece) others.push_back(p->gameObject());
    qe::Bounds mine = box->bounds();
    float bestDistance = -1.0f;
    constexpr int kSteps = 12;
    // Tries the inner points of a 12 by 12 grid, 11 each way and 121 in all, leaving out the
    // edges, where a press could just miss. On an area 120 wide they lie 10 apart, and the sixth
    // is the middle.
    for (int i = 1; i < kSteps; ++i)
        for (int j = 1; j < kSteps; ++j) {
            glm::vec3 p = mine.min() + (mine.max() - mine.min()) * glm::vec3(i, j, 0) / float(kSteps);
            p.z = 0;
            // A point inside the bounds may still lie outside the box itself, as with a turned
            // box, so it is ruled out before the other pieces are looked at.
            bool covered = !box->OverlapPoint(glm::vec2(p));
            for (qe::GameObject* other : others)
                if (other->activeInHierarchy())
                    if (auto* b = other->GetComponent<qe::BoxCollider2D>(); b && b->isActiveAndEnabled())
                        covered |= b->OverlapPoint(glm::vec2(p));
            float d = glm::length(glm::vec2(p - mine.center));
            if (!covered && (bestDistance < 0 || d < bestDistance)) best = p, bestDistance = d;
        }
    // If no point was free this is still the piece's own position, so the caller gets a place to
    // press in any case.
    return best;
}

// Only queues the gesture on the pointer and returns at once; the frames that follow play it.
// Callers wait for PointerIdle() before they judge the result.
void Autoplay::DragTo(CharacterAnim* piece, const glm::vec3& toWorld, const glm::vec3& gripOffset) {
    qe::InputSystem* input = Input();
    if (!input) return;
    PickTouchPath();
    glm::vec2 from = BotSight::ScreenOf(GripPoint(piece) + gripOffset);
    glm::vec2 to = BotSight::ScreenOf(toWorld);
    const glm::vec2 size(static_cast<float>(engine_->screenWidth()),
                         static_cast<float>(engine_->screenHeight()));
    // Keeps the release at least two pixels inside the screen, also when a child's miss is aimed
    // beyond its edge.
    to = glm::clamp(to, glm::vec2(2.0f), size - 2.0f);
    const int frames = options_.child ? random_.Range(6, 40) : 12;
    auto& pointer = input->driver();
    pointer.MoveTo(from, 1);
    pointer.Down(from);
    pointer.MoveTo(to, frames);
    pointer.Wait(2);
    pointer.Up();
}

// Drags a piece once and sets locked by what can be seen afterwards. The tidy player aims straight
// at the target; the child may aim at a wrong frame, miss widely or land a little off, and the
// kind of drop is told to the judge.
BotScript Autoplay::DragPiece(qe::Ref<CharacterAnim> piece, bool& locked) {
    locked = false;
    if (!piece.get()) co_return;
    glm::vec3 target = HomeOverFrame(piece.get());
    // In the word the letter goes where a child puts it: on the middle of the dashed outline it shows.
    if (SceneTwo* two = SceneTwo::Instance(); two && piece->gameObject() == two->m_gMainChar.get())
        if (auto* outline =
                piece->m_CharFrame.get() ? piece->m_CharFrame->GetComponent<qe::SpriteRenderer>() : nullptr)
            target = glm::vec3(glm::vec2(outline->bounds().center), 0.0f);
    bool meantWrong = false;
    LessonJudge::Drop kind = LessonJudge::Drop::Aimed;
    // With phase one absent or inactive, the piece is the letter for the word: there is no wrong
    // frame to pick, and the judge is asked about the word instead of a piece.
    const bool inWord = !SceneOne::Instance() || !SceneOne::Instance()->gameObject()->activeInHierarchy();
    if (options_.child) {
        const float r = random_.value();
        // Another piece's frame is wrong only when that piece is another letter: pieces of one name
        // may take each other's places. The farthest such frame, so the drop cannot touch its own.
        CharacterAnim* wrong = nullptr;
        float farthest = -1.0f;
        if (SceneOne* one = SceneOne::Instance(); one && !inWord)
            for (auto& p : one->m_listChar)
                if (p.get() && p.get() != piece.get() && p->m_CharFrame.get() &&
                    p->gameObject()->name() != piece->gameObject()->name()) {
                    const float d = glm::length(HomeOverFrame(p.get()) - target);
                    if (d > farthest) farthest = d, wrong = p.get();
                }
        // Every lesson tries one wrong drop, on its first piece that can go wrong, whatever the draws.
        if (wrong && (!wrongDropUsed_ || r < 0.2f)) {
            // Once the lesson's first wrong drop is spent, a draw below 0.2 makes another, from
            // 0.2 to 0.4 a wide miss, and the rest land close. When no wrong frame exists,
            // everything below 0.4 is a wide miss.
            wrongDropUsed_ = true;
            target = HomeOverFrame(wrong);
            meantWrong = true;
            kind = LessonJudge::Drop::WrongFrame;
        } else if (r < 0.4f) {
            // A miss by a hand's width or two.
            const float angle = random_.Range(0.0f, 6.2831853f), far = random_.Range(220.0f, 450.0f);
            // The angle and the distance are drawn separately, so a miss lands at least 220 units
            // from the target in whatever direction it goes.
            target += glm::vec3(std::cos(angle) * far, std::sin(angle) * far, 0.0f);
            meantWrong = true;
            kind = LessonJudge::Drop::Stray;
        } else {
            // Near enough, a little off.
            target += glm::vec3(random_.Range(-25.0f, 25.0f), random_.Range(-25.0f, 25.0f), 0.0f);
            // Up to 25 units off along each axis, so at most about 35 when both add up.
            kind = LessonJudge::Drop::NearMiss;
        }
    }
    DragTo(piece.get(), target, glm::vec3(0.0f));
    co_await WaitFor([&] { return PointerIdle(); }, 3.0);
    // Noted once the finger is up and before the lock is looked for, so the judge knows what kind
    // of drop it is watching.
    if (!inWord) judge_.NoteDrop(piece.get(), kind, now_);
    // Locked in as the screen shows it: the frame gone, the piece on it.
    auto seenLocked = [&] { return inWord ? judge_.LetterInWord() : judge_.PieceLocked(piece.get()); };
    co_await WaitFor(seenLocked, meantWrong ? 0.2 : 0.5);
    // Asked again because WaitFor() does not say whether it ended on the lock or on the time. A
    // drop meant to be wrong is given less time, as no lock is hoped for.
    locked = seenLocked();
    // A refused piece flies home before it can be dragged again; the judge watches it land.
    if (kind == LessonJudge::Drop::WrongFrame) co_await Wait(1.0);
}

// One draw decides: below 0.15 the child hesitates, from there to 0.35 it taps somewhere, above
// that it does nothing. With stray taps ruled out, the whole range below 0.35 is hesitation. The
// tidy player returns at once.
BotScript Autoplay::ChildFidgets(double hesitateSeconds, bool strayTap) {
    if (!options_.child) co_return;
    const float r = random_.value();
    if (r < 0.15f || (!strayTap && r < 0.35f)) {
        co_await Wait(hesitateSeconds);
    } else if (r < 0.35f) {
        // A tap on the picture beside things, away from the panel's buttons along the edges.
        const float w = static_cast<float>(engine_->screenWidth()),
                    h = static_cast<float>(engine_->screenHeight());
        Tap({random_.Range(0.2f, 0.8f) * w, random_.Range(0.3f, 0.7f) * h});
        co_await Wait(0.3);
    }
}

// Gives the child a chance of six in a hundred to walk out at this point. left is set only if the
// lesson really closed, and callers must then stop without touching their pieces.
BotScript Autoplay::MaybeLeave(bool& left) {
    left = false;
    if (!options_.child || leaveUsed_ || random_.value() >= 0.06f) co_return;
    static const char* const kButtons[] = {"Next", "Previous", "Menu"};
    const char* button = kButtons[random_.Range(0, 3)];
    // Spent before the press, so a press that is dropped uses up the chance as well.
    leaveUsed_ = true;
    // Read before the press, because afterwards another lesson, or none, would answer.
    const int letter = LessonLetter();
    co_await PressLessonButton(button);
    if (LessonGone()) {
        ++leftOnPurpose_;
        left = true;
        Say("autoplay: the child left lesson " + LetterName(letter) + " at " + step_ + " with " + button);
    }
}

// Puts the pieces on their frames one by one until phase one's scene is gone or inactive. Progress
// is read from the judge and the pieces on every pass, so a refused piece is simply picked again.
BotScript Autoplay::PhaseOne(bool& left) {
    step_ = "the pieces' show";
    co_await WaitFor([] { return SceneOne::Instance() || SceneTwo::Instance(); }, 10.0);
    std::string lastPiece;
    while (!Overdue() && !LessonGone()) {
        SceneOne* one = SceneOne::Instance();
        if (!one || !one->gameObject()->activeInHierarchy()) break;  // phase two has begun
        qe::Ref<CharacterAnim> piece;
        // Takes the first piece in the list's order that is neither locked nor at its end.
        for (auto& p : one->m_listChar)
            if (p.get() && !judge_.PieceLocked(p.get()) && p->state() != CharacterAnim::State::END) {
                piece = p;
                break;
            }
        // Nothing is left to drag; the scene is given up to 30 seconds to go away before phase two
        // is looked for.
        if (!piece.get()) {
            step_ = "the end of phase one";
            co_await WaitFor([] { return !SceneOne::Instance(); }, 30.0);
            break;
        }
        step_ = "piece " + piece->gameObject()->name();
        // The wait also ends when the piece is destroyed, and the test after it sorts out which of
        // the two happened.
        co_await WaitFor([&] { return !piece.get() || Draggable(piece.get()); }, 30.0);
        if (!piece.get() || !Draggable(piece.get()) || !PointerIdle()) {
            co_await NextFrame{};
            continue;
        }
        co_await MaybeLeave(left);
        if (left) co_return;
        // Idle runs start after a few seconds without a touch.
        co_await ChildFidgets(random_.Range(3.5f, 7.0f));
        // The child's pause can last for seconds, and the piece may have vanished or started an
        // animation meanwhile, so it is tested again before the finger goes down.
        if (!piece.get() || !Draggable(piece.get())) continue;
        bool locked = false;
        co_await DragPiece(piece, locked);
    }
}

// Taps the egg until the judge sees it hatch, then waits until the letter can be dragged. It also
// ends when the lesson closes, the end panel shows or time runs out, so PhaseTwo() checks before
// going on.
BotScript Autoplay::TapEgg() {
    step_ = "the egg";
    // Taps until the egg is seen to break; a few more than it needs, so an egg that asks for too
    // many is named by the count it took.
    constexpr int kMostTaps = 6;
    while (!Overdue() && !LessonGone() && !EndPanelShown()) {
        SceneTwo* two = SceneTwo::Instance();
        qe::GameObject* scene = two ? two->gameObject() : nullptr;
        EggCtrl* egg = nullptr;
        // m_gEgg is passed over; the egg to tap is another EggCtrl below the scene's object.
        if (scene)
            for (EggCtrl* e : scene->GetComponentsInChildren<EggCtrl>())
                if (e->gameObject() != two->m_gEgg.get()) egg = e;
        // From here on there are no more taps. After the sixth the loop goes on waiting, and an
        // egg that never hatches runs into the lesson's deadline with the step still named as the
        // egg.
        if (judge_.EggHatched() || judge_.eggTaps() >= kMostTaps) {
            // The letter's turn once it may be dragged.
            auto* main =
                two && two->m_gMainChar.get() ? two->m_gMainChar->GetComponent<CharacterAnim>() : nullptr;
            if (main && Draggable(main)) co_return;
            co_await NextFrame{};
            continue;
        }
        glm::vec2 at;
        // A tap goes out only when the egg is seen to have landed and the game takes input;
        // otherwise the judge would count a tap that the egg never got.
        if (!egg || !judge_.EggLanded() || !PointerIdle() || !BotSight::TakesInput(*engine_) ||
            !BotSight::ColliderCentreBelow(egg->gameObject(), at)) {
            co_await NextFrame{};
            continue;
        }
        // No stray tap here: one on the egg would be a tap the judge does not know of.
        co_await ChildFidgets(random_.Range(1.0f, 3.0f), false);
        // The egg may have broken during the child's pause, and a tap now would be one too many in
        // the judge's count.
        if (!PointerIdle() || judge_.EggHatched()) continue;
        Tap(at);
        judge_.NoteEggTap(now_);
        co_await Wait(options_.child ? random_.Range(0.35f, 1.2f) : 0.4);
    }
}

// Drags the main letter until it reaches its end state. A drop that did not take leaves the state
// as it was, and the loop tries again once the letter may be dragged.
BotScript Autoplay::LetterIntoWord(bool& left) {
    step_ = "the letter into the word";
    while (!Overdue() && !LessonGone() && !EndPanelShown()) {
        SceneTwo* two = SceneTwo::Instance();
        auto* main =
            two && two->m_gMainChar.get() ? two->m_gMainChar->GetComponent<CharacterAnim>() : nullptr;
        if (!main) {
            co_await NextFrame{};
            continue;
        }
        if (main->state() == CharacterAnim::State::END) co_return;
        if (!Draggable(main) || !PointerIdle()) {
            co_await NextFrame{};
            continue;
        }
        // Held as a Ref over the waits that follow and tested after them, instead of relying on
        // the plain pointer found before.
        qe::Ref<CharacterAnim> letter(main);
        co_await MaybeLeave(left);
        if (left) co_return;
        // Long enough, now and then, for the letter's idle run (ten seconds without a touch).
        co_await ChildFidgets(random_.Range(10.5f, 13.0f));
        if (!letter.get() || !Draggable(letter.get())) continue;
        bool locked = false;
        co_await DragPiece(letter, locked);
    }
}

// Runs the egg, the letter and the story in that order, as the letter cannot be dragged before
// TapEgg() has seen it ready. It gives no verdict: PlayOne() looks for the end panel itself.
BotScript Autoplay::PhaseTwo(bool& left) {
    step_ = "the start of phase two";
    co_await WaitFor([] { return SceneTwo::Instance() != nullptr; }, 10.0);
    co_await TapEgg();
    if (Overdue() || LessonGone()) co_return;
    co_await LetterIntoWord(left);
    if (left || Overdue() || LessonGone()) co_return;
    step_ = "the story";
    // Nothing is left to press; the story plays until the end panel comes up or the lesson closes.
    // The deadline set at the lesson's start still applies and can end the wait sooner.
    co_await WaitFor([&] { return EndPanelShown() || LessonGone(); }, options_.lessonSeconds);
}
