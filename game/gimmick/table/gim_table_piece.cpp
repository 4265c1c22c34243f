// A loose piece of the fallen table.
#include "game/gimmick/table/gim_table_piece.h"

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/damage/gim_hit_effect.h"
#include "game/gimmick/table/gim_table.h"
#include "game/gimmick/tableware/gim_tableware.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Runs one loose piece that the table creates when it has finished falling. The constructor copies
// the table's pose, phase 0 loads model, motion and colliders once the bank is ready, and later
// frames test hits and may call Break. Break reaches back to the table through m_owner, so the
// table has to outlive its pieces; its destructor deletes them before releasing its model.
constexpr GimTablePieceRow kTablePieces[GIM_TABLE_PIECES] = {
    {14, 172, -1, 56},
    {15, 173, -1, 57},
    {16, 174, -1, 58},
};

}  // namespace

const GimTablePieceRow& GimTablePieceRowOf(int32_t piece) { return kTablePieces[piece]; }

// A piece number outside the table falls back to 0, which keeps the row lookups in range.
CGimTablePiece::CGimTablePiece(CGimTable* table, const Record& record)
    : CGimBase(table), m_index(record.piece >= 0 && record.piece < GIM_TABLE_PIECES ? record.piece : 0),
      m_owner(table) {
    m_type = GIM_TYPE_TABLE;
    m_bank = GIM_JAPAN_BANK;
    m_hp = m_maxHp = GIM_TABLE_PIECE_HP;
    m_damageable = 1;
    m_keepTask = 1;
    m_alive = 0;
    // The record's position gives way to the table's.
    m_pos = *table->GetPosition();
    m_rotX = table->GetRotX();
    m_rotY = table->GetRotY();
    m_rotZ = table->GetRotZ();
    GimPoseMatrix(&m_matrix, m_pos, m_rotX, m_rotY, m_rotZ);
}

CGimTablePiece::~CGimTablePiece() {
    ReleaseAll();
    // Model and motion belong to the bank.
    while (MlTask* child = GetFirstChild()) delete child;
    m_model = nullptr;
    m_motion = nullptr;
}

void CGimTablePiece::Main() {
    const GimTablePieceRow& row = kTablePieces[m_index];
    if (m_phase == 0) {
        if (CheckDataReady() != 2) return;
        m_model = DataBank_GetObject(m_bank, row.model);
        m_motion = dynamic_cast<HyMotion*>(DataBank_GetItem(m_bank, row.motion));
        if (m_model != nullptr && m_motion != nullptr) m_model->SetMotion(m_motion);
        LoadHitColl(row.collider);
        LoadBodyCollB(row.collider);
        LoadSightColl(row.collider, 0);
        // Uses the pose set by the constructor, so the parts are placed before the first hit test.
        UpdateParts();
        m_ready = 1;
        m_phase = 1;
        return;
    }
    const bool contact = CheckBodyHits();
    const bool shot = CheckHits(m_hitColl);
    if (contact || shot) {
        m_state = 1;
        // A body contact breaks the piece whatever its hit points, while a shot has to bring them
        // below 1. Without a model it is not broken.
        if ((m_hp < 1 || contact) && m_model != nullptr) Break();
    }
    GimPoseMatrix(&m_matrix, m_pos, m_rotX, m_rotY, m_rotZ);
    UpdateParts();
}

void CGimTablePiece::Break() {
    // The debris task gets the model and pose before ReleaseAll runs.
    m_debris = {m_model, &m_matrix, 1, 1.0f};
    new TGimDebrisTask(this, &m_debris, -1);
    ReleaseAll();
    // Node numbers are one above piece numbers, so piece 0 flags node 1 and piece 2 node 3; a
    // table without a model is skipped.
    if (HyObject* table = m_owner->GetModel()) table->SetNodeFlag(m_index + 1, 1);
    SoundPlaySe(GimCue(3, 30108));
    m_broken = true;
}
