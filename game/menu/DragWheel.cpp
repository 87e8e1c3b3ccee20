// The wheel's ring, its turns (intro spin, corrective turns, turns to a letter) and its pointer
// handling. Angles are the wheel's rotation about z as the transform reads it, in [0, 360).
#include "game/menu/DragWheel.h"

#include <cmath>
#include <cstdlib>

#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/GameProfileABC.h"
#include "game/config/GrownUps.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/lesson/CustomVector.h"
#include "game/menu/MenuCharacter.h"
#include "game/menu/WheelComponent.h"
#include "game/ui/UIControllerABC.h"

QE_REGISTER_COMPONENT(DragWheel)

void DragWheel::Bind(qe::TypeBuilder<DragWheel>& t) {
    t.Field("m_NumberObject", &DragWheel::m_NumberObject, {1, 360})
        .Field("m_listGameObject", &DragWheel::m_listGameObject);
}

namespace {
// Z is the last letter: the one centred at 0 as well as at 13.8 x 26.
constexpr int kLastLetter = SceneCtrlABC::SCENE_NAME_COUNT - 1;

// A letter number read back from an object name: one or two decimal digits, 0 to 25.
bool ReadLetterName(const std::string& name, int& out) {
    if (name.empty() || name.size() > 2) return false;
    int n = 0;
    for (char ch : name) {
        if (ch < '0' || ch > '9') return false;
        n = n * 10 + (ch - '0');
    }
    if (n > kLastLetter) return false;
    out = n;
    return true;
}

// Any decimal number an object is named with.
bool ReadNumberName(const std::string& name, int& out) {
    if (name.empty() || name.size() > 9) return false;
    int n = 0;
    for (char ch : name) {
        if (ch < '0' || ch > '9') return false;
        n = n * 10 + (ch - '0');
    }
    out = n;
    return true;
}

void RotateAround(qe::Transform& t, const glm::vec2& centre, float degrees) {
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
    glm::vec3 p = t.position();
    glm::vec3 c(centre, p.z);
    t.SetPosition(c + turn * (p - c));
    t.SetRotation(turn * t.rotation());
}
}  // namespace

int DragWheel::CheckCenterAt(float z, float& AngleDeviation) {
    // The place count and the fraction past it come from one quotient: taken apart (a division
    // and a remainder) they can disagree at a place by a rounding, naming the next letter.
    const float q = z / anglePerChar;
    int y = static_cast<int>(q);
    const float b = q - static_cast<float>(y);
    const float s = anglePerChar;
    if (b > 0.5f) {
        y += 1;
        AngleDeviation = -(1.0f - b) * s;
    } else {
        AngleDeviation = b * s;
    }
    return y == 0 ? kLastLetter : y - 1;
}

int DragWheel::CheckCenter(float& AngleDeviation) const {
    return CheckCenterAt(rotation(), AngleDeviation);
}

float DragWheel::ReleaseTarget(float z, float dx, int& centre) {
    float deviation = 0.0f;
    centre = CheckCenterAt(z, deviation);
    // Left between two places the slot would stand empty, with no letter enlarged in it.
    if (dx == 0.0f) return z - deviation;
    const float place = anglePerChar * static_cast<float>(centre + 1);
    if (dx < 0.0f) {
        // Moving left turns the wheel forward, to the next place up.
        if (centre != kLastLetter) return z < place ? place : anglePerChar * static_cast<float>(centre + 2);
        return z < 20.0f ? anglePerChar : 0.0f;
    }
    if (centre != kLastLetter) return z > place ? place : anglePerChar * static_cast<float>(centre);
    return (z > 3.0f && z < 20.0f) ? anglePerChar * static_cast<float>(kLastLetter) : 0.0f;
}

float DragWheel::rotation() const {
    return transform().eulerAngles().z;
}

void DragWheel::SetRotation(float degrees) {
    glm::vec3 e = transform().eulerAngles();
    transform().SetEulerAngles({e.x, e.y, degrees});
}

