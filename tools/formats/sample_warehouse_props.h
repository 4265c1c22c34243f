// The warehouse props in the sample warehouse bank (475 "stage_souko") and
// the drum's denting morph bank (476 "stage_souko_morph"): boxes for the
// models, hit-mesh boxes of the same extent for the colliders, in each
// prop's own frame (y up). The cardboard stacks' view meshes carry
// attribute 31, the one that turns a stack see-through.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/formats/sample_cover_layout.h"

class BankWriter;

// Object numbers of bank 475.
inline constexpr int32_t SAMPLE_ROLLER_OBJECT = 5;
inline constexpr int32_t SAMPLE_DRUM_PLAIN_OBJECT = 6;
inline constexpr int32_t SAMPLE_DRUM_DEBRIS_OBJECT = 7;
inline constexpr int32_t SAMPLE_DRUM_MISSION_OBJECT = 8;
inline constexpr int32_t SAMPLE_WHEEL_OBJECT = 98;
inline constexpr int32_t SAMPLE_PIPE_OBJECT = 99;
inline constexpr int32_t SAMPLE_CARD_BOARD_OBJECT = 107;  // and 108
inline constexpr int32_t SAMPLE_VALVE_OBJECT = 124;
// Items of bank 475.
inline constexpr int32_t SAMPLE_DRUM_DEBRIS_MOTION = 127;
inline constexpr int32_t SAMPLE_WHEEL_MOTION = 166;
inline constexpr int32_t SAMPLE_VALVE_MESH = 294;
inline constexpr int32_t SAMPLE_STEAM_WALL_MESH = 295;
inline constexpr int32_t SAMPLE_CARD_BOARD_MESH = 298;  // and 299
inline constexpr int32_t SAMPLE_DRUM_MESH = 300;
inline constexpr int32_t SAMPLE_DRUM_WALL_MESH = 301;
inline constexpr int32_t SAMPLE_PIPE_MESH = 371;
inline constexpr int32_t SAMPLE_CARD_BOARD_ATTRIBUTE = 31;
// The steam wall's zone code: a detour rule for a fighter's route.
inline constexpr int32_t SAMPLE_STEAM_WALL_RULE = 100;
// Bank 476: the drum model (object 0) and its one target (item 2), which
// at full weight brings the top down to SAMPLE_DRUM_DENTED_TOP.
inline constexpr int32_t SAMPLE_MORPH_BANK = 476;
inline constexpr int32_t SAMPLE_DRUM_MORPH_TARGETS = 2;
inline constexpr int32_t SAMPLE_ARM_LOAD_MESH = 5;  // the factory arms' loads
inline constexpr float SAMPLE_DRUM_DENTED_TOP = 4.0f;

// The subway bank (477) carries the drums of stage 3: the rolling drum
// (object 0), the plain drum (object 6), the rollers' 21 motions (items
// 82..102, kind k at 82 + k) and the drum's two meshes (235, 236). Each
// motion rolls node 0 from the placed drum's spot (SAMPLE_ROLLER_FROM)
// along -z to SAMPLE_ROLLER_TO, kinds 0..7 in 800 frames (past their
// scripted explosion frames), kinds 8..20 in 400.
inline constexpr int32_t SAMPLE_SUBWAY_ROLLER_OBJECT = 0;
inline constexpr int32_t SAMPLE_SUBWAY_DRUM_OBJECT = 6;
inline constexpr int32_t SAMPLE_ROLLER_MOTION = 82;
inline constexpr int32_t SAMPLE_ROLLER_KINDS = 21;
inline constexpr int32_t SAMPLE_SUBWAY_DRUM_MESH = 235;  // and 236
inline constexpr float SAMPLE_ROLLER_FROM[3] = {50.0f, 0.0f, 200.0f};
inline constexpr float SAMPLE_ROLLER_TO[3] = {50.0f, 0.0f, -200.0f};
float SampleRollerFrames(int32_t kind);
// The roller motions into the writer, padded from below item 82.
void SampleRollerMotions(BankWriter& w);
// The drum's two meshes into the writer, padded from below item 235.
void SampleSubwayDrumMeshes(BankWriter& w);

SampleBox SampleDrumBox();
SampleBox SampleCardBoardBox(int variant);
SampleBox SampleValveBox();
SampleBox SamplePipeBox();
SampleBox SampleSteamWallBox();

// The props' models of bank 475 (object number, box, colour) for the
// warehouse writer's object list.
struct SamplePropModel {
    int32_t object;
    SampleBox box;
    float colour[3];
    bool blended;
};
std::vector<SamplePropModel> SampleWarehousePropModels();
// The props' items of bank 475 numbered from `first` to `last` (all of them
// lie between the first motion, 127, and the pipe's mesh, 371); the writer is
// at an item below the first one added.
void SampleWarehousePropItems(BankWriter& w, int first = 0, int last = 1 << 30);
// Bank 476 into dataDir; false with a message on standard error.
bool SampleDrumMorphBankWrite(const std::string& dataDir);
