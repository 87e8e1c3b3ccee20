// A message dialog: a text and, when a message asks for it, a single button that runs an action.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Event.h"
#include "game/ui/UIBase.h"

namespace qe {
class Button;
class Text;
}  // namespace qe

class UIDialogNotification : public UIBase {
    QE_COMPONENT(UIDialogNotification, UIBase)
  public:
    static constexpr float kDefaultTextSize = 80.0f;

    UIEnum::PANEL_NAME Name() const override { return namePanel; }
    qe::GameObject* GetGameObject() override { return gameObject(); }

    // With the button: `onClick` runs when it is pressed; the text sits where the scene laid it out.
    void ShowMessage(const std::string& message, std::function<void()> onClick);
    // The message alone, centred, at `textSize`; the last button action stays as it was.
    void ShowMessage(const std::string& message, float textSize);
    void OnClickButton();

    const std::string& Message() const { return m_message; }
    void SetMessage(const std::string& message);

    // Declared for the message property; nothing raises it.
    qe::Event<UIDialogNotification, std::string> PropertyChanged;

    void Awake() override;
    void Start() override;

    UIEnum::PANEL_NAME namePanel = UIEnum::PANEL_NAME::DIALOG_MESSAGE;
    qe::Ref<qe::Text> p_txt;
    qe::Ref<qe::Button> p_button;
    bool p_hideOnStart = false;
    std::function<void()> OnClick;
    glm::vec3 textPosition{0.0f};
    float defaultTextSize = kDefaultTextSize;

  private:
    std::string m_message;
};
