// The constant records of the scene and mission tables: scenes, missions,
// the characters they place, stages, and the event casts and slots.
#pragma once

#include <cstdint>

class TCtrlGenerate;

constexpr int32_t SCENE_COUNT = 132;
constexpr int32_t SCENE_ROWS = 6;
constexpr int32_t SCENE_STEPS = 22;
constexpr int32_t SCENE_ROW_WIDTH = 24;
constexpr int32_t MISSION_COUNT = 81;
constexpr int32_t STAGE_COUNT = 11;
constexpr int32_t CHARA_TYPE_COUNT = 11;

// Scene results.
enum : int32_t {
    SCENE_RESULT_CLEARED = 0,
    SCENE_RESULT_FAILED = 1,
    SCENE_RESULT_RUNNING = 2,
};

using MissionHook = void (*)(TCtrlGenerate* setup);

// One actor of an event scene: bank, model item, second item, twelve motion
// items (-1 none), all items of that bank.
struct EventCastRow {
    int32_t word[15];
};

// on (1 = on), bank, "ABD" item, "ABR" item.
struct EventSlot {
    int32_t on;
    int32_t bank;
    int32_t abd;
    int32_t abr;
};

// Where a story mission bank holds what the scene table's events name.
// Items 2 to 15 are left to the mission pictures (the stage's name and its
// missions, at the picture table's item of the bank).
enum MissionBankItem : int32_t {
    MISSION_BANK_OPENING = 0,      // "ABD", "ABR"
    MISSION_BANK_CAST_A = 16,      // texture, list, three cut-ins
    MISSION_BANK_CAST_B = 21,      // texture, list, two cut-ins
    MISSION_BANK_BOSS_EVENT = 25,  // "ABD", "ABR"
    MISSION_BANK_BOSS_CAST = 27,   // texture, list, three cut-ins
    MISSION_BANK_LAST_BOSS_EVENT = 32,
    MISSION_BANK_OPENING_2D = 34,  // the opening's sprite variant: "ABD(SPR)", "ABR(SPR)"
    MISSION_BANK_LAST_BOSS_CAST = 36,  // texture, list, two cut-ins
};

struct MissionCharaEntry {
    int32_t type;  // 0..10, -1 none
    int32_t zero;
    int32_t startGimmick;
    int32_t controller;
    int32_t csd[6];  // by the player's story character; -1 the type's default
    int32_t request;
    int32_t matrix[2];  // character manager matrices, 0 none
};

struct MissionRecord {
    int32_t kind;
    int32_t flags;
    int32_t timeLimit;  // frames
    int32_t stage;
    int32_t extraBank[2];
    uint32_t clearMask;
    uint32_t failMask;
    MissionCharaEntry player;
    MissionCharaEntry rival[2];
    const char* placement[2];
    MissionHook startHook;
    MissionHook lateHook;
    float targetOffset[4];
    int32_t resultWait;
    int32_t lifeRestorePercent;
};

struct SceneRecord {
    const MissionRecord* mission;
    int32_t bank[3];   // word 1: the scene's mission bank
    int32_t bonus[6];  // three {condition, points} pairs
    EventCastRow castA;
    EventCastRow castB;
    EventSlot slot;
    int32_t event2D[3];  // bank, "ABD(SPR)", "ABR(SPR)"
    int32_t eventFrames;
    EventCastRow cast7;
    EventSlot slot7;
    EventCastRow cast8;
    EventSlot slot8;
};

// Colour and light records of a stage, read by the stage lights and the
// screen effects.
struct StageLightSet {
    float ambient[4];
    float direction[4];
    float diffuse[4];
};
struct StageShadowColours {
    float colour[2][4];
};
struct StageSceneColour {
    float colour[4];
};
struct StageLightEntry {
    float colour[4];
    float nearDist;
    float farDist;
};

struct StageRecord {
    int32_t bank;
    int32_t effectBank;
    const char* placement;  // null: none
    const StageLightSet* lightSet;
    const StageShadowColours* shadowColours;
    const StageSceneColour* sceneColour[2];
    const StageLightEntry* lightEntry;
    int32_t spriteBank;
};

// {bank, effect-data item, resource item}.
struct SharedEffectScene {
    int32_t bank;
    int32_t dataItem;
    int32_t resourceItem;
};

struct CompanionBank {
    int32_t bank;
    int32_t companion;
};

// The tables (scene_tables.cpp, mission_table.cpp, stage_table.cpp).
extern const int32_t SceneNoTable[SCENE_ROWS][SCENE_ROW_WIDTH];
extern const SceneRecord SceneTable[SCENE_COUNT];
extern const MissionRecord MissionTable[MISSION_COUNT];
extern const StageRecord StageTable[STAGE_COUNT];
extern const int32_t CharaBankTable[CHARA_TYPE_COUNT][2];
extern const int32_t CharaVariantBankTable[CHARA_TYPE_COUNT][2][2];
extern const CompanionBank CompanionBankTable[];
extern const SharedEffectScene StageEffectSceneTable[STAGE_COUNT];
extern const SharedEffectScene CharaEffectSceneTable[CHARA_TYPE_COUNT];
extern const EventCastRow ThirdCastRow;
