// The message dialog: with its button the text sits where the scene put it at the default size;
// alone it is centred at the size asked for, and the last button action is kept.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "game/ui/UIDialogNotification.h"

namespace ui_test {
namespace {

class UIDialogNotificationTest : public UiGameTest {
  protected:
    void SetUp() override {
        UiGameTest::SetUp();
        GameObject* go = Element("UIDialogMessage", canvas_, {0, 0}, {1100, 640}, false);
        dialog_ = go->AddComponent<UIDialogNotification>();
        GameObject* text = Element("Text", go, {0, 150}, {900, 300});
        text->transform().SetLocalPosition({0, 150, 0});  // as the scene data gives it
        dialog_->p_txt = text->AddComponent<qe::Text>();
        GameObject* button = Element("Button", go, {0, -200}, {260, 260});
        button->AddComponent<qe::Image>();
        dialog_->p_button = button->AddComponent<qe::Button>();
    }
    void Press() {
        qe::PointerEventData data;
        dialog_->p_button->OnPointerClick(data);
    }
    UIDialogNotification* dialog_ = nullptr;
};

TEST_F(UIDialogNotificationTest, AMessageWithItsButtonThenOneAloneKeepsTheButtonsAction) {
    int runs = 0;
    dialog_->ShowMessage("First", [&runs] { ++runs; });
    Tick();
    EXPECT_TRUE(dialog_->gameObject()->activeSelf());
    EXPECT_TRUE(dialog_->p_button->gameObject()->activeSelf());
    EXPECT_EQ(dialog_->p_txt->text(), "First");
    EXPECT_EQ(dialog_->p_txt->fontSize(), 80.0f);
    EXPECT_EQ(dialog_->p_txt->transform().localPosition(), glm::vec3(0, 150, 0));

    dialog_->ShowMessage("Second", 50.0f);
    Tick();
    EXPECT_FALSE(dialog_->p_button->gameObject()->activeSelf());
    EXPECT_EQ(dialog_->Message(), "Second");
    EXPECT_EQ(dialog_->p_txt->fontSize(), 50.0f);
    EXPECT_EQ(dialog_->p_txt->transform().localPosition(), glm::vec3(0, 0, 0));

    // Shown with a button again, the text goes back to its place.
    dialog_->ShowMessage("Third", [&runs] { runs += 10; });
    Tick();
    EXPECT_EQ(dialog_->p_txt->transform().localPosition(), glm::vec3(0, 150, 0));
    dialog_->ShowMessage("Fourth", 50.0f);
    dialog_->p_button->gameObject()->SetActive(true);
    Press();
    EXPECT_EQ(runs, 10) << "the action of the last message shown with a button";
    EXPECT_FALSE(dialog_->gameObject()->activeSelf());
    EXPECT_TRUE(Playing("Pop"));
}

}  // namespace
}  // namespace ui_test
