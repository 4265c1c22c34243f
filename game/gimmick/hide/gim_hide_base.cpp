// The hiding-place base: construction and the hide-record queries.
#include "game/gimmick/hide/gim_hide_base.h"

#include <cmath>
#include <cstdlib>

#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/lib/math/qv_angle.h"

namespace {

// Serves a hiding place's points, area, sequence number and stance straight from one raw hide
// record. The constructors reset the fields first; afterwards a derived class either takes the
// record from its entity record or allocates an empty one. The queries read the record on each
// call, so later writes into it show at once. Without a record the point getters return null and
// the yaw queries return 0.
const QvVector4* PointAt(const uint8_t* rec, uint32_t offset) {
    return rec != nullptr ? reinterpret_cast<const QvVector4*>(rec + offset) : nullptr;
}

}  // namespace

CGimHideBase::CGimHideBase(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CGimBase(parent, root, record) {
    SetUpHide();
}

CGimHideBase::CGimHideBase(MlTask* parent) : CGimBase(parent) { SetUpHide(); }

CGimHideBase::~CGimHideBase() {
    // Only a record allocated by OwnHideRecord is freed; one taken from the loader lies inside a
    // larger buffer.
    if (m_ownsHideRec) std::free(m_hideRec);
    m_hideRec = nullptr;
}

// Runs in the constructor body, so derived constructors must set their own values afterwards or
// rely on these.
void CGimHideBase::SetUpHide() {
    m_hideOffset = {0.0f, 0.0f, 0.0f, 1.0f};
    m_holder = nullptr;
    m_classWord0 = 1;
    m_hitDir = {0.0f, 0.0f, 0.0f, 1.0f};
    m_lightPass = 0;
    m_damageable = 1;
    m_keepTask = 0;
    m_state = 0;
    m_breakRequest = 0;
    m_ready = 0;
    m_visible = 1;
}

int CGimHideBase::TakeHideRecord() {
    m_hideRec = TakeRecord(1, GIM_HIDE_BYTES);
    return m_hideRec != nullptr ? 1 : 0;
}

const uint8_t* CGimHideBase::TakeHideRecords(uint32_t paramBytes) {
    if (TakePlacement() == 0) return nullptr;
    TakeHideRecord();
    const uint8_t* param = TakeRecord(2, paramBytes);
    if (m_hideRec == nullptr || param == nullptr) {
        // Clears the hide record even when only the parameter record is missing, so the queries
        // never see a half-set-up place.
        m_hideRec = nullptr;
        BecomeInert();
        return nullptr;
    }
    return param;
}

void CGimHideBase::OwnHideRecord() {
    // An existing record is kept; replacing it would lose the loaded data or leak an owned block.
    if (m_hideRec != nullptr) return;
    m_hideRec = static_cast<uint8_t*>(std::calloc(1, GIM_HIDE_BYTES));
    m_ownsHideRec = m_hideRec != nullptr;
}

int32_t CGimHideBase::GetAreaNo() const { return GimRecordWord(m_hideRec, GIM_HIDE_AREA); }

int32_t CGimHideBase::GetHideSeq() const { return GimRecordWord(m_hideRec, GIM_HIDE_SEQUENCE); }

int32_t CGimHideBase::GetHideStance() const { return GimRecordWord(m_hideRec, GIM_HIDE_STANCE); }

const QvVector4* CGimHideBase::GetHidePos() const { return PointAt(m_hideRec, GIM_HIDE_HIDE_POINT); }

const QvVector4* CGimHideBase::GetBasePos() const { return PointAt(m_hideRec, GIM_HIDE_BASE_POINT); }

// A result of 0 can mean either that the point lies in the hide direction or that a point is
// missing.
int32_t CGimHideBase::CalcHideYawDiff(const QvVector4* point) const {
    const QvVector4* hide = GetHidePos();
    const QvVector4* base = GetBasePos();
    if (point == nullptr || hide == nullptr || base == nullptr) return 0;
    return CalcYawDiff16(point, hide, base);
}

int32_t CGimHideBase::GetHideYaw() const {
    const QvVector4* hide = GetHidePos();
    const QvVector4* base = GetBasePos();
    if (hide == nullptr || base == nullptr) return 0;
    return qvAtan2(hide->x - base->x, hide->z - base->z);
}

const QvVector4* CGimHideBase::GetNeighbourHideDir(int32_t which) {
    CGimBase* n = nullptr;
    if (which == 0) n = GimMgrFindNextInArea(GetAreaNo(), GetHideSeq());
    else if (which == 1) n = GimMgrFindPrevInArea(GetAreaNo(), GetHideSeq());
    const QvVector4* own = PointAt(m_hideRec, GIM_HIDE_HIDE_POINT);
    const QvVector4* other = n != nullptr ? n->GetHidePos() : nullptr;
    if (other == nullptr || own == nullptr) return nullptr;
    const float dx = other->x - own->x, dy = other->y - own->y, dz = other->z - own->z;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Two places on the same spot give a zero vector, not null and not a division by zero.
    const float inv = len > 0.0f ? 1.0f / len : 0.0f;
    // The result lives in this object, so the next successful call overwrites it.
    m_hideDir = {dx * inv, dy * inv, dz * inv, 0.0f};
    return &m_hideDir;
}
