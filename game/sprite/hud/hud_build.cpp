// The HUD build: which sprites the current game shows, where, with which
// priority and for which player.
#include "game/sprite/hud/hud_build.h"

#include "board/backup/backup_mgr.h"
#include "framework/app/screen_mode.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/csd/csd_record.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/sprite/gauge/tc_spr_gauge.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "game/sprite/guide/tc_spr_move.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "game/sprite/mission/tc_spr_mission_counter.h"
#include "game/sprite/mission/tc_spr_mission_icons.h"
#include "game/sprite/portrait/tc_spr_chara_icon.h"
#include "game/sprite/prompt/tc_spr_chstate.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/sprite/timer/tc_spr_timer.h"
#include "game/sprite/win_symbol/tc_spr_win_symbol.h"
#include "game/stage/scene/scene_table.h"

// The result is both the row of HudBulletPlacement's table and the kind given to TCSprBullet, so a
// new kind needs a case here and a row there.
int32_t HudBulletKindOf(int32_t charaType) {
    switch (charaType) {
        case 2: return 1;
        case 3: return 2;
        case 5: return 3;
        case 6: return 4;
        default: return 0;
    }
}

void HudBulletPlacement(int32_t kind, float out[4]) {
    static constexpr float kPlaces[5][2] = {{160, 129}, {174, 137}, {154, 135}, {164, 137}, {174, 140}};
    // An unknown kind gets z 0 as well, not the 3000 of the real rows.
    if (kind < 0 || kind >= 5) {
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = 1.0f;
        return;
    }
    // Only x and y shrink; z carries the priority and stays. Kind 1 on the narrow screen gives
    // {87, 68.5, 3000, 1}.
    const float scale = CBackupMgr::IsNarrowScreen() != 0 ? 0.5f : 1.0f;
    out[0] = kPlaces[kind][0] * scale;
    out[1] = kPlaces[kind][1] * scale;
    out[2] = 3000.0f;
    out[3] = 1.0f;
}

void HudMovePlacement(int32_t kind, float out[4]) {
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    const bool narrow = CBackupMgr::IsNarrowScreen() != 0;
    const float left = narrow ? 85.0f : 170.0f;
    // The narrow screen takes y as a share of the real height, so 480 lines give about 406; the
    // wide one uses a fixed 650.
    const float y = narrow ? float(h) * 0.8463542f : 650.0f;
    out[0] = out[1] = 0.0f;
    if (kind == 0) out[0] = left;
    // Measured from the right edge: a width of 1280 puts these kinds at 1110 on the wide screen.
    // Kind 6 matches none of the three tests and keeps x and y at 0, but still gets z 5000.
    if (kind >= 1 && kind <= 5) out[0] = float(w) - left;
    if (kind >= 0 && kind <= 5) out[1] = y;
    out[2] = 5000.0f;
    out[3] = 1.0f;
}

int32_t HudPortraitIndexOf(int32_t charaType) {
    // The indices are not a fixed offset from the type (7 gives 9, 9 gives 8), so each type needs
    // its own case. Type 1 has none and takes the default 2.
    switch (charaType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 4;
        case 4: return 5;
        case 5: return 6;
        case 6: return 7;
        case 7: return 9;
        case 8: return 13;
        case 9: return 8;
        case 10: {
            // The variant is read from player slot 1 whichever character the index is for. A
            // missing character or record gives 10.
            const CZp* boss = CCharaMgr::GetPlayerChara(1);
            const CsdRecord* csd = boss != nullptr ? boss->GetCsdRecord() : nullptr;
            return csd != nullptr && csd->bossVariant == 2 ? 11 : 10;
        }
        default: return 2;
    }
}

namespace {

// The facts and the screen.
struct HudBuildState {
    int32_t w = 0, h = 0;
    bool narrow = false;
    int32_t playMode = 0;
    // In versus play these keep their defaults, except timeLimit, which is copied in both modes.
    int32_t rivalFlags = 0, missionFlags = 0, timeLimit = 60;
    int32_t sceneNo = -1, sceneKind = -1;
    bool twoRivals = false;  // a story scene of two rivals whose kind is not 15
};

// The byte is read as signed, so 0xFF comes back as -1. Without a sync block the answer is 0,
// which as a play mode means story.
int32_t HudStatusByte(int32_t i) {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    return block != nullptr ? int32_t(int8_t(block->slot[0].status.byte[i])) : 0;
}

// Runs once for one build. The step methods share m_s, and the sprites they create with new are
// given the manager and never deleted here.
class HudBuilder {
public:
    explicit HudBuilder(THudMgr* mgr) : m_mgr(mgr) {}

