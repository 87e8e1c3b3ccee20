// A headless game with every standard system and a small overlay built in code: a canvas with a
// parental gate (question, hint, answer buttons, progress marks, panel), and the clips the dialogs play, so a
// test can tell which sound was asked for (each clip lasts half a second).
#pragma once

#include <string>
#include <vector>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/NullAudioDevice.h"
#include "engine/render/detail/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/detail/Canvas.h"
#include "game/audio/AudioManager.h"
#include "game/ui/UIDialogVerify.h"

namespace ui_test {

using qe::GameObject;

class UiGameTest : public qe::test::EngineTest {
  protected:
    static constexpr const char* kSounds[] = {"Wrong", "Get-Item-1", "Pop",
                                              "Button-Game-Notification-Particle-Ping"};

    void SetUp() override {
        EngineTest::SetUp();
        // Every system but drawing: these tests look at state, and thousands of frames stay quick.
        engine().SetScreenSize(1024, 768);
        qe::InstallStandardSystems(engine(), nullptr, std::make_unique<qe::NullAudioDevice>());
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<qe::RectTransform>();
        canvas_->AddComponent<qe::Canvas>();
        for (const char* name : kSounds)
            AudioManager::Instance()->AddAudioClip(
                qe::AudioClip::FromSamples(name, 1, 48000, std::vector<float>(24000, 0.25f)));
    }

    // An element under `parent`, centred at `pos` with `size` canvas units; made inactive when asked,
    // so components added to it wait for their first activation.
    static GameObject* Element(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size,
                               bool active = true) {
        GameObject* go = GameObject::Create(name);
        if (!active) go->SetActive(false);
        go->transform().SetParent(&parent->transform(), false);
        auto* rt = go->AddComponent<qe::RectTransform>();
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return go;
    }

    // A gate of `answers` buttons in a row, hidden until ShowVerify opens it.
    UIDialogVerify* MakeGate(int answers = 6, GameObject* parent = nullptr) {
        GameObject* gate = Element("ParentGate", parent ? parent : canvas_, {0, 0}, {2048, 1536}, false);
        GameObject* panel = Element("Dialog", gate, {0, 0}, {1400, 1000});
        auto* verify = gate->AddComponent<UIDialogVerify>();
        verify->p_QuestionTM = Element("Question", panel, {0, 250}, {1200, 180})->AddComponent<qe::Text>();
        for (int i = 0; i < answers; ++i) {
            GameObject* answer =
                Element("Answer_" + std::to_string(i), panel, {-700 + 140 + i * 230.0f, -100}, {200, 200});
            auto* image = answer->AddComponent<qe::Image>();
            image->SetColor({0.9f, 0.8f, 0.7f, 1.0f});
            verify->p_AnswerBtnImgList.emplace_back(image);
            verify->p_AnswerBtnList.emplace_back(answer->AddComponent<qe::Button>());
            verify->p_AnswerTMList.emplace_back(
                Element("Label", answer, {0, 0}, {200, 200})->AddComponent<qe::Text>());
        }
        for (int i = 0; i < UIDialogVerify::kRightAnswersToPass; ++i)
            verify->p_ProgressImgList.emplace_back(
                Element("Mark_" + std::to_string(i), panel, {i * 80.0f, 120}, {60, 60})
                    ->AddComponent<qe::Image>());
        verify->p_HintTM = Element("Hint", panel, {0, 160}, {1200, 60})->AddComponent<qe::Text>();
        verify->p_DialogPanel = panel->GetComponent<qe::RectTransform>();
        return verify;
    }

    // The answer position whose label shows `value`, or -1.
    static int IndexShowing(UIDialogVerify* gate, int value) {
        for (size_t i = 0; i < gate->p_AnswerTMList.size(); ++i)
            if (gate->p_AnswerTMList[i]->text() == std::to_string(value)) return static_cast<int>(i);
        return -1;
    }
    static int RightIndex(UIDialogVerify* gate) { return IndexShowing(gate, gate->curMathResult()); }
    static int WrongIndex(UIDialogVerify* gate) { return RightIndex(gate) == 0 ? 1 : 0; }

    // A tap on answer `i` as the button takes it: nothing when the button is not interactable.
    static void Tap(UIDialogVerify* gate, int i) {
        qe::PointerEventData data;
        gate->p_AnswerBtnList[static_cast<size_t>(i)]->OnPointerClick(data);
    }
    // Right answers as often as the gate asks for them, each once the new answers have settled.
    void PassGate(UIDialogVerify* gate) {
        for (int i = 0; i < UIDialogVerify::kRightAnswersToPass; ++i) {
            Tap(gate, RightIndex(gate));
            RunFor(0.4);
        }
    }
    static bool ButtonsEnabled(UIDialogVerify* gate) {
        for (const auto& b : gate->p_AnswerBtnList)
            if (!b->interactable()) return false;
        return true;
    }

    // The marks showing right answers given in a row.
    static int MarksDone(UIDialogVerify* gate) {
        int done = 0;
        for (const auto& mark : gate->p_ProgressImgList) done += mark->color() == gate->p_ProgressDoneColor;
        return done;
    }

    static bool Playing(const std::string& sound) { return AudioManager::Instance()->CountWorker(sound) > 0; }

    GameObject* canvas_ = nullptr;
};

// The same over the packaged game data: the real transition cover, scenes and configuration.
class UiAssetsTest : public UiGameTest {
  protected:
    qe::EngineOptions Options() override {
        qe::EngineOptions o = UiGameTest::Options();
        o.dataDir = QUIBO_SOURCE_ASSETS;
        return o;
    }
};

}  // namespace ui_test
