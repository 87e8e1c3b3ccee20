// The parental gate's question, answers and animations. The wrong answers are drawn from 0 to 99 so
// they never hint at the range of the right one, and each is checked against every number already
// shown, so no two buttons read alike.
#include "game/ui/UIDialogVerify.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/animator/AnimatorEvents.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"

// Asks a random sum or product and lets a waiting action run once the right answer is tapped.
// OnEnable resets the state, writes a question and plays the entry animation. A tap reaches
// VerifyAnswer by button index, which runs OnSuccess, shakes the panel and asks again, or sends
// the panel away after too many misses. Button i answers for text i, so those two lists must be in
// the same order. Tween callbacks hold a Ref to the dialog and check it before use.
QE_REGISTER_COMPONENT(UIDialogVerify)

void UIDialogVerify::Bind(qe::TypeBuilder<UIDialogVerify>& t) {
    t.Field("p_QuestionTM", &UIDialogVerify::p_QuestionTM)
        .Field("p_AnswerTMList", &UIDialogVerify::p_AnswerTMList)
        .Field("p_AnswerBtnList", &UIDialogVerify::p_AnswerBtnList)
        .Field("p_AnswerBtnImgList", &UIDialogVerify::p_AnswerBtnImgList)
        .Field("p_DialogPanel", &UIDialogVerify::p_DialogPanel)
        .Field("p_hideOnStart", &UIDialogVerify::p_hideOnStart)
        .Field("namePanel", &UIDialogVerify::namePanel);
    qe::AnimatorEvents::Register<UIDialogVerify>("OnClickClose", &UIDialogVerify::OnClickClose);
}

namespace {
constexpr float kAppearPunchSeconds = 1.5f;
constexpr float kWrongShakeSeconds = 0.75f;
constexpr float kLeaveSeconds = 0.5f;
constexpr float kLeaveHeight = -1200.0f;
constexpr float kTintSeconds = 0.5f;

void PlaySound(const char* name) {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayNewSoundV1(name, 1.0f, false, false, nullptr);
}

// The whole text as a decimal number; false for anything else (an empty or hand-edited label).
bool ReadNumber(const std::string& text, int& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    // The check on end rejects a partial match: "12" gives 12, while "12a" stops after two
    // characters and fails. An empty text fails through ec.
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last;
}
}  // namespace

void UIDialogVerify::Awake() {
    WireAnswerButtons();
}

void UIDialogVerify::WireAnswerButtons() {
    // The flag keeps a second call from connecting the buttons twice, which would make one tap
    // count as two answers.
    if (m_wired) return;
    m_wired = true;
    for (size_t i = 0; i < p_AnswerBtnList.size(); ++i)
        if (qe::Button* b = p_AnswerBtnList[i].get())
            b->onClick.connect(this, [this, i] { VerifyAnswer(static_cast<int>(i)); });
}

void UIDialogVerify::OnEnable() {
    // ResetValue must come first: after Appear it would stop the entry animation, and after
    // GenerateQuestion it would clear the list of shown numbers.
    ResetValue();
    GenerateQuestion();
    Appear();
}

void UIDialogVerify::Start() {
    if (p_hideOnStart) gameObject()->SetActive(false);
}

void UIDialogVerify::ShowVerify(std::function<void()> callBack) {
    gameObject()->SetActive(true);
    if (OnShow) OnShow();
    OnSuccess = [this, callBack = std::move(callBack)] {
        CloseDialog();
        if (callBack) callBack();
    };
}

void UIDialogVerify::ResetValue() {
    m_NumOfIncorrectChoices = 0;
    if (qe::RectTransform* panel = p_DialogPanel.get()) {
        glm::vec3 p = panel->transform().localPosition();
        // Disappear leaves the panel at kLeaveHeight, so y goes back to 0, or the next opening
        // would play far below its place.
        panel->transform().SetLocalPosition({p.x, 0.0f, p.z});
    }
    m_GeneratedValueList.clear();
    // Colours are read on the first reset alone, before Appear tints the images; a later read
    // could take the disabled colour for the default. A null image still adds an entry, which
    // keeps the indexes in step with p_AnswerBtnImgList.
    if (!m_hasDefaultColors) {
        m_hasDefaultColors = true;
        m_DefaultAnswerBtnColorList.clear();
        for (const auto& img : p_AnswerBtnImgList)
            m_DefaultAnswerBtnColorList.push_back(img ? img->color() : qe::Color::white());
    }
    // Whatever else was moving stops with it: the gate takes the whole screen's attention.
    qe::DOTween::KillAll(false);
}

std::string UIDialogVerify::SetQuestion(float r, int a, int b) {
    // With a = 3 and b = 4, r = 0.7 stores 7 and returns "3 + 4 = ?", while r = 0.5 is not above
    // the limit and stores 12 for "3 x 4 = ?".
    if (r > 0.5f) {
        m_CurMathResult = a + b;
        return std::to_string(a) + " + " + std::to_string(b) + " = ?";
    }
    m_CurMathResult = a * b;
    return std::to_string(a) + " x " + std::to_string(b) + " = ?";
}

