// Threat movement along its path, the fin's rise, and the reset between covers.
#include "game/frame/CLoadingThreatController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "game/util/Utilities.h"

// Moves a sea threat from point to point over a list of anchored positions, and carries a fin's
// separate water chunk along by the same steps. Awake finds the parts and records the rest
// positions that ResetData restores. OnEnable rewinds the yoyo and once kinds and, for a fin,
// starts a rise whose completion sets m_StartMovement. Update calls Move only while that flag is
// set and SetPathPoints has supplied a path.
QE_REGISTER_COMPONENT(CLoadingThreatController)

void CLoadingThreatController::Bind(qe::TypeBuilder<CLoadingThreatController>& t) {
    // The numbers must stay equal to the enum values in the header, or a name would select the
    // wrong kind.
    qe::RegisterEnumNames(typeid(ThreatType), {{"Dorsal_Fin", 0}, {"Hungry_Shark", 1}, {"Tentacle", 2}});
    qe::RegisterEnumNames(typeid(MovementType), {{"Continuous", 0}, {"Yoyo", 1}, {"Once", 2}});
    t.Field("m_MovementType", &CLoadingThreatController::m_MovementType)
        .Field("m_ThreatType", &CLoadingThreatController::m_ThreatType)
        .Field("m_MovementSpeed", &CLoadingThreatController::m_MovementSpeed)
        .Field("m_MovementOffsetY", &CLoadingThreatController::m_MovementOffsetY);
}

void CLoadingThreatController::Awake() {
    m_ThreatRectTrans = gameObject()->GetComponent<qe::RectTransform>();
    if (qe::GameObject* chunk = Utilities::FindObjectChild(gameObject(), "WaterChunk")) {
        m_WaterChunkRectTrans = chunk->GetComponent<qe::RectTransform>();
        m_WaterChunkImg = chunk->GetComponent<qe::Image>();
        if (qe::GameObject* cover = Utilities::FindObjectChild(chunk, "WaterCover"))
            m_WaterCoverImg = cover->GetComponent<qe::Image>();
    }
    if (qe::RectTransform* rt = m_ThreatRectTrans.get())
        m_DefaultThreatAnchorPos = glm::vec3(rt->anchoredPosition(), 0.0f);
    qe::RectTransform* chunkRt = m_WaterChunkRectTrans.get();
    // A fin turns to face where it swims; its water must not turn with it, so the chunk lives beside
    // the fin and is moved along by hand.
    if (m_ThreatType == ThreatType::Dorsal_Fin && chunkRt && transform().parent()) MoveChunkBeside(*chunkRt);
    // Read after the possible re-parenting, because an anchored position is relative to the parent
    // and ResetData writes it back under the new one.
    if (chunkRt) m_DefaultWaterAnchorPos = glm::vec3(chunkRt->anchoredPosition(), 0.0f);
    // OnEnable skips ResetData for a continuous threat, so without this one that is not a fin
    // would stand still.
    m_StartMovement = true;
}

// Re-parents the chunk to the threat's parent where it stands now. Done by hand through the layout:
// on the creation frame nothing has been laid out yet, so the transforms do not know the place.
void CLoadingThreatController::MoveChunkBeside(qe::RectTransform& chunk) {
    qe::Transform& parent = *transform().parent();
    qe::RectTransform* threat = m_ThreatRectTrans.get();
    qe::RectTransform* parentRt = parent.gameObject()->GetComponent<qe::RectTransform>();
    if (!threat || !parentRt) {
        chunk.transform().SetParent(&parent, true);
        return;
    }
    qe::UIRect parentRect = parentRt->rect();
    qe::RectTransform::Placement threatPlace = threat->Place(parentRect);
    qe::RectTransform::Placement chunkPlace = chunk.Place(threatPlace.rect);
    // (0, 0, 1) is the chunk's origin as a homogeneous 2D point, taken first into the threat's
    // space and then into the parent's. With plain shifts of (10, 5) and (100, 0) it gives (110,
    // 5).
    glm::vec3 pivot = threatPlace.toParent * (chunkPlace.toParent * glm::vec3(0.0f, 0.0f, 1.0f));
    chunk.transform().SetParent(&parent, false);
    glm::vec2 landed(chunk.Place(parentRect).toParent[2]);
    // Adds the gap between the wanted and the actual place: wanted (110, 5) and landed (30, 5)
    // move the chunk by (80, 0).
    chunk.SetAnchoredPosition(chunk.anchoredPosition() + glm::vec2(pivot) - landed);
    chunk.Place(parentRect);
}

void CLoadingThreatController::Start() {
    m_MovementIndexDir = 1;
    m_PathPointIndex = 0;
}

