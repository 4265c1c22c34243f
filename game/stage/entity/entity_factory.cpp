// The entity factory: placed objects by class name.
#include <cstring>

#include "framework/core/debug.h"
#include "game/gimmick/car/gim_car.h"
#include "game/gimmick/card_board/gim_card_board.h"
#include "game/gimmick/drum/gim_drum.h"
#include "game/gimmick/dummy/gim_dummy.h"
#include "game/gimmick/gim_mgr_placeholder.h"
#include "game/gimmick/hide_position/gim_hide_position.h"
#include "game/gimmick/outdoor_machine/gim_outdoor_machine.h"
#include "game/gimmick/pump/gim_pump.h"
#include "game/gimmick/rock_wall/gim_rock_wall.h"
#include "game/gimmick/valve/gim_vulve.h"
#include "game/gimmick/valve/gim_vulve_pipe.h"
#include "game/gimmick/wall_window/gim_wall_window.h"
#include "game/stage/entity/entity.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/entity/placement_file.h"

namespace {

using EntityMaker = ApTask* (*)(TEntityLoader*, const uint8_t*, const uint8_t*);

template <class T>
ApTask* MakeEntity(TEntityLoader* loader, const uint8_t* root, const uint8_t* record) {
    return new T(loader, root, record);
}

enum class EntityKind { kStaticModel, kSkipped, kGimmick };

struct EntityFactoryRow {
    const char* name;
    EntityKind kind;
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
    {"CGimWoodenBox", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimCardBoard", EntityKind::kGimmick, MakeEntity<CGimCardBoard>},
    {"CGimCar", EntityKind::kGimmick, MakeEntity<CGimCar>},
    {"CGimPump", EntityKind::kGimmick, MakeEntity<CGimPump>},
    {"CGimOutdoorMachine", EntityKind::kGimmick, MakeEntity<CGimOutdoorMachine>},
    {"CGimHKBgWall", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimDummy", EntityKind::kGimmick, MakeEntity<CGimDummy>},
    {"CGimCrane", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimEnemys", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimHidePosition", EntityKind::kGimmick, MakeEntity<CGimHidePosition>},
    {"CGimWallWindow", EntityKind::kGimmick, MakeEntity<CGimWallWindow>},
    {"CGimSignboard", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimFactoryRing", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimFactoryBelt", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimTrain", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimHongkongBomb", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimSubwayBoard", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimBoat", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimTable", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimChair", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimBottle", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimDish", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimShipBomb", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimCase", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimStatue", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimBomberMan", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimFactoryArmTrapCtrl", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimIronBox", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimHostage", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
    {"CGimLiftBoard", EntityKind::kGimmick, MakeEntity<CGimPlacedStandIn>},
};
static_assert(sizeof kEntityFactoryRows / sizeof kEntityFactoryRows[0] == 36);

}  // namespace

ApTask* TEntityLoader::CreateEntity(TEntityLoader* loader, const uint8_t* root, const uint8_t* record) {
    const char* name = MxeEntityClassName(record);
    for (const EntityFactoryRow& row : kEntityFactoryRows) {
        if (std::strcmp(row.name, name) != 0) continue;
        if (row.make == nullptr) return nullptr;
        ApTask* object = row.make(loader, root, record);
        if (object != nullptr && row.kind == EntityKind::kGimmick)
            CGimmickMgr::Register(static_cast<CGimBase*>(object));
        return object;
    }
    PlDebugPrintf("知らないEntityがある: %s", name);
    return nullptr;
}
