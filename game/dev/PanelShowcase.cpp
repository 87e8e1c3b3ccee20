// Opens the chosen panel; a gate passed or a button pressed is written to the log.
#include "game/dev/PanelShowcase.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/platform/Log.h"
#include "game/ui/UIControllerABC.h"
#include "game/ui/UIGrownUpsCorner.h"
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
    // The corner stops game time, and with it the first cover's opening: it waits for the cover.
    if (p_Panel.rfind("Corner", 0) == 0) co_await qe::Seconds(kCornerAfterSeconds);
    Show();
}

void PanelShowcase::Show() {
    UIControllerABC* ui = UIControllerABC::Instance();
    if (!ui) return;
    if (p_Panel == "InGame") {
        ui->ShowUIInGame(true);
    } else if (p_Panel == "EndGame") {
        ui->ShowUIEndGame(true);
    } else if (p_Panel == "Menu") {
        ui->ShowUIMenu(true);
    } else if (p_Panel == "Gate") {
        ui->ShowUIInGame(true);
        ui->ShowVSCallback([] { qe::Log::Warning("showcase: the gate was passed"); });
    } else if (p_Panel == "Notice") {
        ui->ShowUIInGame(true);
        ui->ShowNotice("The game is paused.\nTap the button to go on.");
    } else if (p_Panel.rfind("Corner", 0) == 0) {
        ShowCorner(*ui);
    } else if (p_Panel == "Message") {
        if (UI_ABC_Manager* dialogs = UI_ABC_Manager::Instance())
            dialogs->ShowDialogNotification("A message for a grown-up.",
                                            [] { qe::Log::Warning("showcase: the message was closed"); });
    } else {
        qe::Log::Error("showcase: no panel called " + p_Panel);
    }
}

void PanelShowcase::ShowCorner(UIControllerABC& ui) {
    ui.ShowUIInGame(true);
    qe::GameObject* go = ui.p_GrownUpsCorner.get();
    auto* corner = go ? go->GetComponent<UIGrownUpsCorner>() : nullptr;
    if (!corner) {
        qe::Log::Error("showcase: the overlay has no grown-ups' corner");
        return;
    }
    // As after a right answer at the gate.
    corner->Open();
    if (p_Panel == "CornerProgress") corner->ShowPage(UIGrownUpsCorner::Page::Progress);
    if (p_Panel == "CornerSettings") corner->ShowPage(UIGrownUpsCorner::Page::Settings);
    if (p_Panel == "CornerForget") corner->ShowPage(UIGrownUpsCorner::Page::ConfirmForget);
    // The first page as the goodbye of a day's play shows it, without touching the day's time.
    if (p_Panel == "CornerTimeUp")
        if (qe::GameObject* allow = corner->p_AllowMoreButton.get()) allow->SetActive(true);
}
