// The game-state bytes: mission points, the match, the battle flags, the
// result codes of the character slots, the mission tables, the random stage
// and the stage music.
#include <gtest/gtest.h>

#include <set>

#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "graphics/lib/math/qv_random.h"
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

// Puts settings, status values and scene numbers in place directly, then checks what the GameData
// functions answer. Most of the tests are tables of cases, where each row writes its inputs before
// the calls and so does not depend on the row above. Cases that need a certain kind of scene
// search the scene tables for one, and some are skipped when none exists. The fixture supplies the
// shared state the functions read; the last test does without it and covers the answers when there
// is no block.
class GameDataState : public FlowTest {
protected:
    // Decides a scene with the check and condition: condition 1 decides any
    // scene, another one a scene whose mission's mask holds it. False when
    // the tables have no such scene.
    static bool DecideScene(bool cleared, int32_t condition) {
        for (int32_t n = 0; n < SCENE_COUNT; ++n) {
            // A scene may have no mission. Its mask then counts as 0, so it can be picked for
            // condition 1 but not for another one.
            const MissionRecord* m = SceneGetMission(n);
            const uint32_t mask = m == nullptr ? 0u : cleared ? m->clearMask : m->failMask;
            // Condition 5, for example, needs bit 5 (0x20) in the mask. Condition 1 skips the
            // test, so scene 0 is taken at once.
            if (condition != 1 && ((mask >> condition) & 1u) == 0) continue;
            SetSceneNo(n);
            if (cleared)
                SceneCheckClear(condition, 0.0f);
            else
                SceneCheckFail(condition, 0.0f);
            // Returns for the first scene that fits, without trying later ones. False therefore
            // also covers a check that did not produce the wanted result.
            return SceneGetResult() == (cleared ? SCENE_RESULT_CLEARED : SCENE_RESULT_FAILED);
        }
        return false;
    }
};

TEST_F(GameDataState, MissionPointsClampToTheMaximumSetting) {
    struct Case {
        int32_t start, delta, max;
        int32_t points, answer;
    } cases[] = {
        {2, -9, 3, 0, 0},  // clamped at 0
        {3, 1, 3, 3, 0},   // at the maximum
        {1, 1, 3, 2, 1},  {5, -1, 6, 4, 1}, {0, 0, 1, 0, 1},
    };
    // The answer tells whether the sum fitted, not whether the points changed: 0 + 0 answers 1,
    // while 2 - 9 = -7 is stored as 0 and answers 0, and 3 + 1 with maximum 3 stays 3 and answers
    // 0.
    for (const Case& c : cases) {
        Settings().maxMissionPoint = uint8_t(c.max);
        GameDataSetMissionPoints(c.start);
        EXPECT_EQ(GameDataAddMissionPoints(c.delta), c.answer) << c.start << " + " << c.delta;
        EXPECT_EQ(GameDataGetMissionPoints(), c.points) << c.start << " + " << c.delta;
        PlayerStatus status{};
        // The points must also show in byte 20 of player 0's status, which is read here without
        // the GameData getter.
        PlayerSync::GetStatus(&status, 0);
        EXPECT_EQ(status.byte[20], c.points);
    }
}

TEST_F(GameDataState, TheMatchIsDecidedAtTheWinsNeeded) {
    Settings().matchCount = 3;
    GameDataResetMatch();
    EXPECT_EQ(GameDataGetBattleNumber(), 1);
    // The argument is added to the number, not stored: 1 + 2 = 3.
    GameDataAddBattleNumber(2);
    EXPECT_EQ(GameDataGetBattleNumber(), 3);
    EXPECT_EQ(GameDataGetWinsNeeded(), 3);
    GameDataSetStatus(GAME_STATUS_WINS_1, 2);
    EXPECT_EQ(GameDataIsMatchDecided(), 0);
    GameDataSetStatus(GAME_STATUS_WINS_1, 3);
    EXPECT_EQ(GameDataIsMatchDecided(), 1);
    // Play mode 2: one won battle decides.
    GameDataSetStatus(GAME_STATUS_PLAY_MODE, 2);
    // Side 1 still holds three wins, which would decide a one-win match by themselves. Clearing
    // them leaves side 0's single win as the cause.
    GameDataSetStatus(GAME_STATUS_WINS_1, 0);
    GameDataSetStatus(GAME_STATUS_WINS_0, 1);
    EXPECT_EQ(GameDataGetWinsNeeded(), 1);
    EXPECT_EQ(GameDataIsMatchDecided(), 1);
    // The play mode stays 2 here, so one win would still be enough; the match is open again
    // because the reset cleared the wins.
    GameDataResetMatch();
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_WINS_0), 0);
    EXPECT_EQ(GameDataIsMatchDecided(), 0);
}