void CLoadingThreatController::OnEnable() {
    // A continuous threat is not rewound, so it goes on from the point and position it had.
    if (m_MovementType == MovementType::Yoyo || m_MovementType == MovementType::Once) ResetData();
    qe::RectTransform* rt = m_ThreatRectTrans.get();
    if (m_ThreatType != ThreatType::Dorsal_Fin || !rt) return;
    // Stops an earlier rise first, so that two tweens cannot both write y.
    m_StartMovementTweener.Kill(false);
    // Read after ResetData, so a yoyo or once fin rises from its rest height: from -50 with an
    // offset of 120 it ends at 70.
    float fromY = rt->anchoredPosition().y;
    qe::Ref<qe::RectTransform> target = m_ThreatRectTrans;
    m_StartMovementTweener = qe::DOFloat(fromY, fromY + m_MovementOffsetY, kRiseSeconds,
                                         [target](float y) {
                                             // Takes x afresh at each step, so the rise changes
                                             // the height alone.
                                             if (qe::RectTransform* r = target.get())
                                                 r->SetAnchoredPosition({r->anchoredPosition().x, y});
                                         })
                                 .SetEase(qe::Ease::OutQuart)
                                 // Targeting this component: the tween and its completion end with it.
                                 .SetTarget(this)
                                 .OnComplete([this] { m_StartMovement = true; });
}

void CLoadingThreatController::ResetData() {
    m_PathPointIndex = 0;
    m_MovementIndexDir = 1;
    // A fin has to wait for its rise to complete; the other threats may move at once.
    m_StartMovement = m_ThreatType != ThreatType::Dorsal_Fin;
    if (qe::RectTransform* rt = m_ThreatRectTrans.get())
        rt->SetAnchoredPosition(glm::vec2(m_DefaultThreatAnchorPos));
    // Move shifts the chunk by increments, so it must go back together with the fin or the gap
    // between them would change.
    if (qe::RectTransform* rt = m_WaterChunkRectTrans.get())
        rt->SetAnchoredPosition(glm::vec2(m_DefaultWaterAnchorPos));
}

void CLoadingThreatController::EnableGO(bool enable) {
    gameObject()->SetActive(enable);
    if (qe::RectTransform* chunk = m_WaterChunkRectTrans.get()) chunk->gameObject()->SetActive(enable);
}

void CLoadingThreatController::SetWaterChunkColor(const qe::Color& newColor) {
    qe::Image* chunk = m_WaterChunkImg.get();
    // The cover is looked up inside the chunk, so without a chunk there is no cover to tint
    // either.
    if (!chunk) return;
    chunk->SetColor(newColor);
    if (qe::Image* cover = m_WaterCoverImg.get()) cover->SetColor(newColor);
}

void CLoadingThreatController::Update() {
    // The empty check also protects Move, which takes the index modulo the number of points.
    if (!m_PathPointList.empty() && m_StartMovement) Move();
}

void CLoadingThreatController::Move() {
    qe::RectTransform* rt = m_ThreatRectTrans.get();
    if (!rt) return;
    const int n = static_cast<int>(m_PathPointList.size());
    switch (m_MovementType) {
        case MovementType::Continuous:
            // Adding n keeps the result in range for a negative index too: with 4 points, 4
            // becomes 0 and -1 becomes 3.
            m_PathPointIndex = ((m_PathPointIndex % n) + n) % n;
            break;
        case MovementType::Yoyo:
            // Past either end the direction flips and the index steps back onto the end point.
            // With 4 points, index 4 becomes 3, which is already reached, so the same call moves
            // it on to 2.
            if (m_PathPointIndex == n || m_PathPointIndex == -1) {
                int oldDir = m_MovementIndexDir;
                m_MovementIndexDir = -oldDir;
                m_PathPointIndex = (((m_PathPointIndex - oldDir) % n) + n) % n;
            }
            break;
        case MovementType::Once:
            // The index stays out of range after the last point, so the threat rests there until
            // ResetData.
            if (m_PathPointIndex >= n || m_PathPointIndex <= -1) return;
            break;
    }
    glm::vec2 position = rt->anchoredPosition();
    glm::vec2 offset = m_PathPointList[static_cast<size_t>(m_PathPointIndex)] - position;
    float distanceSq = glm::dot(offset, offset);
    if (distanceSq <= kReachedDistanceSq) {
        m_PathPointIndex += m_MovementIndexDir;
        return;
    }
    // Shorter offsets have returned above, so this is over 2 and the divisions below cannot meet
    // zero.
    float distance = std::sqrt(distanceSq);
    // Facing left is a half turn about y, which the canvas draws as a mirror image.
    bool faceRight = offset.x / distance >= 0.0f;
    transform().SetLocalRotation(faceRight ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                                           : glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
    float step = m_MovementSpeed * qe::Time::smoothDeltaTime();
    // The last step is cut to land exactly on the point: with a step of 6.4, a distance of 5 moves
    // 5 and a distance of 100 moves 6.4.
    glm::vec2 moved = distance <= step ? offset : offset / distance * step;
    rt->SetAnchoredPosition(position + moved);
    if (m_ThreatType == ThreatType::Dorsal_Fin)
        if (qe::RectTransform* chunk = m_WaterChunkRectTrans.get())
            chunk->SetAnchoredPosition(chunk->anchoredPosition() + moved);
}
