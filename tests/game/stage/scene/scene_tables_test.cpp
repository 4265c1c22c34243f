// The scene, mission and stage tables as the game reads them: scene
// numbers, rivals, kinds and flags, events, placement files, load lists and
// the neutral answers outside the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "game/bosses/tutorial/tutorial.h"
#include "game/stage/scene/scene_table.h"
#include "tests/support/debug_capture.h"

namespace {

std::vector<int32_t> SceneList(int32_t playerType, int32_t n, int32_t variant,
                               int32_t capacity = 128) {
    std::vector<int32_t> list(size_t(capacity) + 4, -99);
    int32_t count = -1;
    SceneBuildLoadList(playerType, n, &count, list.data(), variant, capacity);
    EXPECT_EQ(list[size_t(capacity)], -99);  // nothing past the capacity
    list.resize(size_t(count));
    return list;
}

int32_t CountOf(const std::vector<int32_t>& list, int32_t bank) {
    return int32_t(std::count(list.begin(), list.end(), bank));
}

TEST(SceneTables, SceneNumbersAreRowTimes22PlusStep) {
    for (int32_t row = 0; row < SCENE_ROWS; ++row) {
        for (int32_t step = 0; step < SCENE_STEPS; ++step)
            EXPECT_EQ(SceneNoLookup(row, step), row * 22 + step);
    }
    EXPECT_EQ(SceneNoLookup(6, 0), -1);
    EXPECT_EQ(SceneNoLookup(0, 22), -1);
    EXPECT_EQ(SceneNoLookup(-1, 3), -1);
}

TEST(SceneTables, MissionsByScene) {
    struct Case {
        int32_t scene;
        const char* file;
        int32_t kind, rivals, stage, timeLimit;
    };
    const Case cases[] = {
        {0, "tutorial1.mxe", 4, 0, 10, 18000},   {1, "mid_practice.mxe", 5, 1, 0, 5940},
        {7, "mid_1_01_zp01.mxe", 15, 2, 4, -1},  {32, "mid_5_01_zp02.mxe", 14, 1, 2, 1200},
        {37, "mid_7_03_ex.mxe", 17, 0, 8, 2100}, {82, "mid_7_03_ex.mxe", 17, 0, 8, 1920},
        {41, "mid_9_02.mxe", 8, 1, 5, 3600},     {120, "mid_1_01_zp06.mxe", 16, 2, 4, 1200},
        {35, "mid_7_01.mxe", 11, 1, 8, 1800},    {103, "mid_7_02.mxe", 12, 1, 8, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const char* files[4];
        int32_t count = 0;
        SceneGetPlacementFiles(c.scene, 4, &count, files);
        ASSERT_GE(count, 1);
        EXPECT_STREQ(files[0], c.file);
        EXPECT_EQ(SceneGetKindAny(c.scene), c.kind);
        EXPECT_EQ(SceneGetRivalCount(c.scene), c.rivals);
        EXPECT_EQ(SceneGetStageNo(c.scene), c.stage);
        if (c.timeLimit > 0) {
            EXPECT_EQ(SceneGetTimeLimit(c.scene), c.timeLimit);
        }
    }
    // Every ordinary limit lies in 300..3600 and 81 records serve the scenes.
    std::vector<const MissionRecord*> records;
    for (int32_t n = 2; n < SCENE_COUNT; ++n) {
        if (n % 22 < 2) continue;
        EXPECT_GE(SceneGetTimeLimit(n), 300);
        EXPECT_LE(SceneGetTimeLimit(n), 3600);
    }
    for (int32_t n = 0; n < SCENE_COUNT; ++n) records.push_back(SceneGetMission(n));
    std::sort(records.begin(), records.end());
    EXPECT_EQ(std::unique(records.begin(), records.end()) - records.begin(), MISSION_COUNT);
}

TEST(SceneTables, SpecialKindOnlyForKind10WithFlagBit1) {
    int32_t special = 0;
    for (int32_t n = 0; n < SCENE_COUNT; ++n) {
        const bool expected = SceneGetKindAny(n) == 10 && (SceneGetFlags(n) & 2) != 0;
        EXPECT_EQ(SceneIsSpecialKind(n), expected ? 1 : 0) << n;
        special += SceneIsSpecialKind(n);
        if (SceneGetKindAny(n) == 8 || SceneGetKindAny(n) == 9) {
            EXPECT_EQ(SceneIsSpecialKind(n), 0);
        }
    }
    EXPECT_EQ(special, SCENE_ROWS);  // step 21 of every row
    EXPECT_EQ(SceneIsFlag2(32), 1);  // "mid_5_01_zp02.mxe": 0x6
    EXPECT_EQ(SceneIsFlag1(32), 1);
}

TEST(SceneTables, LoadListsOfScenes) {
    // Kinds 4 and 5 get no bank 206; a mission does; 160 always.
    EXPECT_EQ(CountOf(SceneList(0, 0, 0), 206), 0);
    EXPECT_EQ(CountOf(SceneList(0, 1, 0), 206), 0);
    EXPECT_EQ(CountOf(SceneList(0, 2, 0), 206), 1);
    EXPECT_EQ(CountOf(SceneList(0, 0, 0), 160), 1);
    // The practice's art (bank 324) comes with its scenes, in every row.
    for (int32_t row = 0; row < SCENE_ROWS; ++row) EXPECT_EQ(CountOf(SceneList(0, SceneNoLookup(row, 1), 0), 324), 1) << row;

    // Scene 32: 316 from the mission's extra bank and again from word 2.
    EXPECT_EQ(CountOf(SceneList(1, 32, 0), 316), 2);

    // The tutorial with character type 3, variant 1, in order: the type's
    // banks, its variant, the stage (193; no effect or sprite bank), extra
    // bank 194, 160, then 122's companion 1.
    EXPECT_EQ(SceneList(3, 0, 1), (std::vector<int32_t>{122, 123, 126, 127, 193, 194, 160, 1}));

    // A type-3 player against a type-3 rival: 122 twice, companion 1 twice.
    const std::vector<int32_t> twice = SceneList(3, 13, 0);
    ASSERT_EQ(SceneGetCharaEntryAny(0, 13, 0)->type, 3);
    EXPECT_EQ(CountOf(twice, 122), 2);
    EXPECT_EQ(CountOf(twice, 1), 2);

    // A type-6 rival adds only variant 1's model bank (its morph bank is -1).
    for (int32_t n = 2; n < SCENE_COUNT; ++n) {
        const MissionCharaEntry* rival = SceneGetCharaEntryAny(0, n, 0);
        if (rival->type != 6 || SceneGetCharaEntryAny(0, n, 1)->type != -1) continue;
        const std::vector<int32_t> list = SceneList(0, n, 0);
        EXPECT_EQ(CountOf(list, 142), 1);
        EXPECT_EQ(CountOf(list, 140), 0);
        EXPECT_EQ(CountOf(list, -1), 0);
        break;
    }
}

TEST(SceneTables, BossScenesLoadTheBossBody) {
    // Type 10's rows name its effect and common banks; the body bank of the
    // boss's variant (A by a parameter record without a variant word) comes
    // with them, and only with a boss.
    ASSERT_EQ(SceneGetCharaEntryAny(0, 131, 0)->type, 10);
    for (int32_t n = 2; n < SCENE_COUNT; ++n) {
        const bool boss = SceneGetCharaEntryAny(0, n, 0)->type == 10 || SceneGetCharaEntryAny(0, n, 1)->type == 10;
        for (int32_t player = 0; player < 6; ++player) {
            const std::vector<int32_t> list = SceneList(player, n, 0);
            EXPECT_EQ(CountOf(list, 101) + CountOf(list, 102) + CountOf(list, 103), boss ? 1 : 0)
                << "scene " << n << ", player " << player;
        }
    }
}

TEST(SceneTables, VersusListOfTheDesert) {
    std::vector<int32_t> list(64, -99);
    int32_t count = 0;
    StageBuildLoadList(0, 1, 2, &count, list.data(), 0, 1, 64);
    list.resize(size_t(count));
    EXPECT_EQ(list,
              (std::vector<int32_t>{106, 111, 107, 108, 114, 115, 467, 468, 188, 160, 316, 28}));
    // The warehouse keeps its effect bank -1 in the list.
    StageBuildLoadList(2, 2, 0, &count, list.data(), 0, 0, 64);
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + 10),
              (std::vector<int32_t>{116, 117, 116, 117, 118, 119, 118, 119, 475, -1}));
}