TEST_F(GameDataState, BattleFlagsNeedStoryChallengesAndPoints) {
    const int32_t special = FindScene(10, 2, 2);
    ASSERT_GE(special, 0);
    struct Case {
        int32_t playMode, challenge, block, points, n, scene;
        int32_t allowed, set45;
    } cases[] = {
        {0, 1, 0, 2, 4, 0, 1, 1},        {0, 1, 0, 2, 17, 0, 1, 1}, {0, 1, 0, 2, 3, 0, 0, 0},
        {0, 1, 0, 2, 18, 0, 0, 0},       {1, 1, 0, 2, 10, 0, 0, 0}, {0, 0, 0, 2, 10, 0, 0, 0},
        {0, 1, 1, 2, 10, 0, 0, 0},       {0, 1, 0, 0, 10, 0, 1, 0},  // allowed, but no points
        {0, 1, 0, 2, 10, special, 0, 0},                             // the final mission
    };
    // The rows fix the range of n as 4 to 17, both ends included, since 3 and 18 are refused. Play
    // mode 1, no challenge, a block flag and the special scene each refuse an n of 10 that is
    // otherwise within the range.
    for (const Case& c : cases) {
        GameDataSetStatus(GAME_STATUS_PLAY_MODE, c.playMode);
        GameDataSetStatus(GAME_STATUS_CHALLENGE, c.challenge);
        GameDataSetStatus(GAME_STATUS_BLOCK_FLAGS, c.block);
        GameDataSetMissionPoints(c.points);
        // Both flags start at 0, so a 1 left by the row before cannot pass for one set by this
        // call.
        GameDataSetStatus(GAME_STATUS_BATTLE_READY, 0);
        GameDataSetStatus(GAME_STATUS_BATTLE_REQUEST, 0);
        SetSceneNo(c.scene);
        // This check ignores the points, but the setter does not: with 0 points and n 10 it
        // answers 1 here, and the next call answers 0.
        EXPECT_EQ(GameDataFlag45Allowed(c.n), c.allowed) << "n " << c.n << " scene " << c.scene;
        EXPECT_EQ(GameDataSetFlags45(c.n), c.set45);
        EXPECT_EQ(GameDataGetStatus(GAME_STATUS_BATTLE_READY), c.set45);
        EXPECT_EQ(GameDataGetStatus(GAME_STATUS_BATTLE_REQUEST), c.set45);
    }
    // Flag 4 alone: clearing always works, setting needs challenges and points.
    GameDataSetStatus(GAME_STATUS_CHALLENGE, 1);
    GameDataSetMissionPoints(0);
    GameDataSetStatus(GAME_STATUS_BATTLE_READY, 1);
    EXPECT_EQ(GameDataSetFlag4(0), 1);
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_BATTLE_READY), 0);
    EXPECT_EQ(GameDataSetFlag4(3), 0);
    GameDataSetMissionPoints(1);
    // One point is enough, and the flag keeps the value passed in, 3, rather than a plain 1.
    EXPECT_EQ(GameDataSetFlag4(3), 1);
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_BATTLE_READY), 3);
}

TEST_F(GameDataState, NetworkEventModeOnlyOverTheNetwork) {
    Settings().operationMode = 1;
    Settings().communicationMode = 0;
    EXPECT_EQ(GameDataIsNetworkEventMode(), 0);
    Settings().communicationMode = 1;
    EXPECT_EQ(GameDataIsNetworkEventMode(), 1);
    Settings().operationMode = 0;
    EXPECT_EQ(GameDataIsNetworkEventMode(), 0);
}

