// A registry of the scene's dialog panels by object name, with shortcuts to the parental gate
// ("ParentGate") and the message dialog ("UIDialogMessage"). One per scene; a second copy removes
// its own object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"

class UI_ABC_Manager : public qe::Component {
    QE_COMPONENT(UI_ABC_Manager, qe::Component)
  public:
    static constexpr const char* kParentGatePanel = "ParentGate";
    static constexpr const char* kMessagePanel = "UIDialogMessage";

    static UI_ABC_Manager* Instance();

    void AddPanel(qe::GameObject* panel);
    void RemovePanel(qe::GameObject* panel);
    void RemoveAllPanel();
    // The first listed panel of exactly this name; unknown names are ignored.
    void OnShowPanel(const std::string& panelName);
    qe::GameObject* OnGetPanel(const std::string& panelName);
    void OnHidePanel(const std::string& panelName);
    void OnHideAllPanel();
    void ShowDialogParentGate(std::function<void()> callback);
    void ShowDialogNotification(const std::string& message, std::function<void()> callback);
    void ShowDialogNotification(const std::string& message, float textSize);
    void HideDialogNotification();

    void Awake() override;

    std::vector<qe::Ref<qe::GameObject>> panelList;
};
