// Where a character stands at its base and where it comes out to shoot:
// the look record of the base gimmick, the base point and facing yaw, the
// appear point.
#include <cmath>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/controller/controller.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/hide_types/gim_hide_types.h"
#include "graphics/lib/math/qv_angle.h"

namespace {

// The yaw of a horizontal direction: 0 along +z, a quarter turn along +x.
int32_t BaseYawOf(float x, float z) { return qvAtan2(x, z) & 0xFFFF; }

// (x, 0, z) of v normalised; zero when it has no length.
QvVector4 BaseFlatDirection(const QvVector4& v) {
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    if (!(length > 0.0f)) return {0, 0, 0, 0};
    return {v.x / length, 0, v.z / length, 0};
}

// A horizontal direction turned by the angle, in the yaw's sense.
QvVector4 BaseTurn(const QvVector4& d, int32_t angle) {
    const float a = static_cast<float>(angle) * (6.2831853f / 65536.0f);
    const float c = std::cos(a), s = std::sin(a);
    return {d.x * c + d.z * s, 0, d.z * c - d.x * s, 0};
}

QvVector4 BaseSub(const QvVector4& a, const QvVector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }

}  // namespace

void CZp::ToCharaFrame(QvVector4* out, const QvVector4& point) const {
    qvMtxTransformPoint(out, CCharaMgr::GetCharaMatrix(m_frameIndex), &point);
}

void CZp::GetAimPointInFrame(QvVector4* out) const {
    const QvVector4* world = m_controller != nullptr ? m_controller->GetAimPoint() : CCharaMgr::GetCharaVector();
    QvMatrix inverse;
    qvMtxInverse(&inverse, CCharaMgr::GetCharaMatrix(m_frameIndex));
    qvMtxTransformPoint(out, &inverse, world);
}

int32_t CZp::GetAimWord() const { return m_controller != nullptr ? m_controller->GetAimAngles()[0] : 0; }

void CZp::GetBaseTransform(CZpLookRecord* out, const CGimBase* gimmick) const {
    QvMatrix inverse;
    qvMtxInverse(&inverse, CCharaMgr::GetCharaMatrix(m_frameIndex));
    out->hideType = gimmick->GetHideType();
    qvMtxTransformPoint(&out->a, &inverse, gimmick->GetPosition());
    qvMtxTransformPoint(&out->b, &inverse, gimmick->GetBasePos());
    out->a.w = out->b.w = 1.0f;
    out->radius = gimmick->GetRadius();
    out->word = gimmick->GetRouteKind();
}

void CZp::SetBase(int32_t baseId) {
    if (m_baseFlag == 0) return;
    const CGimBase* gimmick = GimMgrFindInArea(m_param.areaNo, baseId);
    if (gimmick == nullptr) return;  // no such gimmick: the old base stays
    m_baseId = baseId;
    GetBaseTransform(&m_look, gimmick);
    UpdateBasePoint();
}

void CZp::SetLook(const CZpLookRecord& look) {
    m_look = look;
    UpdateBasePoint();
}

void CZp::SetLookTarget(const QvVector4& point) {
    CZpLookRecord look = m_look;
    if (const CGimBase* gimmick = GimMgrFindInArea(m_param.areaNo, m_baseId)) GetBaseTransform(&look, gimmick);
    const QvVector4 offset = BaseSub(look.a, look.b);
    look.b = {point.x, point.y, point.z, 1.0f};
    look.a = {point.x + offset.x, point.y + offset.y, point.z + offset.z, 1.0f};
    SetLook(look);
    m_mover.SetPosition(point.x, point.y, point.z, 1.0f);
    m_coverSide = 0;
    m_localPos = *m_mover.GetPosition();
}

void CZp::UpdateBasePoint() {
    QvVector4 point;
    int32_t yaw = 0;
    BasePointFromLook(m_look, &point, &yaw);
    m_basePoint = point;
    ToCharaFrame(&m_baseWorldPoint, point);
    m_facingYaw = yaw;
}

void CZp::BasePointFromLook(const CZpLookRecord& look, QvVector4* out, int32_t* outYaw) {
    const int32_t type = look.hideType;
    QvVector4 point;
    int32_t yaw;
    if (GimHideTypeInSetH(type)) {
        // The hide-end set: on A, facing B.
        point = look.a;
        yaw = BaseYawOf(look.b.x - look.a.x, look.b.z - look.a.z);
    } else {
        // On the circle around B through A, away from the aim point.
        QvVector4 aim;
        GetAimPointInFrame(&aim);
        const QvVector4 d = BaseFlatDirection(BaseSub(aim, look.b));
        const float dx = look.a.x - look.b.x, dz = look.a.z - look.b.z;
        const float r = std::sqrt(dx * dx + dz * dz);
        point = {look.b.x - d.x * r, look.a.y, look.b.z - d.z * r, 1.0f};
        yaw = BaseYawOf(d.x, d.z);
        if (GimHideTypeInSetC(type) || GimHideTypeInSetB(type)) {
            // Projected onto the line through A across the base's direction.
            const QvVector4 o = BaseFlatDirection(BaseSub(look.b, look.a));
            const QvVector4 t = BaseTurn(o, 0x4000);
            const float along = t.x * (point.x - look.a.x) + t.z * (point.z - look.a.z);
            point = {look.a.x + t.x * along, look.a.y, look.a.z + t.z * along, 1.0f};
            yaw = BaseYawOf(o.x, o.z);
        }
    }
    if (GimHideTypeInSetA(type) && CanTurnAside()) yaw += 0x8000;
    if (GimHideTypeInSetB(type)) {
        MotionPlayParam param;
        param.Init();
        m_player.MakeParam(&param, GetWaitMotion());
        yaw += param.startHeading;
    }
    yaw &= 0xFFFF;
    ProbePlacement(&point, yaw, GimHideTypeInSetB(type) ? 1 : 0, false);
    *out = point;
    *outYaw = yaw;
}

void CZp::GetAppearPoint(const CZpLookRecord& look, int32_t side, QvVector4* out, int32_t* aimWord) const {
    const int32_t type = look.hideType;
    if (GimHideTypeInSetF(type)) side = 0;
    if (GimHideTypeInSetG(type)) side = 1;
    if (GimHideTypeInSetE(type)) {
        QvVector4 aim;
        GetAimPointInFrame(&aim);
        const QvVector4 d = BaseTurn(BaseFlatDirection(BaseSub(aim, look.b)), side == 0 ? -0x4000 : 0x4000);
        *out = {look.b.x + d.x * look.radius, look.b.y, look.b.z + d.z * look.radius, 1.0f};
    } else if (GimHideTypeInSetC(type)) {
        // 10 to the side, across the line from B to A.
        const float sign = side == 0 ? -1.0f : 1.0f;
        const QvVector4 across = BaseTurn({1.0f, 0, 0, 0}, BaseYawOf(look.a.x - look.b.x, look.a.z - look.b.z));
        const float shift = -10.0f * sign;
        *out = {m_basePoint.x + across.x * shift, m_basePoint.y, m_basePoint.z + across.z * shift, 1.0f};
    } else {
        *out = m_basePoint;
    }
    *aimWord = GetAimWord();
}
