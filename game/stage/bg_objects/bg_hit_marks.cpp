/*
 * Turns a collider's contacts into effects and sounds. On each Main call the contacts are walked
 * in order, and each one's kind, together with the row found from the shooter's character type,
 * selects an item from a fixed table. The lookup functions hold no state and accept out-of-range
 * input. The collider pointer is only held here and is not deleted.
 */
#include "game/stage/bg_objects/bg_hit_marks.h"

#include "engine/data_bank/data_bank.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/effect_task/gim_effect_task.h"
#include "game/stage/model_fx/model_fx_hit.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kMarksRowCount = 12;
constexpr int32_t kMarksNoMark = -1;

// Mark items by row: columns 0, 1, 2.
constexpr int32_t kMarksMarkRows[kMarksRowCount][3] = {
    {16, 13, 10}, {16, 13, 10}, {15, 12, 9},  {14, 11, 8},  {16, 13, 10}, {16, 13, 10},
    {16, 13, 10}, {16, 13, 10}, {16, 13, 10}, {16, 13, 10}, {16, 13, 10}, {16, 13, 10},
};

// Entry 0 means no sound. The cues do not rise with the index (entry 4 is 0x8000277c, entry 5 is
// 0x80002779), so look them up rather than compute them.
constexpr uint32_t kMarksMaterialCues[10] = {
    0,          0x80002776, 0x80002777, 0x80002778, 0x8000277c,
    0x80002779, 0x8000277a, 0x8000277b, 0x8000277d, 0x8000277e,
};

}  // namespace

// Types 1 to 6 map to themselves, but later ones do not: 7 gives row 8 and 9 gives row 7. Results
// stay within the mark table's 12 rows.
int32_t BGHitMarkRow(int32_t charaType) {
    switch (charaType) {
        case 1: case 2: case 3: case 4: case 5: case 6:
            return charaType;
        case 7:
            return 8;
        case 8:
        case 10:
            return 11;
        case 9:
            return 7;
        default:
            return 0;
    }
}

// A row outside the table is treated as row 0. Example: row 2 with kind 7 gives 9, and row 3 with
// kind 2 gives 11. An unlisted kind gives 13 whatever the row.
int32_t BGHitMarkItem(int32_t row, int32_t kind) {
    if (row < 0 || row >= kMarksRowCount) row = 0;
    switch (kind) {
        case 1: return kMarksMarkRows[row][0];
        case 2:
        case 10: return kMarksMarkRows[row][1];
        case 7: return kMarksMarkRows[row][2];
        case 11: return kMarksNoMark;
        default: return 13;
    }
}

uint32_t BGHitMaterialCue(int32_t material) {
    return material >= 0 && material < 10 ? kMarksMaterialCues[material] : 0;
}

TBGHitMarks* TBGHitMarks::Create(MlTask* parent, CHitCollider* collider) {
    return new TBGHitMarks(parent, collider);
}

TBGHitMarks::TBGHitMarks(MlTask* parent, CHitCollider* collider) : ApTask(parent), m_collider(collider) {}

int32_t TBGHitMarks::ShooterRow() {
    int32_t index = 0;
    if (CollQuery::GetKind(m_collider, &index) == 0) return 0;
    // A contact that names no character has no row of its own: row 0.
    const CZp* shooter = CCharaMgr::GetRivalChara(index);
    return shooter != nullptr ? BGHitMarkRow(shooter->GetCharaType()) : 0;
}

void TBGHitMarks::Main() {
    int32_t count = 0;
    if (m_collider == nullptr || CollQuery::GetCount(m_collider, &count) == 0 || count <= 0) return;
    bool soundAllowed = true;
    for (int32_t i = 0; i < count; ++i) {
        QvVector4 position{0.0f, 0.0f, 0.0f, 1.0f}, direction{0.0f, 0.0f, 0.0f, 1.0f};
        int32_t kind = 0;
        CollQuery::GetHitPoint(m_collider, i, &position);
        CollQuery::GetHitNormal(m_collider, i, &direction);
        CollQuery::GetHitAttribute(m_collider, i, &kind);
        SHitQuery first{};
        // The test reads element 0, not element i, and the flag is not set back within the call,
        // so one quiet result silences the remaining contacts too.
        if (CollQuery::GetHitQuery(m_collider, &first, 0) != 0 && first.kind == kQuietType) soundAllowed = false;
        const int32_t item = BGHitMarkItem(ShooterRow(), kind);
        // Skips the spark and the material sound as well as the mark.
        if (item == kMarksNoMark) continue;
        if (kind == 10) {
            // The extent call is handed the same vector that held the normal, and the mark below
            // also points at it, so keep this order in mind when moving either effect.
            CHitCollider::GetExtent(m_collider, &direction);
            const TModelFxHitRecord spark{DataBank_GetObject(kSparkBank, kSparkObject),
                                          position.x,
                                          position.y,
                                          position.z,
                                          position.w,
                                          &direction,
                                          1,
                                          1.0f};
            TModelFxHit::Create(this, spark, kSparkLifetime);
        }
        const GimEffectRequest mark{position, {0, 0, 0, 0}, &direction, kMarkBank, item, -1.0f};
        new TGimEffectTask(this, &mark, 1);
        int32_t material = 0;
        // A failed material query yields cue 0, which plays nothing.
        const uint32_t cue = CHitCollider::GetMaterial(m_collider, &material) != 0 ? BGHitMaterialCue(material) : 0;
        if (soundAllowed && cue != 0) SoundPlaySe(cue);
    }
}
