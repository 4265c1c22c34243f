// The HUD build's inventory over fake characters and scene facts: which
// sprites exist, in which slots and lists, where they stand, with which
// priority and extra value; and the facts read from the scene tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/flow/game_data/game_data.h"
#include "game/sprite/gauge/tc_spr_gauge.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "game/sprite/guide/tc_spr_move.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "game/sprite/mission/tc_spr_mission_counter.h"
#include "game/sprite/mission/tc_spr_mission_icons.h"
#include "game/sprite/portrait/tc_spr_chara_icon.h"
#include "game/sprite/win_symbol/tc_spr_win_symbol.h"
#include "tests/game/sprite/hud/hud_build_fixture.h"

namespace {

// A slot's expected sprite: place (x, y, z) and extra value.
struct SlotPlace {
    int32_t slot;
    // Compared with GetExtra. It is 1 in the case table except for the two portraits that share
    // the opponent's corner, which carry 0.7.
    float x, y, z, extra;
};

// One row of the inventory table. The members from facts to charas are what Check sets up before
// the build; limit, lists, empty and places are what it compares afterwards.
struct BuildCase {
    const char* what;
    HudSceneFacts facts;
    bool narrow;
    int32_t cabinet;
    int32_t linkByte;  // status byte 6
    int32_t charas;    // characters in slots 0 .. charas - 1
    float limit;       // seconds
    int32_t lists[HUD_LIST_COUNT];
    // Slots not named in empty or places go unchecked, so a row with {} here makes no claim about
    // null slots.
    std::vector<int32_t> empty;       // slots left null
    std::vector<SlotPlace> places;    // slots filled, and where
};

class HudBuild : public HudBuildTest {
protected:
    // Runs one case from set-up to clean-up, so that many cases can share one SetUp. An ASSERT
    // returns from Check only, and the caller's loop then goes on with the next case.
    void Check(const BuildCase& c) {
        SCOPED_TRACE(c.what);
        UseScreen(c.narrow);
        // Must follow UseScreen, which makes the backup manager anew and sets cabinetId to 0.
        CBackupMgr::GetSettings()->cabinetId = uint8_t(c.cabinet);
        // Written for each case, 0 included, so that no case depends on the byte left by the one
        // before.
        SetStatus(PLAYER_STATUS_LINK_PLAY, c.linkByte);
        // The characters must stand before the build: with none, the portrait and bullet slots
        // stay null. Type 2 in slot 0 gives bullet kind 1, hence the bullet's place of 174, 137 in
        // the wide cases.
        for (int32_t n = 0; n < c.charas; ++n) AddTyped(n, n == 0 ? 2 : 3);
        THudMgr* mgr = Build(c.facts);
        ASSERT_NE(mgr, nullptr);
        // The timer counts in sixtieths of a second: a limit of 30 is expected as 1800.
        EXPECT_FLOAT_EQ(GameTimerGetLimit(), c.limit * 60.0f);
        for (int32_t l = 0; l < HUD_LIST_COUNT; ++l) EXPECT_EQ(mgr->GetList(l).GetCount(), c.lists[l]) << "list " << l;
        for (int32_t slot : c.empty) EXPECT_EQ(mgr->GetSlot(slot), nullptr) << "slot " << slot;
        for (const SlotPlace& p : c.places) {
            const TCSpr* s = mgr->GetSlot(p.slot);
            // Stops here on a null slot, because the lines below read through the pointer.
            ASSERT_NE(s, nullptr) << "slot " << p.slot;
            EXPECT_FLOAT_EQ(s->GetPosition()[0], p.x) << "slot " << p.slot;
            EXPECT_FLOAT_EQ(s->GetPosition()[1], p.y) << "slot " << p.slot;
            EXPECT_FLOAT_EQ(s->GetPosition()[2], p.z) << "slot " << p.slot;
            EXPECT_FLOAT_EQ(s->GetExtra(), p.extra) << "slot " << p.slot;
        }
        // Delete only forgets the manager and marks it killed; the object and its sprites still
        // exist until the next line.
        THudMgr::Delete();
        // Deletes the killed manager now, without a frame. This has to come before the characters
        // go, since the sprites must leave the characters' tables first.
        m_system->DeleteKilled();
        m_charas.reset();
    }
};

// Lists: gauge, portrait, move, timer, indicator, mission.
TEST_F(HudBuild, InventoriesByGameSceneCabinetAndScreen) {
    // Places on the opponent's side count from the right edge: W - 90 is 1190, the mirror of the
    // own portrait's 90. Narrow cases halve these distances (90 to 45, 117 to 58.5), but the move
    // sprites' y follows the screen height: 650 / 768 is 0.8463542, so 480 gives 406.25.
    const float W = 1280.0f;
    // The counts add up from the slots. Versus has 4 own and 5 opponent gauges, 9 in all; a story
    // case without opponent gauges keeps 4, and a second rival adds 5 for 14. The portrait list
    // holds both portraits, the bullet and icon 1, so 4; without characters only icon 1 is left,
    // and the link adds icon 2. The mission list has the win symbol in versus and the mission
    // icons in story, or nothing for mission kind 4.
    const std::vector<BuildCase> cases = {
        {"versus, wide", Versus(), false, 0, 0, 2, 60.0f, {9, 4, 7, 1, 11, 1},
         {HUD_SLOT_RIVAL_GAUGE3, HUD_SLOT_RIVAL_PORTRAIT, HUD_SLOT_ICON2, HUD_SLOT_MISSION_ICONS,
          HUD_SLOT_MISSION_COUNTER, HUD_SLOT_RESERVED},
         {{HUD_SLOT_OPP_GAUGE3, 0, 0, 3000, 1}, {HUD_SLOT_OPP_GAUGE5, 0, 0, 7000, 1},
          {HUD_SLOT_OPP_GAUGE7, 0, 0, 5010, 1}, {HUD_SLOT_OPP_GAUGE11, 0, 0, 5000, 1},
          {HUD_SLOT_OPP_GAUGE9, 0, 0, 3100, 1}, {HUD_SLOT_OWN_GAUGE2, 0, 0, 3000, 1},
          {HUD_SLOT_OWN_GAUGE4, 0, 0, 7000, 1}, {HUD_SLOT_OWN_GAUGE6, 0, 0, 5000, 1},
          {HUD_SLOT_OWN_GAUGE8, 0, 0, 3100, 1}, {HUD_SLOT_OWN_PORTRAIT, 90, 117, 5000, 1},
          {HUD_SLOT_OPP_PORTRAIT, W - 90, 117, 5000, 1}, {HUD_SLOT_ICON1, 0, 0, 3000, 1},
          {HUD_SLOT_BULLET, 174, 137, 3000, 1}, {HUD_SLOT_TIMER, 0, 0, 2000, 1},
          {HUD_SLOT_WIN_SYMBOL, 0, 0, 3000, 1}, {HUD_SLOT_MOVE0, 170, 650, 5000, 1},
          {HUD_SLOT_MOVE1, W - 170, 650, 5000, 1}, {HUD_SLOT_MOVE5, W - 170, 650, 5000, 1},
          {HUD_SLOT_MOVE6, 0, 0, 5000, 1}, {HUD_SLOT_IND22, 0, -220, 5000, 1},
          {HUD_SLOT_IND1, 640, 384, 3000, 1}, {HUD_SLOT_IND27, 0, 0, 3000, 1}, {HUD_SLOT_IND26, 0, 0, 5000, 1}}},
        {"versus, narrow", Versus(), true, 0, 0, 2, 60.0f, {9, 4, 7, 1, 11, 1}, {},
         {{HUD_SLOT_OWN_PORTRAIT, 45, 58.5f, 5000, 1}, {HUD_SLOT_OPP_PORTRAIT, 640 - 45, 58.5f, 5000, 1},
          {HUD_SLOT_BULLET, 87, 68.5f, 3000, 1}, {HUD_SLOT_MOVE0, 85, 480 * 0.8463542f, 5000, 1},
          {HUD_SLOT_MOVE3, 640 - 85, 480 * 0.8463542f, 5000, 1}, {HUD_SLOT_IND22, 0, -110, 5000, 1},
          {HUD_SLOT_IND1, 320, 240, 3000, 1}}},
        {"story, a rival entry with bit 0", Story(1, 0, 0, 1), false, 0, 0, 2, 30.0f, {4, 4, 7, 1, 11, 1},
         {HUD_SLOT_OPP_GAUGE3, HUD_SLOT_OPP_GAUGE9, HUD_SLOT_WIN_SYMBOL, HUD_SLOT_MISSION_COUNTER},
         {{HUD_SLOT_OPP_PORTRAIT, W - 90, 117, 5000, 1}, {HUD_SLOT_MISSION_ICONS, 0, 0, 3000, 1}}},
        {"story, mission flag 0x20", Story(0, 0x20, 0, 1), false, 0, 0, 2, 30.0f, {4, 3, 7, 1, 11, 1},
         {HUD_SLOT_OPP_GAUGE3, HUD_SLOT_OPP_PORTRAIT}, {}},
        {"story, two rivals of kind 3", Story(0, 0, 3, 2), false, 0, 0, 3, 30.0f, {14, 5, 7, 1, 11, 1}, {},
         {{HUD_SLOT_OPP_GAUGE7, 0, 0, 5010, 1}, {HUD_SLOT_RIVAL_GAUGE3, 50, 50, 3000, 1},
          {HUD_SLOT_RIVAL_GAUGE5, 50, 50, 7000, 1}, {HUD_SLOT_RIVAL_GAUGE7, 50, 50, 5001, 1},
          {HUD_SLOT_RIVAL_GAUGE11, 50, 50, 5000, 1}, {HUD_SLOT_RIVAL_GAUGE9, 50, 50, 3100, 1},
          {HUD_SLOT_OPP_PORTRAIT, W - 115, 77, 5000, 0.7f}, {HUD_SLOT_RIVAL_PORTRAIT, W - 65, 147, 5000, 0.7f}}},
        {"story, two rivals of kind 15", Story(0, 0, 15, 2), false, 0, 0, 3, 30.0f, {9, 4, 7, 1, 11, 1},
         {HUD_SLOT_RIVAL_GAUGE3, HUD_SLOT_RIVAL_PORTRAIT}, {{HUD_SLOT_OPP_PORTRAIT, W - 90, 117, 5000, 1}}},
        {"story, two rivals, narrow", Story(0, 0, 3, 2), true, 0, 0, 3, 30.0f, {14, 5, 7, 1, 11, 1}, {},
         {{HUD_SLOT_RIVAL_GAUGE3, 25, 25, 3000, 1}, {HUD_SLOT_OPP_PORTRAIT, 640 - 45 - 12.5f, 58.5f - 20, 5000, 0.7f},
          {HUD_SLOT_RIVAL_PORTRAIT, 640 - 45 + 12.5f, 58.5f + 15, 5000, 0.7f}}},
        {"story, mission kind 4, no characters", Story(0, 0, 4, 1), false, 0, 0, 0, 30.0f, {9, 1, 7, 1, 11, 0},
         {HUD_SLOT_MISSION_ICONS, HUD_SLOT_OWN_PORTRAIT, HUD_SLOT_BULLET, HUD_SLOT_OPP_PORTRAIT}, {}},
        {"cabinet 1 without the link", Versus(), false, 1, 0, 0, 60.0f, {9, 1, 7, 1, 11, 1}, {HUD_SLOT_ICON2},
         {{HUD_SLOT_ICON1, -1105, 0, 3000, 1}}},
        {"cabinet 1 with the link", Versus(), false, 1, 1, 0, 60.0f, {9, 2, 7, 1, 11, 1}, {},
         {{HUD_SLOT_ICON1, -1105, 0, 3000, 1}, {HUD_SLOT_ICON2, 1105, 0, 3000, 1}}},
        {"cabinet 1 with the link, narrow", Versus(), true, 1, 1, 0, 60.0f, {9, 2, 7, 1, 11, 1}, {},
         {{HUD_SLOT_ICON1, -552.5f, 0, 3000, 1}, {HUD_SLOT_ICON2, 552.5f, 0, 3000, 1}}},
        {"cabinet 0 with the link", Versus(), false, 0, 1, 0, 60.0f, {9, 2, 7, 1, 11, 1}, {},
         {{HUD_SLOT_ICON1, 0, 0, 3000, 1}, {HUD_SLOT_ICON2, 0, 0, 3000, 1}}},
    };
    // The cases share one test and one root, so each depends on Check having removed the manager
    // and characters of the case before.
    for (const BuildCase& c : cases) Check(c);
}

// Looks past the places at what each sprite was built as, on cabinet 1 with the link, where both
// icons exist.
TEST_F(HudBuild, KindsOfTheIconsIndicatorsGaugesAndTheWinCounts) {
    CBackupMgr::GetSettings()->cabinetId = 1;
    SetStatus(PLAYER_STATUS_LINK_PLAY, 1);
    // Bytes 16 and 17 are the win counts of the two sides. They are set before the build because
    // the win symbol takes them over there, one lower: 2 becomes 1 and 1 becomes 0.
    SetStatus(16, 2);
    SetStatus(17, 1);
    // Types 5 and 8 have portrait indices (6 and 13) that differ from the type and from each
    // other, so a swap of the two sides would show.
    AddTyped(0, 5);
    AddTyped(1, 8);
    THudMgr* mgr = Build(Versus());
    EXPECT_EQ(static_cast<TCSprCharaIcon*>(mgr->GetSlot(HUD_SLOT_ICON1))->GetKind(), 3);
    EXPECT_EQ(static_cast<TCSprCharaIcon*>(mgr->GetSlot(HUD_SLOT_ICON2))->GetKind(), 2);
    auto* own = static_cast<TCSprCharaIcon*>(mgr->GetSlot(HUD_SLOT_OWN_PORTRAIT));
    EXPECT_EQ(own->GetKind(), 4);
    EXPECT_EQ(own->GetPortraitIndex(), 6) << "type 5";
    auto* opp = static_cast<TCSprCharaIcon*>(mgr->GetSlot(HUD_SLOT_OPP_PORTRAIT));
    EXPECT_EQ(opp->GetKind(), 5);
    EXPECT_EQ(opp->GetPortraitIndex(), 13) << "type 8";
    auto* bullet = static_cast<TCSprBullet*>(mgr->GetSlot(HUD_SLOT_BULLET));
    // Type 5 gives bullet kind 3, and the wide place of kind 3 has x = 164.
    EXPECT_EQ(bullet->GetKind(), 3);
    EXPECT_FLOAT_EQ(bullet->GetPosition()[0], 164.0f);
    // The indicators in list order, the slots on their kinds.
    const int32_t kinds[] = {0, 2, 22, 23, 25, 26, 24, 8, 1, 20, 27};
    // The list keeps the order in which the build appended the sprites, which is not the order of
    // their kinds.
    const HudSpriteList& marks = mgr->GetList(HUD_LIST_INDICATOR);
    // Kinds 2, 24 and 8 are checked only here; the slot table below does not name them.
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(static_cast<TCSprTarget*>(marks.Get(i))->GetKind(), kinds[i]) << i;
    // In each of these slots the number in the constant's name is the kind expected of the sprite.
    const struct {
        int32_t slot, kind;
    } slots[] = {{HUD_SLOT_IND26, 26}, {HUD_SLOT_IND0, 0},   {HUD_SLOT_IND22, 22}, {HUD_SLOT_IND23, 23},
                 {HUD_SLOT_IND1, 1},   {HUD_SLOT_IND20, 20}, {HUD_SLOT_IND25, 25}, {HUD_SLOT_IND27, 27},
                 {HUD_SLOT_MOVE0, 0},  {HUD_SLOT_MOVE1, 1},  {HUD_SLOT_MOVE2, 2},  {HUD_SLOT_MOVE3, 3},
                 {HUD_SLOT_MOVE6, 6},  {HUD_SLOT_OPP_GAUGE11, 11}, {HUD_SLOT_OWN_GAUGE8, 8}};
    for (const auto& s : slots) {
        const TCSpr* sprite = mgr->GetSlot(s.slot);
        ASSERT_NE(sprite, nullptr) << s.slot;
        // GetKind is asked of three different classes, so the casts find out which one the sprite
        // is. The -1 stays if none fits and matches no expected kind.
        int32_t kind = -1;
        if (auto* t = dynamic_cast<const TCSprTarget*>(sprite)) kind = t->GetKind();
        if (auto* m = dynamic_cast<const TCSprMove*>(sprite)) kind = m->GetKind();
        if (auto* g = dynamic_cast<const TCSprGauge*>(sprite)) kind = g->GetKind();
        EXPECT_EQ(kind, s.kind) << "slot " << s.slot;
    }
    // Wins: the still marks show one less, a mark plays each new win.
    auto* symbol = static_cast<TCSprWinSymbol*>(mgr->GetSlot(HUD_SLOT_WIN_SYMBOL));
    EXPECT_EQ(symbol->GetStoredCount(0), 1);
    EXPECT_EQ(symbol->GetStoredCount(1), 0);
}

// The build also acts on the characters: bit 0 of the rival flags switches off the rival's
// vulnerability.
TEST_F(HudBuild, TheUnbeatableRivalTakesNoDamageAndTheCounterValueFollowsTheScene) {
    AddTyped(0, 2);
    SpriteZp* rival = AddTyped(1, 3);
    // Checked first, so that the 0 after the build is known to come from the build.
    ASSERT_EQ(rival->IsVulnerable(), 1);
    Build(Story(1, 0, 0, 1));
    EXPECT_EQ(rival->IsVulnerable(), 0);
    // Needed before the next Build, because Create keeps a manager that already exists and the old
    // sprites would be read again.
    THudMgr::Delete();

    // The mode depends on the scene number alone here, as the flags, kind and rival count are the
    // same in each row.
    const struct {
        int32_t scene, mode;
    } counters[] = {{6, 1}, {94, 1}, {120, 2}, {10, 3}, {98, 3}, {7, 0}};
    for (const auto& c : counters) {
        // Mission flag 0x08 is what makes the counter exist; the scene only chooses its mode.
        THudMgr* mgr = Build(Story(0, 0x08, 0, 1, c.scene));
        auto* counter = static_cast<TCSprMissionCounter*>(mgr->GetSlot(HUD_SLOT_MISSION_COUNTER));
        ASSERT_NE(counter, nullptr) << c.scene;
        EXPECT_EQ(counter->GetMode(), c.mode) << c.scene;
        THudMgr::Delete();
    }
    // Scene 94 gave mode 1 above, but without the flag its slot stays null.
    EXPECT_EQ(Build(Story(0, 0, 0, 1, 94))->GetSlot(HUD_SLOT_MISSION_COUNTER), nullptr) << "no flag 0x08";
}

TEST_F(HudBuild, TheMissionIconsTakeTheSettingAndTheMissionPoints) {
    // Set before the build, which hands the points to the icons as count B.
    SetStatus(PLAYER_STATUS_MISSION_POINT, 4);
    THudMgr* mgr = Build(Story(0, 0, 0, 1));
    auto* icons = static_cast<TCSprMissionIcons*>(mgr->GetSlot(HUD_SLOT_MISSION_ICONS));
    ASSERT_NE(icons, nullptr);
    // Compared with the getter and not with a number, so the test holds whatever the setting is.
    EXPECT_EQ(icons->GetCountA(), GameDataGetSetting19());
    EXPECT_EQ(icons->GetCountB(), 4);
}

TEST_F(HudBuild, LookUpsOfBulletsPlacesAndPortraits) {
    // Pairs of character type and bullet kind. Types 0, 1, 4, 7 and 10 share kind 0.
    const int32_t bullets[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 3}, {6, 4}, {7, 0}, {10, 0}};
    for (const auto& b : bullets) EXPECT_EQ(HudBulletKindOf(b[0]), b[1]) << b[0];
    // Places on the wide screen, indexed by bullet kind. The last row is for kind 5, which has no
    // place.
    const float places[][2] = {{160, 129}, {174, 137}, {154, 135}, {164, 137}, {174, 140}, {0, 0}};
    for (int32_t kind = 0; kind < 6; ++kind) {
        float p[4];
        HudBulletPlacement(kind, p);
        EXPECT_FLOAT_EQ(p[0], places[kind][0]) << kind;
        EXPECT_FLOAT_EQ(p[1], places[kind][1]) << kind;
        // For kind 5 the x, y and z are all 0, yet the fourth value is still 1.
        EXPECT_FLOAT_EQ(p[2], kind < 5 ? 3000.0f : 0.0f) << kind;
        EXPECT_FLOAT_EQ(p[3], 1.0f);
    }
    // The narrow screen halves x and y: kind 4 goes from 174, 140 to 87, 70.
    UseScreen(true);
    float p[4];
    HudBulletPlacement(4, p);
    EXPECT_FLOAT_EQ(p[0], 87.0f);
    EXPECT_FLOAT_EQ(p[1], 70.0f);
    // Pairs of character type and portrait index. Types 11 and -1, outside the run from 0 to 10,
    // get 2, the same as type 1.
    const int32_t portraits[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7},
                                    {7, 9}, {8, 13}, {9, 8}, {10, 10}, {11, 2}, {-1, 2}};
    for (const auto& q : portraits) EXPECT_EQ(HudPortraitIndexOf(q[0]), q[1]) << q[0];
}

