// The parental gate: a sum or a product of two digits with several numbered answers, no two alike.
// Only the right answer lets the waiting action run; three wrong answers send the dialog away.
#pragma once

#include <functional>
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
    static constexpr int kWrongAnswerDraws = 1000;

    UIEnum::PANEL_NAME Name() const override { return namePanel; }
    qe::GameObject* GetGameObject() override { return gameObject(); }

    // Opens the gate; `callBack` runs after a right answer. Replaces any action still waiting.
    void ShowVerify(std::function<void()> callBack);
    // Answer button `answerIndex` was tapped.
    void VerifyAnswer(int answerIndex);
    void OnClickClose();
    void CloseDialog();

    void GenerateQuestion();
    // The question for a draw: a sum when r > 0.5, else a product. Sets the result and returns the
    // question's text.
    std::string SetQuestion(float r, int a, int b);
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
    const std::vector<int>& generatedValues() const { return m_GeneratedValueList; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    qe::Color p_NotInteractableColor{210.0f / 255.0f, 210.0f / 255.0f, 210.0f / 255.0f, 1.0f};
    qe::Ref<qe::Text> p_QuestionTM;
    std::vector<qe::Ref<qe::Text>> p_AnswerTMList;
    std::vector<qe::Ref<qe::Button>> p_AnswerBtnList;
    std::vector<qe::Ref<qe::Image>> p_AnswerBtnImgList;
    qe::Ref<qe::RectTransform> p_DialogPanel;
    bool p_hideOnStart = false;
    UIEnum::PANEL_NAME namePanel = UIEnum::PANEL_NAME::DIALOG_VERIFY;

  private:
    // Each answer button calls VerifyAnswer with its place in the list.
    void WireAnswerButtons();

    std::vector<int> m_GeneratedValueList;
    std::vector<qe::Color> m_DefaultAnswerBtnColorList;
    bool m_hasDefaultColors = false;
    int m_CurMathResult = 0;
    int m_MaxIncorrectChoices = 3;
    int m_NumOfIncorrectChoices = 0;
    int m_CorrectIndex = 0;
    bool m_wired = false;
};
