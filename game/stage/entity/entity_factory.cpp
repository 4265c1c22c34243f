// The entity factory: placed objects by class name.
#include <cstring>

#include "framework/core/debug.h"
#include "game/gimmick/boat/gim_boat.h"
#include "game/gimmick/bomber/gim_bomber_man.h"
#include "game/gimmick/car/gim_car.h"
#include "game/gimmick/card_board/gim_card_board.h"
#include "game/gimmick/crane/gim_crane.h"
#include "game/gimmick/drum/gim_drum.h"
#include "game/gimmick/dummy/gim_dummy.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/gimmick/factory_ring/gim_factory_belt.h"
#include "game/gimmick/factory_ring/gim_factory_ring.h"
#include "game/gimmick/factory_trap_ctrl/gim_factory_arm_trap_ctrl.h"
#include "game/gimmick/hide_position/gim_hide_position.h"
#include "game/gimmick/hk_bg_wall/gim_hk_bg_wall.h"
#include "game/gimmick/hongkong_bomb/gim_hongkong_bomb.h"
#include "game/gimmick/hostage/gim_hostage.h"
#include "game/gimmick/iron_box/gim_iron_box.h"
#include "game/gimmick/lift_board/gim_lift_board.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/outdoor_machine/gim_outdoor_machine.h"
#include "game/gimmick/pump/gim_pump.h"
#include "game/gimmick/rock_wall/gim_rock_wall.h"
#include "game/gimmick/ship_bomb/gim_ship_bomb.h"
#include "game/gimmick/ship_case/gim_case.h"
#include "game/gimmick/signboard/gim_signboard.h"
#include "game/gimmick/statue/gim_statue.h"
#include "game/gimmick/subway_board/gim_subway_board.h"
#include "game/gimmick/table/gim_table.h"
#include "game/gimmick/tableware/gim_bottle.h"
#include "game/gimmick/tableware/gim_chair.h"
#include "game/gimmick/tableware/gim_dish.h"
#include "game/gimmick/train/gim_train.h"
#include "game/gimmick/valve/gim_vulve.h"
#include "game/gimmick/valve/gim_vulve_pipe.h"
#include "game/gimmick/wall_window/gim_wall_window.h"
#include "game/gimmick/wooden_box/gim_wooden_box.h"
#include "game/stage/entity/entity.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/entity/placement_file.h"

