// The parental gate's question, answers and animations. A child who cannot read still has habits:
// the smallest number, the biggest, the first button, the same place, as fast as possible. So the
// wrong answers sit near the right one with as many digits, the right one takes each rank and each
// place equally often, every habit is right one time in six, and it must be right four times in a
// row. Answers never take a tap while the panel moves, and the waits after failed openings outlive
// the scene, so leaving for the menu does not start them afresh. The gate moves on unscaled time, so
// it works while the game behind it is stopped.
#include "game/ui/UIDialogVerify.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "engine/animator/AnimatorEvents.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Ease.h"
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
        .Field("p_HintTM", &UIDialogVerify::p_HintTM)
        .Field("p_AnswerTMList", &UIDialogVerify::p_AnswerTMList)
        .Field("p_AnswerBtnList", &UIDialogVerify::p_AnswerBtnList)
        .Field("p_AnswerBtnImgList", &UIDialogVerify::p_AnswerBtnImgList)
        .Field("p_ProgressImgList", &UIDialogVerify::p_ProgressImgList)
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
// The new answers grow into place after a right one, so a grown-up sees that they changed.
constexpr float kSwapSeconds = 0.35f;
constexpr float kSwapFromScale = 0.6f;

// Failed openings and waits belong to the run, not to one scene's gate.
struct GateMemory {
    int failedInARow = 0;
    int waits = 0;
    float openAgainAt = 0.0f;  // unscaled seconds
};

GateMemory& Memory() {
    return qe::Engine::Current().State<GateMemory>();
}

void PlaySound(const char* name) {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayNewSoundV1(name, 1.0f, false, false, nullptr);
}

// The whole text as a decimal number; false for anything else (an empty or hand-edited label).
bool ReadNumber(const std::string& text, int& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last;
}

int Result(bool sum, int a, int b) {
    return sum ? a + b : a * b;
}

// Every pair of digits whose sum (or product) leaves room for near answers of as many digits.
const std::vector<std::pair<int, int>>& Pairs(bool sum) {
    static const auto make = [](bool s) {
        std::vector<std::pair<int, int>> pairs;
        for (int a = 0; a <= 9; ++a)
            for (int b = 0; b <= 9; ++b)
                if (Result(s, a, b) >= UIDialogVerify::kSmallestResult) pairs.emplace_back(a, b);
        return pairs;
    };
    static const std::vector<std::pair<int, int>> sums = make(true), products = make(false);
    return sum ? sums : products;
}

// `count` different numbers drawn from [lo, hi] (fewer when the range holds fewer).
std::vector<int> DrawDistinct(int lo, int hi, int count) {
    std::vector<int> pool;
    for (int v = lo; v <= hi; ++v) pool.push_back(v);
    std::vector<int> out;
    while (count-- > 0 && !pool.empty()) {
        size_t i = static_cast<size_t>(qe::Random::Range(0, static_cast<int>(pool.size())));
        out.push_back(pool[i]);
        pool.erase(pool.begin() + static_cast<long>(i));
    }
    return out;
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
    BeginOpening();
}

void UIDialogVerify::Start() {
    if (p_hideOnStart) gameObject()->SetActive(false);
}

void UIDialogVerify::Update() {
    if (!m_waiting) return;
    if (secondsToWait() > 0.0f) {
        ShowWaitSeconds();
        return;
    }
    BeginOpening();
}

void UIDialogVerify::ForgetFailures() {
    Memory() = GateMemory{};
}

std::string UIDialogVerify::HintText() {
    return "Grown-ups: tap the answer " + std::to_string(kRightAnswersToPass) + " times";
}

float UIDialogVerify::secondsToWait() const {
    return std::max(0.0f, Memory().openAgainAt - qe::Time::unscaledTime());
}

void UIDialogVerify::BeginOpening() {
    ResetValue();
    if (secondsToWait() > 0.0f) {
        ShowWait();
        return;
    }
    m_waiting = false;
    ShowAnswers(true);
    if (qe::Text* hint = p_HintTM.get()) hint->SetText(HintText());
    GenerateQuestion();
    Appear();
}

void UIDialogVerify::ShowWait() {
    m_waiting = true;
    ShowAnswers(false);
    if (qe::Text* hint = p_HintTM.get()) hint->SetText(kWaitHintText);
    m_shownWaitSeconds = -1;
    ShowWaitSeconds();
}

