// The dialog registry: panels listed once each, found by exact object name.
#include "game/ui/UI_ABC_Manager.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "game/base/Singleton.h"
#include "game/ui/UIDialogNotification.h"
#include "game/ui/UIDialogVerify.h"

// Keeps a list of panel objects and switches them on and off. The show, hide and dialog shortcuts
// by name share one lookup, OnGetPanel, so a panel must be in panelList, from its bound field or
// AddPanel, before they can reach it. A name that finds nothing is passed over quietly.
QE_REGISTER_COMPONENT(UI_ABC_Manager)

void UI_ABC_Manager::Bind(qe::TypeBuilder<UI_ABC_Manager>& t) {
    t.Field("panelList", &UI_ABC_Manager::panelList);
}

UI_ABC_Manager* UI_ABC_Manager::Instance() {
    return RegisteredInstance<UI_ABC_Manager>();
}

void UI_ABC_Manager::Awake() {
    RegisterFirstInstance(this, false);
}

void UI_ABC_Manager::AddPanel(qe::GameObject* panel) {
    if (!panel) return;
    // A panel listed twice would survive one RemovePanel, which erases only the first match.
    for (const auto& p : panelList)
        if (p.get() == panel) return;
    panelList.emplace_back(panel);
}

void UI_ABC_Manager::RemovePanel(qe::GameObject* panel) {
    auto it =
        std::find_if(panelList.begin(), panelList.end(), [panel](const auto& p) { return p.get() == panel; });
    if (it != panelList.end()) panelList.erase(it);
}

void UI_ABC_Manager::RemoveAllPanel() {
    panelList.clear();
}

// Ignores whether the panel is active, so a hidden one can be found and shown again; entries whose
// object is gone are skipped.
qe::GameObject* UI_ABC_Manager::OnGetPanel(const std::string& panelName) {
    for (const auto& p : panelList)
        if (qe::GameObject* go = p.get(); go && go->name() == panelName) return go;
    return nullptr;
}

void UI_ABC_Manager::OnShowPanel(const std::string& panelName) {
    if (qe::GameObject* go = OnGetPanel(panelName)) go->SetActive(true);
}

void UI_ABC_Manager::OnHidePanel(const std::string& panelName) {
    if (qe::GameObject* go = OnGetPanel(panelName)) go->SetActive(false);
}

void UI_ABC_Manager::OnHideAllPanel() {
    // Hidden panels stay listed. This walks the list itself, so nothing a panel does on being
    // switched off may add or remove panels.
    for (const auto& p : panelList)
        if (qe::GameObject* go = p.get()) go->SetActive(false);
}

void UI_ABC_Manager::ShowDialogParentGate(std::function<void()> callback) {
    qe::GameObject* go = OnGetPanel(kParentGatePanel);
    // Without a listed gate that carries UIDialogVerify the callback is dropped, not run, so a
    // missing gate never counts as passed.
    if (auto* verify = go ? go->GetComponent<UIDialogVerify>() : nullptr)
        verify->ShowVerify(std::move(callback));
}

void UI_ABC_Manager::ShowDialogNotification(const std::string& message, std::function<void()> callback) {
    qe::GameObject* go = OnGetPanel(kMessagePanel);
    if (auto* dialog = go ? go->GetComponent<UIDialogNotification>() : nullptr)
        dialog->ShowMessage(message, std::move(callback));
}

void UI_ABC_Manager::ShowDialogNotification(const std::string& message, float textSize) {
    qe::GameObject* go = OnGetPanel(kMessagePanel);
    if (auto* dialog = go ? go->GetComponent<UIDialogNotification>() : nullptr)
        dialog->ShowMessage(message, textSize);
}

void UI_ABC_Manager::HideDialogNotification() {
    OnHidePanel(kMessagePanel);
}