namespace {

using EntityMaker = ApTask* (*)(TEntityLoader*, const uint8_t*, const uint8_t*);

// Gives classes of different types one common function signature, so that the table can hold them
// as plain pointers. T needs a constructor taking loader, root and record, and must derive from
// ApTask.
template <class T>
ApTask* MakeEntity(TEntityLoader* loader, const uint8_t* root, const uint8_t* record) {
    // The caller gets no ownership to manage: the constructor hangs the object under the loader,
    // which deletes its children before it frees the buffer that root and record point into.
    return new T(loader, root, record);
}

// CreateEntity tests for kGimmick alone. A skipped row is recognised by its null maker, not by its
// kind.
enum class EntityKind { kStaticModel, kSkipped, kGimmick };

struct EntityFactoryRow {
    // Compared whole and with case, and the star in "*StaticModel" is an ordinary character, not a
    // wildcard.
    const char* name;
    EntityKind kind;
    // Null marks a name that is known but creates nothing, which keeps it from being reported as
    // unknown.
    EntityMaker make;
};

// Exact names, tried in this order.
const EntityFactoryRow kEntityFactoryRows[] = {
    {"*StaticModel", EntityKind::kStaticModel, MakeEntity<CStaticModel>},
    {"EntityMoveFloor", EntityKind::kSkipped, nullptr},
    {"CGimRockWall", EntityKind::kGimmick, MakeEntity<CGimRockWall>},
    {"CGimDrum", EntityKind::kGimmick, MakeEntity<CGimDrum>},
    {"CGimVulvePipe", EntityKind::kGimmick, MakeEntity<CGimVulvePipe>},
    {"CGimVulve", EntityKind::kGimmick, MakeEntity<CGimVulve>},
    {"CGimWoodenBox", EntityKind::kGimmick, MakeEntity<CGimWoodenBox>},
    {"CGimCardBoard", EntityKind::kGimmick, MakeEntity<CGimCardBoard>},
    {"CGimCar", EntityKind::kGimmick, MakeEntity<CGimCar>},
    {"CGimPump", EntityKind::kGimmick, MakeEntity<CGimPump>},
    {"CGimOutdoorMachine", EntityKind::kGimmick, MakeEntity<CGimOutdoorMachine>},
    {"CGimHKBgWall", EntityKind::kGimmick, MakeEntity<CGimHKBgWall>},
    {"CGimDummy", EntityKind::kGimmick, MakeEntity<CGimDummy>},
    {"CGimCrane", EntityKind::kGimmick, MakeEntity<CGimCrane>},
    {"CGimEnemys", EntityKind::kGimmick, MakeEntity<CGimEnemys>},
    {"CGimHidePosition", EntityKind::kGimmick, MakeEntity<CGimHidePosition>},
    {"CGimWallWindow", EntityKind::kGimmick, MakeEntity<CGimWallWindow>},
    {"CGimSignboard", EntityKind::kGimmick, MakeEntity<CGimSignboard>},
    {"CGimFactoryRing", EntityKind::kGimmick, MakeEntity<CGimFactoryRing>},
    {"CGimFactoryBelt", EntityKind::kGimmick, MakeEntity<CGimFactoryBelt>},
    {"CGimTrain", EntityKind::kGimmick, MakeEntity<CGimTrain>},
    {"CGimHongkongBomb", EntityKind::kGimmick, MakeEntity<CGimHongkongBomb>},
    {"CGimSubwayBoard", EntityKind::kGimmick, MakeEntity<CGimSubwayBoard>},
    {"CGimBoat", EntityKind::kGimmick, MakeEntity<CGimBoat>},
    {"CGimTable", EntityKind::kGimmick, MakeEntity<CGimTable>},
    {"CGimChair", EntityKind::kGimmick, MakeEntity<CGimChair>},
    {"CGimBottle", EntityKind::kGimmick, MakeEntity<CGimBottle>},
    {"CGimDish", EntityKind::kGimmick, MakeEntity<CGimDish>},
    {"CGimShipBomb", EntityKind::kGimmick, MakeEntity<CGimShipBomb>},
    {"CGimCase", EntityKind::kGimmick, MakeEntity<CGimCase>},
    {"CGimStatue", EntityKind::kGimmick, MakeEntity<CGimStatue>},
    {"CGimBomberMan", EntityKind::kGimmick, MakeEntity<CGimBomberMan>},
    {"CGimFactoryArmTrapCtrl", EntityKind::kGimmick, MakeEntity<CGimFactoryArmTrapCtrl>},
    {"CGimIronBox", EntityKind::kGimmick, MakeEntity<CGimIronBox>},
    {"CGimHostage", EntityKind::kGimmick, MakeEntity<CGimHostage>},
    {"CGimLiftBoard", EntityKind::kGimmick, MakeEntity<CGimLiftBoard>},
};
// Must be raised along with the table: one static model, one skipped name and 34 gimmicks make 36.
// It catches a row lost or added by accident.
static_assert(sizeof kEntityFactoryRows / sizeof kEntityFactoryRows[0] == 36);

}  // namespace

// Called by TEntityLoader::Load for each record in file order. Load ignores the answer, so a null
// here leaves out one object and the rest are still placed.
ApTask* TEntityLoader::CreateEntity(TEntityLoader* loader, const uint8_t* root, const uint8_t* record) {
    // For a record of a file accepted by MxePrepare the name is not null and ends inside the
    // payload, so strcmp cannot run past it. Records from elsewhere need the same guarantee.
    const char* name = MxeEntityClassName(record);
    for (const EntityFactoryRow& row : kEntityFactoryRows) {
        // A shared beginning is not a match: "CGimVulve" passes over the "CGimVulvePipe" row and
        // stops at its own, so the order of these two does not matter.
        if (std::strcmp(row.name, name) != 0) continue;
        // A known name without a maker, such as "EntityMoveFloor", ends here without a message.
        if (row.make == nullptr) return nullptr;
        ApTask* object = row.make(loader, root, record);
        // The static_cast is unchecked at run time, so a row may be marked kGimmick only if its
        // class derives from CGimBase. Registration follows the constructor, so the manager
        // receives a complete object. Static models stay out of it.
        if (object != nullptr && row.kind == EntityKind::kGimmick)
            CGimmickMgr::Register(static_cast<CGimBase*>(object));
        return object;
    }
    // The message says that there is an unknown Entity and prints its name.
    PlDebugPrintf("知らないEntityがある: %s", name);
    return nullptr;
}
