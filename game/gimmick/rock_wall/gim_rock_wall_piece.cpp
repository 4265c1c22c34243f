// A rock-wall piece: its colliders, the shot check, the contact rule and
// the knock-out into falling debris.
#include "game/gimmick/rock_wall/gim_rock_wall_piece.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/damage/gim_hit_effect.h"
#include "game/gimmick/rock_wall/gim_rock_wall.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// A shot of this attack kind knocks a piece out at once.
constexpr uint16_t kBlowOutKind = 5;
constexpr int32_t kBlowOutDamage = 1000;
constexpr int32_t kCodeCrush = 15;
constexpr int32_t kCodeKick = 5;
constexpr int32_t kCodeStrike = 8;

// Pieces of these two banks get 1 hit point and a debris speed of 0.5; those of the other banks
// get 12 and 1.5.
bool SoftBank(int32_t bank) { return bank == GIM_ROCK_SOUKO_BANK || bank == GIM_ROCK_TUTORIAL_BANK; }

}  // namespace

// The row indexes the wall's piece table unchecked, so it must lie inside that table. The table
// pointer is kept for the piece's whole life and read again in Main and Break.
CGimRockWallPiece::CGimRockWallPiece(CGimRockWall* wall, int32_t row)
    : CGimBase(wall), m_wall(wall), m_table(wall->GetPieceTable()), m_row(row) {
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ACTIVE, 0);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ALIVE, 1);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_BLAST_DAMAGE, 0);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, wall->GetAreaNo());
    // A wall without an area point leaves the anchor as the base set it.
    if (const QvVector4* anchor = wall->GetAreaPoint(); anchor != nullptr && m_placement != nullptr)
        std::memcpy(m_placement + GIM_PLACEMENT_ANCHOR, anchor, sizeof *anchor);
    m_bank = wall->GetBankNo();
    m_hp = m_maxHp = SoftBank(m_bank) ? 1 : 12;
    m_pos = *wall->GetPosition();
    m_rotX = wall->GetRotX();
    m_rotY = wall->GetRotY();
    m_rotZ = wall->GetRotZ();
    m_debris = {nullptr, &m_debrisMatrix, 1, SoftBank(m_bank) ? 0.5f : 1.5f};
    qvMtxIdentity(&m_debrisMatrix);
}

CGimRockWallPiece::~CGimRockWallPiece() {
    ReleaseAll();
    // The debris task under this piece goes first: it draws the object.
    while (MlTask* child = GetFirstChild()) delete child;
    if (m_debrisObject != nullptr) m_debrisObject->Release();
    m_debrisObject = nullptr;
}

// Runs the piece through its states: 0 loads the colliders, 1 takes hits, 2 is knocked out and set
// by Break. A row whose collider is 0 or below stays in state 0 and so takes no hits.
void CGimRockWallPiece::Main() {
    // Copied anew each frame, so the piece follows the wall wherever it moves.
    m_matrix = *m_wall->GetMatrix();
    const GimRockPieceRow& row = m_table[m_row];
    if (m_pieceState == 0) {
        if (row.collider > 0) {
            LoadHitColl(row.collider);
            LoadBodyCollB(row.collider);
            m_pieceState = 1;
        }
    } else if (m_pieceState == 1 && m_hp > 0) {
        // A contact that counted ends the frame's checks, because Break may already have released
        // the hit collider that CheckShot reads.
        if (!CheckBodyHits()) CheckShot();
    }
    UpdateParts();
}

// CheckHits takes the shot's damage off m_hp, and the difference is passed on to the wall. With 12
// points and a shot of 3, the wall is dealt 3 and the piece keeps 9; a blow-out shot deals the
// wall 1000 and leaves the piece at 0.
void CGimRockWallPiece::CheckShot() {
    const int32_t before = m_hp;
    if (!CheckHits(m_hitColl)) return;
    SoundPlaySe(GimCue(2, 30001));
    // Variant 4 is marked not damageable in the variant table, yet its pieces still take shots.
    if (m_wall->IsDamageable() || m_wall->GetVariant() == 4) {
        int32_t damage = before - m_hp;
        int32_t attacker = 0;
        CollQuery::GetHitOwner(m_hitColl, 0, &attacker);
        SHitQuery shot{};
        if (CollQuery::GetHitQuery(m_hitColl, &shot, 0) != 0 && shot.kind == kBlowOutKind) {
            m_hp = 0;
            damage = kBlowOutDamage;
        }
        m_wall->DamageFromPiece(damage, attacker);
        m_state = 1;
    } else {
        // The wall takes no damage, so the points CheckHits took are given back and the piece
        // stays in.
        m_hp = before;
    }
    // Read before the two calls below: CollapseWall hands the point to the wall, and Break
    // releases the collider it comes from.
    CollQuery::GetHitPoint(m_hitColl, 0, &m_hitCentre);
    if (m_wall->GetHp() <= 0 && m_wall->IsCollapsed() == 0) CollapseWall();
    if (m_hp <= 0) Break();
}

