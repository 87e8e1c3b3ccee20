// The monkey's random stream of touches and keys.
#include "game/dev/Monkey.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "game/dev/BotKeys.h"
#include "game/dev/BotSight.h"
#include "game/lesson/GameCharacterController.h"
#include "game/ui/UIControllerABC.h"
#include "game/ui/UIGrownUpsCorner.h"

namespace {
using NextFrame = BotScript::NextFrame;
}

namespace {
// Longer than any cover, wait or story a screen holds a child with: a minute of game time.
constexpr double kHeldSeconds = 60.0;
}  // namespace

Monkey::Monkey(double seconds, uint64_t seed) : seconds_(seconds), random_(seed) {
    // As an error line, which the game counts and fails the run on.
    report = [](const std::string& line) { qe::Log::Error(line); };
}

// From the logo a monkey reaches the intro in seconds and the menu soon after (a tap anywhere on
// the intro plays), and a tap on any letter of the wheel opens a lesson; the floors leave room for
// the gate's waits and the covers (two-minute runs reached 7 to 10 scene changes and 7 to 18
// lessons over six seeds).
long Monkey::SceneFloor(double seconds) {
    return seconds >= 30.0 ? 3 + static_cast<long>(seconds / 120.0) : seconds >= 10.0 ? 2 : 0;
}

long Monkey::LessonFloor(double seconds) {
    return static_cast<long>(seconds / 60.0);
}

void Monkey::Fail(const std::string& line) {
    if (report) report(line);
}

std::vector<std::string> Monkey::Failures() const {
    std::vector<std::string> out = held_;
    char line[200];
    // Lessons are counted against the time the game ran: behind the lock it stands still for a
    // grown-up. Scenes are counted against the whole run: a screen that answers nothing but the lock
    // keeps the monkey in the gate, which is being stuck all the same.
    if (counts_.scenes < SceneFloor(now_)) {
        std::snprintf(line, sizeof line,
                      "monkey: %ld scenes in %.0f s, fewer than the %ld a run that long reaches",
                      counts_.scenes, now_, SceneFloor(now_));
        out.emplace_back(line);
    }
    if (counts_.lessons < LessonFloor(playing_)) {
        std::snprintf(line, sizeof line,
                      "monkey: %ld lessons in %.0f s, fewer than the %ld a run that long reaches",
                      counts_.lessons, playing_, LessonFloor(playing_));
        out.emplace_back(line);
    }
    return out;
}

void Monkey::ContinueInNewEngine() {
    segmentEnded_ = false;
    started_ = false;
    engine_ = nullptr;
    scene_.clear();
    lesson_ = nullptr;
    gateUp_ = false;
    keyUp_ = 0;
    deaf_ = 0.0;
    touchable_ = true;
    ++counts_.segments;
}

// Random answers get through the parents' exit now and then (each answer has a fair chance): the
// game ends as it does for a parent, and this engine's part of the run with it.
bool Monkey::EndSegmentIfThrough(const qe::Engine& engine) {
    if (finished_) return false;
    // Random answers get through the lock now and then (each answer has a fair chance): behind it is
    // the grown-ups' corner (in a scene without one, the game's end), where a child has no business,
    // so this engine's part of the run ends as it would when a parent leaves the game.
    if (!engine.quitRequested && !UIGrownUpsCorner::OpenOne()) return false;
    if (!segmentEnded_) {
        segmentEnded_ = true;
        ++counts_.exitsPassed;
        passes_.push_back({counts_.taps + counts_.drags + counts_.buttonTaps, now_});
    }
    return true;
}

bool Monkey::BeforeFrame(qe::Engine& engine, double dtSeconds) {
    if (finished_ || segmentEnded_) return false;
    engine_ = &engine;
    if (!started_) {
        started_ = true;
        script_ = Run();
        script_.Start();
    }
    if (EndSegmentIfThrough(engine)) return false;
    Observe(dtSeconds);
    now_ += dtSeconds;
    if (!UIGrownUpsCorner::GameHeld()) playing_ += dtSeconds;
    if (now_ >= seconds_) {
        finished_ = true;
        for (const std::string& line : Failures())
            if (std::find(held_.begin(), held_.end(), line) == held_.end()) Fail(line);
        return false;
    }
    return script_.Resume();
}

void Monkey::Observe(double dtSeconds) {
    if (engine_->activeSceneName() != scene_) {
        scene_ = engine_->activeSceneName();
        ++counts_.scenes;
        deaf_ = 0.0;
    }
    // A screen with nothing to touch, or one that lets no touch through, must not last.
    // (the scene is walked for touch areas a few times a second, not every frame)
    if (++frames_ % 15 == 0 || !BotSight::TakesInput(*engine_))
        touchable_ = BotSight::TakesInput(*engine_) &&
                     (!BotSight::Buttons(*engine_).empty() || !BotSight::TouchAreas(*engine_).empty());
    const bool takes = touchable_;
    deaf_ = takes ? 0.0 : deaf_ + dtSeconds;
    if (deaf_ > kHeldSeconds && deaf_ - dtSeconds <= kHeldSeconds) {
        char line[200];
        std::snprintf(line, sizeof line, "monkey: %s took no input for over %.0f s (from %.0f s)",
                      scene_.c_str(), kHeldSeconds, now_ - deaf_);
        held_.emplace_back(line);
        Fail(line);
    }
    GameCharacterController* lesson = GameCharacterController::Instance();
    qe::GameObject* now = lesson ? lesson->gameObject() : nullptr;
    if (now && now != lesson_.get()) ++counts_.lessons;
    lesson_ = now;
    UIControllerABC* ui = UIControllerABC::Instance();
    bool gate = ui && ui->m_gUIVS.get() && ui->m_gUIVS->activeInHierarchy();
    if (gate && !gateUp_) ++counts_.gateOpened;
    gateUp_ = gate;
}