TEST_F(GameDataState, VersusCodesFollowTheOutcomeByte) {
    struct Case {
        int32_t outcome, decided;
        int32_t slot0, slot1;
    } cases[] = {
        {1, 0, 5, 1}, {1, 1, 5, 2}, {2, 0, 1, 5}, {2, 1, 2, 5}, {3, 0, 5, 3},
        {4, 0, 3, 5}, {5, 0, 1, 1}, {5, 1, 2, 2}, {6, 0, 4, 4}, {0, 1, 4, 4},
    };
    GameDataSetStatus(GAME_STATUS_PLAY_MODE, 1);
    Settings().matchCount = 2;
    for (const Case& c : cases) {
        GameDataSetStatus(GAME_STATUS_OUTCOME, c.outcome);
        // The match count is 2, so 2 wins decide and 1 does not. The wins go to side 0 even for
        // outcome 2, where slot 1 gets the 5: a decided match turns the other slot's 1 into 2
        // whichever side holds the wins.
        GameDataSetStatus(GAME_STATUS_WINS_0, c.decided ? 2 : 1);
        EXPECT_EQ(GameDataGetLinkPlayMode(0), c.slot0) << "outcome " << c.outcome;
        EXPECT_EQ(GameDataGetLinkPlayMode(1), c.slot1) << "outcome " << c.outcome;
        EXPECT_EQ(GameDataGetLinkPlayMode(2), c.slot1) << "slot 2 answers as slot 1";
    }
}

TEST_F(GameDataState, StoryCodesFollowTheSceneResultAndItsCondition) {
    GameDataSetStatus(GAME_STATUS_PLAY_MODE, 0);
    // Held at 2 for all the cases. In play mode 1 that outcome gives slot 1 the 5, yet the cleared
    // rows below expect it in slot 0, so story codes cannot be following this byte.
    GameDataSetStatus(GAME_STATUS_OUTCOME, 2);
    struct Case {
        bool cleared;
        int32_t condition;
        int32_t slot0, slot1;
    } cases[] = {
        // Result 0 by the clear check's condition.
        {true, 1, 5, 1},
        {true, 5, 5, 1},
        {true, 10, 5, 1},
        {true, 11, 5, 4},
        {true, 12, 5, 4},
        {true, 6, 5, 3},
        {true, 9, 5, 3},
        {true, 13, 5, 3},
        {true, 14, 5, 3},
        {true, 15, 4, 4},
        // Result 1 by the fail check's condition.
        {false, 1, 1, 5},
        {false, 2, 1, 5},
        {false, 7, 1, 5},
        {false, 6, 4, 5},
        {false, 3, 3, 5},
        {false, 8, 3, 5},
        {false, 9, 4, 4},
    };
    int32_t tested = 0;
    for (const Case& c : cases) {
        // The scene tables may hold no scene for a condition; such a row is passed over, not
        // failed.
        if (!DecideScene(c.cleared, c.condition)) continue;
        ++tested;
        EXPECT_EQ(GameDataGetLinkPlayMode(0), c.slot0) << c.cleared << " " << c.condition;
        EXPECT_EQ(GameDataGetLinkPlayMode(1), c.slot1) << c.cleared << " " << c.condition;
    }
    // Guards against the skips: without a minimum, tables with no fitting scenes would let the
    // test pass with nothing checked.
    EXPECT_GE(tested, 6);
    // Still running: 4.
    SetSceneNo(0);
    // Setting the scene again leaves it undecided, so no code of the last decided case may remain.
    EXPECT_EQ(GameDataGetLinkPlayMode(0), 4);
    EXPECT_EQ(GameDataGetLinkPlayMode(1), 4);
}

