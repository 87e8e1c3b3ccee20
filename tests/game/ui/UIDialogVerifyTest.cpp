// The parental gate: its questions, its answers (no two alike, the right one at any rank and place),
// its timing and waits, and that nothing but four right answers in a row runs the waiting action.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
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

// A child who cannot read still has habits: the smallest number, the largest, one place. The right
// answer must be any rank and any place equally often, near its wrong answers and as long as them.
TEST_F(UIDialogVerifyTest, TheRightAnswerIsAsOftenAtEachRankAndPlaceAmongNearAnswersOfItsLength) {
    UIDialogVerify* gate = MakeGate(6);
    int runs = 0;
    gate->ShowVerify([&runs] { ++runs; });
    std::set<std::string> kinds;
    int byRank[6] = {}, byPlace[6] = {};
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) {
        if (i % 3 == 0)
            gate->GenerateQuestion();
        else
            gate->DrawAnswers();  // the same question, new answers, as after a right answer
        int a = -1, b = -1;
        char op = 0;
        const std::string question = gate->p_QuestionTM->text();
        ASSERT_EQ(std::sscanf(question.c_str(), "%d %c %d = ?", &a, &op, &b), 3) << question;
        ASSERT_TRUE(a >= 0 && a <= 9 && b >= 0 && b <= 9) << question;
        ASSERT_TRUE(op == '+' || op == 'x') << question;
        kinds.insert(std::string(1, op));
        const int result = op == '+' ? a + b : a * b;
        ASSERT_EQ(gate->curMathResult(), result) << question;
        ASSERT_GE(result, UIDialogVerify::kSmallestResult) << question;
        std::set<int> shown;
        int smaller = 0;
        for (const auto& label : gate->p_AnswerTMList) {
            const int n = std::stoi(label->text());
            EXPECT_EQ(label->text().size(), std::to_string(result).size()) << question << ": " << n;
            EXPECT_LE(std::abs(n - result), UIDialogVerify::kNearby) << question << ": " << n;
            shown.insert(n);
            smaller += n < result;
        }
        ASSERT_EQ(shown.size(), 6u) << "two answers alike for " << question;
        ASSERT_EQ(gate->p_AnswerTMList[gate->correctIndex()]->text(), std::to_string(result));
        ASSERT_EQ(gate->generatedValues().front(), result);
        ++byRank[smaller];
        ++byPlace[gate->correctIndex()];
    }
    // One in six is 500 of 3000; 400 and 600 are more than four standard deviations away.
    for (int k = 0; k < 6; ++k) {
        EXPECT_GT(byRank[k], 400) << "rank " << k;
        EXPECT_LT(byRank[k], 600) << "rank " << k;
        EXPECT_GT(byPlace[k], 400) << "place " << k;
        EXPECT_LT(byPlace[k], 600) << "place " << k;
    }
    EXPECT_EQ(kinds.size(), 2u) << "both sums and products come up";
    EXPECT_EQ(runs, 0);
}

TEST_F(UIDialogVerifyTest, FourRightAnswersInARowCloseTheGateRunTheActionAndPlayItsSound) {
    UIDialogVerify* gate = MakeGate();
    std::vector<std::string> order;
    gate->OnClose = [&] { order.push_back("close"); };
    gate->ShowVerify([&] { order.push_back("action"); });
    EXPECT_TRUE(gate->gameObject()->activeSelf());
    EXPECT_FALSE(ButtonsEnabled(gate)) << "the answers wait while the panel jolts in";
    Tap(gate, RightIndex(gate));
    EXPECT_EQ(gate->rightAnswers(), 0) << "a tap during the jolt is not taken";
    RunFor(1.6);
    const std::string question = gate->p_QuestionTM->text();
    for (int right = 1; right < UIDialogVerify::kRightAnswersToPass; ++right) {
        ASSERT_TRUE(ButtonsEnabled(gate)) << right;
        const std::vector<int> before = gate->generatedValues();
        Tap(gate, RightIndex(gate));
        EXPECT_EQ(gate->rightAnswers(), right);
        EXPECT_EQ(MarksDone(gate), right);
        EXPECT_TRUE(order.empty()) << right << " right answers are not enough";
        EXPECT_FALSE(ButtonsEnabled(gate)) << "the new answers take no tap while they grow in";
        Tap(gate, RightIndex(gate));
        EXPECT_EQ(gate->rightAnswers(), right) << "a double tap is not a second answer";
        EXPECT_EQ(gate->p_QuestionTM->text(), question) << "the question stays";
        EXPECT_NE(gate->generatedValues(), before) << "the answers change";
        RunFor(0.4);
    }
    ASSERT_TRUE(ButtonsEnabled(gate));
    Tap(gate, RightIndex(gate));
    EXPECT_EQ(order, (std::vector<std::string>{"close", "action", "close"}));
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    EXPECT_TRUE(Playing("Get-Item-1"));
}