void DragWheel::Start() {
    m_isDone = false;
    m_CanClick = false;
    m_v2WheelPos = glm::vec2(transform().position());
    m_v2OldPos = glm::vec2(0.0f);
    m_rigidbody = gameObject()->GetComponent<qe::Rigidbody2D>();
    m_fStep = 360.0f / static_cast<float>(m_NumberObject);
    m_SaveWheelcomponent.clear();
    StartCoroutine(DelayCreateWheel());
    GameProfileABC::SaveProfileBool(PROFILE_BOOL_ABC::NOFIRSTPLAY, true);
}

qe::Routine DragWheel::DelayCreateWheel() {
    auto* sprite = gameObject()->GetComponent<qe::SpriteRenderer>();
    const float rim = sprite ? sprite->bounds().extents.y : 0.0f;
    for (size_t i = 0; i < m_listGameObject.size(); ++i) {
        qe::GameObject* letter = m_listGameObject[i] ? qe::Instantiate(m_listGameObject[i]) : nullptr;
        if (!letter) {
            qe::Log::Error("DragWheel: letter template " + std::to_string(i) + " is missing");
            m_SaveWheelcomponent.emplace_back();
            continue;
        }
        // The tap reads the letter's number back from this name.
        letter->SetName(std::to_string(i));
        letter->transform().SetLocalScale({0.9f, 0.9f, 1.0f});
        letter->transform().SetParent(&transform(), true);
        letter->transform().SetPosition({m_v2WheelPos.x, m_v2WheelPos.y + rim, 0.0f});
        RotateAround(letter->transform(), m_v2WheelPos, -m_fStep * static_cast<float>(i));
        if (auto* wc = letter->GetComponent<WheelComponent>()) wc->SetController(this, static_cast<int>(i));
        letter->SetActive(false);
        m_SaveWheelcomponent.emplace_back(letter->GetComponent<MenuCharacter>());
    }
    co_await qe::Seconds(0.02);
    SetAlphabetPos();
    for (auto& character : m_SaveWheelcomponent)
        if (MenuCharacter* c = character.get()) c->gameObject()->SetActive(true);
}

void DragWheel::SetAlphabetPos() {
    if (!UIControllerABC::m_isBackFromGame()) {
        m_centerValue = 0;
        StartCoroutine(RotateCircle());
        return;
    }
    // Back from a lesson: its letter stands in the slot at once.
    SetRotation(anglePerChar * static_cast<float>(SaveScene::Scene() + 1));
    m_centerValue = SaveScene::Scene();
    m_CanClick = true;
}

qe::Routine DragWheel::RotateCircle() {
    // Speeds up from half a degree to a degree and a half per physics step, 401 steps in all.
    for (int j = 0; j < 180; ++j) {
        SetRotation(static_cast<float>(j) * 0.5f);
        co_await qe::PhysicsStep();
    }
    for (int j = 90; j < 180; ++j) {
        SetRotation(static_cast<float>(j));
        co_await qe::PhysicsStep();
    }
    // The last stretch also turns on to the first letter the child has not played yet, so the spin
    // lands there rather than on A.
    const float onTo = anglePerChar * static_cast<float>(GrownUps::NextLetterToPlay() - 'A');
    for (int j = 120; j <= 250; ++j) {
        SetRotation(static_cast<float>(j) * 1.5f + onTo * static_cast<float>(j - 120) / 130.0f);
        co_await qe::PhysicsStep();
    }
    float deviation = 0.0f;
    m_centerValue = CheckCenter(deviation);
    CorrectDeviation(deviation);
    m_CanClick = true;
}

void DragWheel::CorrectDeviation(float deviation) {
    if (std::abs(deviation) <= 1.0f) return;
    if (deviation > 0.0f)
        StartCoroutine(RotateSurplus(deviation, false));
    else
        StartCoroutine(RotateSurplus(m_fStep + deviation, true));
}