TEST_F(GameDataState, MissionTablesSwapTheRowsCharacterAndReadRowZeroOutside) {
    // Row 0 holds character 0 at index 6. Row 3 is the same list with 3 and 0 exchanged: 3 moves
    // to index 6 and 0 takes index 4, where 3 stood.
    const int32_t row0[8] = {1, 2, 4, 6, 3, 5, 0, 7};
    const int32_t row3[8] = {1, 2, 4, 6, 0, 5, 3, 7};
    for (int32_t m = 0; m < 8; ++m) {
        EXPECT_EQ(GameDataGetMissionRival(0, m), row0[m]);
        EXPECT_EQ(GameDataGetMissionRival(3, m), row3[m]);
        // Row 7 reads as row 0 without an exchange, the same as the rows 9 and -1 outside the
        // table.
        EXPECT_EQ(GameDataGetMissionRival(7, m), row0[m]);
        EXPECT_EQ(GameDataGetMissionRival(9, m), row0[m]);
        EXPECT_EQ(GameDataGetMissionRival(-1, m), row0[m]);
    }
    EXPECT_EQ(GameDataGetMissionRival(1, 0), 0);
    EXPECT_EQ(GameDataGetMissionRival(1, 6), 1);
    EXPECT_EQ(GameDataGetMissionRival(5, 5), 0);
    EXPECT_EQ(GameDataGetMissionRival(5, 6), 5);
    // The mission index is not replaced the way the row is: outside 0 to 7 the answer is -1.
    EXPECT_EQ(GameDataGetMissionRival(0, 8), -1);
    const int32_t stages[8] = {0, 2, 1, 6, 4, 3, 7, 5};
    for (int32_t m = 0; m < 8; ++m) EXPECT_EQ(GameDataGetMissionStage(4, m), stages[m]);
    EXPECT_EQ(GameDataGetMissionStage(0, -1), -1);
}

TEST_F(GameDataState, RandomStageNeverDrawsTheExcludedOne) {
    // A fixed seed makes the draws the same on each run, so the check that every other stage turns
    // up cannot fail by chance.
    qvRandomSeed(1234);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t stage = GameDataPickRandomStage(3);
        ASSERT_NE(stage, 3);
        ASSERT_GE(stage, 0);
        ASSERT_LT(stage, 8);
        seen.insert(stage);
    }
    EXPECT_EQ(seen.size(), 7u);
    // -1 excludes nothing. The set is kept from the first loop, which cannot have put a 3 in it,
    // so a 3 found now comes from these draws.
    for (int i = 0; i < 2000; ++i) seen.insert(GameDataPickRandomStage(-1));
    EXPECT_EQ(seen.count(3), 1u);
    // After 4000 draws this is still -1: picking a stage does not record it, the setter does.
    EXPECT_EQ(GameDataGetLastStage(), -1);
    GameDataSetLastStage(5);
    EXPECT_EQ(GameDataGetLastStage(), 5);
    GameDataSetLastStage(-1);
}

TEST_F(GameDataState, StageMusicStartsOnceAtVolumePointEight) {
    SoundState& sound = SoundStateGet();
    // The sound state is reached by reference and outlives the test, so the old setting is kept
    // and put back at the end.
    const int32_t enable = sound.bgmEnable;
    sound.bgmEnable = 0;  // the current piece is kept, nothing is streamed
    SoundBgmStop();
    GameDataSetStatus(GAME_STATUS_PLAY_MODE, 1);
    GameDataSetStatus(GAME_STATUS_STAGE, 3);
    EXPECT_EQ(GameDataPlayStageBgm(), 1);
    int32_t file = -1;
    EXPECT_EQ(SoundGetCurrentBgm(&file), 1);
    EXPECT_EQ(file, 26);
    EXPECT_FLOAT_EQ(sound.bgm.master, 0.8f * 0.97f);
    // Zeroed to show that the second call sets the volume again even though it answers 0 and
    // starts nothing.
    sound.bgm.master = 0.0f;
    EXPECT_EQ(GameDataPlayStageBgm(), 0);  // already playing
    EXPECT_FLOAT_EQ(sound.bgm.master, 0.8f * 0.97f);

    // Story: by the mission.
    GameDataSetStatus(GAME_STATUS_PLAY_MODE, 0);
    struct Case {
        int32_t kind, flagBit0, music;
    } cases[] = {{7, 0, 11}, {8, 0, 8}, {10, 0, 9}, {-1, 1, 7}};
    // The stage is still 3, which gave file 26 in play mode 1; the files expected here come from
    // the scene instead.
    for (const Case& c : cases) {
        const int32_t scene = FindScene(c.kind, 1, c.flagBit0);
        if (scene < 0) continue;
        SetSceneNo(scene);
        GameDataPlayStageBgm();
        SoundGetCurrentBgm(&file);
        EXPECT_EQ(file, c.music) << "kind " << c.kind;
    }
    const int32_t plain = FindScene(0, 1, 0);
    ASSERT_GE(plain, 0);
    SetSceneNo(plain);
    // With a plain scene the stage chooses the music again: stage 10 gives file 3.
    GameDataSetStatus(GAME_STATUS_STAGE, 10);
    GameDataPlayStageBgm();
    SoundGetCurrentBgm(&file);
    EXPECT_EQ(file, 3);
    SoundBgmStop();
    sound.bgmEnable = enable;
}