void UIDialogVerify::GenerateQuestion() {
    qe::Text* question = p_QuestionTM.get();
    if (!question || p_AnswerTMList.empty()) return;
    float r = qe::Random::value();
    int a = qe::Random::Range(0, 10);
    int b = qe::Random::Range(0, 10);
    std::string text = SetQuestion(r, a, b);
    m_GeneratedValueList.clear();
    m_GeneratedValueList.push_back(m_CurMathResult);
    question->SetText(std::move(text));

    const int count = static_cast<int>(p_AnswerTMList.size());
    // The result is used as an index, so Range must leave out its upper bound; a and b above are
    // then 0 to 9 and the right answer is at most 81.
    m_CorrectIndex = qe::Random::Range(0, count);
    qe::Text* right = p_AnswerTMList[m_CorrectIndex].get();
    if (!right) return;
    right->SetText(std::to_string(m_CurMathResult));
    for (int i = 0; i < count; ++i) {
        if (i == m_CorrectIndex) continue;
        qe::Text* answer = p_AnswerTMList[i].get();
        // Takes the first draw not yet on the list: with 12 as the right answer, a draw of 12 is
        // thrown away and a following 45 is shown and listed. The limit ends the search even when
        // every number from 0 to 99 is taken, and the label then keeps its old text.
        for (int draw = 0; draw < kWrongAnswerDraws; ++draw) {
            int value = qe::Random::Range(0, 100);
            if (std::find(m_GeneratedValueList.begin(), m_GeneratedValueList.end(), value) !=
                m_GeneratedValueList.end())
                continue;
            if (answer) answer->SetText(std::to_string(value));
            m_GeneratedValueList.push_back(value);
            break;
        }
    }
}

void UIDialogVerify::Appear() {
    qe::RectTransform* panel = p_DialogPanel.get();
    if (!panel) return;
    // Buttons stay disabled until the punch ends, so no tap is judged while the panel is still
    // arriving.
    EnableAnswerBtns(false);
    qe::DOPunchPosition(panel->transform(), {0.0f, -500.0f, 0.0f}, kAppearPunchSeconds, 2, 1.0f, false)
        .OnComplete([self = qe::Ref<UIDialogVerify>(this)] {
            if (UIDialogVerify* d = self.get()) d->EnableAnswerBtns(true);
        });
}

void UIDialogVerify::Disappear() {
    qe::RectTransform* panel = p_DialogPanel.get();
    if (!panel) return;
    qe::DOLocalMoveY(panel->transform(), kLeaveHeight, kLeaveSeconds)
        .SetEase(qe::Ease::InOutFlash)
        .OnComplete([self = qe::Ref<UIDialogVerify>(this)] {
            if (UIDialogVerify* d = self.get()) {
                // Waits for the end of the slide, because it moves the panel back to y 0, which
                // would show if done earlier. This path calls neither OnSuccess nor OnClose.
                d->ResetValue();
                d->gameObject()->SetActive(false);
            }
        });
}

void UIDialogVerify::EnableAnswerBtns(bool enable) {
    for (const auto& b : p_AnswerBtnList)
        if (b) b->SetInteractable(enable);
    for (size_t i = 0; i < p_AnswerBtnImgList.size(); ++i) {
        qe::Image* img = p_AnswerBtnImgList[i].get();
        if (!img) continue;
        qe::Color to = p_NotInteractableColor;
        if (enable)
            to = i < m_DefaultAnswerBtnColorList.size() ? m_DefaultAnswerBtnColorList[i] : img->color();
        qe::DOColor(*img, to, kTintSeconds);
    }
}

void UIDialogVerify::VerifyAnswer(int answerIndex) {
    if (!p_QuestionTM.get() || p_AnswerTMList.empty()) return;
    if (answerIndex < 0 || answerIndex >= static_cast<int>(p_AnswerTMList.size())) return;
    qe::Text* chosen = p_AnswerTMList[answerIndex].get();
    int value = 0;
    // The label's number is compared, not the index with m_CorrectIndex, so a label that is null
    // or not a number counts as a wrong answer.
    bool right = chosen && ReadNumber(chosen->text(), value) && value == m_CurMathResult;
    if (right) {
        if (OnSuccess) {
            // The action may open a page or end the run; a copy keeps it alive while it runs.
            auto success = OnSuccess;
            success();
        }
        PlaySound("Get-Item-1");
        CloseDialog();
        return;
    }
    ++m_NumOfIncorrectChoices;
    // With a limit of 3, the first two misses lead to a new question and the third sends the panel
    // away. ResetValue sets the count back to 0.
    if (m_NumOfIncorrectChoices == m_MaxIncorrectChoices) {
        Disappear();
        return;
    }
    qe::RectTransform* panel = p_DialogPanel.get();
    if (!panel) {
        // Nothing to shake: a new question at once, rather than buttons left disabled for good.
        GenerateQuestion();
        return;
    }
    EnableAnswerBtns(false);
    qe::DOPunchPosition(panel->transform(), {-75.0f, 0.0f, 0.0f}, kWrongShakeSeconds, 12, 1.0f, false)
        .OnComplete([self = qe::Ref<UIDialogVerify>(this)] {
            if (UIDialogVerify* d = self.get()) {
                d->EnableAnswerBtns(true);
                d->GenerateQuestion();
            }
        });
}

void UIDialogVerify::CloseDialog() {
    if (OnClose) OnClose();
    gameObject()->SetActive(false);
}

void UIDialogVerify::OnClickClose() {
    PlaySound("Button-Game-Notification-Particle-Ping");
    CloseDialog();
}
