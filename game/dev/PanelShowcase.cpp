// Opens the chosen panel; a gate passed or a button pressed is written to the log.
#include "game/dev/PanelShowcase.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/platform/Log.h"
#include "game/ui/UIControllerABC.h"
#include "game/ui/UI_ABC_Manager.h"

// Shows one overlay panel, chosen by the text in p_Panel, and logs when the gate is passed or the
// message closed. Start only launches a coroutine, which lets one frame go by and then calls Show
// once.
QE_REGISTER_COMPONENT(PanelShowcase)

void PanelShowcase::Bind(qe::TypeBuilder<PanelShowcase>& t) {
    t.Field("p_Panel", &PanelShowcase::p_Panel);
}

void PanelShowcase::Start() {
    StartCoroutine(ShowSoon());
}

qe::Routine PanelShowcase::ShowSoon() {
    co_await qe::NextFrame();
    Show();
}

void PanelShowcase::Show() {
    UIControllerABC* ui = UIControllerABC::Instance();
    // With no UI controller in the scene nothing opens and nothing is logged.
    if (!ui) return;
    if (p_Panel == "InGame") {
        ui->ShowUIInGame(true);
    } else if (p_Panel == "EndGame") {
        ui->ShowUIEndGame(true);
    } else if (p_Panel == "Menu") {
        ui->ShowUIMenu(true);
    } else if (p_Panel == "Gate") {
        // The gate and the notice are opened after the in-game panel.
        ui->ShowUIInGame(true);
        ui->ShowVSCallback([] { qe::Log::Warning("showcase: the gate was passed"); });
    } else if (p_Panel == "Notice") {
        ui->ShowUIInGame(true);
        ui->ShowNotice("The game is paused.\nTap the button to go on.");
    } else if (p_Panel == "Message") {
        if (UI_ABC_Manager* dialogs = UI_ABC_Manager::Instance())
            dialogs->ShowDialogNotification("A message for a grown-up.",
                                            [] { qe::Log::Warning("showcase: the message was closed"); });
    } else {
        // Names must match exactly, capitals included: "gate" ends up here.
        qe::Log::Error("showcase: no panel called " + p_Panel);
    }
}
