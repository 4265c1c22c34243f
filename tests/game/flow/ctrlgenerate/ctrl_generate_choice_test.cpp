// The game-play set-up's choices without data: scene, stage and characters
// from the game mode and the status areas, the create parameters and start
// records, the link's checks, the settle frames, the cache-reference list,
// play suspended and resumed, and what the destructor does before the
// children go.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/app/app_main.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_main/game_main.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/fight_overlay/mission_title_disp.h"
#include "game/sprite/fight_overlay/win_count_disp.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/scene/scene_table.h"
#include "tests/support/link_peer.h"

namespace {

// Slot 0 is the area the set-up's results are read from; the link tests fill slot 1 as the other
// cabinet's area.
int32_t ChoiceStatus(int32_t n, int32_t slot = 0) { return GameDataGetStatus(n, slot); }

// The value is narrowed to one signed byte before it is written, so only -128..127 survives.
// Negative inputs such as the -1 and -5 of the link checks pass through unchanged.
void ChoiceSetStatus(int32_t n, int32_t value, int32_t slot = 0) {
    const int8_t byte = int8_t(value);
    PlayerSync::WriteStatus(&byte, n, 1, slot);
}

// The first story row and mission position whose scene passes the test.
bool FindStoryScene(const std::function<bool(int32_t scene, int32_t row)>& test, int32_t* row, int32_t* step) {
    // The search runs through all positions of a row before the next row, so the same tables
    // always give the same scene.
    for (int32_t r = 0; r < SCENE_ROWS; ++r) {
        for (int32_t s = 0; s < SCENE_STEPS; ++s) {
            const int32_t scene = SceneNoLookup(r, s);
            // A negative number means no scene at that position. The mission is checked before the
            // test runs, so the callbacks may dereference SceneGetMission without a null check of
            // their own.
            if (scene >= 0 && SceneGetMission(scene) != nullptr && test(scene, r)) {
                *row = r;
                *step = s;
                return true;
            }
        }
    }
    // The two outputs are left as they were when nothing matches, so a caller must look at the
    // result before it uses them.
    return false;
}

// Set-ups hang under m_root in one task system, while game mains sit in a second one and only
// supply the mode. A set-up that a test does not delete itself is left to TearDown.
class CtrlGenerateChoice : public ::testing::Test {
protected:
    // The extra service count starts at 0 so that a later 5 can only have come from the set-up
    // under test.
    void SetUp() override {
        ASSERT_EQ(PlayerSync::Create(), 1);
        SceneTableCreate();
        AppSetExtraServiceCount(0);
        m_root = new MlTask(&m_system);
        GimMgrCreate(m_root);  // the side table and the stage words (the set-up makes it in state 3)
    }
    // The stage words are zeroed first, while the gimmick manager still exists, because the
    // placement test leaves both of them set. The tables and the player sync are released last,
    // after the tasks that use them are deleted.
    void TearDown() override {
        if (int32_t* selected = GimMgrGetStageSelectedPtr()) *selected = 0;
        if (int32_t* index = GimMgrGetStageIndexPtr()) *index = 0;
        m_system.KillAll();
        m_system.DeleteKilled();
        m_gameMains.KillAll();
        m_gameMains.DeleteKilled();
        LinkPeer::Get().SetState(0);
        SceneTableRelease();
        PlayerSync::Destroy();
    }

