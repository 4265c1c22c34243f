// Plain small effect scenes for the sample banks: the effect data ("LBDA")
// of a bank's shared scene, in which only the listed numbers have an
// effect (one emitter started at bind, spawning a textured quad every 10
// frames, the effect ending after SAMPLE_SCENE_LIFE frames, or lasting
// until its owner ends it when listed as lasting; shot streaks and sparks
// shaped as below), and its resource list ("LBRS") of embedded 8 x 8
// textures of one colour each.
#pragma once

#include <cstdint>
#include <vector>

class BankWriter;
struct EffectDesc;
struct EffectLeafDesc;
struct EffectResourceDesc;

inline constexpr float SAMPLE_SCENE_LIFE = 40.0f;
inline constexpr float SAMPLE_SCENE_QUAD_HALF_SIZE = 2.0f;

// How an effect number of a scene looks.
enum class SampleSceneLook {
    // A quad of the scene's colour square to the world's axes.
    Quad,
    // A shot streak: two crossed ribbons of the scene's colour along -z
    // from the effect's origin, SAMPLE_STREAK_LENGTH long, turned and
    // scaled with their placement. The streak task puts the origin at the
    // hit point, z away from the gun, and stretches z by the shot's length
    // x 0.125 x 0.9 and the width three times: a thin line from near the
    // gun to the hit.
    Streak,
    // A hit's spark: a quad of the scene's second colour square to the
    // placement's z (the shot's direction, so it faces the shooter), moved
    // SAMPLE_SPARK_LIFT toward the shooter off the surface struck.
    Spark,
    // A gun's muzzle flash: emitters 100 and 200 (the two kinds of flash),
    // neither started at bind, each a quad of the second colour square to
    // its placement for SAMPLE_FLASH_LIFE frames.
    MuzzleFlash,
};
inline constexpr float SAMPLE_STREAK_LENGTH = 8.0f;
inline constexpr float SAMPLE_STREAK_HALF_WIDTH = 0.2f;
inline constexpr float SAMPLE_STREAK_LIFE = 12.0f;
inline constexpr float SAMPLE_SPARK_HALF_SIZE = 3.0f;
inline constexpr float SAMPLE_SPARK_LIFT = 1.5f;
inline constexpr float SAMPLE_SPARK_LIFE = 16.0f;
inline constexpr float SAMPLE_FLASH_HALF_SIZE = 1.0f;
inline constexpr float SAMPLE_FLASH_LIFE = 6.0f;
inline constexpr uint32_t SAMPLE_FLASH_EMITTERS[] = {100, 200};

// An effect number drawn otherwise than as a plain quad.
struct SampleSceneShape {
    int32_t number;
    SampleSceneLook look;
};

// The scenes the sample banks carry, as the game caches them (bank, data
// item, resource item), their effect numbers and their colours:
// "stage_common" (466): the gimmicks' effects 1 and 8 to 20, among them the
// hit marks (8 to 16), the unit's crash (19) and the missile's blast (20);
inline constexpr int32_t SAMPLE_STAGE_COMMON_SCENES[] = {1, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
inline constexpr uint8_t SAMPLE_STAGE_COMMON_SCENE_COLOUR[3] = {255, 200, 40};
// "player_common" (320): the muzzle flash (0), the common streak (2), a spark (4), the crowd's hit
// (10), a hit (24), the unit's tracer (161), a knock-back's landing (6), the
// head shot's flash (7) and its two effects on the head (8, 9), and the
// fighters' shot hits (11 to 19: by wound, target and hit kind), sparks in
// the second colour;
inline constexpr int32_t SAMPLE_PLAYER_COMMON_SCENES[] = {0,  2,  4,  10, 24, 161, 6,  7,  8,  9,
                                                          11, 12, 13, 14, 15, 16,  17, 18, 19};
inline constexpr uint8_t SAMPLE_PLAYER_COMMON_SCENE_COLOUR[3] = {40, 255, 255};
inline constexpr uint8_t SAMPLE_PLAYER_COMMON_SPARK_COLOUR[3] = {255, 190, 30};
inline constexpr SampleSceneShape SAMPLE_PLAYER_COMMON_SHAPES[] = {
    {0, SampleSceneLook::MuzzleFlash},
    {2, SampleSceneLook::Streak},  {161, SampleSceneLook::Streak}, {4, SampleSceneLook::Spark},
    {11, SampleSceneLook::Spark},  {12, SampleSceneLook::Spark},   {13, SampleSceneLook::Spark},
    {14, SampleSceneLook::Spark},  {15, SampleSceneLook::Spark},   {16, SampleSceneLook::Spark},
    {17, SampleSceneLook::Spark},  {18, SampleSceneLook::Spark},   {19, SampleSceneLook::Spark}};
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
// A leaf turned with its placement, its quad of the half sizes on texture
// entry `texture` moved by `offset` and then turned by `degrees` in its own
// axes, at the effect's base step (the same whatever the frame step).
EffectLeafDesc SampleShapedLeaf(float halfWidth, float halfHeight, uint32_t texture, const float offset[3],
                                const float degrees[3]);
// An embedded 8 x 8 texture of the colour (a "DDS " resource entry).
EffectResourceDesc SampleColourTexture(const uint8_t colour[3]);
// The shapes' effects (Streak and Spark above).
EffectDesc SampleStreakEffect();
EffectDesc SampleSparkEffect();
EffectDesc SampleMuzzleFlashEffect();
// The effects of a scene by number (absent where not listed): quads of
// SAMPLE_SCENE_QUAD_HALF_SIZE unless `shapes` names the number.
std::vector<EffectDesc> SampleSceneEffects(const std::vector<int32_t>& numbers, const std::vector<int32_t>& lasting = {},
                                           const std::vector<SampleSceneShape>& shapes = {});
std::vector<uint8_t> SampleSceneData(const std::vector<int32_t>& numbers, const std::vector<int32_t>& lasting = {},
                                     const std::vector<SampleSceneShape>& shapes = {});
// Resource entry 0: an 8 x 8 texture of the colour; entry 1, with a second
// colour, one of that.
std::vector<uint8_t> SampleSceneResources(const uint8_t colour[3], const uint8_t* second = nullptr);
// Appends the data and the resource list to list `list` (the writer's last
// list), the data first; the data's item number.
int SampleSceneAdd(BankWriter& w, uint32_t list, const std::vector<int32_t>& numbers, const uint8_t colour[3],
                   const std::vector<int32_t>& lasting = {}, const std::vector<SampleSceneShape>& shapes = {},
                   const uint8_t* second = nullptr);
