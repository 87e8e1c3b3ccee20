// The dialogs' common base: the base itself names no kind of panel, each dialog names its own.
#include <gtest/gtest.h>

#include <stdexcept>

#include "UiFixture.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIDialogNotification.h"

namespace ui_test {
namespace {

// Asks a bare base and two dialogs for their panel kind and object, and checks that the base
// refuses the first with an exception and answers the second with null.
class UIBaseTest : public UiGameTest {};

TEST_F(UIBaseTest, TheBaseHasNoKindAndEachDialogReportsItsOwnAndItsObject) {
    auto* base = GameObject::Create("Base")->AddComponent<UIBase>();
    EXPECT_THROW(base->Name(), std::logic_error);
    EXPECT_EQ(base->GetGameObject(), nullptr);

    UIDialogVerify* gate = MakeGate();
    GameObject* message = Element("UIDialogMessage", canvas_, {0, 0}, {100, 100});
    auto* notification = message->AddComponent<UIDialogNotification>();
    // A kind other than the dialog's own subject shows that Name reads this field.
    notification->namePanel = UIEnum::PANEL_NAME::LOCK_SCREEN;
    // Going through interface pointers checks the overrides that callers holding a plain panel
    // will reach.
    const IPanelBase* panels[] = {gate, notification};
    EXPECT_EQ(panels[0]->Name(), UIEnum::PANEL_NAME::DIALOG_VERIFY);
    EXPECT_EQ(panels[1]->Name(), UIEnum::PANEL_NAME::LOCK_SCREEN) << "the value the scene set";
    EXPECT_EQ(gate->GetGameObject(), gate->gameObject());
    EXPECT_EQ(notification->GetGameObject(), message);
}

}  // namespace
}  // namespace ui_test
