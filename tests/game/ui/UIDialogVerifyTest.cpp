// The parental gate: its questions, its answers (no two alike), its timing, and that nothing but a
// right answer runs the waiting action, also against a bot tapping at random.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Random.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"
#include "game/ui/UIDialogVerify.h"

namespace ui_test {
namespace {

// These tests follow the gate from making a question to each way it can end: a right answer, a
// third wrong one or the close button. ShowVerify stores the waiting action and opens the gate,
// RunFor moves game time past the animations that keep the answers disabled, and Tap presses an
// answer by index. The right index must be looked up again after each wrong answer, because the
// question changes. Counters captured by the actions show whether and how often they ran.
class UIDialogVerifyTest : public UiGameTest {
  protected:
    // Opens the gate with an action that counts its runs, and lets the opening jolt settle.
    UIDialogVerify* OpenSettled(int& runs, int answers = 6) {
        // The gate is built on the first call and reused afterwards, so the number of answers
        // counts only that first time.
        UIDialogVerify* gate = gate_ ? gate_ : (gate_ = MakeGate(answers));
        // The action holds a reference to the caller's counter, which must live as long as the
        // action can still run.
        gate->ShowVerify([&runs] { ++runs; });
        RunFor(1.6);
        return gate;
    }
    UIDialogVerify* gate_ = nullptr;
};

TEST_F(UIDialogVerifyTest, AQuestionIsASumAboveOneHalfAndAProductOtherwise) {
    struct Case {
        float r;
        int a, b;
        const char* text;
        int result;
    };
    const Case cases[] = {
        {0.5f, 3, 4, "3 x 4 = ?", 12},  // exactly one half is a product
        {0.9f, 0, 7, "0 + 7 = ?", 7},  {0.2f, 0, 7, "0 x 7 = ?", 0}, {0.51f, 9, 9, "9 + 9 = ?", 18},
        {0.0f, 9, 9, "9 x 9 = ?", 81}, {1.0f, 0, 0, "0 + 0 = ?", 0},
    };
    UIDialogVerify* gate = MakeGate();
    for (const Case& c : cases) {
        // SetQuestion returns the text and also stores the result, so it must run before the next
        // check. With 0.51, 9 and 9 it gives a sum and 18; with 0.5, 3 and 4 a product and 12.
        EXPECT_EQ(gate->SetQuestion(c.r, c.a, c.b), c.text) << c.r;
        EXPECT_EQ(gate->curMathResult(), c.result) << c.text;
    }
}

TEST_F(UIDialogVerifyTest, EveryQuestionShowsItsResultOnceAndNoTwoAnswersAlike) {
    UIDialogVerify* gate = MakeGate(6);
    int runs = 0;
    gate->ShowVerify([&runs] { ++runs; });
    std::set<std::string> kinds;
    for (int i = 0; i < 500; ++i) {
        // Questions are made directly, with no tap in between, so the waiting action must still
        // not have run after all 500.
        gate->GenerateQuestion();
        int a = -1, b = -1;
        char op = 0;
        const std::string question = gate->p_QuestionTM->text();
        ASSERT_EQ(std::sscanf(question.c_str(), "%d %c %d = ?", &a, &op, &b), 3) << question;
        ASSERT_TRUE(a >= 0 && a <= 9 && b >= 0 && b <= 9) << question;
        ASSERT_TRUE(op == '+' || op == 'x') << question;
        kinds.insert(std::string(1, op));
        EXPECT_EQ(gate->curMathResult(), op == '+' ? a + b : a * b) << question;
        // A set drops repeats, so six labels leave six entries only if no two are alike.
        std::set<std::string> shown;
        for (const auto& label : gate->p_AnswerTMList) {
            int n = std::stoi(label->text());
            EXPECT_TRUE(n >= 0 && n <= 99) << label->text();
            shown.insert(label->text());
        }
        EXPECT_EQ(shown.size(), 6u) << "two answers alike for " << question;
        // The result comes first in generatedValues but sits at correctIndex among the labels, so
        // the two lists must not be assumed to share an order.
        EXPECT_EQ(gate->p_AnswerTMList[gate->correctIndex()]->text(), std::to_string(gate->curMathResult()));
        EXPECT_EQ(gate->generatedValues().front(), gate->curMathResult());
    }
    EXPECT_EQ(kinds.size(), 2u) << "both sums and products come up";
    EXPECT_EQ(runs, 0);
}

TEST_F(UIDialogVerifyTest, ARightAnswerClosesTheGateRunsTheActionAndPlaysItsSound) {
    UIDialogVerify* gate = MakeGate();
    std::vector<std::string> order;
    gate->OnClose = [&] { order.push_back("close"); };
    gate->ShowVerify([&] { order.push_back("action"); });
    EXPECT_TRUE(gate->gameObject()->activeSelf());
    EXPECT_FALSE(ButtonsEnabled(gate)) << "the answers wait while the panel jolts in";
    Tap(gate, RightIndex(gate));
    EXPECT_TRUE(order.empty()) << "a tap during the jolt is not taken";
    RunFor(1.6);
    ASSERT_TRUE(ButtonsEnabled(gate));
    Tap(gate, RightIndex(gate));
    // OnClose runs both before and after the action, so a handler must cope with two calls for one
    // right answer.
    EXPECT_EQ(order, (std::vector<std::string>{"close", "action", "close"}));
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    EXPECT_TRUE(Playing("Get-Item-1"));
}

TEST_F(UIDialogVerifyTest, TwoWrongAnswersAskAgainAndTheThirdSendsTheGateAwayWithoutAnyCallback) {
    int runs = 0, closes = 0;
    UIDialogVerify* gate = OpenSettled(runs);
    gate->OnClose = [&closes] { ++closes; };
    for (int wrong = 1; wrong <= 2; ++wrong) {
        // The first answer is joined to the question so that a question repeated by chance can
        // still be told from the old one.
        const std::string before = gate->p_QuestionTM->text() + "|" + gate->p_AnswerTMList[0]->text();
        Tap(gate, WrongIndex(gate));
        EXPECT_EQ(gate->numOfIncorrectChoices(), wrong);
        EXPECT_FALSE(ButtonsEnabled(gate)) << "the panel shakes with its answers off";
        RunFor(0.8);
        EXPECT_TRUE(ButtonsEnabled(gate));
        EXPECT_NE(gate->p_QuestionTM->text() + "|" + gate->p_AnswerTMList[0]->text(), before)
            << "a new question after wrong answer " << wrong;
    }
    Tap(gate, WrongIndex(gate));
    EXPECT_TRUE(gate->gameObject()->activeSelf()) << "it slides away first";
    RunFor(0.6);
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    EXPECT_EQ(runs, 0);
    // Unlike a right answer, the third wrong one does not call OnClose, so a caller cannot rely on
    // it to learn that the gate has gone.
    EXPECT_EQ(closes, 0);

    // The next opening starts afresh, with the panel back at its resting height.
    int again = 0;
    gate->ShowVerify([&again] { ++again; });
    // The count stood at three; without this reset the new opening would not have its own two
    // retries.
    EXPECT_EQ(gate->numOfIncorrectChoices(), 0);
    RunFor(1.6);
    // The panel slid away last time, so opening must bring it back; one unit of tolerance allows
    // for the jolt's end.
    EXPECT_NEAR(gate->p_DialogPanel->transform().localPosition().y, 0.0f, 1.0f);
    Tap(gate, RightIndex(gate));
    EXPECT_EQ(again, 1);
    EXPECT_EQ(runs, 0) << "the earlier action was replaced";
}

TEST_F(UIDialogVerifyTest, OpeningTheGateStopsEveryTweenInTheGame) {
    GameObject* other = GameObject::Create("Elsewhere");
    // Ten seconds is far longer than the test runs, so the move can only stop early because the
    // gate stopped it.
    qe::DOMoveX(other->transform(), 500.0f, 10.0f);
    RunFor(0.5);
    ASSERT_TRUE(qe::DOTween::IsTweening(other));
    int runs = 0;
    MakeGate()->ShowVerify([&runs] { ++runs; });
    EXPECT_FALSE(qe::DOTween::IsTweening(other));
    const float x = other->transform().position().x;
    RunFor(1.0);
    EXPECT_EQ(other->transform().position().x, x);
}

TEST_F(UIDialogVerifyTest, TheCloseButtonPlaysItsSoundAndNeverRunsTheAction) {
    int runs = 0;
    UIDialogVerify* gate = OpenSettled(runs);
    gate->OnClickClose();
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    EXPECT_TRUE(Playing("Button-Game-Notification-Particle-Ping"));
    // The extra time would bring out an action that was merely delayed and not dropped.
    RunFor(2.0);
    EXPECT_EQ(runs, 0);
}

TEST_F(UIDialogVerifyTest, WithoutAPanelTheAnswersStayUsable) {
    UIDialogVerify* gate = MakeGate();
    // The panel is removed before opening, since ShowVerify is where the jolt would switch the
    // answers off.
    gate->p_DialogPanel = nullptr;
    int runs = 0;
    gate->ShowVerify([&runs] { ++runs; });
    ASSERT_TRUE(ButtonsEnabled(gate)) << "no jolt to wait for";
    Tap(gate, WrongIndex(gate));
    EXPECT_TRUE(ButtonsEnabled(gate));
    Tap(gate, RightIndex(gate));
    EXPECT_EQ(runs, 1);
}

// A child who cannot read taps answers at random, at random moments: during the jolt, the shake,
// the slide away and while the gate waits. Whenever the action runs, the tap just made was on the
// right answer of a gate that was taking answers; and a right answer taken always runs it.
TEST_F(UIDialogVerifyTest, ABotTappingAtRandomGetsThroughOnlyWithARightAnswer) {
    UIDialogVerify* gate = MakeGate(6);
    int runs = 0, openings = 0, rightTaps = 0;
    // The fixed seed repeats the same taps on each run, so a failing tap number can be reproduced.
    qe::RandomSource bot(2024);
    for (int tap = 0; tap < 10000; ++tap) {
        if (!gate->gameObject()->activeSelf()) {
            gate->ShowVerify([&runs] { ++runs; });
            ++openings;
        }
        const int i = bot.Range(0, 6);
        // Both facts are read before the tap, because the tap can change the question, disable the
        // answers or close the gate.
        const bool taking = gate->p_AnswerBtnList[i]->IsInteractable();
        const bool right = gate->p_AnswerTMList[i]->text() == std::to_string(gate->curMathResult());
        const int before = runs;
        Tap(gate, i);
        if (runs != before) {
            ASSERT_EQ(runs, before + 1);
            ASSERT_TRUE(right && taking) << "tap " << tap << " ran the action without a right answer";
        } else {
            // This is the other direction: a right answer on an enabled button must not be lost.
            ASSERT_FALSE(right && taking) << "tap " << tap << ": a right answer was not taken";
        }
        rightTaps += right && taking;
        // The random pause is often shorter than the jolt or the shake, so taps also land while
        // the answers are off.
        Tick(bot.Range(0, 8), 0.1);
    }
    EXPECT_EQ(runs, rightTaps);
    // Without this, a gate that never let anyone through would satisfy the checks above if no
    // right answer was ever taken.
    EXPECT_GT(runs, 0);
    RecordProperty("openings", openings);
    RecordProperty("passes", runs);
}

}  // namespace
}  // namespace ui_test
