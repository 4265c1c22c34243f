// The statue.
#include "game/gimmick/statue/gim_statue.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/statue/gim_statue_part.h"
#include "game/gimmick/statue/statue_shot.h"
#include "game/gimmick/tableware/gim_tableware.h"
#include "graphics/objects/object/hy_object.h"

namespace {

constexpr uint32_t kStatueParamBytes = 4;
constexpr int32_t kStatueHitItem = 412;
constexpr int32_t kStatueShotByte = 9;
constexpr int32_t kStatueFireStatus = 2;
constexpr int32_t kStatueLauncherNode = 3;
constexpr float kStatueAnchorRise = 20.0f;
// The six rows hold the same values, so for now the status byte picks a row without changing the
// shot: damage 26, speed 5.
constexpr GimStatueShotParam kStatueShotParams[GIM_STATUE_SHOT_ROWS] = {
    {26.0f, 5.0f}, {26.0f, 5.0f}, {26.0f, 5.0f}, {26.0f, 5.0f}, {26.0f, 5.0f}, {26.0f, 5.0f},
};

}  // namespace

const GimStatueShotParam& GimStatueShotParamOf(int32_t row) {
    return kStatueShotParams[row >= 0 && row < GIM_STATUE_SHOT_ROWS ? row : 0];
}

CGimStatue::CGimStatue(MlTask* loader, const uint8_t* root, const uint8_t* record) : CGimBase(loader, root, record) {
    m_statueParam = TakeRecord(1, kStatueParamBytes);
    if (TakePlacement() == 0) return;
    if (m_statueParam == nullptr) {
        BecomeInert();
        // SetUp reads both records, so it runs only when the placement and the parameter record
        // were both taken.
        return;
    }
    SetUp();
}

CGimStatue::CGimStatue(MlTask* parent) : CGimBase(parent) {
    // The hit points go into a buffer inside the object, so SetUp reads them the same way as for a
    // placed statue. m_statueParam then points into this very object and is not to be freed.
    GimRecordSetWord(m_ownParam, 0, GIM_STATUE_CODE_HP);
    m_statueParam = m_ownParam;
    SetUp();
}

void CGimStatue::SetUp() {
    m_bank = GIM_STATUE_BANK;
    m_type = GIM_TYPE_STATUE;
    m_holdsHide = 1;
    m_keepTask = 1;
    m_lightPass = 0;
    m_hp = m_maxHp = GimRecordWord(m_statueParam, 0);
    m_alive = GimRecordWord(m_placement, GIM_PLACEMENT_ALIVE);
    // The anchor lies 20 above the statue's position: a statue at height 3 gets its anchor at 23.
    const QvVector4 anchor{m_pos.x, m_pos.y + kStatueAnchorRise, m_pos.z, m_pos.w};
    if (m_placement != nullptr) std::memcpy(m_placement + GIM_PLACEMENT_ANCHOR, &anchor, sizeof anchor);
    m_fireEnable = 1;
    m_fireRequest = 0;
    // The row is chosen once, here; a later change of the status byte does not alter this statue's
    // shots.
    m_shotParam = &GimStatueShotParamOf(GimMgrGetPlayerStatusByte(kStatueShotByte));
    GimPoseMatrix(&m_matrix, m_pos, m_rotX, m_rotY, m_rotZ);
}

CGimStatue::~CGimStatue() {
    ReleaseAll();
    // Pieces and shots first: they read the statue.
    while (MlTask* child = GetFirstChild()) delete child;
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = nullptr;
}

void CGimStatue::NotifyHideUse(int32_t status, int32_t player) {
    // The request names the reporter, not the target: 1 for player 0, 2 for the other, so that 0
    // can mean none. A second report before the next Main replaces the first.
    if (status == kStatueFireStatus) m_fireRequest = player != 0 ? 2 : 1;
}

