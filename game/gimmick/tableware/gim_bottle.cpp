// The bottle.
#include "game/gimmick/tableware/gim_bottle.h"

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/score/score.h"
#include "game/gimmick/damage/gim_hit_effect.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_random.h"
#include "sound/manager/sound_manager.h"

namespace {

// model, falling model, collider, (none), falling motion 0 and 1, effect
constexpr GimTablewareRow kBottleRows[GIM_BOTTLE_VARIANTS] = {
    {24, 24, 151, -1, -1, -1, 1}, {5, 5, 145, -1, 74, 75, 5},   {4, 4, 144, -1, 72, 73, 2},
    {3, 3, 143, -1, 70, 71, 3},   {1, 1, 141, -1, 66, 67, 4},   {2, 2, 142, -1, 68, 69, 1},
    {39, -1, 166, -1, -1, -1, 9}, {40, -1, 167, -1, -1, -1, 10}, {41, -1, 168, -1, -1, -1, 10},
    {42, -1, 169, -1, -1, -1, 8}, {43, -1, 170, -1, -1, -1, 7},
};
constexpr int32_t kBottleShooterArea = 1;

}  // namespace

// Indexes the table directly, so the caller must pass 0 to 10.
const GimTablewareRow& GimBottleRow(int32_t variant) { return kBottleRows[variant]; }

CGimBottle::CGimBottle(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimTableware(loader, root, record, GIM_TYPE_BOTTLE, kBottleRows, GIM_BOTTLE_VARIANTS) {}

CGimBottle::CGimBottle(CGimTable* table, const GimTablewareRecord& record)
    : CGimTableware(table, record, GIM_TYPE_BOTTLE, kBottleRows, GIM_BOTTLE_VARIANTS) {}

// Starts up over two calls, models first and colliders on the next, and tests for hits from the
// third. While the data is not ready the phase stays 0 and the next call tries again.
void CGimBottle::Main() {
    if (Inert()) return;
    switch (m_phase) {
    case 0:
        if (CheckDataReady() != 2) return;
        NewModel(Row().model);
        // Any choice but 0 and 1 leaves the falling model without a motion.
        if (m_owner != nullptr)
            LoadFall(Row().fallModel, m_fallChoice == 0 ? Row().motion0 : m_fallChoice == 1 ? Row().motion1 : -1);
        m_ready = 1;
        m_phase = 1;
        return;
    case 1:
        LoadColliders(Row().collider);
        m_phase = 2;
        return;
    default:
        break;
    }
    const bool contact = CheckBodyHits();
    // Both checks are stored before they are combined, so a contact does not short-circuit the
    // shot check.
    const bool shot = CheckHits(m_hitColl);
    if (contact || shot) {
        m_state = 1;
        if (m_hp <= 0) Shatter(contact);
    }
    // Shatter has already cleared m_visible, which makes TableFell false, so a bottle shattered in
    // this call does not also start falling debris.
    if (TableFell()) {
        StartDebris(m_fallModel);
        ReleaseAll();
        m_visible = 0;
    }
    Place();
}

// A contact breaks the bottle without the glass sound, even when a shot lands in the same call.
void CGimBottle::Shatter(bool contact) {
    const uint32_t glass = qvRandomInt(2);
    if (!contact) SoundPlaySe(GimCue(3, glass == 0 ? 30102 : 30103));
    ShowEffect(Row().effect);
    if (SceneGetKind() == GIM_BOTTLE_MISSION_KIND) {
        int32_t shooter = 0;
        // The shooter is looked up through m_hitColl, so this has to stay ahead of ReleaseAll.
        // FindChara may give null, hence the test below. Variants 6 to 10 send -1 to the counter,
        // variants 0 to 5 leave it alone.
        const CZp* chara = CollQuery::GetHitOwner(m_hitColl, 0, &shooter) != 0 ? CCharaMgr::FindChara(shooter) : nullptr;
        if (chara != nullptr && chara->GetAreaNo() == kBottleShooterArea && m_variant >= GIM_BOTTLE_FIRST_COUNTED)
            ScoreAddCount(GIM_BOTTLE_COUNTER, -1);
    }
    ReleaseAll();
    m_visible = 0;
    m_state = 2;
}