    // Each new set-up becomes the global one, even when another still exists. The check is an
    // EXPECT because gtest's ASSERT macros need a function that returns void.
    TCtrlGenerate* Make() {
        TCtrlGenerate* setUp = TCtrlGenerate::Create(m_root);
        EXPECT_EQ(g_CtrlGenerate, setUp);
        return setUp;
    }
    // A set-up under a game main of the mode, through its choice (state 2).
    TCtrlGenerate* MakeInMode(int32_t mode) {
        // The game main comes before the set-up so that its mode is there to be read when the
        // set-up makes its choice.
        TGameMain::Create(new MlTask(&m_gameMains), mode, 0);
        TCtrlGenerate* setUp = Make();
        // The first call leads to state 1 and the second to state 2. The settle frames have not
        // been counted yet when the caller gets the set-up.
        setUp->Main();
        setUp->Main();
        EXPECT_EQ(setUp->GetState(), 2);
        return setUp;
    }
    // The story row is the character number itself, so writing the row as the character and the
    // step as the mission column makes the set-up look up the scene that FindStoryScene found.
    void StartStory(int32_t row, int32_t step) {
        ChoiceSetStatus(GAME_STATUS_VERSUS, 0);
        ChoiceSetStatus(GAME_STATUS_PLAY_MODE, 0);
        ChoiceSetStatus(GAME_STATUS_CHARACTER, row);
        ChoiceSetStatus(GAME_STATUS_COSTUME, 0);
        ChoiceSetStatus(GAME_STATUS_MISSION_COLUMN, step);
    }
    // The battle index picks the opponent and the stage. It is separate from the battle number,
    // whose parity decides the areas and which the tests write themselves.
    void StartVersus(int32_t character, int32_t costume, int32_t battle) {
        ChoiceSetStatus(GAME_STATUS_VERSUS, 1);
        ChoiceSetStatus(GAME_STATUS_PLAY_MODE, 1);
        ChoiceSetStatus(GAME_STATUS_CHARACTER, character);
        ChoiceSetStatus(GAME_STATUS_COSTUME, costume);
        ChoiceSetStatus(GAME_STATUS_BATTLE_INDEX, battle);
    }

