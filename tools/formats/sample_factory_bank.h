// The factory's moving-stage gimmicks in the sample factory bank (469
// "stage_factory"): the lift board (object 3, colliders 120 and 121), the
// eight conveyor belt sections (objects 4..11), the ring (objects 12 and 13,
// colliders 122 and 123), the gates (objects 19..30, colliders 124, 126,
// 128, 130) and their sills (objects 39..44, colliders 136..139); the
// arm-trap machines' stand-ins: the charge (object 0), the burners (45,
// 47..51, motions 56, 58, 60) and the arms (52, 53, motions 62, 63). Models
// are boxes; colliders are hit-mesh boxes of the same extent. The other objects
// up to SAMPLE_FACTORY_OBJECTS are small squares that nothing draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/gimmick_records.h"
#include "tools/formats/sample_cover_layout.h"
#include "tools/formats/sample_stage_claims.h"

class BankWriter;

struct SampleFactoryPart {
    int32_t number;  // object or item
    SampleBox box;
    float colour[3];
};

inline constexpr int32_t SAMPLE_FACTORY_BANK = 469;
inline constexpr int32_t SAMPLE_FACTORY_OBJECTS = 54;
// The belt sections' stripes (0xRRGGBB), light then dark along v, repeated
// this many times over a section's length (200 along z).
inline constexpr uint32_t SAMPLE_FACTORY_STRIPE_LIGHT = 0xF0F0F0, SAMPLE_FACTORY_STRIPE_DARK = 0x101010;
inline constexpr float SAMPLE_FACTORY_BELT_REPEATS = 4.0f;

// The models (object numbers) and the hit meshes (item numbers, rising).
const std::vector<SampleFactoryPart>& SampleFactoryObjects();
const std::vector<SampleFactoryPart>& SampleFactoryMeshes();
void SampleFactoryClaims(std::vector<SampleStageClaim>& out);
// The bank's models and hit meshes into a writer that holds no item yet.
void SampleFactoryBankAdd(BankWriter& w);
bool SampleFactoryBankWrite(const std::string& dataDir);

// The sample factory stage's moving gimmicks: two rings (areas 1 and 2)
// each with a hide position leaning on it, the eight belt sections and the
// lift board with a hide position leaning on it.
inline constexpr int32_t SAMPLE_FACTORY_RING_HP = 100;
// A ring or the lift board carries a hide position only within 25 of its
// middle: each hide position stands SAMPLE_FACTORY_HIDE_GAP from its
// holder's middle, and the holders' boxes (the ring's half side, the lift
// board's half width and half depth; the ring's corners reach 17 when it
// turns its eighth of a turn) stay clear of that point, so that a fighter's
// base point is on the floor beside his cover, not inside it. The lift
// board is a board, 4 thick: as a block 20 deep it reached to within 28 of
// its fighter's feet on both sides, and the lost round's end view, 40 from
// the falling fighter and held only at the floor, stood inside it.
inline constexpr float SAMPLE_FACTORY_HIDE_GAP = 22.0f;
inline constexpr float SAMPLE_FACTORY_RING_HALF = 12.0f;
inline constexpr float SAMPLE_FACTORY_LIFT_HALF[2] = {20.0f, 2.0f};
std::vector<GimEntityDesc> SampleFactoryEntities();

// A burner's boom reaches this far from its wall plate toward the track
// (its motion pushes it SAMPLE_FACTORY_BURNER_PUSH further), and its flame
// the 34 of the burner's samples on from the boom's end: from the walls at
// x = +-133 the flames sweep 33 to 67 either side of the line's middle, a
// stretch the fighters cross on their runs between covers but where none
// of their places stands (the lift board's at x = 0, the rings' and the
// opponent's base at 100 to 150 out). With a boom of 110 the flames met
// in the middle, over the lift board: its fighter, at his base, took 40
// from each burner pair the line carried him past and lost every round
// there however he aimed.
inline constexpr float SAMPLE_FACTORY_BURNER_BOOM = 56.0f;
inline constexpr float SAMPLE_FACTORY_BURNER_PUSH = 10.0f;
