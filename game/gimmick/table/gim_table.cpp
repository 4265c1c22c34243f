// The table: laying, the fall and the fallen table's pieces.
#include "game/gimmick/table/gim_table.h"

#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/damage/gim_hit_effect.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/table/gim_table_piece.h"
#include "game/gimmick/tableware/gim_bottle.h"
#include "game/gimmick/tableware/gim_dish.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Takes a table from laid and standing to lying with loose pieces. Main loads the model, then
// attaches colliders and lays the tableware, and afterwards watches the attached hide, whose type
// starts the fall. StartFall sets the motion, PlayFall counts its frames, and LieFallen swaps
// model, colliders and row at the end and creates the pieces. m_row says which of the two forms is
// current, and Place runs after all this so the pose matches the frame just reached.
constexpr uint32_t kTableParamBytes = 8;  // hit points, set-up number
constexpr GimTableRow kTableStanding = {45, 171, 140, 51};
constexpr GimTableRow kTableFallen = {13, 175, 135, -1};
// Each row gives the variants of the dish, bottle B and bottle C: set-up 2 lays dish 1 with
// bottles 3 and 2.
constexpr GimTableSetup kTableSetups[GIM_TABLE_SETUPS] = {
    {1, 4, 1}, {0, 2, 5}, {1, 3, 2}, {0, 5, 4}, {1, 1, 3}, {0, 4, 5},
};
constexpr int32_t kTableCentreDish = 3;

GimTablewareRecord TablewareAt(const QvVector4& pos, const float offset[3], int32_t x, int32_t y, int32_t z,
                      int32_t variant, int32_t fallChoice) {
    return {pos.x + offset[0], pos.y + offset[1], pos.z + offset[2], pos.w, x, y, z, 0, variant, fallChoice};
}

}  // namespace

const GimTableRow& GimTableStandingRow() { return kTableStanding; }
const GimTableRow& GimTableFallenRow() { return kTableFallen; }
// The set-up number is not checked here; Lay tests the range itself before using the table.
const GimTableSetup& GimTableSetupOf(int32_t setup) { return kTableSetups[setup]; }