    MlTaskSystem m_system;
    MlTaskSystem m_gameMains;  // never run
    MlTask* m_root = nullptr;
};

TEST_F(CtrlGenerateChoice, StoryWithNoneOneAndTwoRivalsGivesSlotsSidesAndAreasInTurn) {
    for (int32_t rivals = 0; rivals <= 2; ++rivals) {
        SCOPED_TRACE(rivals);
        int32_t row = 0, step = 0;
        // The scene is searched for by its rival count instead of being fixed by number, so the
        // test does not depend on which row or step holds it.
        ASSERT_TRUE(FindStoryScene([&](int32_t scene, int32_t) { return SceneGetRivalCount(scene) == rivals; }, &row,
                                   &step));
        StartStory(row, step);
        TCtrlGenerate* setUp = Make();
        setUp->SetUpStory();
        const int32_t scene = SceneNoLookup(row, step);
        EXPECT_EQ(GetSceneNo(), scene);
        EXPECT_EQ(GetSceneResultArg(), -1);
        EXPECT_EQ(ChoiceStatus(GAME_STATUS_STAGE), SceneGetStageNo(scene));
        int32_t banks = 0;
        setUp->GetBankList(&banks);
        EXPECT_GT(banks, 0);

        // The count covers the rivals only; the player is added in front, so two rivals give three
        // records. The story choice has to come first, since the records are filled from its
        // scene.
        setUp->BuildCreateParams(rivals);
        ASSERT_EQ(setUp->GetCharaCount(), rivals + 1);
        const CZp::CreateParam& player = setUp->GetCreateParam(0);
        EXPECT_EQ(player.charaType, row);
        EXPECT_EQ(player.charaSlot, 0);
        EXPECT_EQ(player.side, 0);
        EXPECT_EQ(player.areaNo, 1);
        // The first argument of SceneGetCharaEntry picks the list: 1 is the player's entry and 0
        // the rivals'. This is the reverse of the side numbers in the create parameters, where the
        // player has side 0.
        EXPECT_EQ(player.controllerType, SceneGetCharaEntry(1, 0)->controller);
        // Slot, side and area all rise with the rival. The second rival (i = 1) is record 2 with
        // slot 2, side 2 and area 3, and its type is also written to status 12.
        for (int32_t i = 0; i < rivals; ++i) {
            const CZp::CreateParam& p = setUp->GetCreateParam(i + 1);
            const MissionCharaEntry* entry = SceneGetCharaEntry(0, i);
            EXPECT_EQ(p.charaType, entry->type);
            EXPECT_EQ(ChoiceStatus(11 + i), entry->type);
            // Variant 1 belongs to type 6 alone; other rival types get 0.
            EXPECT_EQ(p.variant, entry->type == 6 ? 1 : 0);
            EXPECT_EQ(p.charaSlot, i + 1);
            EXPECT_EQ(p.side, i + 1);
            EXPECT_EQ(p.areaNo, i + 2);
            EXPECT_EQ(p.controllerType, entry->controller) << "computer rivals are on";
        }
        // Three entries are room for the largest case, the player and two rivals. They are read
        // after BuildCreateParams, which settles who takes part.
        CZp::StartRecord starts[3];
        setUp->GetStartRecords(starts);
        const MissionCharaEntry* entry = SceneGetCharaEntry(1, 0);
        EXPECT_EQ(starts[0].request, entry->request);
        EXPECT_EQ(starts[0].baseId, entry->startGimmick);
        EXPECT_EQ(starts[0].coverSide, 0);
        EXPECT_EQ(starts[0].frameIndex, entry->matrix[0]);
        EXPECT_EQ(starts[0].baseFrameIndex, entry->matrix[1]);
        delete setUp;
    }
}

TEST_F(CtrlGenerateChoice, AMissionWithoutAParameterRecordFallsBackToTheStoryTables) {
    // Indexed by the story row, so row 0 falls back to 35 and row 5 to 40.
    const int32_t storyPlayer[6] = {35, 36, 37, 38, 39, 40};
    // Indexed by the rival's type and not in rising order: type 6 gives 51, type 7 gives 53, type
    // 9 gives 52 and type 10 gives 10. An entry must keep its position.
    const int32_t storyRival[11] = {45, 46, 47, 48, 49, 50, 51, 53, 54, 52, 10};
    // The player's record: the mission's, or the story player table's by type.
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given);
        int32_t row = 0, step = 0;
        // A record of -1 means that the mission gives none. With given false the search wants
        // exactly such a mission, with given true one that has a record.
        if (!FindStoryScene([&](int32_t scene, int32_t r) { return (SceneGetMission(scene)->player.csd[r] != -1) == given; },
                            &row, &step)) {
            // A failed search is accepted only for given true. If no mission lacked a player
            // record, the fallback would go untested, so that case fails the test.
            EXPECT_TRUE(given) << "missions without a player record exist";
            continue;
        }
        StartStory(row, step);
        TCtrlGenerate* setUp = Make();
        setUp->SetUpStory();
        setUp->BuildCreateParams(SceneGetRivalCount(GetSceneNo()));
        const int32_t fromMission = SceneGetCharaEntry(1, 0)->csd[row];
        EXPECT_EQ(setUp->GetCreateParam(0).csdIndex, given ? fromMission : storyPlayer[row]);
        delete setUp;
    }
    // A rival's record for the player's character: the mission's, or the
    // story rival table's by the rival's type.
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given);
        int32_t row = 0, step = 0;
        if (!FindStoryScene(
                [&](int32_t scene, int32_t r) {
                    const MissionRecord* m = SceneGetMission(scene);
                    // A rival must exist and have a type of 0 or more before its record counts,
                    // because the fallback table is indexed by that type.
                    return SceneGetRivalCount(scene) > 0 && m->rival[0].type >= 0 && (m->rival[0].csd[r] != -1) == given;
                },
                &row, &step)) {
            // The tolerance is the other way round here: a mission that does give a rival record
            // must exist, while one without may be absent and is then passed over.
            EXPECT_FALSE(given) << "missions give their rivals' records";
            continue;
        }
        StartStory(row, step);
        TCtrlGenerate* setUp = Make();
        setUp->SetUpStory();
        // One rival is enough even if the scene has two, since only the first one's record is
        // compared.
        setUp->BuildCreateParams(1);
        const MissionCharaEntry* rival = SceneGetCharaEntry(0, 0);
        // The mission's record is chosen by the player's row, the fallback by the rival's own
        // type. For a type 7 rival met by row 2, that is csd[2] or storyRival[7], which is 53.
        EXPECT_EQ(setUp->GetCreateParam(1).csdIndex, given ? rival->csd[row] : storyRival[rival->type]);
        delete setUp;
    }
}

