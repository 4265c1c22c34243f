// The stage background's tables: per stage its bank and part list and its
// five collision lists, the per-scene and mission-kind overrides, the
// factory's speed schedules and the ship's waves and weight presets. The
// part lists and collision lists are working copies that Restore puts back
// to their defaults.
#pragma once

#include <cstdint>

constexpr int32_t BG_STAGE_COUNT = 11;
constexpr int32_t BG_PARTS_MAX = 20;
constexpr int32_t BG_LIST_ITEMS_MAX = 8;
constexpr int32_t BG_STAGE_FACTORY = 6;
constexpr int32_t BG_STAGE_SHIP = 7;

// One part of a stage: the list ends at a record whose item's low 16 bits
// are 0xFFFF.
struct BGPartRecord {
    int32_t item;
    int32_t floor;  // 1 for floor parts
    int32_t layer;  // 1..3: sort layer of the Game pass
    const char* name;
    float position[4];
};

struct BGStageRecord {
    int32_t bank;
    const BGPartRecord* parts;
};

// The collision lists of a stage (items ended by -1, up to 8 used).
enum : int32_t {
    BG_LIST_MASK1 = 0,
    BG_LIST_GUN_HIT,
    BG_LIST_MASK4,
    BG_LIST_MASK8,
    BG_LIST_WALL,
    BG_LIST_WALL_STORY,  // the story-play wall item
    BG_LIST_COUNT,
};

struct BGScheduleEntry {
    int32_t seconds;  // taken once the remaining time falls below it
    float speed;
};

struct BGWave {
    float swayAmplitude;
    float bobAmplitude;
    float period;       // frames
    int32_t rollLimit;  // angle units
    int32_t rollSpeed;  // angle units a frame
};

enum : int32_t { BG_WAVE_A = 0, BG_WAVE_B, BG_WAVE_C };

namespace BGTable {

// Stage table, part lists and collision lists back to their defaults.
void Restore();
// The working record of stage n; null outside 0..10.
const BGStageRecord* GetStage(int32_t n);
// The working collision list of the stage (-1 ended); null outside.
const int32_t* GetList(int32_t stage, int32_t list);
// Story play: the rows of the scene, then those of the mission kind, on the
// stage's working lists.
void ApplyOverrides(int32_t stage, int32_t scene, int32_t missionKind);

// Records up to the end marker or BG_PARTS_MAX.
int32_t CountParts(const BGPartRecord* parts);
// Items up to -1 or BG_LIST_ITEMS_MAX.
int32_t CountItems(const int32_t* list);

// The factory's schedule: versus play, else by story scene; null and count 0
// for scenes without one.
const BGScheduleEntry* GetSchedule(int32_t versus, int32_t scene, int32_t* count);
const BGWave* GetWave(int32_t wave);
// Weight preset 0..3 (four weights selecting A, C, B and A); null outside.
const int32_t* GetPreset(int32_t preset);
// The warehouse list of story missions of kind 2 (floor on "NIKAI").
const BGPartRecord* GetWarehouseAltParts();
// The factory group of a part name: 0..6, -1 for other names.
int32_t FactoryGroup(const char* name);

}  // namespace BGTable