qe::Routine DragWheel::RotateSurplus(float surplus, bool left) {
    if (m_isDone) co_return;
    // Back by the surplus, or forward by what is left of the step to the next place.
    const float turn = left ? m_fStep - surplus : -surplus;
    const int n = static_cast<int>(left ? turn : surplus) * 5;
    for (int i = 0; i < n; ++i) {
        SetRotation(rotation() + turn / static_cast<float>(n));
        co_await qe::PhysicsStep();
    }
    float deviation = 0.0f;
    m_centerValue = CheckCenter(deviation);
    CorrectDeviation(deviation);
}

qe::Routine DragWheel::RotateToAngle(qe::Ref<qe::GameObject> go, float _from, float _to) {
    float d = _to - _from;
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    const float step = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
    const int n = static_cast<int>(std::abs(d));
    auto setZ = [](qe::GameObject& g, float z) {
        glm::vec3 e = g.transform().eulerAngles();
        g.transform().SetEulerAngles({e.x, e.y, z});
    };
    if (qe::GameObject* g = go.get()) setZ(*g, _from);
    for (int i = 0; i < n; ++i) {
        qe::GameObject* g = go.get();
        if (!g) co_return;
        setZ(*g, g->transform().eulerAngles().z + step);
        co_await qe::PhysicsStep();
    }
    if (qe::GameObject* g = go.get()) setZ(*g, _to);
    m_centerValue = CheckCenter(m_temp);
}

void DragWheel::OnPointerEnter(qe::PointerEventData&) {
    m_CanRotate = true;
}

void DragWheel::OnPointerExit(qe::PointerEventData&) {
    m_CanRotate = false;
}

void DragWheel::OnPointerDown(qe::PointerEventData& e) {
    if (!m_CanClick || m_isDone) return;
    m_v2OldPos = glm::vec2(e.pointerCurrentRaycast.worldPosition);
}

void DragWheel::OnDrag(qe::PointerEventData& e) {
    if (m_isDone || !m_CanRotate) return;
    m_v2NewPos = glm::vec2(e.pointerCurrentRaycast.worldPosition);
    glm::vec2 moved = m_v2NewPos - m_v2OldPos;
    // Finger jitter is dropped; the threshold grows with the screen's width in pixels.
    const float threshold = static_cast<float>(qe::Engine::Current().screenWidth()) / 800.0f * 25.0f;
    if (glm::dot(moved, moved) > threshold) {
        float a = CustomVector::Angle(m_v2NewPos - m_v2WheelPos, m_v2OldPos - m_v2WheelPos);
        if (qe::Rigidbody2D* rb = m_rigidbody.get())
            rb->MoveRotation(rb->rotation() + a);
        else
            SetRotation(rotation() + a);
    }
    m_v2OldPos = m_v2NewPos;
}

void DragWheel::OnPointerUp(qe::PointerEventData& e) {
    if (!m_CanClick || m_isDone) return;
    if (!e.dragging) {
        Tap(e);
        return;
    }
    const float z = rotation();
    const float target = ReleaseTarget(z, e.delta.x, m_centerValue);
    StartCoroutine(RotateToAngle(qe::Ref<qe::GameObject>(gameObject()), z, target));
}

void DragWheel::Tap(qe::PointerEventData& e) {
    qe::GameObject* entered = e.pointerEnter.get();
    int n = 0;
    if (!entered || !ReadLetterName(entered->name(), n)) return;
    if (qe::GameObject* hit = e.pointerCurrentRaycast.gameObject.get()) {
        int value = 0;
        if (!ReadNumberName(hit->name(), value)) return;
        m_centerValue = value;
    }
    if (n == m_centerValue) {
        m_isDone = true;
        if (static_cast<size_t>(n) < m_SaveWheelcomponent.size())
            if (MenuCharacter* c = m_SaveWheelcomponent[static_cast<size_t>(n)].get()) c->OnClick(n);
        return;
    }
    StartCoroutine(RotateToAngle(qe::Ref<qe::GameObject>(gameObject()), rotation(),
                                 anglePerChar * static_cast<float>(n + 1)));
}