TEST_F(CtrlGenerateChoice, TheExplanationIsAlwaysCharacterOneAgainstZeroOnStageZero) {
    // Character 4, costume 1 and stage 5 all differ from the expected values, so the checks below
    // show that the explanation overwrites what was chosen before.
    StartVersus(4, 1, 3);
    ChoiceSetStatus(GAME_STATUS_STAGE, 5);
    TCtrlGenerate* setUp = MakeInMode(TCtrlGenerate::MODE_EXPLANATION);
    EXPECT_EQ(setUp->GetMode(), TCtrlGenerate::MODE_EXPLANATION);
    EXPECT_EQ(ChoiceStatus(GAME_STATUS_CHARACTER), 1);
    EXPECT_EQ(ChoiceStatus(GAME_STATUS_COSTUME), 0);
    EXPECT_EQ(ChoiceStatus(11), 0);
    EXPECT_EQ(ChoiceStatus(13), 0);
    EXPECT_EQ(ChoiceStatus(GAME_STATUS_STAGE), 0);
    EXPECT_EQ(setUp->GetStage(), 0);
    setUp->BuildCreateParams(1);
    ASSERT_EQ(setUp->GetCharaCount(), 2);
    const CZp::CreateParam& a = setUp->GetCreateParam(0);
    const CZp::CreateParam& b = setUp->GetCreateParam(1);
    EXPECT_EQ(a.controllerType, 15);
    EXPECT_EQ(b.controllerType, 15);
    EXPECT_EQ(a.charaType, 1);
    EXPECT_EQ(b.charaType, 0);
    // The explanation has records of its own: the versus tables would give 12 for character 1 as
    // player and 23 for character 0 as computer.
    EXPECT_EQ(a.csdIndex, 56);
    EXPECT_EQ(b.csdIndex, 55);
    EXPECT_EQ(a.areaNo, 1);
    EXPECT_EQ(b.areaNo, 2);
    CZp::StartRecord starts[3];
    setUp->GetStartRecords(starts);
    // Areas 1 and 2 take side records 1 and 2, and word 1 of each record is the start's base id.
    const int32_t* side1 = GimMgrGetSideRecord(1)->word;
    const int32_t* side2 = GimMgrGetSideRecord(2)->word;
    EXPECT_EQ(starts[0].baseId, side1[1]);
    EXPECT_EQ(starts[1].baseId, side2[1]);
}

TEST_F(CtrlGenerateChoice, TheFirstGameIsCharacterOnesStory) {
    // Only the character and the costume are forced. The mission column stays at 1, so the scene
    // is that of row 1, step 1, not of the row 4 chosen here.
    StartStory(4, 1);
    ChoiceSetStatus(GAME_STATUS_COSTUME, 1);
    MakeInMode(TCtrlGenerate::MODE_FIRST_GAME);
    EXPECT_EQ(ChoiceStatus(GAME_STATUS_CHARACTER), 1);
    EXPECT_EQ(ChoiceStatus(GAME_STATUS_COSTUME), 0);
    EXPECT_EQ(GetSceneNo(), SceneNoLookup(1, 1));
}

