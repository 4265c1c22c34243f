// The train's windows.
#include "game/gimmick/train/gim_train_part.h"

#include "engine/data_bank/data_bank.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/collision/hit_mgr/hit_collider.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/train/gim_train.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

// Runs one window of the train as a small state machine: load its collider, watch for hits, then
// stay broken. While intact, Main derives the window's own matrix from the train's matrix and the
// row offset, and Break hands that matrix to the falling glass. Draw paints nothing; it moves the
// collider to the train's pose. The row must be a real one of the chosen table, not its closing
// row, because it indexes the offsets as well.
CGimTrainPart::CGimTrainPart(CGimTrain* train, bool tableB, int32_t row)
    : CGimBase(train),
      m_table(GimTrainPartTable(tableB)),
      m_tableB(tableB),
      m_train(train),
      m_row(row) {
    m_pos = *train->GetPosition();
    m_rotX = train->GetRotX();
    m_rotY = train->GetRotY();
    m_rotZ = train->GetRotZ();
    m_visible = 1;
    GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, train->GetAreaNo());
    GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, 0);
    m_bank = train->GetBankNo();
    m_hp = m_maxHp = 1;
    m_breakMotion = m_table[row].breakMotion;
}

CGimTrainPart::~CGimTrainPart() {
    ReleaseAll();
    // The window owns the broken object made in Break. The debris task was handed the same
    // pointer, so it must not use the object after this.
    delete m_brokenObj;
    m_brokenObj = nullptr;
}

void CGimTrainPart::Main() {
    switch (m_partState) {
        case 0:
            LoadHitColl(m_table[m_row].collider);
            m_partState = 1;
            return;
        case 1: {
            if (m_hp <= 0) return;
            const QvVector4& off = GimTrainPartOffset(m_tableB, m_row);
            // Refreshed before the hit test, so a window that breaks in this frame leaves its
            // glass at the current place of the train.
            qvMtxTranslateXYZ(&m_matrix, m_train->GetMatrix(), off.x, off.y, off.z);
            CHitCollider* c = m_hitColl;
            if (!CheckHits(c)) return;
            SoundPlaySe(kCueHit);
            if (m_breakMotion == -1) return;
            // The hit point has to be read before Break, which releases the collider it comes
            // from.
            if (auto* mesh = dynamic_cast<CHitMeshCollider*>(c)) mesh->GetFirstHitPoint(&m_lastHit);
            if (m_hp > 0) return;
            Break();
            return;
        }
        default:
            return;
    }
}

// Entered once, as state 2 ends all further work in Main. Since Main then stops rewriting
// m_matrix, the glass starts from where the window was even if the train moves on.
void CGimTrainPart::Break() {
    const GimTrainPartRow& row = m_table[m_row];
    if (HyObject* train = m_train->GetModel().GetObject()) train->SetNodeFlag(row.node, 1);
    m_brokenObj = DataBank_NewObject(m_bank, row.brokenModel);
    if (m_brokenObj != nullptr)
        m_brokenObj->SetMotion(dynamic_cast<HyMotion*>(DataBank_GetItem(m_bank, row.breakMotion)));
    // The request and the matrix it points to are members, so they outlast this call and remain
    // valid for the task while the window exists.
    m_debrisRequest = {m_brokenObj, &m_matrix, 1, 1.0f};
    m_debris = new TGimDebrisTask(this, &m_debrisRequest, -1);
    m_visible = 0;
    m_breakDone = m_broken = 1;
    ReleaseHitColl();
    m_partState = 2;
}

void CGimTrainPart::Draw() {
    if (!m_train->IsVisible() || m_hitColl == nullptr) return;
    // The window colliders are modelled in the train's frame.
    const QvMatrix* m = m_train->GetMatrix();
    const QvVector4 at{m->m[12], m->m[13], m->m[14], 1.0f};
    QvQuaternion turn;
    qvQuatFromMatrix(&turn, m);
    if (auto* mesh = dynamic_cast<CHitMeshCollider*>(m_hitColl)) {
        mesh->SetPosition(&at);
        mesh->SetRotation(&turn);
    }
}