TEST(SceneTables, FullLoadListsStopAtTheirCapacityWithAMessage) {
    DebugCapture capture;
    const std::vector<int32_t> whole = SceneList(1, 32, 0);
    const std::vector<int32_t> cut = SceneList(1, 32, 0, 5);
    EXPECT_EQ(cut, std::vector<int32_t>(whole.begin(), whole.begin() + 5));
    EXPECT_TRUE(capture.Contains("load list full at 5"));
    EXPECT_TRUE(capture.Contains("Additional 467"));
    EXPECT_TRUE(capture.Contains("Additional 28"));
}

TEST(SceneTables, EventSlotsAndCasts) {
    // The practice's default slot is off: one cast row, nothing more written.
    std::vector<int32_t> cast(45, -99);
    EXPECT_EQ(SceneGetEventCast(cast.data(), 1, 0), 1);
    EXPECT_EQ(cast[0], 228);
    EXPECT_EQ(std::count(cast.begin() + 15, cast.end(), -99), 30);

    // A mission: rows A, B and the third cast row.
    EXPECT_EQ(SceneGetEventCast(cast.data(), 2, 0), 3);
    EXPECT_EQ(std::vector<int32_t>(cast.begin() + 30, cast.end()),
              (std::vector<int32_t>{206, 111, 109, 5, 3, 1, 11, 9, 7, 6, 4, 2, 12, 10, 8}));
    // Kind 8 of the last boss: its own row twice; none elsewhere.
    EXPECT_EQ(SceneGetEventCast(cast.data(), 21, 8), 3);
    EXPECT_TRUE(std::equal(cast.begin(), cast.begin() + 15, cast.begin() + 15));
    EXPECT_EQ(SceneGetEventCast(cast.data(), 19, 8), 0);

    struct SlotCase {
        int32_t scene, kind, bank, abd, on;
        float frames;
        int32_t has;
    };
    const SlotCase slots[] = {
        {0, 0, 0, 0, 0, 600.0f, 0},    // tutorial: "ABD" -1, the length kept
        {0, 7, 0, 0, 0, -1.0f, 0},     // no kind-7 slot: -1.0
        {1, 0, 228, 0, 0, 240.0f, 1},  // practice: slot off
        {21, 8, SceneGetRecord(21)->bank[0], MISSION_BANK_LAST_BOSS_EVENT, 1, -1.0f, 1},
        {2, 3, SceneGetRecord(2)->bank[0], 0, 1, 300.0f, 1},
    };
    for (const SlotCase& c : slots) {
        SCOPED_TRACE(c.scene * 10 + c.kind);
        int32_t bank = -5, abd = -5, abr = -5, on = -5;
        float frames = -5.0f;
        SceneGetEventSlot(c.scene, c.kind, &bank, &abd, &abr, &frames, &on);
        EXPECT_EQ(bank, c.bank);
        EXPECT_EQ(abd, c.abd);
        EXPECT_EQ(on, c.on);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(SceneHasEvent(c.scene, c.kind), c.has);
    }
}