TEST_F(GameDataState, ScoredScenesCountFromPositionTwo) {
    int32_t flagged = 0;
    for (int32_t position = 2; position < SCENE_STEPS; ++position)
        flagged += SceneIsFlag1(SceneNoLookup(0, position));
    EXPECT_GT(flagged, 0);
    EXPECT_EQ(GameDataCountScoredScenes(0, SCENE_STEPS), flagged);
    EXPECT_EQ(GameDataCountScoredScenes(0, 100), flagged);
    // The end position is not counted: 2 leaves nothing, and 3 counts position 2 alone.
    EXPECT_EQ(GameDataCountScoredScenes(0, 2), 0);
    EXPECT_EQ(GameDataCountScoredScenes(0, -5), 0);
    EXPECT_EQ(GameDataCountScoredScenes(0, 3), SceneIsFlag1(SceneNoLookup(0, 2)));
}

TEST_F(GameDataState, SwitchesCharactersAndAimRecord) {
    // Compared exactly, which is sound because the fraction is 8171/8192 and fits a float without
    // rounding.
    EXPECT_EQ(GameDataGetCameraFov(), 32.9974365234375f);
    EXPECT_EQ(GameDataGetCpuRivals(), 1);
    EXPECT_EQ(GameDataGetFirstGameEnabled(), 1);
    EXPECT_EQ(GameDataGetZoomParamB(), 1);
    EXPECT_EQ(GameDataBothCharactersExist(), 0);  // no character manager
    {
        // The inner scope destroys the task system at its end, after which the answer must be 0
        // again.
        MlTaskSystem tasks;
        auto* root = new MlTask(&tasks);
        CCharaMgr::Create(root);
        EXPECT_EQ(GameDataBothCharactersExist(), 0);
        new CZp(root, {2, 0, 0, 0, 1, 0, 0}, MotionSetupRecord{}, nullptr);
        EXPECT_EQ(GameDataBothCharactersExist(), 0);
        new CZp(root, {2, 0, 1, 1, 2, 0, 0}, MotionSetupRecord{}, nullptr);
        EXPECT_EQ(GameDataBothCharactersExist(), 1);
    }
    EXPECT_EQ(GameDataBothCharactersExist(), 0);
    ASSERT_NE(GameDataGetAimRecord(1), nullptr);
    // Writes through the returned pointer; the next call must see -12, so the record is shared and
    // not a copy.
    GameDataGetAimRecord(1)->x = -12;
    EXPECT_EQ(GameDataGetAimRecord(1)->x, -12);
    EXPECT_EQ(GameDataGetAimRecord(2), nullptr);
}

TEST(GameDataNoBlock, ReadsAnswerZeroAndWritesChangeNothing) {
    // The test means nothing if a block is left over from an earlier one, so it stops here in that
    // case.
    ASSERT_EQ(PlayerSync::GetBlock(), nullptr);
    GameDataSetMissionPoints(3);
    EXPECT_EQ(GameDataGetMissionPoints(), 0);
    EXPECT_EQ(GameDataGetLinkPlayMode(0), 4);
    EXPECT_EQ(GameDataSetFlags45(10), 0);
}

}  // namespace
