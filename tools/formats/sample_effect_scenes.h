// Plain small effect scenes for the sample banks: the effect data ("LBDA")
// of a bank's shared scene, in which only the listed numbers have an
// effect (one emitter started at bind, spawning a textured quad every 10
// frames, the effect ending after SAMPLE_SCENE_LIFE frames, or lasting
// until its owner ends it when listed as lasting), and its
// resource list ("LBRS") of one embedded 8 x 8 texture of one colour.
#pragma once

#include <cstdint>
#include <vector>

class BankWriter;
struct EffectDesc;

inline constexpr float SAMPLE_SCENE_LIFE = 40.0f;
inline constexpr float SAMPLE_SCENE_QUAD_HALF_SIZE = 2.0f;
// The shot streaks (player_common 2 and 161) are drawn stretched along the
// shot and three times as wide: a thin quad keeps them a tracer. A spark
// (player_common 4) is a small burst.
inline constexpr float SAMPLE_STREAK_QUAD_HALF_SIZE = 0.1f;
inline constexpr float SAMPLE_SPARK_QUAD_HALF_SIZE = 0.5f;

// An effect number drawn with a quad half size of its own.
struct SampleSceneSize {
    int32_t number;
    float halfSize;
};

// The scenes the sample banks carry, as the game caches them (bank, data
// item, resource item), their effect numbers and their colours:
// "stage_common" (466): the gimmicks' effects 1 and 8 to 20, among them the
// hit marks (8 to 16), the unit's crash (19) and the missile's blast (20);
inline constexpr int32_t SAMPLE_STAGE_COMMON_SCENES[] = {1, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
inline constexpr uint8_t SAMPLE_STAGE_COMMON_SCENE_COLOUR[3] = {255, 200, 40};
// "player_common" (320): the common streak (2), a spark (4), the crowd's hit
// (10), a hit (24), the unit's tracer (161), a knock-back's landing (6) and
// the head shot's flash (7) and its two effects on the head (8, 9);
inline constexpr int32_t SAMPLE_PLAYER_COMMON_SCENES[] = {2, 4, 10, 24, 161, 6, 7, 8, 9};
inline constexpr uint8_t SAMPLE_PLAYER_COMMON_SCENE_COLOUR[3] = {40, 255, 255};
inline constexpr SampleSceneSize SAMPLE_PLAYER_COMMON_SIZES[] = {
    {2, SAMPLE_STREAK_QUAD_HALF_SIZE}, {161, SAMPLE_STREAK_QUAD_HALF_SIZE}, {4, SAMPLE_SPARK_QUAD_HALF_SIZE}};
// "boss_com" (104, after its hit shapes): the unit's flash (0), charge (2),
// firing (3), beam (4) and the missile's smoke (9);
inline constexpr int32_t SAMPLE_BOSS_SCENE_DATA_ITEM = 73, SAMPLE_BOSS_SCENE_RESOURCE_ITEM = 74;
inline constexpr int32_t SAMPLE_BOSS_SCENES[] = {0, 2, 3, 4, 9};
inline constexpr uint8_t SAMPLE_BOSS_SCENE_COLOUR[3] = {255, 60, 220};
// "stage_subway" (477): a hit (1), and the train's head-light glow (2) and
// tail glow (4), which last while their train runs.
inline constexpr int32_t SAMPLE_SUBWAY_SCENES[] = {1, 2, 4};
inline constexpr int32_t SAMPLE_SUBWAY_LASTING_SCENES[] = {2, 4};
inline constexpr uint8_t SAMPLE_SUBWAY_SCENE_COLOUR[3] = {255, 255, 170};
// "stage_souko" (475): the valve's steam (0), which ends by itself, and the
// pipe's puff (1).
inline constexpr int32_t SAMPLE_WAREHOUSE_SCENES[] = {0, 1};
inline constexpr uint8_t SAMPLE_WAREHOUSE_SCENE_COLOUR[3] = {235, 235, 240};
// "stage_desert" (467): the versus intro flight's dressing (7), which lasts
// while the flight runs.
inline constexpr int32_t SAMPLE_DESERT_SCENES[] = {7};
inline constexpr uint8_t SAMPLE_DESERT_SCENE_COLOUR[3] = {240, 210, 150};
// The other stages' banks ("stage_ship" 474, "stage_hongkong" 470,
// "stage_factory" 469, "stage_japan" 472, "stage_boss" 464) and the
// fighters' first banks: a scene that holds no effect of its own.
inline constexpr uint8_t SAMPLE_PLAIN_SCENE_COLOUR[3] = {255, 255, 255};

// One emitter started at bind spawning a textured quad (resource entry 0)
// of the half size and life every 10 frames; the effect lasts `life` frames
// (-1: until its owner ends it).
EffectDesc SampleQuadEffect(float halfSize, float quadLife, float life);
// The effects of a scene by number (absent where not listed); quads of
// SAMPLE_SCENE_QUAD_HALF_SIZE unless `sizes` names the number.
std::vector<EffectDesc> SampleSceneEffects(const std::vector<int32_t>& numbers, const std::vector<int32_t>& lasting = {},
                                           const std::vector<SampleSceneSize>& sizes = {});
std::vector<uint8_t> SampleSceneData(const std::vector<int32_t>& numbers, const std::vector<int32_t>& lasting = {},
                                     const std::vector<SampleSceneSize>& sizes = {});
std::vector<uint8_t> SampleSceneResources(const uint8_t colour[3]);
// Appends the data and the resource list to list `list` (the writer's last
// list), the data first; the data's item number.
int SampleSceneAdd(BankWriter& w, uint32_t list, const std::vector<int32_t>& numbers, const uint8_t colour[3],
                   const std::vector<int32_t>& lasting = {}, const std::vector<SampleSceneSize>& sizes = {});