TEST_F(CtrlGenerateChoice, TheVersusOpponentWithoutTheLinkTakesItsVariantByTheRules) {
    // Opponent row 0 of the rival table: missions 0..7 give 1, 2, 4, 6, 3, 5, 0, 7.
    struct Case {
        int32_t own, ownVariant, battle, opponent, variant;
    } cases[] = {
        {1, 0, 0, 1, 1},  // the player's own character, variant 0: the other costume
        {1, 1, 0, 1, 0},  // ... variant 1: costume 0
        {0, 1, 3, 6, 1},  // character 6 always takes 1
        {0, 0, 1, 2, 0},
    };
    // Both tables are indexed by character type, one for a person's character and one for the
    // computer's. Type 6 is 17 as a player but 29 as the computer opponent.
    const int32_t versusPlayer[11] = {11, 12, 13, 14, 15, 16, 17, 21, 22, 18, 10};
    const int32_t versusComputer[11] = {23, 24, 25, 26, 27, 28, 29, 33, 34, 30, 10};
    // In the first case battle 0 gives opponent 1, the player's own character in variant 0, so the
    // opponent takes variant 1. In the last case battle 1 gives opponent 2, a different character,
    // which keeps variant 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battle);
        StartVersus(c.own, c.ownVariant, c.battle);
        TCtrlGenerate* setUp = Make();
        setUp->SetUpVersus();
        EXPECT_EQ(ChoiceStatus(11), c.opponent);
        EXPECT_EQ(ChoiceStatus(13), c.variant);
        EXPECT_EQ(ChoiceStatus(GAME_STATUS_STAGE), GameDataGetMissionStage(c.own, c.battle));
        // The battle number is needed only from here on, when the areas are handed out. An odd
        // number puts the first record in area 1.
        ChoiceSetStatus(GAME_STATUS_BATTLE_NUMBER, 1);
        setUp->BuildCreateParams(1);
        const CZp::CreateParam& a = setUp->GetCreateParam(0);
        const CZp::CreateParam& b = setUp->GetCreateParam(1);
        EXPECT_EQ(a.controllerType, 0);
        EXPECT_EQ(b.controllerType, 4) << "the computer opponent";
        EXPECT_EQ(b.charaType, c.opponent);
        EXPECT_EQ(b.variant, c.variant);
        EXPECT_EQ(b.csdIndex, versusComputer[c.opponent]);
        EXPECT_EQ(a.csdIndex, versusPlayer[c.own]);
        EXPECT_EQ(a.areaNo, 1) << "odd battle number";
        EXPECT_EQ(b.areaNo, 2);
        delete setUp;
    }
}

TEST_F(CtrlGenerateChoice, AStageFromThePlacementTableMapsByRowAndOutOfRangeBecomesZero) {
    *GimMgrGetStageSelectedPtr() = 1;
    for (const auto& [row, stage] : {std::pair{1, 0}, std::pair{3, 2}, std::pair{5, 7}}) {
        SCOPED_TRACE(row);
        *GimMgrGetStageIndexPtr() = row;
        // Character and battle are the same in each round, so only the placement row can change
        // the stage. Row 3 gives stage 2 and row 5 gives stage 7, the highest one kept.
        StartVersus(0, 0, 0);
        TCtrlGenerate* setUp = Make();
        setUp->SetUpVersus();
        EXPECT_EQ(ChoiceStatus(GAME_STATUS_STAGE), stage) << "row 1 is stage 9, outside 0..7";
        delete setUp;
    }
}

