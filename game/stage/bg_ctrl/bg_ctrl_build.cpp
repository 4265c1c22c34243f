// Building a stage: the overrides and colliders, the factory's gates and
// the factory's speed schedule.
#include "framework/core/debug.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/collision/zone/zone_collider.h"
#include "game/gimmick/bg_gate/gim_bg_gate.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/bg_objects/bg_hit_marks.h"
#include "game/stage/scene/scene_table.h"

// Order matters: old colliders go first, then the overrides change the working lists, and only
// then are the lists read. Slot i belongs to list item i, since TBGModel moves colliders by slot;
// an item that could not be created leaves a null slot and is not registered.
void TBGCtrl::BuildColliders() {
    ReleaseColliders();
    const bool story = BGIsStoryPlay() != 0;
    const int32_t scene = GetSceneNo();
    if (story) {
        BGTable::ApplyOverrides(m_stage, scene, SceneGetKind());
        // These scenes get a fixed tilt here, sent to the same character matrix 3 that UpdateShip
        // writes.
        if (scene == 6 || scene == 94) {
            m_area[0].angles = BGAreaAngles{182, 0, 1820, 0};
            BuildAreaMatrix(0);
            CCharaMgr::SetCharaMatrix(3, m_areaMatrix[0]);
        }
    }
    struct MaskSlots {
        int32_t list;
        uint32_t mask;
        CCollMgr::Collider** slots;
    };
    for (const MaskSlots& m : {MaskSlots{BG_LIST_MASK1, 1, m_mask1}, MaskSlots{BG_LIST_MASK4, 4, m_mask4},
                               MaskSlots{BG_LIST_MASK8, 8, m_mask8}}) {
        const int32_t* items = BGTable::GetList(m_stage, m.list);
        for (int32_t i = 0; i < BGTable::CountItems(items); ++i) {
            m.slots[i] = CCollMgr::NearestCollider::CreateFromBank(m_bank, items[i]);
            if (m.slots[i] != nullptr) CCollMgr::Add(m.mask, m.slots[i]);
        }
    }
    const int32_t* hits = BGTable::GetList(m_stage, BG_LIST_GUN_HIT);
    for (int32_t i = 0; i < BGTable::CountItems(hits); ++i) {
        m_gunHit[i] = CHitMeshNearestCollider::CreateFromBank(m_bank, hits[i]);
        if (m_gunHit[i] != nullptr) CHitMgr::Add(m_gunHit[i]);
    }
    const int32_t lists[2] = {BG_LIST_WALL, BG_LIST_WALL_STORY};
    for (int32_t w = 0; w < (story ? 2 : 1); ++w) {
        const int32_t* wall = BGTable::GetList(m_stage, lists[w]);
        // Only the first item of a wall list is used, and an empty list starts with -1.
        if (wall == nullptr || wall[0] == -1) continue;
        m_wall[w] = CZoneCollider::CreateFromBank(m_bank, wall[0]);
        if (m_wall[w] == nullptr) continue;
        const QvVector4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
        m_wall[w]->Contains(&zero, nullptr);
        CZoneMgr::Add(m_wall[w]);
    }
    for (int32_t i = 0; i < BG_LIST_ITEMS_MAX; ++i) {
        if (m_gunHit[i] != nullptr && m_hitParts[i] == nullptr)
            m_hitParts[i] = TBGHitMarks::Create(this, m_gunHit[i]);
    }
}

// The speed set here holds until ScheduleCheck takes its first entry. Each Gate row creates two
// gates at the same z, one for each id, so the four versus rows make eight. The scene numbers must
// stay in step with FactoryModeNow and ApplyOverrides; a story scene in neither group gets no
// gates and leaves m_partCount as it was.
void TBGCtrl::BuildFactory() {
    if (m_stage != BG_STAGE_FACTORY) return;
    m_scrollSpeed = 20.0f;
    struct Gate {
        float z;
        int32_t ids[2];
        int32_t group;
        int32_t flag;
    };
    auto make = [this](const Gate& g) {
        for (int32_t id : g.ids) {
            const CGimBgGate::Record r = {0.0f, 0.0f, g.z, 1.0f, id, g.group};
            CGimBgGate::Create(this, r, g.flag);
        }
    };
    if (BGIsStoryPlay() == 0) {
        m_partCount = 4;
        for (const Gate& g : {Gate{750.0f, {6, 7}, 0, 0}, Gate{-250.0f, {0, 1}, 1, 1},
                              Gate{-250.0f, {0, 1}, 2, 0}, Gate{-750.0f, {10, 11}, 3, 0}})
            make(g);
        return;
    }
    const int32_t scene = GetSceneNo();
    if (scene == 38 || scene == 83 || scene == 105 || scene == 39 || scene == 61) {
        m_partCount = 4;
        for (const Gate& g : {Gate{250.0f, {8, 9}, 0, 0}, Gate{-250.0f, {10, 11}, 1, 0},
                              Gate{-750.0f, {8, 9}, 2, 0}, Gate{-1250.0f, {10, 11}, 3, 0}})
            make(g);
    } else if (scene == 17 || scene == 60 || scene == 127) {
        m_partCount = 3;
        for (const Gate& g : {Gate{250.0f, {4, 5}, 1, 0}, Gate{-250.0f, {2, 3}, 2, 0},
                              Gate{-750.0f, {2, 3}, 2, 0}, Gate{-1250.0f, {2, 3}, 2, 1}})
            make(g);
    }
}

// Rewinds the schedule before choosing a new one. A null schedule, as on other stages or in
// factory scenes without one, makes ScheduleCheck return at once, so the scroll speed stays as it
// is.
void TBGCtrl::SetScrollSchedule() {
    m_schedule = nullptr;
    m_scheduleLength = 0;
    m_schedulePosition = 0;
    if (m_stage != BG_STAGE_FACTORY) return;
    // GetSchedule wants 1 for versus, the reverse of the story flag.
    m_schedule = BGTable::GetSchedule(BGIsStoryPlay() == 0 ? 1 : 0, GetSceneNo(), &m_scheduleLength);
}
