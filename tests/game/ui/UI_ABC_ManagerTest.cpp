// The dialog registry: panels listed once each, found by exact name (the first of a shared name),
// and the shortcuts to the gate and the message dialog.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "game/ui/UIDialogNotification.h"
#include "game/ui/UI_ABC_Manager.h"

namespace ui_test {
namespace {

// Drives one registry through listing, lookup, showing and hiding of panels, then through its
// shortcuts to the gate and the message dialog. Each test gets a new registry on its own object,
// and builds its panels inactive under the fixture's canvas, so a panel found active was shown by
// the registry. State is mostly read straight after a call; frames run only where a removal or the
// gate needs them.
class UI_ABC_ManagerTest : public UiGameTest {
  protected:
    void SetUp() override {
        // Must come first: it makes the engine and canvas that the registry and panels need.
        UiGameTest::SetUp();
        manager_ = GameObject::Create("Dialogs")->AddComponent<UI_ABC_Manager>();
    }
    UI_ABC_Manager* manager_ = nullptr;
};

TEST_F(UI_ABC_ManagerTest, PanelsAreListedOnceAndFoundByTheirExactName) {
    GameObject* first = Element("Panel", canvas_, {0, 0}, {10, 10}, false);
    GameObject* second = Element("Panel", canvas_, {0, 0}, {10, 10}, false);
    GameObject* other = Element("panel", canvas_, {0, 0}, {10, 10}, false);
    // Duplicates are judged by object, not by name: four adds leave three entries, since `first`
    // repeats but `second` only shares its name.
    for (GameObject* p : {first, first, second, other}) manager_->AddPanel(p);
    EXPECT_EQ(manager_->panelList.size(), 3u);
    manager_->OnShowPanel("Panel");
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf()) << "only the first of a shared name";
    EXPECT_FALSE(other->activeSelf()) << "names match case and all";
    EXPECT_EQ(manager_->OnGetPanel("panel"), other);
    EXPECT_EQ(manager_->OnGetPanel("Nothing"), nullptr);
    manager_->OnShowPanel("Nothing");  // ignored
    manager_->OnHidePanel("Panel");
    EXPECT_FALSE(first->activeSelf());
    manager_->RemovePanel(first);
    EXPECT_EQ(manager_->OnGetPanel("Panel"), second);
    // Shows both remaining panels first, otherwise the checks after OnHideAllPanel would pass
    // without it.
    manager_->OnShowPanel("Panel");
    manager_->OnShowPanel("panel");
    manager_->OnHideAllPanel();
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    manager_->RemoveAllPanel();
    EXPECT_TRUE(manager_->panelList.empty());
}

TEST_F(UI_ABC_ManagerTest, ASecondRegistryRemovesItself) {
    GameObject* copy = GameObject::Create("MoreDialogs");
    copy->AddComponent<UI_ABC_Manager>();
    Tick();
    EXPECT_EQ(UI_ABC_Manager::Instance(), manager_);
    EXPECT_EQ(engine().Find("MoreDialogs"), nullptr);
}

TEST_F(UI_ABC_ManagerTest, TheShortcutsOpenTheGateAndTheMessageWhenTheyAreThere) {
    int runs = 0;
    manager_->ShowDialogParentGate([&runs] { ++runs; });  // no gate listed: nothing happens
    UIDialogVerify* gate = MakeGate();
    gate->gameObject()->SetName("ParentGate");
    manager_->AddPanel(gate->gameObject());
    // The callback given while no gate was listed is dropped, not kept for later, so `runs` ends
    // at 1 and not 2.
    manager_->ShowDialogParentGate([&runs] { ++runs; });
    EXPECT_TRUE(gate->gameObject()->activeSelf());
    RunFor(1.6);
    PassGate(gate);
    EXPECT_EQ(runs, 1);

    GameObject* message = Element("UIDialogMessage", canvas_, {0, 0}, {1100, 640}, false);
    auto* dialog = message->AddComponent<UIDialogNotification>();
    dialog->p_txt = Element("Text", message, {0, 70}, {900, 300})->AddComponent<qe::Text>();
    manager_->AddPanel(message);
    // No frame runs before the hide, so the call itself closes the message, not elapsed time.
    manager_->ShowDialogNotification("Hello", 60.0f);
    EXPECT_TRUE(message->activeSelf());
    EXPECT_EQ(dialog->Message(), "Hello");
    manager_->HideDialogNotification();
    EXPECT_FALSE(message->activeSelf());
}

}  // namespace
}  // namespace ui_test