bool CGimRockWallPiece::CheckBodyHits() {
    if (m_hp <= 0 || m_bodyColl == nullptr) return false;
    SCollExchange x{};
    const int32_t contact = m_bodyColl->Get(CBodyCollider::kGetHit, &x) != 0 ? x.value : 0;
    if (contact == 0 || contact == m_lastContact) {
        m_lastContact = 0;
        return false;
    }
    m_lastContact = contact;
    int32_t code = 0, attacker = 0;
    m_bodyColl->GetHitKind(&code);
    const bool known = m_bodyColl->GetHitSource(&attacker) && attacker != 0;
    // A crush knocks the piece out whoever caused it. Other contacts are dropped when they come
    // from a character standing in the wall's own area.
    if (code == kCodeCrush) {
        m_hp = 0;
        m_broken = 1;
    } else if (const CZp* chara = CCharaMgr::FindChara(attacker);
               chara != nullptr && chara->GetAreaNo() == m_wall->GetAreaNo()) {
        return false;
    }
    int32_t damage = 0;
    // Without a known attacker the damage stays 0, and a contact other than a crush leaves the
    // piece in place.
    if (known) {
        const int32_t variant = m_wall->GetVariant();
        if (code == kCodeKick) {
            // A kick costs the wall 1 in variant 0, 5 in variants 1 and 2, and 10 above. In
            // variants 0 to 2 it knocks the piece out only once the wall shows its swapped model.
            damage = variant == 0 ? 1 : variant <= 2 ? 5 : 10;
            if (variant > 2 || m_wall->IsModelSwapped() != 0) m_hp = 0;
        } else if (code == kCodeStrike) {
            damage = 5;
            m_hp = 0;
        } else {
            float strength = 0.0f;
            m_bodyColl->GetHitPower(&strength);
            // Half the hit power, cut to a whole number: 25 gives 12.
            damage = int32_t(strength * 0.5f);
            m_hp = 0;
        }
    }
    m_wall->DamageFromPiece(damage, attacker);
    m_state = 1;
    if (m_hp <= 0) Break();
    return true;
}

void CGimRockWallPiece::CollapseWall() {
    m_broken = 1;
    m_wall->Collapse(m_hitCentre, this, true);
    m_wall->SetCollapsed();
    m_wall->ReleaseBodyColl();
}

// State 2 keeps Main from loading or checking colliders again, so a piece breaks out once. Without
// a debris object or its motion it just vanishes.
void CGimRockWallPiece::Break() {
    m_visible = 0;
    m_broken = 1;
    m_pieceState = 2;
    ReleaseAll();
    const GimRockPieceRow& row = m_table[m_row];
    if (row.debrisObject >= 0) {
        if (m_debrisObject != nullptr) m_debrisObject->Release();
        m_debrisObject = DataBank_NewObject(m_bank, row.debrisObject);
    }
    auto* motion = dynamic_cast<HyMotion*>(DataBank_GetItem(m_bank, row.debrisMotion));
    if (m_debrisObject == nullptr || motion == nullptr) return;
    m_debrisObject->SetMotion(motion);
    const QvVector at{m_pos.x, m_pos.y, m_pos.z};
    // The fall starts from the piece's stored position and angles. The row's yaw offset turns it
    // further: -8192 is an eighth of a turn back, as 65536 makes a full one.
    qvMtxTranslate(&m_debrisMatrix, &kQvMtxIdentity, &at);
    qvMtxRotateZYXSelf(&m_debrisMatrix, m_rotX, m_rotY + row.yawOffset, m_rotZ);
    m_debris.object = m_debrisObject;
    // The task is handed the address of m_debris, which points on to m_debrisMatrix; both are
    // therefore members and not locals.
    new TGimDebrisTask(this, &m_debris, -1);
}
