// The parental gate: a sum or a product of two digits with several numbered answers, no two alike.
// A grown-up finds the right answer four times in a row, the answers changing after each; one wrong
// tap sends the gate away, and three failed openings in a row make it wait before it opens again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "game/ui/UIBase.h"

namespace qe {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace qe

class UIDialogVerify : public UIBase {
    QE_COMPONENT(UIDialogVerify, UIBase)
  public:
    // Right answers in a row that pass the gate. Each is a fresh one-in-six for a child who cannot
    // read, so four keep a tapping child under one pass in a thousand openings.
    static constexpr int kRightAnswersToPass = 4;
    // The smallest result a question may have: two digits with five of the same length on each side,
    // so the right answer is as often the smallest, the largest or any other of six.
    static constexpr int kSmallestResult = 15;
    // How far from the right result the wrong answers are drawn (at least the answers' count).
    static constexpr int kNearby = 12;
    // The first wait after three failed openings in a row; each later one is twice the one before.
    static constexpr float kFirstWaitSeconds = 30.0f;
    static constexpr float kLongestWaitSeconds = 240.0f;

    UIEnum::PANEL_NAME Name() const override { return namePanel; }
    qe::GameObject* GetGameObject() override { return gameObject(); }

    // Opens the gate; `callBack` runs after a right answer. Replaces any action still waiting.
    void ShowVerify(std::function<void()> callBack);
    // Answer button `answerIndex` was tapped.
    void VerifyAnswer(int answerIndex);
    void OnClickClose();
    void CloseDialog();

    // A new question and its first set of answers.
    void GenerateQuestion();
    // The question for a draw: a sum when r > 0.5, else a product. Sets the result and returns the
    // question's text.
    std::string SetQuestion(float r, int a, int b);
    // New answers to the current question: the result at a random place, the others near it.
    void DrawAnswers();
    void ResetValue();
    void Appear();
    void Disappear();
    void EnableAnswerBtns(bool enable);

    std::function<void()> OnSuccess;
    std::function<void()> OnShow;
    std::function<void()> OnClose;

    int curMathResult() const { return m_CurMathResult; }
    int correctIndex() const { return m_CorrectIndex; }
    int numOfIncorrectChoices() const { return m_NumOfIncorrectChoices; }
    int rightAnswers() const { return m_RightAnswers; }
    const std::vector<int>& generatedValues() const { return m_GeneratedValueList; }
    // The gate is up but holds no question: too many failed openings, and the wait is not over.
    bool waiting() const { return m_waiting; }
    // Seconds of the current wait still to go (0 when the gate may be answered).
    float secondsToWait() const;

    // The run's failed openings and any wait are forgotten, as after a pass. For the odds harness,
    // which measures each opening on its own and would otherwise spend most of its time waiting.
    static void ForgetFailures();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    qe::Color p_NotInteractableColor{210.0f / 255.0f, 210.0f / 255.0f, 210.0f / 255.0f, 1.0f};
    qe::Color p_ProgressDoneColor{0.33f, 0.74f, 0.36f, 1.0f};
    qe::Ref<qe::Text> p_QuestionTM;
    // A line for the grown-up; during a wait it says why the question is not there.
    qe::Ref<qe::Text> p_HintTM;
    std::vector<qe::Ref<qe::Text>> p_AnswerTMList;
    std::vector<qe::Ref<qe::Button>> p_AnswerBtnList;
    std::vector<qe::Ref<qe::Image>> p_AnswerBtnImgList;
    // One mark per right answer needed, filled as they come.
    std::vector<qe::Ref<qe::Image>> p_ProgressImgList;
    qe::Ref<qe::RectTransform> p_DialogPanel;
    bool p_hideOnStart = false;
    UIEnum::PANEL_NAME namePanel = UIEnum::PANEL_NAME::DIALOG_VERIFY;

    // What the line for the grown-up says while a question is up, and during a wait.
    static std::string HintText();
    static constexpr const char* kWaitHintText = "Too many wrong answers";

  private:
    // Each answer button calls VerifyAnswer with its place in the list.
    void WireAnswerButtons();
    // A question, once any wait is over; otherwise the wait with its count-down.
    void BeginOpening();
    void ShowWait();
    void ShowWaitSeconds();
    void ShowAnswers(bool show);
    void ShowProgress();
    // The answers change for the next right answer; they take taps again once they have settled.
    void NextRound();
    // Ends the gate's own movements (panel, answers, tints), and nothing of the game's.
    void StopOwnTweens();
    // Counts a failed opening and, after three in a row, starts a wait.
    void RememberFailure();

    std::vector<int> m_GeneratedValueList;
    std::vector<qe::Color> m_DefaultAnswerBtnColorList;
    std::vector<qe::Color> m_DefaultProgressColorList;
    bool m_hasDefaultColors = false;
    int m_CurMathResult = 0;
    int m_MaxIncorrectChoices = 3;  // failed openings in a row before a wait
    int m_NumOfIncorrectChoices = 0;
    int m_CorrectIndex = 0;
    int m_RightAnswers = 0;
    int m_shownWaitSeconds = -1;
    bool m_waiting = false;
    bool m_wired = false;
};