    void Run(const HudSceneFacts& facts);

private:
    // For layout distances given for the wide screen: 90 becomes 45 on the narrow one. The real
    // width and height in m_s must not go through it.
    float Half(float v) const { return m_s.narrow ? v * 0.5f : v; }
    TCSprInfo At(float x, float y, float z) const { return {x, y, z}; }
    void MissionData(const HudSceneFacts& facts);
    void Timer();
    void Moves();
    void Indicators();
    void Gauges(const int32_t (&kinds)[5], const int32_t (&priorities)[5], int32_t firstSlot, float x, float y);
    void OpponentGauges();
    void CabinetIcons();
    TCSprCharaIcon* Portrait(int32_t kind, int32_t index, float x, float y);
    void OwnPortrait();
    void OpponentPortraits();
    void MissionSprites();

    THudMgr* m_mgr;
    HudBuildState m_s;
};

void HudBuilder::MissionData(const HudSceneFacts& facts) {
    ScreenModeGetSize(&m_s.w, &m_s.h);
    m_s.narrow = CBackupMgr::IsNarrowScreen() != 0;
    m_s.playMode = facts.playMode;
    m_s.timeLimit = facts.timeLimit;
    m_s.sceneNo = facts.sceneNo;
    m_s.sceneKind = facts.sceneKind;
    // In versus play the flags stay 0 and twoRivals false, so the later story tests fail there.
    if (m_s.playMode != 0) return;
    m_s.rivalFlags = facts.rivalFlags;
    m_s.missionFlags = facts.missionFlags;
    m_s.twoRivals = facts.sceneKind != 15 && facts.rivalCount == 2;
}

void HudBuilder::Timer() {
    GameTimerSetLimit(float(m_s.timeLimit));
    GameTimerStop();
    const TCSprInfo info = At(0, 0, 2000);
    const int32_t record[1] = {1};
    m_mgr->Place(new TCSprTimer(m_mgr, &info, record, 1), HUD_SLOT_TIMER, HUD_LIST_TIMER);
    const TCSprInfo prompt = At(0, 0, 3000);
    // These two prompts bypass Place, so they have no slot or list and the manager's group and
    // slot switches don't reach them. which is the loop's own variable, so its address is good
    // only during the constructor call.
    for (int32_t which : {1, 0}) new TCSprChstate(m_mgr, &prompt, &which);
    SprHolderSetVisible(1);
    SprHolderSetMode(1);
}

void HudBuilder::Moves() {
    static constexpr int32_t kSlots[7] = {HUD_SLOT_MOVE0, HUD_SLOT_MOVE1, HUD_SLOT_MOVE2, HUD_SLOT_MOVE3,
                                          HUD_SLOT_MOVE4, HUD_SLOT_MOVE5, HUD_SLOT_MOVE6};
    // The kind is also the index into kSlots, so the table must stay in kind order.
    for (int32_t kind = 0; kind < 7; ++kind) {
        float place[4];
        HudMovePlacement(kind, place);
        const TCSprInfo info = At(place[0], place[1], place[2]);
        m_mgr->Place(new TCSprMove(m_mgr, &info, kind), kSlots[kind], HUD_LIST_MOVE);
    }
}

void HudBuilder::Indicators() {
    // HUD_SLOT_COUNT lies outside the slot range: Place then skips the slot table and only appends
    // to the list. Such marks can be hidden as a group but not addressed singly. Kind 1 starts at
    // the middle of the screen.
    const struct {
        int32_t kind;
        TCSprInfo info;
        int32_t slot;
    } marks[] = {
        {0, At(0, 0, 5000), HUD_SLOT_IND0},
        {2, At(0, 0, 5000), HUD_SLOT_COUNT},
        {22, At(0, m_s.narrow ? -110.0f : -220.0f, 5000), HUD_SLOT_IND22},
        {23, At(0, 0, 5000), HUD_SLOT_IND23},
        {25, At(0, 0, 5000), HUD_SLOT_IND25},
        {26, At(0, 0, 5000), HUD_SLOT_IND26},
        {24, At(0, 0, 5000), HUD_SLOT_COUNT},
        {8, At(0, 0, 3000), HUD_SLOT_COUNT},
        {1, At(float(m_s.w >> 1), float(m_s.h >> 1), 3000), HUD_SLOT_IND1},
        {20, At(0, 0, 3000), HUD_SLOT_IND20},
        {27, At(0, 0, 3000), HUD_SLOT_IND27},
    };
    for (const auto& m : marks) m_mgr->Place(new TCSprTarget(m_mgr, &m.info, &m.kind), m.slot, HUD_LIST_INDICATOR);
}

void HudBuilder::Gauges(const int32_t (&kinds)[5], const int32_t (&priorities)[5], int32_t firstSlot, float x,
                        float y) {
    // The second rival's set reads life record 2.
    const int32_t charaSlot = firstSlot == HUD_SLOT_RIVAL_GAUGE3 ? 2 : 0;
    // A kind of 0 ends the set early. Gauge i goes to firstSlot + i, so the slots of a set must be
    // consecutive and in the same order as its kinds.
    for (int32_t i = 0; i < 5 && kinds[i] != 0; ++i) {
        const TCSprInfo info = At(x, y, float(priorities[i]));
        const int32_t record[5] = {kinds[i], 0, 0, 0, 0};
        m_mgr->Place(new TCSprGauge(m_mgr, &info, record, charaSlot), firstSlot + i, HUD_LIST_GAUGE);
    }
}

void HudBuilder::OpponentGauges() {
    if (m_s.playMode == 0 && (m_s.rivalFlags & 1) != 0) {
        // A rival that cannot lose: no gauges, and no life damage.
        if (CZp* rival = CCharaMgr::GetPlayerChara(1)) rival->SetVulnerable(0);
        return;
    }
    // The same mission flag also keeps the opponent portraits away. The rival flag tested above
    // does not; it affects only the gauges.
    if (m_s.playMode == 0 && (m_s.missionFlags & 0x20) != 0) return;
    Gauges({3, 5, 7, 11, 9}, {3000, 7000, 5010, 5000, 3100}, HUD_SLOT_OPP_GAUGE3, 0, 0);
    // The second set is shifted by 50 both ways, 25 on the narrow screen, and differs in priority
    // only for kind 7, 5001 instead of 5010.
    if (m_s.playMode == 0 && m_s.twoRivals)
        Gauges({3, 5, 7, 11, 9}, {3000, 7000, 5001, 5000, 3100}, HUD_SLOT_RIVAL_GAUGE3, Half(50), Half(50));
}

// The caller has to pass the result to Place. Kinds 2 and 3, the cabinet icons, get priority 3000;
// the portraits, 4 and 5, get 5000.
TCSprCharaIcon* HudBuilder::Portrait(int32_t kind, int32_t index, float x, float y) {
    const float info[4] = {x, y, kind <= 3 ? 3000.0f : 5000.0f, 1.0f};
    const int32_t record[2] = {kind, index};
    return new TCSprCharaIcon(m_mgr, info, record);
}

void HudBuilder::CabinetIcons() {
    const bool first = CBackupMgr::GetCabinetId() == 0;
    // This cabinet's icon is always in ICON1. Cabinet 0 shows kind 2 at 0 and, when linked, kind 3
    // at 0; any other shows kind 3 at -1105 and, when linked, kind 2 at +1105. The narrow screen
    // halves the 1105.
    const float x = first ? 0.0f : Half(1105.0f);
    m_mgr->Place(Portrait(first ? 2 : 3, 0, -x, 0), HUD_SLOT_ICON1, HUD_LIST_PORTRAIT);
    if (HudStatusByte(PLAYER_STATUS_LINK_PLAY) != 0)
        m_mgr->Place(Portrait(first ? 3 : 2, 0, x, 0), HUD_SLOT_ICON2, HUD_LIST_PORTRAIT);
}

void HudBuilder::OwnPortrait() {
    const CZp* own = CCharaMgr::GetPlayerChara(0);
    // Without an own character the bullet sprite is left out too, since its kind depends on the
    // character type.
    if (own == nullptr) return;
    const int32_t type = own->GetCharaType();
    m_mgr->Place(Portrait(4, HudPortraitIndexOf(type), Half(90), Half(117)), HUD_SLOT_OWN_PORTRAIT,
                 HUD_LIST_PORTRAIT);
    const int32_t kind = HudBulletKindOf(type);
    float place[4];
    HudBulletPlacement(kind, place);
    const TCSprInfo info = At(place[0], place[1], place[2]);
    // The bullet joins the portrait list, so hiding the portrait group hides it as well.
    m_mgr->Place(new TCSprBullet(m_mgr, &info, kind), HUD_SLOT_BULLET, HUD_LIST_PORTRAIT);
}

void HudBuilder::OpponentPortraits() {
    const CZp* opponent = CCharaMgr::GetPlayerChara(1);
    // Versus play always shows the opponent; story play does so only while mission flag 0x20 is
    // clear.
    if (opponent == nullptr || !(m_s.playMode > 0 || (m_s.missionFlags & 0x20) == 0)) return;
    const float x = float(m_s.w) - Half(90), y = Half(117);
    TCSprCharaIcon* first = Portrait(5, HudPortraitIndexOf(opponent->GetCharaType()), x, y);
    m_mgr->Place(first, HUD_SLOT_OPP_PORTRAIT, HUD_LIST_PORTRAIT);
    if (first == nullptr || m_s.playMode != 0 || !m_s.twoRivals) return;
    first->SetExtra(0.7f);
    // Two rivals share the corner by moving apart. On a wide screen 1280 across, the common point
    // is (1190, 117); the first portrait goes to (1165, 77) and the second to (1215, 147). The
    // fourth value is handed back as it was read.
    first->SetPlacement(x - Half(25), y - Half(40), 5000.0f, first->GetPlacementWord());
    const CZp* second = CCharaMgr::GetPlayerChara(2);
    if (second == nullptr) return;
    TCSprCharaIcon* other = Portrait(5, HudPortraitIndexOf(second->GetCharaType()), x, y);
    if (other == nullptr) return;
    other->SetExtra(0.7f);
    other->SetPlacement(x + Half(25), y + Half(30), 5000.0f, other->GetPlacementWord());
    m_mgr->Place(other, HUD_SLOT_RIVAL_PORTRAIT, HUD_LIST_PORTRAIT);
}

// The mission counter's value by scene.
int32_t HudCounterMode(int32_t scene) {
    switch (scene) {
        case 6:
        case 94: return 1;
        case 120: return 2;
        case 10:
        case 98: return 3;
        default: return 0;
    }
}

void HudBuilder::MissionSprites() {
    const float place[4] = {0.0f, 0.0f, 3000.0f, 1.0f};
    if (m_s.playMode != 0) {
        auto* symbol = new TCSprWinSymbol(m_mgr, place, 0);
        if (symbol != nullptr) {
            // Bytes 16 and 17 hold the two sides' wins; without a sync block both read 0.
            symbol->SetWins(HudStatusByte(16), 0);
            symbol->SetWins(HudStatusByte(17), 1);
        }
        m_mgr->Place(symbol, HUD_SLOT_WIN_SYMBOL, HUD_LIST_MISSION);
        return;
    }
    if (m_s.sceneKind != 4) {
        const int32_t record[3] = {0, GameDataGetSetting19(), GameDataGetMissionPoints()};
        m_mgr->Place(new TCSprMissionIcons(m_mgr, place, record), HUD_SLOT_MISSION_ICONS, HUD_LIST_MISSION);
    }
    if ((m_s.missionFlags & 0x08) != 0) {
        // The counter goes into the portrait list, not the mission list, so it follows group 2 of
        // the manager's switches and not group 5.
        m_mgr->Place(new TCSprMissionCounter(m_mgr, place, HudCounterMode(m_s.sceneNo)), HUD_SLOT_MISSION_COUNTER,
                     HUD_LIST_PORTRAIT);
    }
}

void HudBuilder::Run(const HudSceneFacts& facts) {
    // Has to come first: the later steps read the screen size, flags and mode it stores.
    MissionData(facts);
    Timer();
    Moves();
    Indicators();
    // The 0 in last place stops the loop, so the own set has four gauges.
    Gauges({2, 4, 6, 8, 0}, {3000, 7000, 5000, 3100, 0}, HUD_SLOT_OWN_GAUGE2, 0, 0);
    OpponentGauges();
    CabinetIcons();
    OwnPortrait();
    OpponentPortraits();
    MissionSprites();
}

}  // namespace