// One wrong tap ends the opening with the answers off while the panel shakes and slides away;
// three failed openings in a row make the gate wait, longer each time, even for a new scene's gate.
TEST_F(UIDialogVerifyTest, AWrongAnswerEndsTheOpeningAndThreeInARowMakeTheGateWait) {
    int runs = 0, closes = 0;
    UIDialogVerify* gate = OpenSettled(runs);
    gate->OnClose = [&closes] { ++closes; };
    auto failOnce = [&](int rightFirst) {
        for (int i = 0; i < rightFirst; ++i) {
            Tap(gate, RightIndex(gate));
            RunFor(0.4);
        }
        Tap(gate, WrongIndex(gate));
        EXPECT_EQ(gate->numOfIncorrectChoices(), 1);
        for (double t = 0; t < 1.5; t += 0.1) {
            ASSERT_FALSE(ButtonsEnabled(gate) && gate->gameObject()->activeSelf()) << "answers live at " << t;
            Tap(gate, RightIndex(gate));
            RunFor(0.1);
        }
        EXPECT_FALSE(gate->gameObject()->activeSelf());
    };
    failOnce(0);
    gate->ShowVerify([&runs] { ++runs; });
    RunFor(1.6);
    failOnce(3);  // even after three right answers: the count starts again with the next opening
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(closes, 0);
    gate->ShowVerify([&runs] { ++runs; });
    EXPECT_FALSE(gate->waiting()) << "two failed openings: a third is asked at once";
    EXPECT_EQ(gate->rightAnswers(), 0);
    RunFor(1.6);
    failOnce(1);

    for (float wait : {UIDialogVerify::kFirstWaitSeconds, 2 * UIDialogVerify::kFirstWaitSeconds}) {
        // A new scene brings a new gate; the wait is the run's.
        gate = MakeGate();
        gate->ShowVerify([&runs] { ++runs; });
        ASSERT_TRUE(gate->waiting());
        EXPECT_GT(gate->secondsToWait(), wait - 2.0f);
        EXPECT_LE(gate->secondsToWait(), wait);
        EXPECT_EQ(gate->p_QuestionTM->text(),
                  "Wait " + std::to_string(static_cast<int>(std::ceil(gate->secondsToWait()))) + " s");
        EXPECT_EQ(gate->p_HintTM->text(), UIDialogVerify::kWaitHintText);
        EXPECT_FALSE(gate->p_AnswerBtnList[0]->gameObject()->activeSelf()) << "no answers to tap";
        RunFor(wait - 3.0, 0.25);
        EXPECT_TRUE(gate->waiting());
        RunFor(2.5, 0.1);
        ASSERT_FALSE(gate->waiting()) << "the question comes by itself once the wait is over";
        ASSERT_TRUE(gate->p_AnswerBtnList[0]->gameObject()->activeSelf());
        EXPECT_EQ(gate->p_HintTM->text(), UIDialogVerify::HintText());
        RunFor(1.6);
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                gate->ShowVerify([&runs] { ++runs; });
                RunFor(1.6);
            }
            failOnce(0);
        }
    }
    EXPECT_EQ(runs, 0);
    // A pass forgets the failures: after the wait, a grown-up's right answers start afresh.
    gate->ShowVerify([&runs] { ++runs; });
    RunFor(4 * UIDialogVerify::kFirstWaitSeconds + 2.0, 0.25);
    PassGate(gate);
    EXPECT_EQ(runs, 1);
    gate->ShowVerify([&runs] { ++runs; });
    RunFor(1.6);
    failOnce(0);
    gate->ShowVerify([&runs] { ++runs; });
    EXPECT_FALSE(gate->waiting());
}

