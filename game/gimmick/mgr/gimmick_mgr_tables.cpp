// The gimmick manager's stage tables: side vectors, the side table, the
// placement-file names and the stage-selection words.
#include <cstdio>

#include "game/chara/player_sync/player_sync.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/scene/scene_table.h"

namespace {

// Turns the current stage, mission and player status into side vectors, start records and
// placement-file names. ComputeSideVectors stores its pair in the manager, while the other lookups
// read constant tables or a name table built on first use. The stage index and selected words are
// program-wide and outlive any one manager, but their getters answer 0 or null while there is
// none.
struct SidePair {
    QvVector4 first, second;
};

constexpr QvVector4 kPlusX = {1.0f, 0.0f, 0.0f, 1.0f}, kMinusX = {-1.0f, 0.0f, 0.0f, 1.0f};
constexpr QvVector4 kPlusZ = {0.0f, 0.0f, 1.0f, 1.0f}, kMinusZ = {0.0f, 0.0f, -1.0f, 1.0f};

// Each result is a pair of opposite unit vectors along X or Z. Linked play skips the mission and
// scene exceptions. For stage kind 5 and mission kind 8, side 1 gets -X and side 2 +X; when
// linked, the same stage gives -Z and +Z.
SidePair SideVectors(int32_t stageKind, int32_t missionKind, int32_t scene, bool linked) {
    switch (stageKind) {
    case 0:
    case 8:
        if (!linked && (missionKind == 12 || missionKind == 17 || missionKind == 2)) return {kMinusZ, kPlusZ};
        return {kPlusZ, kMinusZ};
    case 1:
        return {kMinusX, kPlusX};
    case 2:
        // These two scenes turn the pair from the Z axis to the X axis, while the exceptions for
        // kinds 0 and 8 only swap the ends.
        if (!linked && (scene == 55 || scene == 122)) return {kPlusX, kMinusX};
        return {kPlusZ, kMinusZ};
    case 3:
    case 4:
    case 10:
        return {kPlusX, kMinusX};
    case 5:
    case 6:
    case 7:
        if (!linked && missionKind == 8) return {kMinusX, kPlusX};
        if (!linked && missionKind == 10) return {kPlusX, kMinusX};
        return {kMinusZ, kPlusZ};
    default:
        return {kPlusZ, kMinusZ};
    }
}

// Rows by stage number, side 1 then side 2.
constexpr GimSideRecord kSideTable[GIM_SIDE_ROWS][2] = {
    {{{7, 3, 0, 0, 0}}, {{7, 3, 0, 0, 0}}}, {{{7, 3, 0, 0, 0}}, {{7, 4, 0, 0, 0}}},
    {{{7, 2, 0, 0, 0}}, {{7, 2, 0, 0, 0}}}, {{{7, 3, 0, 0, 0}}, {{7, 3, 0, 0, 0}}},
    {{{7, 2, 0, 0, 0}}, {{7, 4, 0, 0, 0}}}, {{{7, 2, 0, 0, 0}}, {{7, 2, 0, 0, 0}}},
    {{{7, 2, 0, 1, 1}}, {{7, 2, 0, 2, 2}}}, {{{7, 2, 0, 3, 3}}, {{7, 2, 0, 3, 3}}},
    {{{7, 1, 0, 0, 0}}, {{7, 1, 0, 0, 0}}}, {{{7, 1, 0, 0, 0}}, {{7, 1, 0, 0, 0}}},
    {{{7, 1, 0, 0, 0}}, {{7, 1, 0, 0, 0}}},
};

// Rows 0..8 by stem; rows 9 and 10 are empty.
constexpr const char* kPlacementStems[GIM_PLACEMENT_ROWS] = {
    "stage_souko", "pos_test", "stage_hongkong", "stage_desert", "stage_subway",
    "stage_ship",  "stage_factory", "stage_japan", "stage_boss", nullptr, nullptr,
};

// File numbers start at 1 while slots start at 0: row 5, slot 0 is "stage_ship_01.mxe" and slot 9
// is "stage_ship_10.mxe". The longest name takes 22 bytes with its terminator, so 32 are enough.
struct PlacementTable {
    char names[GIM_PLACEMENT_ROWS][GIM_PLACEMENT_SLOTS][32] = {};
    PlacementTable() {
        for (int32_t row = 0; row < GIM_PLACEMENT_ROWS; ++row) {
            if (kPlacementStems[row] == nullptr) continue;
            for (int32_t slot = 0; slot < GIM_PLACEMENT_SLOTS; ++slot)
                std::snprintf(names[row][slot], sizeof names[row][slot], "%s_%02d.mxe", kPlacementStems[row],
                              slot + 1);
        }
    }
};

// Built once, on the first call, and kept until the program ends, so the name pointers handed out
// stay valid.
const PlacementTable& Placements() {
    static const PlacementTable table;
    return table;
}

int32_t g_stageIndex = 0;
int32_t g_stageSelected = 0;

}  // namespace

void CGimmickMgr::ComputeSideVectors() {
    // Any value other than 0 counts as linked. The status byte does not depend on the manager, so
    // the constructor can already call this.
    const bool linked = GimMgrGetPlayerStatusByte(2) != 0;
    const SidePair pair = SideVectors(TBGCtrl::GetStageNo(), SceneGetKind(), GetSceneNo(), linked);
    m_sideVec[0] = pair.first;
    m_sideVec[1] = pair.second;
}

const GimSideRecord* GimMgrGetSideRecord(int32_t side) {
    if (GimMgrGet() == nullptr) return nullptr;
    int32_t row = GimMgrGetPlayerStatusByte(8);
    if (row < 0 || row >= GIM_SIDE_ROWS) row = 0;
    // With status byte 8 at 6, side 1 gets {7, 2, 0, 1, 1} and any other side value {7, 2, 0, 2,
    // 2}.
    return &kSideTable[row][side == 1 ? 0 : 1];
}

const char* GimMgrGetPlacementName(int32_t row, int32_t slot) {
    if (GimMgrGet() == nullptr) return nullptr;
    if (row < 0 || row >= GIM_PLACEMENT_ROWS || slot < 0 || slot >= GIM_PLACEMENT_SLOTS) return nullptr;
    // An empty row gives null here; its entries in the name table are empty strings.
    if (kPlacementStems[row] == nullptr) return nullptr;
    return Placements().names[row][slot];
}

const char* GimMgrGetStageFirstName() { return GimMgrGetPlacementName(g_stageIndex, 0); }
int32_t GimMgrGetStageIndex() { return GimMgrGet() != nullptr ? g_stageIndex : 0; }
int32_t GimMgrIsStageSelected() { return GimMgrGet() != nullptr ? g_stageSelected : 0; }
// Gives callers write access to the word itself. GimMgrGetStageFirstName uses whatever is stored
// there, and an index outside the rows makes it answer null.
int32_t* GimMgrGetStageIndexPtr() { return GimMgrGet() != nullptr ? &g_stageIndex : nullptr; }
int32_t* GimMgrGetStageSelectedPtr() { return GimMgrGet() != nullptr ? &g_stageSelected : nullptr; }

int32_t GimMgrGetPlayerStatusByte(int32_t n) {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    // A missing block reads as 0, which means unlinked play and side row 0 to the callers here.
    if (block == nullptr || n < 0 || n >= PLAYER_STATUS_SIZE) return 0;
    return block->slot[0].status.byte[n];
}
