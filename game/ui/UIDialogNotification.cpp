// The message dialog's two ways of showing a text, and its button.
#include "game/ui/UIDialogNotification.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"

// Shows a text message in a panel in one of two forms, with a button that runs an action or as
// plain centred text. Awake records where the scene placed the text, both ShowMessage overloads
// pass their text through SetMessage, and a button press ends in OnClickButton, which runs the
// stored action and hides the panel.
QE_REGISTER_COMPONENT(UIDialogNotification)

void UIDialogNotification::Bind(qe::TypeBuilder<UIDialogNotification>& t) {
    t.Field("namePanel", &UIDialogNotification::namePanel)
        .Field("p_txt", &UIDialogNotification::p_txt)
        .Field("p_button", &UIDialogNotification::p_button)
        .Field("p_hideOnStart", &UIDialogNotification::p_hideOnStart)
        .Field("defaultTextSize", &UIDialogNotification::defaultTextSize);
}

void UIDialogNotification::Awake() {
    // Has to be read before the centred form of ShowMessage moves the text, because the button
    // form puts the text back at this position.
    if (qe::Text* text = p_txt.get()) textPosition = text->transform().localPosition();
    if (qe::Button* button = p_button.get())
        button->onClick.connect(this, &UIDialogNotification::OnClickButton);
}

void UIDialogNotification::Start() {
    if (p_hideOnStart) gameObject()->SetActive(false);
}

void UIDialogNotification::SetMessage(const std::string& message) {
    m_message = message;
    if (qe::Text* text = p_txt.get()) text->SetText(m_message);
}

void UIDialogNotification::ShowMessage(const std::string& message, std::function<void()> onClick) {
    gameObject()->SetActive(true);
    if (qe::Button* button = p_button.get()) button->gameObject()->SetActive(true);
    SetMessage(message);
    OnClick = std::move(onClick);
    if (qe::Text* text = p_txt.get()) {
        // Position and size are both set again, since the centred form may have left the text at
        // zero and in another size.
        text->transform().SetLocalPosition(textPosition);
        text->SetFontSize(defaultTextSize);
    }
}

void UIDialogNotification::ShowMessage(const std::string& message, float textSize) {
    gameObject()->SetActive(true);
    if (qe::Button* button = p_button.get()) button->gameObject()->SetActive(false);
    SetMessage(message);
    if (qe::Text* text = p_txt.get()) {
        text->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        text->SetFontSize(textSize);
    }
}

void UIDialogNotification::OnClickButton() {
    // An empty function is skipped, so a message shown with no action still plays its sound and
    // closes.
    if (OnClick) {
        auto action = OnClick;  // the action may show another message, which replaces OnClick
        action();
    }
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayNewSoundV1("Pop", 1.0f, false, false, nullptr);
    gameObject()->SetActive(false);
}