// The game behind the gate is held by stopped time, not ended: an egg dropping when the lock was
// tapped must land once the grown-up is back. The gate itself moves while time stands still.
TEST_F(UIDialogVerifyTest, TheGateLeavesTheGamesMovementsAloneAndMovesWhileGameTimeStops) {
    GameObject* other = GameObject::Create("Elsewhere");
    bool landed = false;
    qe::DOMoveX(other->transform(), 500.0f, 1.0f).OnComplete([&landed] { landed = true; });
    RunFor(0.5);
    qe::Time::SetTimeScale(0.0f);
    const float x = other->transform().position().x;
    int runs = 0;
    UIDialogVerify* gate = MakeGate();
    gate->ShowVerify([&runs] { ++runs; });
    ASSERT_TRUE(qe::DOTween::IsTweening(other));
    RunFor(1.6);
    EXPECT_EQ(other->transform().position().x, x) << "stopped time holds it where it was";
    // The opening jolt is over on unscaled time: the answers take taps and a wrong one sends the gate away.
    ASSERT_TRUE(gate->p_AnswerBtnList[0]->IsInteractable());
    gate->VerifyAnswer((gate->correctIndex() + 1) % 6);
    RunFor(1.5);
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    qe::Time::SetTimeScale(1.0f);
    RunFor(0.6);
    EXPECT_TRUE(landed);
    EXPECT_EQ(runs, 0);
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

TEST_F(UIDialogVerifyTest, WithoutAPanelTheAnswersAreUsableAndAWrongOneStillEndsTheOpening) {
    UIDialogVerify* gate = MakeGate();
    gate->p_DialogPanel = nullptr;
    int runs = 0;
    gate->ShowVerify([&runs] { ++runs; });
    ASSERT_TRUE(ButtonsEnabled(gate)) << "no jolt to wait for";
    Tap(gate, WrongIndex(gate));
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    gate->ShowVerify([&runs] { ++runs; });
    PassGate(gate);
    EXPECT_EQ(runs, 1);
}

// A child who cannot read taps answers at random, at random moments: during the jolt, the swap, the
// shake, the slide away and while the gate waits. The action runs only on a tap that was the fourth
// right answer taken in a row since the gate asked, and such a tap always runs it.
TEST_F(UIDialogVerifyTest, ABotTappingAtRandomGetsThroughOnlyWithFourRightAnswersInARow) {
    UIDialogVerify* gate = MakeGate(6);
    int runs = 0, openings = 0, fourths = 0, inARow = 0;
    qe::RandomSource bot(2024);
    for (int tap = 0; tap < 20000; ++tap) {
        if (!gate->gameObject()->activeSelf()) {
            gate->ShowVerify([&runs] { ++runs; });
            ++openings;
            inARow = 0;
        }
        // Now and then the bot knows the answer, so that passes happen often enough to be judged.
        const bool cheat = bot.Range(0, 3) == 0;
        const int i = cheat ? std::max(0, RightIndex(gate)) : bot.Range(0, 6);
        const bool taking = gate->p_AnswerBtnList[i]->IsInteractable() &&
                            gate->p_AnswerBtnList[i]->gameObject()->activeInHierarchy();
        const bool right = gate->p_AnswerTMList[i]->text() == std::to_string(gate->curMathResult());
        const int before = runs;
        Tap(gate, i);
        if (taking) inARow = right ? inARow + 1 : 0;
        const bool fourth = taking && right && inARow == UIDialogVerify::kRightAnswersToPass;
        ASSERT_EQ(runs, before + (fourth ? 1 : 0)) << "tap " << tap << " (" << inARow << " right in a row)";
        fourths += fourth;
        if (fourth) inARow = 0;
        Tick(bot.Range(0, 12), 0.1);
    }
    EXPECT_EQ(runs, fourths);
    EXPECT_GT(runs, 0);
    RecordProperty("openings", openings);
    RecordProperty("passes", runs);
}

}  // namespace
}  // namespace ui_test
