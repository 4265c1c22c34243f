// The gates of the factory background.
#include "game/gimmick/bg_gate/gim_bg_gate.h"

#include <cmath>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Model object, hit and sight collider, wall collider (none), sill.
constexpr GimBgGateVariant kGateVariants[CGimBgGate::kVariants] = {
    {19, 124, -1, 0},  {20, 126, -1, -1}, {21, 128, -1, 1},  {22, 130, -1, -1},
    {23, 124, -1, 2},  {24, 126, -1, -1}, {27, 128, -1, 4},  {28, 130, -1, -1},
    {29, 128, -1, 5},  {30, 130, -1, -1}, {25, 128, -1, 3},  {26, 130, -1, -1},
};

constexpr int32_t kGateLightSet = 3;

// The z step of one loop of a part: 1500 with 3 parts, 2000 with 4.
float LoopStep(int32_t parts) { return parts == 3 ? 1500.0f : parts == 4 ? 2000.0f : 0.0f; }

}  // namespace

// The null for an unknown variant is what the constructor tests to refuse a gate, so the range
// check here also guards the table lookup.
const GimBgGateVariant* CGimBgGate::Variant(int32_t variant) {
    return variant >= 0 && variant < kVariants ? &kGateVariants[variant] : nullptr;
}

CGimBgGate* CGimBgGate::Create(MlTask* parent, const Record& record, int32_t flag) {
    return new CGimBgGate(parent, record, flag);
}

CGimBgGate::CGimBgGate(MlTask* parent, const Record& record, int32_t flag) : CGimBase(parent) {
    m_bank = kBank;
    m_type = GIM_TYPE_BACKGROUND;
    m_keepTask = 1;
    m_lightPass = 0;
    m_damageable = 0;
    m_alive = 0;
    // m_GateParam already holds kHitPoints here, because default member initialisers run before
    // the constructor body.
    m_hp = m_maxHp = m_GateParam;
    m_pos = {record.x, record.y, record.z, record.w};
    m_GateVariant = record.id;
    m_GatePart = record.group;
    m_GateShow = flag;
    // Returning before m_GateTable is set is what keeps a refused gate inert: Main skips its
    // states while the table is null, so no model or collider is made. The variant and part are
    // stored earlier, so the getters still report the refused numbers.
    if (record.group < 0 || record.group >= kParts || Variant(record.id) == nullptr) {
        PlErrorPrintf("CGimBgGate: no gate of variant %d on part %d", record.id, record.group);
        m_ready = 1;
        m_visible = 0;
        return;
    }
    m_GateTable = Variant(record.id);
}

// The colliders and the model are released here, but not the sill, which was created as a child
// task of this gate.
CGimBgGate::~CGimBgGate() {
    ReleaseAll();
    delete m_drawObj;
    m_drawObj = nullptr;
}

void CGimBgGate::Main() {
    if (m_GateTable != nullptr) {
        // Each call runs one state. If the data is ready on the first call, that call makes the
        // model and sill, the second loads the colliders, and the third is the first to reach
        // Live.
        switch (m_GateState) {
        case 0:
            if (CheckDataReady() == 2) {
                m_drawObj = DataBank_NewObject(m_bank, m_GateTable->object);
                if (m_GateTable->sill >= 0) m_GateSill = new CGimBgGateSill(this, m_pos, m_GateTable->sill);
                m_ready = 1;
                m_GateState = 1;
            }
            break;
        case 1:
            // Each row of the table has -1 here, the item number that LoadWallCollTo passes over.
            // The next two calls make a hit and a sight collider from the same item.
            LoadWallColl(m_GateTable->wall, 0);
            LoadHitColl(m_GateTable->coll);
            LoadSightColl(m_GateTable->coll, 0);
            m_GateState = 2;
            break;
        default:
            Live();
            break;
        }
    }
    if (m_GateShow != 0) ApplyShowRule();
}

// Only the z distance counts, so height and sideways distance do not matter. The limit is strict:
// 99.9 away is near, 100 is not.
bool CGimBgGate::IsAnyoneNear(const QvVector4& p) {
    if (GimMgrGet() == nullptr) return false;
    for (int32_t k = 1; k <= 2; ++k) {
        for (int32_t seq = 1, n = GimMgrGetAreaCount(k); seq <= n; ++seq) {
            // A sequence number that no hiding place holds is passed over.
            const CGimBase* hide = GimMgrFindInArea(k, seq);
            const QvVector4* at = hide != nullptr ? hide->GetHidePos() : nullptr;
            if (at != nullptr && std::fabs(p.z - at->z) < kNear) return true;
        }
    }
    for (int32_t slot = 0; slot < 2; ++slot) {
        const CZp* fighter = CCharaMgr::GetPlayerChara(slot);
        if (fighter == nullptr) continue;
        QvVector4 at{};
        fighter->GetWorldPosition(&at);
        if (std::fabs(p.z - at.z) < kNear) return true;
    }
    return false;
}