// A mission bank's events show one stage (its resource list names that
// stage's models): every scene that plays them is of that stage and of the
// bank's character ("mission_zpCC_S", CC = row + 1). Shared by missions of
// two stages, the bank showed the ship's or the desert's missions the boss
// hall.
TEST(SceneTables, EachMissionBankServesOneStageOfOneCharacter) {
    std::map<int32_t, std::pair<int32_t, int32_t>> served;  // bank: row, stage
    for (int32_t row = 0; row < SCENE_ROWS; ++row) {
        for (int32_t step = 2; step < SCENE_STEPS; ++step) {
            const int32_t scene = SceneNoLookup(row, step);
            if (scene < 0 || SceneGetRecord(scene) == nullptr) continue;
            const int32_t bank = SceneGetRecord(scene)->bank[0];
            SCOPED_TRACE("scene " + std::to_string(scene) + " bank " + std::to_string(bank));
            char stem[24];
            std::snprintf(stem, sizeof stem, "mission_zp%02d_", int(row + 1));
            EXPECT_EQ(std::string(DataBankStem(bank)).rfind(stem, 0), 0u) << DataBankStem(bank);
            const auto [it, first] = served.insert({bank, {row, SceneGetStageNo(scene)}});
            if (!first) {
                EXPECT_EQ(it->second.second, SceneGetStageNo(scene)) << "the bank serves another stage's scenes";
            }
        }
    }
    EXPECT_GT(served.size(), 40u);
}

