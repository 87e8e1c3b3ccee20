// Cost of the parental gate's question: a sum or product and six answers, no two alike.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIDialogVerify.h"

namespace {

void BM_GateQuestion(benchmark::State& state) {
    qe::Engine engine;
    qe::GameObject* go = qe::GameObject::Create("ParentGate");
    go->SetActive(false);
    auto* gate = go->AddComponent<UIDialogVerify>();
    gate->p_QuestionTM = qe::GameObject::Create("Question")->AddComponent<qe::Text>();
    const int answers = static_cast<int>(state.range(0));
    // The three lists grow together, so one index picks the image, button and label of the same
    // answer; image and button share an object, while the label has its own.
    for (int i = 0; i < answers; ++i) {
        qe::GameObject* answer = qe::GameObject::Create("Answer");
        gate->p_AnswerBtnImgList.emplace_back(answer->AddComponent<qe::Image>());
        gate->p_AnswerBtnList.emplace_back(answer->AddComponent<qe::Button>());
        gate->p_AnswerTMList.emplace_back(qe::GameObject::Create("Label")->AddComponent<qe::Text>());
    }
    // Setup stays outside the timed loop, and each pass asks a new question of the same gate and
    // widgets.
    for (auto _ : state) {
        gate->GenerateQuestion();
        benchmark::DoNotOptimize(gate->curMathResult());
    }
    state.SetItemsProcessed(state.iterations());
}
// The argument becomes the answer count through state.range(0): 6, then 20 to show how the cost
// grows with more answers.
BENCHMARK(BM_GateQuestion)->Arg(6)->Arg(20);

}  // namespace
