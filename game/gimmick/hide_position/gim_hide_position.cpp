// The hide position: set-up, the frame step, the holder, the partner and
// the weak-cover test.
#include "game/gimmick/hide_position/gim_hide_position.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

// Keeps an invisible hiding place in step with its surroundings. Construction takes the three
// records and works out the hide point; Step then waits for the data, spends one frame becoming
// active, and from there on looks for a holder and a partner every frame. The stored points stay
// in the record, and the getters move them through the area frame and the holder offset on each
// call. A shared list of live objects lets ForgetGimmick cut pointers to a gimmick that is going
// away.
QvVector4 PointOf(const uint8_t* record, uint32_t offset) {
    return {GimRecordFloat(record, offset), GimRecordFloat(record, offset + 4), GimRecordFloat(record, offset + 8),
            GimRecordFloat(record, offset + 12)};
}

// The live hide positions: their holder and partner pointers are cut when
// the gimmick they point at goes.
std::vector<CGimHidePosition*>& LiveHidePositions() {
    static std::vector<CGimHidePosition*> live;
    return live;
}

void SetPoint(uint8_t* record, uint32_t offset, const QvVector4& p) { std::memcpy(record + offset, &p, sizeof p); }

// Measures x, y and z only; w plays no part.
float Distance(const QvVector4& a, const QvVector4& b) {
    const QvVector d{a.x - b.x, a.y - b.y, a.z - b.z};
    return qvVecLength(&d);
}

}  // namespace

CGimHidePosition::CGimHidePosition(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimHideBase(loader, root, record) {
    // Listed before the records are checked, so inert places are in the list too; the destructor
    // removes both kinds.
    LiveHidePositions().push_back(this);
    m_param = TakeHideRecords(GIM_HIDE_POSITION_PARAM_BYTES);
    if (m_param == nullptr) {
        m_inert = true;
        return;
    }
    SetUp();
}

CGimHidePosition::~CGimHidePosition() {
    m_drawObj = nullptr;
    std::vector<CGimHidePosition*>& live = LiveHidePositions();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The holder may have been given another hide position since, so its link is cleared only if
    // it still points here. ForgetGimmick keeps m_holder from outliving its gimmick.
    if (m_holder != nullptr && m_holder->GetAttachedHide() == this) m_holder->SetAttachedHide(nullptr);
}

// Compares addresses only and never reads through the pointer, so it can be called while the
// gimmick is being torn down.
void CGimHidePosition::ForgetGimmick(const CGimBase* gone) {
    for (CGimHidePosition* hide : LiveHidePositions()) {
        if (hide->m_holder == gone) hide->m_holder = nullptr;
        if (hide->m_partner == gone) hide->m_partner = nullptr;
    }
}

void CGimHidePosition::SetUp() {
    m_alive = GimRecordWord(m_placement, GIM_PLACEMENT_ALIVE);
    m_partner = nullptr;
    m_bank = GIM_HIDE_POSITION_BANK;
    m_hideType = GimRecordWord(m_hideRec, GIM_HIDE_TYPE);
    m_lightPass = 0;
    m_hideState = 0;
    m_bgShift = {0.0f, 0.0f, 0.0f, 1.0f};
    m_drawObj = nullptr;
    m_wallColl = nullptr;
    // Position, angles and scale came with the placement record.
    SetPoint(m_placement, GIM_PLACEMENT_ANCHOR, m_pos);
    SetPoint(m_hideRec, GIM_HIDE_BASE_POINT, m_pos);
    const QvVector4 stored = PointOf(m_hideRec, GIM_HIDE_HIDE_POINT);
    // Tests the hide point as it was loaded, so this must come before the computed point is
    // written over it further down.
    if (stored.x == 0.0f && stored.y == 0.0f && stored.z == 0.0f) {
        const float two = 2.0f;
        std::memcpy(m_hideRec + GIM_HIDE_EXTRA, &two, sizeof two);
    }
    m_type = GIM_TYPE_HIDE_POSITION;
    // The hide point: d units along the rotated X axis from the position.
    QvMatrix m;
    const QvVector at{m_pos.x, m_pos.y, m_pos.z};
    const QvVector along{float(GimRecordWord(m_param, 0)), 0.0f, 0.0f};
    // Translation, rotation and the step along X must stay in this order for the distance to
    // follow the gimmick's own axis. With position (5, 0, 3), no rotation and d = 10, the hide
    // point becomes (15, 0, 3).
    qvMtxTranslate(&m, &kQvMtxIdentity, &at);
    qvMtxRotateZYXSelf(&m, m_rotX, m_rotY, m_rotZ);
    qvMtxTranslateSelf(&m, &along);
    const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    QvVector4 hide;
    qvMtxTransformPoint(&hide, &m, &origin);
    SetPoint(m_hideRec, GIM_HIDE_HIDE_POINT, hide);
    m_frameMode = GimRecordWord(m_placement, GIM_PLACEMENT_MATRIX_MODE);
}

// The meaning of the result depends on the state: the loading status at first, 2 once on
// activation, then 1 or 0 for a partner found or not. An inert place returns 0 without touching
// any record.
int32_t CGimHidePosition::Step() {
    if (m_inert) return 0;
    switch (m_hideState) {
    case 0: {
        const int32_t ready = CheckDataReady();
        if (ready == 2) {
            m_ready = 1;
            m_hideState = 1;
        }
        return ready;
    }
    case 1:
        m_hideState = 2;
        return 2;
    default: {
        const QvMatrix* frame = TBGCtrl::GetMatrix(GetAreaNo());
        // Stays zero when the area has no frame.
        QvVector shift{0.0f, 0.0f, 0.0f};
        if (frame != nullptr) qvMtxGetTranslation(&shift, frame);
        m_bgShift = {shift.x, shift.y, shift.z, 1.0f};
        m_pos.x += shift.x;
        m_pos.y += shift.y;
        m_pos.z += shift.z;
        LinkToHolder();
        return FindPartnerHide() ? 1 : 0;
    }
    }
}

// Works the point out afresh on each call and leaves the record unchanged. A stored (10, 0, 0)
// with holder offset (0, 2, 0) and a frame that only moves by (100, 0, 0) gives (110, 2, 0). An
// area without a frame is treated like the fixed mode.
const QvVector4* CGimHidePosition::ThroughFrame(uint32_t offset, QvVector4* out) const {
    if (m_hideRec == nullptr) return nullptr;
    const QvMatrix* frame = m_frameMode == GIM_HIDE_FIXED_FRAME ? nullptr : TBGCtrl::GetMatrix(GetAreaNo());
    QvMatrix m;
    const QvVector offsetBy{m_hideOffset.x, m_hideOffset.y, m_hideOffset.z};
    qvMtxTranslate(&m, frame != nullptr ? frame : &kQvMtxIdentity, &offsetBy);
    const QvVector4 stored = PointOf(m_hideRec, offset);
    qvMtxTransformPoint(out, &m, &stored);
    return out;
}

// Base and hide point have separate buffers, because the yaw queries hold both pointers at the
// same time.
const QvVector4* CGimHidePosition::GetBasePos() const { return ThroughFrame(GIM_HIDE_BASE_POINT, &m_baseOut); }

const QvVector4* CGimHidePosition::GetPosition() const {
    const QvVector4* base = GetBasePos();
    return base != nullptr ? base : &m_pos;
}

const QvVector4* CGimHidePosition::GetHidePos() const { return ThroughFrame(GIM_HIDE_HIDE_POINT, &m_hideOut); }

void CGimHidePosition::LinkToHolder() {
    const QvVector4* own = GetHidePos();
    if (own == nullptr) return;
    // Copied, because the pointer leads into m_hideOut, which any later GetHidePos call on this
    // object rewrites.
    const QvVector4 hide = *own;
    float best = GIM_HIDE_HOLDER_REACH;
    CGimBase* nearest = nullptr;
    for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i) {
        CGimBase* g = GimMgrGetAt(i);
        if (!g->CanHoldHide() || g->GetType() == GIM_TYPE_HIDE_POSITION) continue;
        const QvMatrix* m = g->GetMatrix();
        // Elements 12 to 14 hold the matrix translation, so the distance runs from the prop's
        // origin. One exactly 25 units away is out of reach.
        const float d = Distance({m->m[12], m->m[13], m->m[14], 1.0f}, hide);
        if (d < best) {
            best = d;
            nearest = g;
        }
    }
    // With nothing in reach the present holder is kept, so moving away from it does not end the
    // link.
    if (nearest != nullptr && nearest != m_holder) {
        // The holder left behind no longer carries this hide position.
        if (m_holder != nullptr && m_holder->GetAttachedHide() == this) m_holder->SetAttachedHide(nullptr);
        m_holder = nearest;
    }
    if (m_holder != nullptr) m_holder->SetAttachedHide(this);
}

