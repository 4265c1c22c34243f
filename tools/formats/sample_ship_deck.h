// The ship deck's gimmicks in the sample ship bank (474 "stage_ship") and
// on the sample ship stage: the wooden crate (intact 53, broken 51, debris
// 50 with its motion 104, colliders 243 and 244), the iron box (object 2,
// collider 206), the four boats' bodies (13..16, colliders 212..215) and
// hangers (18..25, colliders 217..224) and the six breakable fittings of
// the scenery (44..49, colliders 237..242). Models are boxes; colliders
// are hit-mesh boxes of the same extent.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/formats/gimmick_records.h"
#include "tools/formats/sample_cover_layout.h"
#include "tools/formats/sample_stage_claims.h"

struct SampleShipDeckPart {
    int32_t number;  // object or item
    SampleBox box;
    float colour[3];
};

inline constexpr int32_t SAMPLE_SHIP_CRATE_DEBRIS_MOTION = 104;
// The crate: x and z in [-half, half], y in [0, height]; magenta, a colour
// nothing else on the ship has.
inline constexpr float SAMPLE_SHIP_CRATE_HALF = 8.0f;
inline constexpr float SAMPLE_SHIP_CRATE_HEIGHT = 30.0f;
// The iron box's slide bias: the versus waves' steepest roll (10 degrees)
// leaves it where it stands (a bias over 304). Its fighter stands 24.5 from
// its middle, where the hiding place still rides with it; the box sliding
// its 20 back toward him ran into him, pushed him out past its far face and
// took the camera's eye behind him inside it.
inline constexpr int32_t SAMPLE_SHIP_IRON_BOX_BIAS = 320;

// The models (object numbers) and the hit meshes (item numbers, rising).
const std::vector<SampleShipDeckPart>& SampleShipDeckObjects();
const std::vector<SampleShipDeckPart>& SampleShipDeckMeshes();
// The claims of these items in the claim table.
void SampleShipDeckClaims(std::vector<SampleStageClaim>& out);

// The sample ship stage's deck gimmicks: two crates (life
// SAMPLE_SHIP_CRATE_LIFE, weight 20; the first in area 1, the second in
// area 2) and an iron box (area 1), each with a hide position of its area
// beside it, and boats of types 0 and 3 (area 1).
inline constexpr int32_t SAMPLE_SHIP_CRATE_LIFE = 10;
std::vector<GimEntityDesc> SampleShipDeckEntities();
