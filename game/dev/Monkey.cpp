// The monkey's random stream of touches and keys.
#include "game/dev/Monkey.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "game/dev/BotSight.h"
#include "game/lesson/GameCharacterController.h"
#include "game/ui/UIControllerABC.h"

namespace {
using NextFrame = BotScript::NextFrame;
}

// Plays the game with random taps, drags, button presses and arrow keys until a set amount of game
// time has passed. On each frame BeforeFrame counts what changed in the scene, adds the frame's
// time and resumes the script once. Run queues one action on the pointer driver and picks the next
// only when the driver is idle, so gestures lasting several frames do not mix. All choices come
// from one seeded source, so adding or reordering a draw changes everything that follows for the
// same seed.
Monkey::Monkey(double seconds, uint64_t seed) : seconds_(seconds), random_(seed) {}

bool Monkey::BeforeFrame(qe::Engine& engine, double dtSeconds) {
    engine_ = &engine;
    if (!started_) {
        started_ = true;
        // The script has to be in its member before Start, which stores the address of the resume
        // point inside that very object; moving it afterwards would leave the steps writing to the
        // old place.
        script_ = Run();
        script_.Start();
    }
    // Random answers get through the parents' exit now and then (each answer has a fair chance):
    // that ends a run for a parent, but the monkey is there to keep playing, so it counts the pass
    // and goes on instead of letting the game close.
    if (engine.quitRequested) {
        engine.quitRequested = false;
        ++counts_.exitsPassed;
    }
    Observe();
    now_ += dtSeconds;
    // Time is added before the test, so the frame that reaches the limit is observed but not
    // played: with a limit of 1 s and frames of 0.25 s, three calls resume the script and the
    // fourth returns false.
    if (now_ >= seconds_) return false;
    return script_.Resume();
}

void Monkey::Observe() {
    // Scenes are told apart by name, so loading the same scene again adds nothing here.
    if (engine_->activeSceneName() != scene_) {
        scene_ = engine_->activeSceneName();
        ++counts_.scenes;
    }
    GameCharacterController* lesson = GameCharacterController::Instance();
    qe::GameObject* now = lesson ? lesson->gameObject() : nullptr;
    // Compared with the previous frame's lesson before that is replaced, so a lesson counts once
    // however long it stays.
    if (now && now != lesson_.get()) ++counts_.lessons;
    lesson_ = now;
    UIControllerABC* ui = UIControllerABC::Instance();
    bool gate = ui && ui->m_gUIVS.get() && ui->m_gUIVS->activeInHierarchy();
    // Only the change from hidden to shown counts: a gate that stays up for 50 frames adds one.
    if (gate && !gateUp_) ++counts_.gateOpened;
    gateUp_ = gate;
}

// Sends only the press; Run sends the release when it is next resumed. There is room for one
// waiting key, so a second call before that would leave the first one held.
void Monkey::Key(int sym) {
    qe::InputSystem* input = qe::InputSystem::Current();
    if (!input) return;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.state = SDL_PRESSED;
    input->HandleSdlEvent(e);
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
        // Comes before the idle check, so the key is let go on the next frame even while the
        // driver is still working through a queued wait.
        if (keyUp_ && input) {
            SDL_Event e{};
            e.type = SDL_KEYUP;
            e.key.keysym.sym = keyUp_;
            e.key.state = SDL_RELEASED;
            input->HandleSdlEvent(e);
            keyUp_ = 0;
        }
        if (!input || !input->driver().idle()) {
            // Gives the frame back before looking again; without it this loop would never return
            // to the engine.
            co_await NextFrame{};
            continue;
        }
        auto& pointer = input->driver();
        const float r = random_.value();
        // The limits add up: 40% taps, 20% drags, 20% overlay buttons, 10% touch areas, 6% arrow
        // keys and 4% pauses. A draw of 0.85 therefore goes to a touch area.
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
                // An area may lie outside the view; such a turn touches nothing and is not
                // counted.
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
            // Range has to leave out its upper bound for whole numbers, here and where lists are
            // indexed by size: four arrows need 0 to 3.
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
        "gate opened %ld times and passed by chance %ld times; %ld errors logged, %ld outside pages "
        "opened",
        now_, counts_.taps, counts_.drags, counts_.buttonTaps, counts_.keys, counts_.scenes, counts_.lessons,
        counts_.gateOpened, counts_.exitsPassed, errorsLogged, outsidePages);
    return line;
}