TEST_F(HudBuild, FactsComeFromTheCurrentSceneInStoryPlayOnly) {
    SetStatus(PLAYER_STATUS_PLAY_TYPE, 1);
    // A scene is current during versus play too, so the defaults below show that its tables were
    // not read.
    SetSceneNo(2);
    HudSceneFacts f = HudReadSceneFacts();
    EXPECT_EQ(f.playMode, 1);
    EXPECT_EQ(f.timeLimit, 60);
    EXPECT_EQ(f.missionFlags, 0);
    SetStatus(PLAYER_STATUS_PLAY_TYPE, 0);
    for (int32_t n : {2, 3, 5, 94, 120}) {
        SetSceneNo(n);
        f = HudReadSceneFacts();
        EXPECT_EQ(f.playMode, 0);
        EXPECT_EQ(f.sceneNo, n);
        EXPECT_EQ(f.missionFlags, SceneGetFlags(n)) << n;
        // The scene table keeps sixtieths of a second and the facts whole seconds, so the division
        // drops any part of a second.
        EXPECT_EQ(f.timeLimit, SceneGetTimeLimit(n) / 60) << n;
        EXPECT_EQ(f.sceneKind, SceneGetKindAny(n)) << n;
        EXPECT_EQ(f.rivalCount, SceneGetRivalCount(n)) << n;
        // The entry is read without a check, so a scene added to this loop must have one.
        EXPECT_EQ(f.rivalFlags, SceneGetCharaEntryAny(0, n, 0)->zero) << n;
    }
    // Build reads them: a story scene's limit reaches the game timer.
    SetSceneNo(2);
    // The fixture's Build takes facts from the test; here THudMgr::Build has to read them itself,
    // so the manager is created by hand.
    THudMgr::Create(m_root);
    EXPECT_EQ(THudMgr::Build(), 1);
    // The division and product do not cancel: they are integer steps, and a limit of 1850 would
    // reach the timer as 1800.
    EXPECT_FLOAT_EQ(GameTimerGetLimit(), float(SceneGetTimeLimit(2) / 60 * 60));
}

}  // namespace
