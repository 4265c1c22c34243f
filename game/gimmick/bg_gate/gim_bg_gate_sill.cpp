// The sills under the factory's gates.
#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "game/gimmick/bg_gate/gim_bg_gate.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/object/hy_object.h"

namespace {

// Gives a gate its ground piece, with a model and colliders of its own taken from the gate's bank.
// The gate creates the sill and sets its position through MoveTo; the sill's Main then turns that
// position into a matrix and moves the colliders with it. Drawing goes through the same function
// as for the gate.
constexpr int32_t kSillObjects[CGimBgGateSill::kSills] = {39, 40, 41, 42, 43, 44};
// Indexed in step with the objects above, though some sills share an item: sill 4 has object 43
// and item 137, which sill 2 uses too.
constexpr int32_t kSillColls[CGimBgGateSill::kSills] = {136, 136, 137, 138, 137, 139};

}  // namespace

int32_t CGimBgGateSill::ObjectOf(int32_t index) { return index >= 0 && index < kSills ? kSillObjects[index] : -1; }

int32_t CGimBgGateSill::CollOf(int32_t index) { return index >= 0 && index < kSills ? kSillColls[index] : -1; }

CGimBgGateSill::CGimBgGateSill(MlTask* gate, const QvVector4& position, int32_t index) : CGimBase(gate) {
    m_bank = CGimBgGate::kBank;
    m_type = GIM_TYPE_BACKGROUND;
    m_keepTask = 1;
    m_lightPass = 0;
    m_damageable = 0;
    m_alive = 0;
    m_hp = m_maxHp = kHitPoints;
    m_pos = position;
    m_SillIndex = index;
    // ObjectOf gives -1 outside the table, so its sign doubles as the range check. Main does
    // nothing while m_valid is false, so the -1 never reaches the data bank.
    m_valid = ObjectOf(index) >= 0;
    if (!m_valid) {
        PlErrorPrintf("CGimBgGateSill: no sill %d", index);
        m_ready = 1;
        m_visible = 0;
    }
}

CGimBgGateSill::~CGimBgGateSill() {
    ReleaseAll();
    delete m_drawObj;
    m_drawObj = nullptr;
}

void CGimBgGateSill::Main() {
    if (!m_valid) return;
    // One state per call, as in the gate: the model once the data is ready, the colliders on the
    // next call, and movement from the one after.
    switch (m_SillState) {
    case 0:
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_NewObject(m_bank, ObjectOf(m_SillIndex));
        m_ready = 1;
        m_SillState = 1;
        return;
    case 1:
        LoadHitColl(CollOf(m_SillIndex));
        LoadSightColl(CollOf(m_SillIndex), 0);
        m_SillState = 2;
        return;
    default: {
        if (CheckHits(m_hitColl)) m_state = 1;
        // No loop shift is added here, because the position passed to MoveTo already contains it.
        const QvVector at{m_pos.x, m_pos.y, m_pos.z};
        qvMtxTranslate(&m_matrix, &kQvMtxIdentity, &at);
        qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
        UpdateParts();
        return;
    }
    }
}

void CGimBgGateSill::Draw() { GimBgGateDraw(this, m_drawObj); }
