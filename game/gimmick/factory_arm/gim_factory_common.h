// What the factory's machines (arms, loads, burners) share: their banks and
// cues, player 0's fighter and the horizontal distance to it, the linked-play
// test and the sparks a shot strikes on a machine.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CHitCollider;
class MlTask;

inline constexpr int32_t GIM_FACTORY_BANK = 469;  // "stage_factory"
inline constexpr int32_t GIM_FACTORY_COMMON_BANK = 466;  // "stage_common"
inline constexpr int32_t GIM_FACTORY_MORPH_BANK = 476;  // "stage_souko_morph"
inline constexpr int32_t GIM_FACTORY_SPARK_ITEM = 13;

namespace GimFactory {

// The packed cue of a cue-sheet slot and number.
uint32_t Cue(int32_t slot, int32_t number);
// Not linked (player 0's versus byte is 0).
bool IsStory();
// Frame step x speed scale.
float Step();
// Player 0's fighter's position; false without the fighter.
bool PlayerPosition(QvVector4* out);
// Squared x-z distance from player 0's fighter to the point; false without
// the fighter.
bool PlayerDistanceSq(const QvVector4& point, float* out);
// Translation to the point.
QvMatrix TranslationTo(const QvVector4& point);
// For every hit of the collider this frame with a position and a surface
// normal: a spark task under the owner, turned from +z onto the normal, and
// the spark cue. Nothing without a collider.
void StrikeSparks(MlTask* owner, CHitCollider* collider);

}  // namespace GimFactory