void CGimStatue::Main() {
    if (m_placement == nullptr) return;
    if (m_statueState == 0) {
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_NewObject(m_bank, GIM_STATUE_MODEL);
        m_fireRequest = 0;
        m_ready = 1;
        for (int32_t n = 0; n < GIM_STATUE_PIECES; ++n)
            m_pieces[n] = new CGimStatuePart(this, m_bank, m_pos, m_rotX, m_rotY, m_rotZ, n);
        LoadHitColl(kStatueHitItem);
        m_statueState = 1;
        return;
    }
    GimPoseMatrix(&m_matrix, m_pos, m_rotX, m_rotY, m_rotZ);
    // Hits show their effects on a scratch count: the statue loses nothing,
    // its alive word included.
    int32_t scratch = 0;
    const int32_t alive = m_alive;
    CheckHitsPosed(m_hitColl, &scratch, nullptr);
    m_alive = alive;
    const CGimStatuePart* core = m_pieces[1];
    // The third is an integer division, and the added half keeps the float comparison clear of
    // rounding. With a maximum of 10 the limit is 3 + 0.5, so a core at 4 leaves the model alone
    // and one at 3 swaps it. m_broken makes this happen once.
    if (core != nullptr && m_broken == 0 && float(core->GetHp()) <= float(core->GetMaxHp() / 3) + 0.5f) {
        m_broken = 1;
        SwapModel(GIM_STATUE_BROKEN);
    }
    if (m_fireRequest != 0 && m_fireEnable != 0) Fire();
    // Cleared even when the statue may not fire, so requests do not pile up and one report gives
    // at most one shot.
    m_fireRequest = 0;
}

void CGimStatue::SwapModel(int32_t item) {
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = DataBank_NewObject(m_bank, item);
    if (m_drawObj == nullptr) return;
    // The new model knows nothing of the pieces lost so far, so their flags are set again from
    // m_nodeBroken, where node 1 is entry 0. If the item could not be made, m_drawObj stays null
    // and Draw shows nothing.
    for (int32_t node = 1; node <= GIM_STATUE_PIECES; ++node) m_drawObj->SetNodeFlag(node, m_nodeBroken[node - 1]);
}

void CGimStatue::Fire() {
    // A request of 1 came from player 0 and aims at player 1; a request of 2 aims at player 0. The
    // target's local origin turned into world space gives the aim point, taken at the moment of
    // firing.
    const CZp* target = CCharaMgr::GetPlayerChara(m_fireRequest == 1 ? 1 : 0);
    if (target == nullptr) return;
    const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    QvVector4 aim;
    target->LocalToWorld(&aim, &origin);
    QvMatrix launch;
    const QvVector offset{GIM_STATUE_LAUNCHER[0], GIM_STATUE_LAUNCHER[1], GIM_STATUE_LAUNCHER[2]};
    // The offset is applied after the statue's matrix, so the launch point turns with the statue.
    // Unturned at the stage origin, it is (-24.599, 20.606, -1.367).
    qvMtxTranslate(&launch, &m_matrix, &offset);
    new TStatueShot(this, &launch, &aim, m_shotParam->damage, m_shotParam->speed);
}

void CGimStatue::Crack() {
    if (m_cracked != 0 || m_broken != 0) return;
    // A single broken node is enough to stop the cracked look, so a piece that wants it must call
    // this before BreakNode; the other way round its own flag would block it.
    for (int32_t flag : m_nodeBroken)
        if (flag != 0) return;
    SwapModel(GIM_STATUE_CRACKED);
    m_cracked = 1;
}

void CGimStatue::BreakNode(int32_t node) {
    if (node < 1 || node > GIM_STATUE_PIECES) return;
    if (m_drawObj != nullptr) m_drawObj->SetNodeFlag(node, 1);
    // Recorded even without a model, because SwapModel copies these flags to the next one. Nodes
    // count from 1, the array from 0.
    m_nodeBroken[node - 1] = 1;
    if (node == kStatueLauncherNode) m_fireEnable = 0;
}

// The model and the pieces are kept until the destructor; clearing m_visible stops Draw, and
// clearing m_fireEnable makes Main drop later requests.
void CGimStatue::Die() {
    m_hp = 0;
    m_visible = 0;
    ReleaseAll();
    m_alive = 0;
    m_fireEnable = 0;
}

void CGimStatue::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    GimDrawLitModel(this, m_drawObj, m_matrix, m_pos, false);
}