TEST(SceneTables, PlacementFilesAndHooks) {
    const char* files[3] = {"x", "x", "x"};
    int32_t count = -1;
    SceneGetPlacementFiles(19, 3, &count, files);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(files[1], "boss_hashira1.mxe");
    EXPECT_EQ(files[2], nullptr);
    SceneGetPlacementFiles(19, 1, &count, files);
    EXPECT_EQ(count, 1);
    StageGetPlacementFiles(10, 3, &count, files);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(files[0], nullptr);
    StageGetPlacementFiles(2, 3, &count, files);
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(files[0], "stage_desert_01.mxe");

    SceneRunStartHook(nullptr, 22);  // row 1's tutorial: nothing without a set-up task
    EXPECT_EQ(CTutorial2::Get(), nullptr);
    SceneRunStartHook(nullptr, 1);   // practice: nothing without a set-up
    SceneRunStartHook(nullptr, 71);  // "mid_3_02_zp04.mxe", likewise
    SceneRunStartHook(nullptr, 2);   // no hook
    SceneRunLateHook(nullptr, 0);    // none in any mission
}

TEST(SceneTables, NumbersOutsideTheTablesGetNeutralAnswers) {
    for (int32_t n : {-1, 132, 1000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(SceneGetKindAny(n), -1);
        EXPECT_EQ(SceneGetStageNo(n), -1);
        EXPECT_EQ(SceneGetFlags(n), 0);
        EXPECT_EQ(SceneGetRivalCount(n), 0);
        EXPECT_EQ(SceneGetCharaEntryAny(1, n, 0), nullptr);
        EXPECT_EQ(SceneGetBonusPair(n, 0).points, 0);
        EXPECT_EQ(SceneHasEvent(n, 0), 0);
        EXPECT_EQ(SceneList(0, n, 0).size(), 0u);
        int32_t cast[45];
        EXPECT_EQ(SceneGetEventCast(cast, n, 0), 0);
    }
    for (int32_t s : {-1, 11}) {
        EXPECT_EQ(StageGetLightSet(s), nullptr);
        EXPECT_EQ(StageGetEffectScene(s), nullptr);
        int32_t list[4], count = -1;
        StageBuildLoadList(0, 0, s, &count, list, 0, 0, 4);
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(CharaGetEffectScene(11), nullptr);
    EXPECT_EQ(SceneGetCharaEntryAny(0, 2, 2), nullptr);
    EXPECT_EQ(StageGetSceneColour(0, 2), nullptr);
    // An unknown character type adds no bank of its own.
    EXPECT_EQ(SceneList(11, 0, 0), (std::vector<int32_t>{193, 194, 160}));
}

TEST(SceneTables, StageAndCharacterRecords) {
    EXPECT_EQ(StageGetLightSet(9), StageGetLightSet(2));  // the test stage lights like the desert
    EXPECT_EQ(StageGetLightEntry(0), StageGetLightEntry(10));
    EXPECT_NE(StageGetLightEntry(2), StageGetLightEntry(3));
    EXPECT_EQ(StageGetShadowColours(4), StageGetShadowColours(7));
    EXPECT_EQ(StageGetEffectScene(1)->bank, 470);
    EXPECT_EQ(StageGetEffectScene(9)->bank, -1);
    EXPECT_EQ(CharaGetEffectScene(10)->bank, 105);
    EXPECT_EQ(SceneGetResultDelay(65), 400);  // "mid_9_04.mxe"
    EXPECT_EQ(SceneGetLifeRestorePercent(41), 40);
    const MissionCharaEntry* rival = SceneGetCharaEntryAny(0, 32, 0);
    EXPECT_EQ(rival->csd[1], 84);
    EXPECT_EQ(rival->request, 40);
}

}  // namespace