bool CGimHidePosition::FindPartnerHide() {
    const QvVector4* own = GetHidePos();
    if (m_hideType != 20 || GimMgrGetCount() == 0 || own == nullptr) return false;
    const QvVector4 hide = *own;
    float best = GIM_HIDE_PARTNER_REACH;
    bool found = false;
    for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i) {
        CGimBase* g = GimMgrGetAt(i);
        // Only hide positions with sequence number 0, which lie outside the placed chains, can be
        // partners.
        if (g->GetType() != GIM_TYPE_HIDE_POSITION || g->GetHideSeq() != 0) continue;
        const QvVector4* other = g->GetHidePos();
        if (other == nullptr) continue;
        const float d = Distance(*other, hide);
        if (d < best) {
            best = d;
            m_partner = g;
            found = true;
        }
    }
    // Speaks for this search only: when nothing is in reach, m_partner keeps its earlier value.
    return found;
}

bool CGimHidePosition::IsWeakCover() const {
    if (m_hideRec == nullptr) return false;
    const QvVector4 hide = PointOf(m_hideRec, GIM_HIDE_HIDE_POINT);
    for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i) {
        const CGimBase* g = GimMgrGetAt(i);
        // Hide positions are left out, or two close together would call each other's IsWeakCover
        // without end.
        if (!g->IsDamageable() || g->GetType() == GIM_TYPE_HIDE_POSITION) continue;
        const QvVector4* p = g->GetPosition();
        const float dx = p->x - hide.x, dy = p->y - hide.y, dz = p->z - hide.z;
        // The limit is 30 units squared. An offset of (20, 20, 10) gives exactly 900 and no longer
        // counts.
        if (dx * dx + dy * dy + dz * dz < 900.0f && g->IsWeakCover()) return true;
    }
    return false;
}

void CGimHidePosition::RequestBreak() {
    ReleaseWallColl();
    CGimBase::RequestBreak();
}