HudSceneFacts HudReadSceneFacts() {
    HudSceneFacts facts;
    facts.playMode = HudStatusByte(PLAYER_STATUS_PLAY_TYPE);
    // Versus play keeps the defaults, among them a time limit of 60 and scene -1, and reads
    // nothing from the scene table.
    if (facts.playMode != 0) return facts;
    const int32_t scene = GetSceneNo();
    const MissionCharaEntry* rival = SceneGetCharaEntry(0, 0);
    facts.rivalFlags = rival != nullptr ? rival->zero : 0;  // word 1 of the entry
    facts.missionFlags = SceneGetFlags(scene);
    // Whole seconds only; the division drops the rest, so 3600 gives 60 and 5999 gives 99.
    facts.timeLimit = SceneGetTimeLimit(scene) / 60;
    facts.sceneNo = scene;
    facts.sceneKind = SceneGetKind();
    facts.rivalCount = SceneGetRivalCount(scene);
    return facts;
}

// The facts are a parameter, so a build can be run from values other than the current scene's.
void HudBuildDisplay(THudMgr* mgr, const HudSceneFacts& facts) {
    if (mgr != nullptr) HudBuilder(mgr).Run(facts);
}

int32_t THudMgr::Build() {
    // Create must have run before; without an instance the scene isn't read and nothing is built.
    if (s_instance == nullptr) return 0;
    HudBuildDisplay(s_instance, HudReadSceneFacts());
    return 1;
}