TEST_F(CtrlGenerateChoice, OverTheLinkTheRoleOrdersTheRecordsAndTheBattleNumberTheAreas) {
    for (const int32_t role : {0, 1}) {
        for (const int32_t battle : {1, 2}) {
            SCOPED_TRACE(role * 10 + battle);
            // The role is the position of this cabinet's own record: with role 1 the own character
            // is create parameter 1 and the other cabinet's is 0.
            LinkPeer::Get().SetState(6, role);
            StartVersus(2, 0, 0);
            ChoiceSetStatus(GAME_STATUS_LINK_BATTLE, 1);
            ChoiceSetStatus(GAME_STATUS_BATTLE_NUMBER, battle);
            // Status 23 tells whether a cabinet chooses the stage. Exactly one of the two areas
            // gets a 1 here, so no link error arises: with role 0 the own stage 3 counts, with
            // role 1 the other's stage 6.
            ChoiceSetStatus(23, role == 0 ? 1 : 0);
            ChoiceSetStatus(GAME_STATUS_STAGE, 3);
            ChoiceSetStatus(GAME_STATUS_CHARACTER, 5, 1);
            ChoiceSetStatus(GAME_STATUS_COSTUME, 1, 1);
            ChoiceSetStatus(23, role == 0 ? 0 : 1, 1);
            ChoiceSetStatus(GAME_STATUS_STAGE, 6, 1);
            TCtrlGenerate* setUp = Make();
            setUp->SetUpVersus();
            EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 0);
            EXPECT_EQ(ChoiceStatus(GAME_STATUS_STAGE), role == 0 ? 3 : 6) << "the choosing cabinet's stage";
            EXPECT_EQ(ChoiceStatus(11), 5);
            EXPECT_EQ(ChoiceStatus(13), 1);
            setUp->BuildCreateParams(1);
            const CZp::CreateParam& own = setUp->GetCreateParam(role);
            const CZp::CreateParam& other = setUp->GetCreateParam(1 - role);
            EXPECT_EQ(own.charaType, 2);
            EXPECT_EQ(own.controllerType, 0);
            // The slot follows ownership and not the record order, so the own character keeps slot
            // 0 even when it is record 1.
            EXPECT_EQ(own.charaSlot, 0);
            EXPECT_EQ(other.charaType, 5);
            // Controller type 1 stands for the other cabinet's character, where a computer
            // opponent would have 4. It therefore takes its record from the player table, 16 for
            // character 5.
            EXPECT_EQ(other.controllerType, 1);
            EXPECT_EQ(other.charaSlot, 1);
            EXPECT_EQ(other.side, 1);
            EXPECT_EQ(other.csdIndex, 16) << "the versus player table";
            // The areas go by record position and swap with the battle number. In battle 1 record
            // 0 is in area 1; in battle 2 it is in area 2, whichever cabinet owns it.
            EXPECT_EQ(setUp->GetCreateParam(0).areaNo, battle == 1 ? 1 : 2);
            EXPECT_EQ(setUp->GetCreateParam(1).areaNo, battle == 1 ? 2 : 1);
            CZp::StartRecord starts[3];
            setUp->GetStartRecords(starts);
            // Unlike the create parameters, the start records list the own character first in
            // either role. With role 1 in battle 1 the own area is 2, so starts[0] comes from side
            // record 2 and starts[1] from side record 1.
            const int32_t ownArea = own.areaNo;
            EXPECT_EQ(starts[0].baseId, GimMgrGetSideRecord(ownArea == 1 ? 1 : 2)->word[1]);
            EXPECT_EQ(starts[1].baseId, GimMgrGetSideRecord(ownArea == 1 ? 2 : 1)->word[1]);
            delete setUp;
        }
    }
}

TEST_F(CtrlGenerateChoice, BothOrNeitherCabinetChoosingTheStageIsALinkError) {
    struct Case {
        // The error does not stop the choice. A cabinet that chooses keeps its own stage, here 2,
        // and one that does not takes the other's, here 4.
        int32_t ownChooses, otherChooses, error, stage;
    } cases[] = {{1, 1, NET_ERROR_BOTH_MASTER, 2}, {0, 0, NET_ERROR_BOTH_SLAVE, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        LinkPeer::Get().SetState(6, 0);
        StartVersus(0, 0, 0);
        ChoiceSetStatus(GAME_STATUS_LINK_BATTLE, 1);
        ChoiceSetStatus(23, c.ownChooses);
        ChoiceSetStatus(GAME_STATUS_STAGE, 2);
        ChoiceSetStatus(23, c.otherChooses, 1);
        ChoiceSetStatus(GAME_STATUS_STAGE, 4, 1);
        TCtrlGenerate* setUp = Make();
        setUp->SetUpVersus();
        EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), c.error);
        EXPECT_STREQ(CPrivateNetworkMgr::GetErrorFile(), "game/ctrlgenerate");
        EXPECT_EQ(CPrivateNetworkMgr::GetErrorLine(), c.error == NET_ERROR_BOTH_MASTER ? 640 : 647);
        EXPECT_EQ(ChoiceStatus(GAME_STATUS_STAGE), c.stage);
        delete setUp;
    }
}