// Works in a fixed order: hits, loop shift, matrix, colliders, nearness, rise. The rise changes
// after the matrix is built, so the gate shows it one frame later.
void CGimBgGate::Live() {
    if (CheckHits(m_hitColl)) m_state = 1;
    const int32_t loop = TBGCtrl::GetSectionCount(m_GatePart);
    if (loop != m_GateLoop) {
        m_GateNear = 0;
        m_GateLoop = loop;
    }
    const int32_t parts = TBGCtrl::GetPartCount();
    // The shift is computed from the loop number each frame and not added up, so it cannot drift.
    // With 3 parts and loop 2 it is -3000; with 4 parts it is -4000. Another part count leaves the
    // last shift in place.
    if (parts == 3 || parts == 4) m_GateOffset.z = -LoopStep(parts) * float(loop);
    const QvVector at{m_pos.x, m_pos.y, m_pos.z}, by{m_GateOffset.x, m_GateOffset.y, m_GateOffset.z};
    qvMtxTranslate(&m_matrix, &kQvMtxIdentity, &at);
    qvMtxTranslateSelf(&m_matrix, &by);
    qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
    // Must follow the matrix steps, since it reads the colliders' pose from m_matrix.
    UpdateParts();

    const QvVector4 p{m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], m_matrix.m[15]};
    m_GateNear = IsAnyoneNear(p) ? 1 : 0;
    const float step = CFrameTimer::GetScaledStep();
    if (m_GateNear != 0) {
        if (m_GateOffset.y < kRise) {
            // The cue plays only when the rise starts from exactly 0, so a gate that turns back up
            // halfway through its fall is silent.
            if (m_GateOffset.y == 0.0f) SoundPlaySe(kCueRise);
            // The limit is tested before the step and not after, so the gate may end slightly
            // above kRise: from 99.5 a step of 1 gives 100.5, and then it stops.
            m_GateOffset.y += step;
        }
    } else if (m_GateOffset.y > 0.0f) {
        // Clamped to exactly 0, which the cue test above relies on: from 0.4 a step of 1 gives 0,
        // not -0.6.
        m_GateOffset.y = m_GateOffset.y - step > 0.0f ? m_GateOffset.y - step : 0.0f;
    }
    // The sill stays on the ground: it follows the loop, not the rise.
    if (m_GateSill != nullptr) m_GateSill->MoveTo({p.x, 0.0f, p.z, p.w});
}

// The last part is followed by part 0 of the next loop, hence the + 1. With 3 parts at loops {1,
// 0, 0}, part 0 is shown because 1 differs from 0, part 1 is hidden because part 2 has the same
// loop, and part 2 is hidden because part 0 is exactly one loop ahead.
bool CGimBgGate::IsShown(int32_t part, int32_t parts, const int32_t loops[kParts + 1]) {
    if (part == parts - 1) return loops[0] != loops[part] + 1;
    return loops[part] != loops[part + 1];
}

void CGimBgGate::ApplyShowRule() {
    // Loop numbers of parts 0..4 (0 for a part the control does not have).
    int32_t loops[kParts + 1];
    // One entry more than there are parts, because IsShown reads loops[part + 1]: a gate on part 3
    // reads loops[4] when the control reports 3 parts.
    for (int32_t n = 0; n <= kParts; ++n) loops[n] = TBGCtrl::GetSectionCount(n);
    m_visible = IsShown(m_GatePart, TBGCtrl::GetPartCount(), loops) ? 1 : 0;
}

void CGimBgGate::Draw() { GimBgGateDraw(this, m_drawObj); }

void GimBgGateDraw(CGimBase* gimmick, const HyObject* model) {
    if (gimmick->IsVisible() == 0 || !GimMgrIsDrawEnabled() || gimmick->IsBreakRequested() != 0 || model == nullptr)
        return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kGateLightSet, 0.0f, 0.0f, 0.0f);
    // LoadMatrix replaces the current matrix, so it is saved first and restored after the draw for
    // whatever is drawn next.
    context->PushMatrix();
    context->LoadMatrix(gimmick->GetMatrix()->m);
    // Draws the gimmick's own m_drawObj; the model argument only serves as the test for null
    // above.
    gimmick->DrawModel();
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