CGimTable::CGimTable(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimBase(loader, root, record), m_row(&kTableStanding) {
    m_type = GIM_TYPE_TABLE;
    m_bank = GIM_JAPAN_BANK;
    m_holdsHide = 1;
    m_keepTask = 1;
    m_param = TakeRecord(1, kTableParamBytes);
    if (TakePlacement() == 0) return;
    if (m_param == nullptr) {
        BecomeInert();
        return;
    }
    m_hp = m_maxHp = GimRecordWord(m_param, 0);
    m_setupNo = GimRecordWord(m_param, 4);
}

CGimTable::~CGimTable() {
    ReleaseAll();
    // The laid tableware and the pieces go first: they read the table.
    while (MlTask* child = GetFirstChild()) delete child;
    // This model was made with DataBank_NewObject, so the table gives it back, unlike the pieces'
    // models, which stay the bank's.
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = nullptr;
}

void CGimTable::Main() {
    if (m_placement == nullptr) return;
    switch (m_phase) {
    case 0:
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_NewObject(m_bank, kTableStanding.model);
        m_ready = 1;
        m_phase = 1;
        return;
    case 1:
        AttachColliders();
        Lay();
        m_phase = 2;
        return;
    default:
        break;
    }
    // Shots only mark it: it takes no damage of its own making.
    if (CheckHits(m_hitColl)) m_state = 1;
    // m_fallen is set as soon as the fall begins, so the hide can start it a single time and
    // HasFallen is already true during the motion.
    if (m_attachedHide != nullptr && m_fallen == 0 && m_attachedHide->GetHideType() != GIM_TABLE_STANDING_HIDE)
        StartFall();
    PlayFall();
    Place();
}

// Reads whichever row m_row points at, so the row has to be switched before this is called for the
// fallen form.
void CGimTable::AttachColliders() {
    LoadWallColl(m_row->wall, 0);
    LoadHitColl(m_row->collider);
    LoadSightColl(m_row->collider, 0);
}

void CGimTable::Lay() {
    // The dish without colliders at the table's own position, unturned.
    static constexpr float kCentre[3] = {0.0f, 0.0f, 0.0f};
    new CGimDish(this, TablewareAt(m_pos, kCentre, 0, 0, 0, kTableCentreDish, 0));
    // An unknown set-up number leaves the table with the centre dish alone.
    if (m_setupNo < 0 || m_setupNo >= GIM_TABLE_SETUPS) return;
    const GimTableSetup& s = kTableSetups[m_setupNo];
    new CGimDish(this, TablewareAt(m_pos, GIM_TABLE_POINT_A, m_rotX, m_rotY, m_rotZ, s.dish, 0));
    new CGimBottle(this, TablewareAt(m_pos, GIM_TABLE_POINT_B, m_rotX, m_rotY, m_rotZ, s.bottleB, 0));
    new CGimBottle(this, TablewareAt(m_pos, GIM_TABLE_POINT_C, m_rotX, m_rotY, m_rotZ, s.bottleC, 1));
}

void CGimTable::StartFall() {
    m_fallMotion = dynamic_cast<HyMotion*>(DataBank_GetItem(m_bank, m_row->motion));
    if (m_drawObj != nullptr) m_drawObj->SetMotion(m_fallMotion);
    // The last frame played is one before the motion's end: an end frame of 60 gives 59. Without a
    // model the result is -1, and PlayFall then stops at its first test.
    m_fallEnd = (m_drawObj != nullptr ? m_drawObj->GetEndFrameOfMotion() : 0.0f) - 1.0f;
    m_fallFrame = 0.0f;
    m_fallen = 1;
    SoundPlaySe(GimCue(3, 30106));
}

// The frame is clamped to the end: with an end of 59 and a step of 2, 58 becomes 60 and is set
// back to 59. LieFallen then clears m_fallMotion, so this does not run again.
void CGimTable::PlayFall() {
    if (m_fallMotion == nullptr || m_fallFrame >= m_fallEnd) return;
    m_fallFrame += CFrameTimer::GetScaledStep();
    if (m_fallFrame < m_fallEnd) return;
    m_fallFrame = m_fallEnd;
    LieFallen();
}

void CGimTable::LieFallen() {
    // The standing colliders and model are given up before the fallen ones replace them.
    ReleaseAll();
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_row = &kTableFallen;
    m_fallMotion = nullptr;
    m_drawObj = DataBank_NewObject(m_bank, kTableFallen.model);
    AttachColliders();
    for (int32_t n = 0; n < GIM_TABLE_PIECES; ++n)
        m_pieces[n] = new CGimTablePiece(this, {m_pos.x, m_pos.y, m_pos.z, m_pos.w, n});
}

// UpdateParts runs while m_matrix combines the table's pose with node 0 at the current fall frame.
// The plain pose is put back afterwards, and that is what Draw uses. Before a fall m_fallEnd is 0
// and the node matrix is identity; after it m_fallEnd keeps its value, so the fallen model's node
// is read as well.
void CGimTable::Place() {
    QvMatrix t;
    GimPoseMatrix(&t, m_pos, m_rotX, m_rotY, m_rotZ);
    QvMatrix n;
    qvMtxIdentity(&n);
    if (m_fallEnd > 0.0f && m_drawObj != nullptr) {
        m_drawObj->SetFrame(m_fallFrame);
        m_drawObj->GetNodeMatrix(&n, 0);
    }
    qvMtxMultiply(&m_matrix, &t, &n);
    UpdateParts();
    m_matrix = t;
}

void CGimTable::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    const QvVector4 at{m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    GimDrawLitModel(this, m_drawObj, m_matrix, at, false);
}