void UIDialogVerify::ShowWaitSeconds() {
    const int seconds = static_cast<int>(std::ceil(secondsToWait()));
    if (seconds == m_shownWaitSeconds) return;
    m_shownWaitSeconds = seconds;
    if (qe::Text* question = p_QuestionTM.get()) question->SetText("Wait " + std::to_string(seconds) + " s");
}

void UIDialogVerify::ShowAnswers(bool show) {
    for (const auto& b : p_AnswerBtnList)
        if (b) {
            b->SetInteractable(false);  // until the panel has settled
            b->gameObject()->SetActive(show);
        }
    for (const auto& mark : p_ProgressImgList)
        if (mark) mark->gameObject()->SetActive(show);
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
    m_RightAnswers = 0;
    if (qe::RectTransform* panel = p_DialogPanel.get()) {
        glm::vec3 p = panel->transform().localPosition();
        panel->transform().SetLocalPosition({p.x, 0.0f, p.z});
    }
    m_GeneratedValueList.clear();
    if (!m_hasDefaultColors) {
        m_hasDefaultColors = true;
        m_DefaultAnswerBtnColorList.clear();
        for (const auto& img : p_AnswerBtnImgList)
            m_DefaultAnswerBtnColorList.push_back(img ? img->color() : qe::Color::white());
        for (const auto& mark : p_ProgressImgList)
            m_DefaultProgressColorList.push_back(mark ? mark->color() : qe::Color::white());
    }
    // Its own movements start afresh. The game's are left alone: the grown-ups' corner stops game
    // time behind the gate and gives it back at the very moment it was left.
    StopOwnTweens();
    for (const auto& b : p_AnswerBtnList)
        if (b) b->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    ShowProgress();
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
    const float r = qe::Random::value();
    const bool sum = r > 0.5f;
    const std::vector<std::pair<int, int>>& pairs = Pairs(sum);
    const auto [a, b] = pairs[static_cast<size_t>(qe::Random::Range(0, static_cast<int>(pairs.size())))];
    question->SetText(SetQuestion(r, a, b));
    m_RightAnswers = 0;
    ShowProgress();
    DrawAnswers();
}

void UIDialogVerify::DrawAnswers() {
    const int count = static_cast<int>(p_AnswerTMList.size());
    if (count == 0) return;
    const int right = m_CurMathResult;
    // As many digits as the right answer, and near it.
    const int lo = std::max(right < 10 ? 0 : right < 100 ? 10 : 100, right - std::max(kNearby, count));
    const int hi = std::min(right < 10    ? 9
                            : right < 100 ? 99
                                          : right + count,
                            right + std::max(kNearby, count));
    const int below = right - lo, above = hi - right;
    // The right answer's rank: how many wrong answers are smaller. Uniform where the range allows.
    const int fewest = std::max(0, count - 1 - above);
    const int most = std::min(count - 1, below);
    const int smaller = fewest <= most ? qe::Random::Range(fewest, most + 1) : std::min(count - 1, below);
    std::vector<int> wrong = DrawDistinct(lo, right - 1, smaller);
    for (int v : DrawDistinct(right + 1, hi, count - 1 - smaller)) wrong.push_back(v);

    // The right answer and the wrong ones, each at a random place.
    std::vector<int> places(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) places[static_cast<size_t>(i)] = i;
    for (int i = count - 1; i > 0; --i)
        std::swap(places[static_cast<size_t>(i)], places[static_cast<size_t>(qe::Random::Range(0, i + 1))]);
    m_GeneratedValueList.assign(1, right);
    m_CorrectIndex = places[0];
    if (qe::Text* t = p_AnswerTMList[static_cast<size_t>(m_CorrectIndex)].get())
        t->SetText(std::to_string(right));
    for (size_t w = 0; w < wrong.size(); ++w) {
        m_GeneratedValueList.push_back(wrong[w]);
        if (qe::Text* t = p_AnswerTMList[static_cast<size_t>(places[w + 1])].get())
            t->SetText(std::to_string(wrong[w]));
    }
}

void UIDialogVerify::ShowProgress() {
    for (size_t i = 0; i < p_ProgressImgList.size(); ++i)
        if (qe::Image* mark = p_ProgressImgList[i].get()) {
            const qe::Color idle =
                i < m_DefaultProgressColorList.size() ? m_DefaultProgressColorList[i] : mark->color();
            mark->SetColor(static_cast<int>(i) < m_RightAnswers ? p_ProgressDoneColor : idle);
        }
}

