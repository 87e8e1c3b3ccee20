// A button calls the operation named in its data on the nearest component above it that has one.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "game/ui/UIButtonCall.h"
#include "game/ui/UIControllerABC.h"

namespace ui_test {
namespace {

class UIButtonCallTest : public UiGameTest {
  protected:
    UIButtonCall* MakeButton(GameObject* parent, const std::string& method) {
        GameObject* go = Element("Button", parent, {0, 0}, {260, 260}, false);
        go->AddComponent<qe::Image>();
        button_ = go->AddComponent<qe::Button>();
        auto* call = go->AddComponent<UIButtonCall>();
        call->p_Method = method;
        go->SetActive(true);
        return call;
    }
    void Tap() {
        qe::PointerEventData data;
        button_->OnPointerClick(data);
    }
    qe::Button* button_ = nullptr;
};

TEST_F(UIButtonCallTest, ATapCallsTheNamedOperationOfTheControllerAboveIt) {
    canvas_->AddComponent<UIControllerABC>();
    GameObject* panel = Element("UIInGame", canvas_, {0, 0}, {2048, 1536});
    MakeButton(panel, "ClickMenu");
    ASSERT_FALSE(UIControllerABC::m_isBackFromGame());
    Tap();
    EXPECT_TRUE(UIControllerABC::m_isBackFromGame());
}

TEST_F(UIButtonCallTest, AnOperationNothingAboveHasIsAnErrorLineAndNoCall) {
    canvas_->AddComponent<UIControllerABC>();
    UIButtonCall* call = MakeButton(canvas_, "ClickNowhere");
    EXPECT_FALSE(call->Call());
    EXPECT_TRUE(log_.contains("has no operation ClickNowhere"));
    // A named target is searched instead of the button's own parents.
    GameObject* other = GameObject::Create("Elsewhere");
    call->p_Method = "ClickMenu";
    call->p_Target = other;
    EXPECT_FALSE(call->Call());
    EXPECT_FALSE(UIControllerABC::m_isBackFromGame());
}

}  // namespace
}  // namespace ui_test
