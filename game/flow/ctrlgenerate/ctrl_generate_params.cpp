// The set-up's create parameters and start records: which character, in
// which slot, side and area, with which parameter record and controller, and
// where each starts.
#include "game/flow/ctrlgenerate/ctrl_generate.h"

#include "game/flow/game_data/game_data.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/stage/scene/scene_table.h"

namespace {

// csd.bin record index by character type 0..10.
using CsdTable = int32_t[11];
// Records do not run in type order: here type 9 (18) follows type 6 (17), while types 7 and 8 are
// 21 and 22. Type 10 is record 10 in all five tables.
constexpr CsdTable kCsdVersusPlayer = {11, 12, 13, 14, 15, 16, 17, 21, 22, 18, 10};
constexpr CsdTable kCsdVersusComputer = {23, 24, 25, 26, 27, 28, 29, 33, 34, 30, 10};
constexpr CsdTable kCsdStoryPlayer = {35, 36, 37, 38, 39, 40, 41, 43, 44, 42, 10};
constexpr CsdTable kCsdStoryRival = {45, 46, 47, 48, 49, 50, 51, 53, 54, 52, 10};
constexpr CsdTable kCsdExplanation = {55, 56, 57, 58, 59, 60, 61, 63, 64, 62, 10};

// Controller types.
constexpr int32_t kControllerCabinet = 0;
// Also used without a link: for a versus opponent or a story rival that is not given a computer
// controller.
constexpr int32_t kControllerLinked = 1;
constexpr int32_t kControllerVersusComputer = 4;
constexpr int32_t kControllerExplanation = 15;

int32_t CsdOf(const CsdTable& table, int32_t type) { return type >= 0 && type < 11 ? table[type] : -1; }

// Reads the stored status, so BuildCreateParams sees a choice routine's result only after that
// routine has written its copy back.
int32_t SetUpStatus(int32_t n) { return GameDataGetStatus(n, 0); }

// The versus start table's record of an area (1: side 1, else side 2).
CZp::StartRecord SideStart(int32_t area) {
    // Stays all zero when the gimmick manager has no record for the side.
    CZp::StartRecord start{};
    if (const GimSideRecord* record = GimMgrGetSideRecord(area == 1 ? 1 : 2)) {
        const int32_t* words = record->word;
        start = {words[0], words[1], words[2], words[3], words[4]};
    }
    return start;
}

// The mission entry's parameter record for the player's story character;
// -1 when it gives none.
int32_t MissionCsd(const MissionCharaEntry* entry, int32_t ownType) {
    // The index is the player's character even when the entry is a rival's, so one rival can have
    // a different record against each player character. Characters from 6 up get -1 and fall back
    // to the caller's table.
    return entry != nullptr && ownType >= 0 && ownType < 6 ? entry->csd[ownType] : -1;
}

CZp::StartRecord MissionStart(const MissionCharaEntry* entry) {
    if (entry == nullptr) return {};
    return {entry->request, entry->startGimmick, 0, entry->matrix[0], entry->matrix[1]};
}

}  // namespace

// Fills m_params, m_starts and m_charaCount by one of three paths: explanation, versus or story.
// `rivals` matters only to the story path; the other two set two characters.
void TCtrlGenerate::BuildCreateParams(int32_t rivals) {
    const int32_t own = SetUpStatus(GAME_STATUS_CHARACTER);
    const int32_t ownVariant = SetUpStatus(GAME_STATUS_COSTUME);
    const int32_t other = SetUpStatus(11);
    const int32_t otherVariant = SetUpStatus(13);

    if (m_mode == MODE_EXPLANATION) {
        m_params[0] = {kControllerExplanation, own, 0, 0, 1, CsdOf(kCsdExplanation, own), ownVariant};
        m_params[1] = {kControllerExplanation, other, 1, 1, 2, CsdOf(kCsdExplanation, other), otherVariant};
        m_starts[0] = SideStart(1);
        m_starts[1] = SideStart(2);
        m_charaCount = 2;
        return;
    }

    if (SetUpStatus(GAME_STATUS_PLAY_MODE) != 0) {
        const bool linked = SetUpStatus(GAME_STATUS_LINK_BATTLE) != 0;
        const int32_t role = linked ? CPrivateNetworkMgr::GetRole() : 0;
        // Area 0 is provisional in both records; the battle number decides it below, once the
        // order is settled.
        const CZp::CreateParam ownParam = {kControllerCabinet, own, 0, 0, 0, CsdOf(kCsdVersusPlayer, own), ownVariant};
        CZp::CreateParam otherParam = {kControllerLinked, other, 1, 1, 0, CsdOf(kCsdVersusPlayer, other), otherVariant};
        if (!linked) {
            // The computer plays only with CPU rivals on and the manual rival off. The parameter
            // record comes from the computer table either way.
            const bool computer = GameDataGetCpuRivals() != 0 && GameDataGetManualRival() == 0;
            otherParam.controllerType = computer ? kControllerVersusComputer : kControllerLinked;
            otherParam.csdIndex = CsdOf(kCsdVersusComputer, other);
        }
        // On role 1 the own character goes second, so two linked cabinets with different roles
        // list the fighters in the same order.
        const bool ownSecond = linked && role == 1;
        m_params[0] = ownSecond ? otherParam : ownParam;
        m_params[1] = ownSecond ? ownParam : otherParam;
        // The sides swap with each battle: in battle 3 the first entry gets area 1 and the second
        // area 2, in battle 4 the reverse.
        const bool odd = (SetUpStatus(GAME_STATUS_BATTLE_NUMBER) & 1) != 0;
        m_params[0].areaNo = odd ? 1 : 2;
        m_params[1].areaNo = odd ? 2 : 1;
        // Starts are kept own character first, unlike m_params. On role 1 the own character is
        // m_params[1], so in an odd battle m_starts[0] is the start of area 2.
        const int32_t r = role == 1 ? 1 : 0;
        m_starts[0] = SideStart(m_params[r].areaNo);
        m_starts[1] = SideStart(m_params[1 - r].areaNo);
        m_charaCount = 2;
        return;
    }

    // m_params and m_starts have three places and the player takes one, which leaves two for
    // rivals.
    rivals = rivals < 0 ? 0 : (rivals > 2 ? 2 : rivals);
    const MissionCharaEntry* player = SceneGetCharaEntry(1, 0);
    int32_t csd = MissionCsd(player, own);
    // The mission's own record wins; the table serves only when the entry is missing or gives -1.
    if (csd == -1) csd = CsdOf(kCsdStoryPlayer, own);
    m_params[0] = {player != nullptr ? player->controller : kControllerCabinet, own, 0, 0, 1, csd, ownVariant};
    m_starts[0] = MissionStart(player);
    for (int32_t i = 0; i < rivals; ++i) {
        const MissionCharaEntry* rival = SceneGetCharaEntry(0, i);
        const int32_t type = SetUpStatus(11 + i);
        int32_t rivalCsd = MissionCsd(rival, own);
        if (rivalCsd == -1) rivalCsd = CsdOf(kCsdStoryRival, type);
        const int32_t controller =
            GameDataGetCpuRivals() != 0 && rival != nullptr ? rival->controller : kControllerLinked;
        // Rival 0 goes to index 1 with area 2 and reads status bytes 11 and 13; rival 1 goes to
        // index 2 with area 3 and reads 12 and 14.
        m_params[i + 1] = {controller, type, i + 1, i + 1, i + 2, rivalCsd, SetUpStatus(13 + i)};
        m_starts[i + 1] = MissionStart(rival);
    }
    m_charaCount = rivals + 1;
}