void UIDialogVerify::Appear() {
    qe::RectTransform* panel = p_DialogPanel.get();
    if (!panel) {
        EnableAnswerBtns(true);  // nothing to wait for
        return;
    }
    EnableAnswerBtns(false);
    qe::DOPunchPosition(panel->transform(), {0.0f, -500.0f, 0.0f}, kAppearPunchSeconds, 2, 1.0f, false)
        .SetUpdate(true)
        .OnComplete([self = qe::Ref<UIDialogVerify>(this)] {
            if (UIDialogVerify* d = self.get()) d->EnableAnswerBtns(true);
        });
}

void UIDialogVerify::Disappear() {
    // Nothing is answered on the way out.
    EnableAnswerBtns(false);
    qe::RectTransform* panel = p_DialogPanel.get();
    if (!panel) {
        ResetValue();
        gameObject()->SetActive(false);
        return;
    }
    qe::DOLocalMoveY(panel->transform(), kLeaveHeight, kLeaveSeconds)
        .SetEase(qe::Ease::InOutFlash)
        .SetUpdate(true)
        .OnComplete([self = qe::Ref<UIDialogVerify>(this)] {
            if (UIDialogVerify* d = self.get()) {
                d->ResetValue();
                d->gameObject()->SetActive(false);
            }
        });
}

void UIDialogVerify::StopOwnTweens() {
    if (qe::RectTransform* panel = p_DialogPanel.get()) qe::DOTween::Kill(panel->gameObject());
    for (const auto& b : p_AnswerBtnList)
        if (b) qe::DOTween::Kill(b->gameObject());
    for (const auto& img : p_AnswerBtnImgList)
        if (img) qe::DOTween::Kill(img.get());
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
        qe::DOColor(*img, to, kTintSeconds).SetUpdate(true);
    }
}

void UIDialogVerify::NextRound() {
    for (const auto& b : p_AnswerBtnList)
        if (b) b->SetInteractable(false);
    DrawAnswers();
    bool first = true;
    for (const auto& b : p_AnswerBtnList) {
        if (!b) continue;
        b->transform().SetLocalScale({kSwapFromScale, kSwapFromScale, 1.0f});
        auto grow = qe::DOScale(b->transform(), 1.0f, kSwapSeconds).SetUpdate(true);
        if (first)
            grow.OnComplete([self = qe::Ref<UIDialogVerify>(this)] {
                if (UIDialogVerify* d = self.get())
                    for (const auto& button : d->p_AnswerBtnList)
                        if (button) button->SetInteractable(true);
            });
        first = false;
    }
}

void UIDialogVerify::RememberFailure() {
    GateMemory& memory = Memory();
    if (++memory.failedInARow % m_MaxIncorrectChoices != 0) return;
    const float wait =
        std::min(kLongestWaitSeconds, kFirstWaitSeconds * std::pow(2.0f, static_cast<float>(memory.waits)));
    ++memory.waits;
    memory.openAgainAt = qe::Time::unscaledTime() + wait;
}

void UIDialogVerify::VerifyAnswer(int answerIndex) {
    if (!p_QuestionTM.get() || p_AnswerTMList.empty() || m_waiting) return;
    if (answerIndex < 0 || answerIndex >= static_cast<int>(p_AnswerTMList.size())) return;
    qe::Text* chosen = p_AnswerTMList[static_cast<size_t>(answerIndex)].get();
    int value = 0;
    bool right = chosen && ReadNumber(chosen->text(), value) && value == m_CurMathResult;
    if (right) {
        ++m_RightAnswers;
        ShowProgress();
        if (m_RightAnswers < kRightAnswersToPass) {
            PlaySound("Pop");
            NextRound();
            return;
        }
        ForgetFailures();
        if (OnSuccess) {
            // The action may open a page or end the run; a copy keeps it alive while it runs.
            auto success = OnSuccess;
            success();
        }
        PlaySound("Get-Item-1");
        CloseDialog();
        return;
    }
    // One wrong tap ends the opening: a new try would be one more chance for a child's luck.
    ++m_NumOfIncorrectChoices;
    RememberFailure();
    EnableAnswerBtns(false);
    qe::RectTransform* panel = p_DialogPanel.get();
    if (!panel) {
        Disappear();
        return;
    }
    qe::DOPunchPosition(panel->transform(), {-75.0f, 0.0f, 0.0f}, kWrongShakeSeconds, 12, 1.0f, false)
        .SetUpdate(true)
        .OnComplete([self = qe::Ref<UIDialogVerify>(this)] {
            if (UIDialogVerify* d = self.get()) d->Disappear();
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