void Monkey::Key(int sym) {
    qe::InputSystem* input = qe::InputSystem::Current();
    if (!input) return;
    BotKeys::Send(*input, sym, true);
    keyUp_ = sym;
    ++counts_.keys;
}

glm::vec2 Monkey::RandomPoint() {
    return {random_.Range(0.0f, static_cast<float>(engine_->screenWidth() - 1)),
            random_.Range(0.0f, static_cast<float>(engine_->screenHeight() - 1))};
}

BotScript Monkey::Run() {
    static const int kArrows[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_UP};
    for (;;) {
        qe::InputSystem* input = qe::InputSystem::Current();
        if (keyUp_ && input) {
            BotKeys::Send(*input, keyUp_, false);
            keyUp_ = 0;
        }
        if (!input || !input->driver().idle()) {
            co_await NextFrame{};
            continue;
        }
        auto& pointer = input->driver();
        const float r = random_.value();
        if (r < 0.40f) {
            pointer.Tap(RandomPoint());
            ++counts_.taps;
        } else if (r < 0.60f) {
            glm::vec2 from = RandomPoint();
            pointer.Down(from);
            pointer.MoveTo(RandomPoint(), random_.Range(2, 40));
            if (random_.value() < 0.5f) pointer.Wait(random_.Range(1, 30));
            pointer.Up();
            ++counts_.drags;
        } else if (r < 0.80f) {
            // A button of the overlay: the panels' buttons, the gate's answers and its close.
            std::vector<qe::GameObject*> buttons = BotSight::Buttons(*engine_);
            glm::vec2 at;
            if (!buttons.empty() &&
                BotSight::ButtonCentre(
                    buttons[static_cast<size_t>(random_.Range(0, static_cast<int>(buttons.size())))], at)) {
                pointer.Tap(at);
                ++counts_.buttonTaps;
            }
        } else if (r < 0.90f) {
            // Something in the world that takes a touch: a piece, a balloon, the egg.
            std::vector<qe::GameObject*> areas = BotSight::TouchAreas(*engine_);
            glm::vec2 at;
            if (!areas.empty()) {
                qe::GameObject* go =
                    areas[static_cast<size_t>(random_.Range(0, static_cast<int>(areas.size())))];
                if (BotSight::ColliderCentre(go, at) && BotSight::OnScreen(*engine_, at)) {
                    if (random_.value() < 0.5f) {
                        pointer.Tap(at);
                        ++counts_.taps;
                    } else {
                        pointer.Down(at);
                        pointer.MoveTo(RandomPoint(), random_.Range(4, 30));
                        pointer.Up();
                        ++counts_.drags;
                    }
                }
            }
        } else if (r < 0.96f) {
            Key(kArrows[random_.Range(0, 4)]);
        } else {
            pointer.Wait(random_.Range(30, 240));  // a pause: idle runs and timers get their turn
        }
        pointer.Wait(random_.Range(0, 12));
        co_await NextFrame{};
    }
}

std::string Monkey::SummaryLine(long errorsLogged, long outsidePages) const {
    char line[400];
    std::snprintf(
        line, sizeof line,
        "monkey: %.0f s, %ld taps, %ld drags, %ld button taps, %ld arrow keys; %ld scenes, %ld lessons, "
        "gate opened %ld times and passed by chance %ld times",
        now_, counts_.taps, counts_.drags, counts_.buttonTaps, counts_.keys, counts_.scenes, counts_.lessons,
        counts_.gateOpened, counts_.exitsPassed);
    std::string text = line;
    for (size_t i = 0; i < passes_.size(); ++i) {
        std::snprintf(line, sizeof line, "%s touch %ld at %.0f s", i == 0 ? " (at" : ",", passes_[i].touch,
                      passes_[i].seconds);
        text += line;
    }
    if (!passes_.empty()) text += ")";
    std::snprintf(line, sizeof line, "; %ld segment%s; %ld errors logged, %ld outside pages opened",
                  counts_.segments, counts_.segments == 1 ? "" : "s", errorsLogged, outsidePages);
    text += line;
    if (segmentEnded_) text += "; the parents' exit ended this engine's segment";
    const auto failures = Failures();
    if (!failures.empty()) text += "; " + std::to_string(failures.size()) + " failure(s), see above";
    return text;
}