TEST_F(CtrlGenerateChoice, TheOtherCabinetsCharacterAndCostumeAreCheckedBeforeUse) {
    struct Case {
        int32_t character, costume, taken, takenCostume;
        // Character 7 is accepted while 8 and -1 become 0; costumes other than 0 and 1 become 0.
        // Each value is replaced on its own: character 8 with costume 1 gives character 0 but
        // keeps the costume.
        bool error;
    } cases[] = {{7, 1, 7, 1, false}, {8, 1, 0, 1, true}, {-1, 0, 0, 0, true}, {3, 2, 3, 0, true}, {3, -5, 3, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character * 10 + c.costume);
        LinkPeer::Get().SetState(6, 0);
        StartVersus(0, 0, 0);
        ChoiceSetStatus(GAME_STATUS_LINK_BATTLE, 1);
        ChoiceSetStatus(23, 1);
        ChoiceSetStatus(GAME_STATUS_CHARACTER, c.character, 1);
        ChoiceSetStatus(GAME_STATUS_COSTUME, c.costume, 1);
        TCtrlGenerate* setUp = Make();
        setUp->SetUpVersus();
        EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), c.error ? NET_ERROR_OPPONENT_ERROR : 0);
        EXPECT_EQ(ChoiceStatus(11), c.taken);
        EXPECT_EQ(ChoiceStatus(13), c.takenCostume);
        // The bank list must still be usable after a value was replaced, because the set-up
        // carries on despite the error.
        int32_t banks = 0;
        setUp->GetBankList(&banks);
        EXPECT_GT(banks, 0);
        delete setUp;
    }
}

TEST_F(CtrlGenerateChoice, TheSettleStateLastsSixFramesAndTheTimeLimitIsSet) {
    StartStory(0, 1);
    TCtrlGenerate* setUp = Make();
    setUp->Main();
    EXPECT_EQ(setUp->GetState(), 1);
    setUp->Main();
    EXPECT_EQ(setUp->GetState(), 2);
    EXPECT_EQ(AppGetExtraServiceCount(), 5);
    int frames = 0;
    // The limit of 20 makes a set-up stuck in state 2 fail the frame check below instead of
    // hanging the test. The sixth call is the one that moves on to state 3.
    while (setUp->GetState() == 2 && frames < 20) {
        setUp->Main();
        ++frames;
    }
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(setUp->GetState(), 3);
}

TEST_F(CtrlGenerateChoice, TheOverlayIsTheMissionTitleInStoryTheWinCountInVersusAndNoneOutsideMode0) {
    enum { kNone, kWinCount, kMissionTitle };
    struct Case {
        int32_t mode, versus, kind;
    } cases[] = {
        {TCtrlGenerate::MODE_GAME, 0, kMissionTitle},
        {TCtrlGenerate::MODE_GAME, 1, kWinCount},  // the communication mode is not 0
        {TCtrlGenerate::MODE_PRACTICE, 0, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.versus);
        ChoiceSetStatus(GAME_STATUS_VERSUS, c.versus);
        TGameMain::Create(new MlTask(&m_gameMains), c.mode, 0);
        TCtrlGenerate* setUp = Make();
        setUp->Main();
        // The overlay is made by the first Main call and is expected as the first child. With no
        // child the pointer is null, both casts give null and the kind is kNone.
        const MlTask* overlay = setUp->GetFirstChild();
        const int32_t kind = dynamic_cast<const TWinCountDisp*>(overlay) != nullptr       ? kWinCount
                             : dynamic_cast<const TMissionTitleDisp*>(overlay) != nullptr ? kMissionTitle
                                                                                          : kNone;
        EXPECT_EQ(kind, c.kind);
        // The set-up goes before its game main, and the game main is removed as well so that the
        // next case reads its own mode and not this one's.
        delete setUp;
        m_gameMains.KillAll();
        m_gameMains.DeleteKilled();
    }
}

TEST_F(CtrlGenerateChoice, TheCacheReferenceListTakesEightAndRefusesTheNinth) {
    TCtrlGenerate* setUp = Make();
    // The banks run from -1 to -8, so each entry can be told apart and the last one, index 7, must
    // hold -8.
    for (int32_t i = 0; i < TCtrlGenerate::kCacheRefs; ++i) EXPECT_EQ(setUp->AddCacheRef({-1 - i, i, 0}), 1);
    // A full list returns 0 and stays unchanged: the count remains 8 and index 8 gives null.
    EXPECT_EQ(setUp->AddCacheRef({-100, 0, 0}), 0);
    EXPECT_EQ(setUp->GetCacheRefCount(), 8);
    EXPECT_EQ(setUp->GetCacheRef(7)->bank, -8);
    EXPECT_EQ(setUp->GetCacheRef(8), nullptr);
}

