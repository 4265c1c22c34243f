// The sample stages' banks: box-shaped parts and writer-made hit meshes.
// Part and door numbers are object numbers (a bank's n-th model is its
// object n; the unused ones are tiny squares), collider and motion numbers
// are item numbers.
// Bank 490 "test_stage3" (the test stage: sky 2, ground 6, 7, 8; colliders
// 20, 24, 25; the gimmick items of sample_stage_claims.h), bank 475 "stage_souko" (the warehouse: parts 100, 101, 109,
// 112, 113 and 114 on the floor; colliders 372 to 376) and bank 474
// "stage_ship" (skies 4 and 5, deck 52, door frame 94; door leaves 7 and 8
// with their opening motions 102 and 103; colliders 245 to 249).
#pragma once

#include <string>
#include <vector>

#include "tools/formats/quad_model.h"

// Every stage's ground (and the ship's deck) has its top at y = 0 and spans
// x and z in [-kSampleStageHalf, kSampleStageHalf].
constexpr float kSampleStageHalf = 500.0f;
// The warehouse floor's colour (red, green, blue).
constexpr float SAMPLE_STAGE_FLOOR_COLOUR[3] = {0.7f, 0.7f, 0.6f};
// The ship deck's colour.
constexpr float SAMPLE_SHIP_DECK_COLOUR[3] = {0.6f, 0.4f, 0.2f};

// Walls round the square of half size `half` about the origin, from y =
// low to y = high, each a thin box just outside the square so that its
// inner face shows: whichever way a fighter looks, the upper part of his
// view shows them; with `lid`, a roof over them at y = high too (a sky
// that a view turned upward still meets). The boxes, for BoxNodesModel.
std::vector<ModelBox> SampleStageEnclosure(float half, float low, float high, const float colour[3],
                                           bool lid = false);

class BankWriter;
// Empty items up to (not including) the item number.
void SampleBankPadTo(BankWriter& w, int item);
// A box hit mesh as the item (padded up to it).
void SampleBankAddHitBox(BankWriter& w, int item, const float min[3], const float max[3]);
// Pads to the item, then the ground's hit mesh: its top face at y = 0.
void SampleBankAddHitGround(BankWriter& w, int item);
// A motion as the item (padded up to it): node 0 moves by (dx, dy, dz) over
// the frames and stays there.
void SampleBankAddSlide(BankWriter& w, int item, float frames, float dx, float dy, float dz);

// Writes the three banks (and the car's, sample_car_bank.h) into dataDir; false with a message on standard
// error when one cannot be written.
bool SampleStageBanksWrite(const std::string& dataDir);
// Bank 475 alone into dataDir, with the rock wall's items
// (sample_rock_wall.h) or without them as the data set has it: beside
// them the Hong Kong bank no longer loads in the game-frame tests, so only
// the tests that need the wall write them.
bool SampleWarehouseBankWrite(const std::string& dataDir, bool withRockWall);
