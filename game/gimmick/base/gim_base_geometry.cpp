// The gimmick base's geometry: the area point, the camera side test and the
// ground probe.
#include "engine/render_pass/render_pass_mgr.h"
#include "game/collision/hit_shape/shape_transform.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

namespace {

// Answers position questions for the gimmick code: where its anchor lies in the world, whether a
// point is on the visible side of the camera, and where the ground is under a point. The queries
// do not move the gimmick; only GetAreaPoint stores its result in the object.
constexpr int32_t kGamePass = 4;
constexpr uint32_t kGroundList = 1;

}  // namespace

// The result lives in m_areaPoint and is overwritten by the next call, so copy it to keep it.
// Without an area matrix the anchor is taken as a world position.
const QvVector4* CGimBase::GetAreaPoint() {
    if (m_placement == nullptr) return nullptr;
    const QvVector4 anchor = {GimRecordFloat(m_placement, GIM_PLACEMENT_ANCHOR),
                              GimRecordFloat(m_placement, GIM_PLACEMENT_ANCHOR + 4),
                              GimRecordFloat(m_placement, GIM_PLACEMENT_ANCHOR + 8),
                              GimRecordFloat(m_placement, GIM_PLACEMENT_ANCHOR + 12)};
    const QvMatrix* area = TBGCtrl::GetAreaMatrix(TBGCtrl::GetInstance(), GetAreaNo());
    qvMtxTransformPoint(&m_areaPoint, area != nullptr ? area : &kQvMtxIdentity, &anchor);
    return &m_areaPoint;
}

bool CGimBase::IsInFrontOfCamera(const QvVector4* point) const {
    const HyDrawContext* context = RenderPassMgr_Get(kGamePass);
    HyCamera* camera = context != nullptr ? context->GetCamera() : nullptr;
    if (camera == nullptr || point == nullptr) return false;
    QvVector4 view;
    qvMtxTransformPoint(&view, camera->GetViewMatrixPtr(), point);
    // In view space the camera looks along -z, so points ahead have a negative z. A point level
    // with the camera, at 0, counts as in front.
    return view.z <= 0.0f;
}

bool CGimBase::FindGroundBelow(QvVector4* out) const { return FindGroundBelowPoint(&m_pos, out); }

// The probe starts 100 above the point, so ground slightly higher than the point is still found.
// For y = 50 it runs from 150 down to -9950. On a miss, out gets the point's x and z with y = 0,
// its w is left as it was, and false is returned.
bool CGimBase::FindGroundBelowPoint(const QvVector4* point, QvVector4* out) {
    const SCollSegment segment = {{point->x, point->y + 100.0f, point->z, 1.0f},
                                  {point->x, point->y - 10000.0f, point->z, 1.0f}};
    SHitResult result{};
    if (CCollMgr::NearestSegment(kGroundList, &segment, &result) != 0) {
        *out = result.point;
        return true;
    }
    out->x = point->x;
    out->y = 0.0f;
    out->z = point->z;
    return false;
}