TEST_F(CtrlGenerateChoice, SuspendStopsTheStageObjectsAndPausesTheCharactersResumeUndoesIt) {
    TCtrlGenerate* setUp = Make();
    CCharaMgr* characters = CCharaMgr::Create(setUp);
    ASSERT_NE(characters, nullptr);
    // The loader list is attached by hand because the set-up has not run its states here;
    // SuspendPlay reaches the stage objects through this field.
    setUp->loaderList = TEntityLoaderList::Create(setUp, nullptr, 0);
    ASSERT_NE(setUp->loaderList, nullptr);
    const uint32_t before = setUp->loaderList->GetFlags();
    TCtrlGenerate::SuspendPlay();
    EXPECT_EQ(setUp->loaderList->GetFlags() & TCtrlGenerate::kStopBits, TCtrlGenerate::kStopBits);
    EXPECT_EQ(characters->GetFlags() & CCharaMgr::kPauseBits, CCharaMgr::kPauseBits);
    TCtrlGenerate::ResumePlay();
    // Resuming masks the flags and does not restore a saved copy, so the result is compared with
    // the earlier flags under the same mask.
    EXPECT_EQ(setUp->loaderList->GetFlags(), before & TCtrlGenerate::kResumeMask);
    EXPECT_EQ(characters->GetFlags() & CCharaMgr::kPauseBits, 0u);
    // On a given set-up while another is the global one.
    g_CtrlGenerate = nullptr;
    TCtrlGenerate::SuspendPlay(setUp);
    EXPECT_EQ(setUp->loaderList->GetFlags() & TCtrlGenerate::kStopBits, TCtrlGenerate::kStopBits);
    TCtrlGenerate::ResumePlay();  // no global set-up: nothing
    EXPECT_EQ(setUp->loaderList->GetFlags() & TCtrlGenerate::kStopBits, TCtrlGenerate::kStopBits);
}

// A child that notes what it sees when the set-up deletes it.
class DestructionWitness : public ApTask {
public:
    DestructionWitness(MlTask* parent, std::vector<int32_t>* seen) : ApTask(parent), m_seen(seen) {}
    ~DestructionWitness() override {
        // The first value is 1 only if the global pointer is already cleared. The order of the
        // three values matters, as the test compares the whole list.
        m_seen->push_back(g_CtrlGenerate == nullptr ? 1 : 0);
        m_seen->push_back(GetSceneResultArg());
        m_seen->push_back(AppGetExtraServiceCount());
    }

private:
    // Borrowed from the test; the vector must outlive the witness, which writes to it in its
    // destructor.
    std::vector<int32_t>* m_seen;
};

TEST_F(CtrlGenerateChoice, TheChildrenGoFirstThenTheDestructorReleasesAndClears) {
    TCtrlGenerate* setUp = Make();
    std::vector<int32_t> seen;
    // The set-up owns the witness as its child and deletes it, so the pointer is not kept.
    new DestructionWitness(setUp, &seen);
    // Result argument 1 and count 0 differ from the -1 and 5 that the destructor leaves, so the
    // witness can tell whether it ran before or after that clean-up.
    SetSceneResultArg(1);
    AppSetExtraServiceCount(0);
    setUp->AddCacheRef({-1, 0, 0});
    delete setUp;
    // The subtree goes while the set-up still stands (its colliders before the registries empty).
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 0})) << "set-up still global, result argument 1, no passes";
    EXPECT_EQ(g_CtrlGenerate, nullptr);
    EXPECT_EQ(GetSceneResultArg(), -1);
    EXPECT_EQ(AppGetExtraServiceCount(), 5);

    // A set-up that is not the global one leaves the global one alone.
    TCtrlGenerate* first = Make();
    TCtrlGenerate* second = Make();
    // The second set-up took over the global pointer when it was made, so deleting the first must
    // not clear it. The second is left for TearDown to delete.
    delete first;
    EXPECT_EQ(g_CtrlGenerate, second);
}

}  // namespace
