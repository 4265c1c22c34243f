// The enemy crowd's fixed tables: the member state rows, the parameter
// records by selected character, the spawn points and the approach points.
#include "game/gimmick/enemys/gim_enemys.h"

namespace {

// Holds the data that drives the squad: how states follow one another, how hard and how often a
// character's opponents shoot, and where members appear. Transition, Spawn and CheckMemberHits
// address state rows by number, so moving a row means changing the entries and constants that name
// it. The helpers at the end find a parameter record and classify states from the same rows.
constexpr SCrowdEntry X{-1, 0, 0};  // absent

// The motion plays while the member is already in state next: E(29, 13) runs motion 29 under the
// flags of row 13.
constexpr SCrowdEntry E(int32_t motion, int32_t next) { return {0, motion, next}; }

// The records differ in their two base delays alone; damage, weights, spreads and random ranges
// are shared.
constexpr SCrowdParam Param(float delayBase, float lateDelayBase) {
    return {5.0f, {0.2f, 0.2f, 0.6f}, {5.0f, 5.0f, 5.0f}, {20.0f, 10.0f, 20.0f}, delayBase, 200.0f,
            lateDelayBase, 100.0f};
}

}  // namespace

// Present entries must come first, because counting stops at the first absent one. An aiming row
// needs its firing entry at 0 and another entry at 1, the substitute while no shot is due. Flags
// add up: 33 is crouching plus turning to the player, 10 is walking plus turning to the target.
// From state 16 a due shot plays motion 29 in state 13, then returns through motion 31 to 16.
const SCrowdState kCrowdStates[CROWD_STATE_COUNT] = {
    {0, {E(30, 20), X, X, X, X}},                                // 0
    {1, {E(31, 16), E(30, 17), E(7, 18), X, X}},                 // 1
    {0, {E(17, 8), E(18, 9), E(19, 10), X, X}},                  // 2
    {2, {E(26, 6), X, X, X, X}},                                 // 3
    {2, {E(26, 7), X, X, X, X}},                                 // 4
    {0, {E(13, 26), E(15, 26), E(10, 26), E(14, 26), E(9, 26)}},  // 5: hit reactions
    {10, {E(33, 12), X, X, X, X}},                               // 6
    {10, {E(30, 20), X, X, X, X}},                               // 7
    {0, {E(31, 16), X, X, X, X}},                                // 8
    {0, {E(31, 16), X, X, X, X}},                                // 9
    {0, {E(31, 16), X, X, X, X}},                                // 10
    {17, {E(31, 16), X, X, X, X}},                               // 11
    {49, {E(7, 18), X, X, X, X}},                                // 12
    {4, {E(31, 16), X, X, X, X}},                                // 13
    {4, {E(30, 17), X, X, X, X}},                                // 14
    {4, {E(7, 18), X, X, X, X}},                                 // 15
    {1, {E(29, 13), E(31, 16), E(25, 19), X, X}},                // 16
    {1, {E(28, 14), E(30, 17), X, X, X}},                        // 17
    {33, {E(8, 15), E(7, 18), X, X, X}},                         // 18
    {1, {E(31, 16), X, X, X, X}},                                // 19
    {1, {E(28, 20), E(23, 21), E(24, 23), X, X}},                // 20
    {0, {E(28, 22), E(30, 21), X, X, X}},                        // 21
    {5, {E(30, 21), E(20, 20), X, X, X}},                        // 22
    {1, {E(28, 24), E(30, 23), X, X, X}},                        // 23
    {4, {E(30, 23), E(21, 20), X, X, X}},                        // 24
    {2, {E(22, 6), X, X, X, X}},                                 // 25
    {0, {E(13, 26), X, X, X, X}},                                // 26: dying
};

const SCrowdParam kCrowdParams[CROWD_PARAM_COUNT] = {
    Param(130.0f, 100.0f), Param(120.0f, 90.0f), Param(150.0f, 120.0f),
    Param(90.0f, 60.0f),   Param(100.0f, 70.0f), Param(140.0f, 110.0f),
};

// The last number of a point indexes kCrowdApproachPoints and is read for kinds 2 and 3 when they
// walk in. Spawn puts members at height 0 whatever y says. A point holds one member at a time, so
// the 23 points, not the 50 slots, bound how many are active together.
const SCrowdSpawnPoint kCrowdSpawnPoints[CROWD_SPAWN_POINT_COUNT] = {
    {0, -57.525f, 0.0f, -60.356f, 1}, {0, -57.526f, 0.0f, 20.187f, 1},  {0, -56.699f, 0.0f, 119.352f, 2},
    {1, -30.29f, 0.0f, -88.835f, 0},  {1, -30.041f, 0.0f, -58.969f, 0}, {1, -30.041f, 0.0f, -35.048f, 1},
    {1, -27.718f, 0.0f, -10.658f, 1}, {1, -29.303f, 0.0f, 18.241f, 1},  {1, -29.366f, 0.0f, 46.339f, 2},
    {1, -28.236f, 0.0f, 73.42f, 2},   {2, 1.549f, 0.0f, -78.958f, 0},   {2, 1.872f, 0.0f, -10.476f, 1},
    {2, 1.377f, 0.0f, 66.923f, 2},    {3, -57.376f, 0.0f, -97.222f, 0}, {3, -83.352f, 0.0f, -106.448f, 0},
    {3, -82.927f, 0.0f, -82.972f, 0}, {3, -55.177f, 0.0f, -42.42f, 1},  {3, -84.089f, 0.0f, -31.118f, 1},
    {3, -65.478f, 0.0f, -13.365f, 1}, {3, -73.258f, 0.0f, 42.582f, 2},  {3, -50.26f, 0.0f, 55.517f, 2},
    {3, -68.694f, 0.0f, 68.133f, 2},  {3, -86.246f, 0.0f, 91.495f, 2},
};

const QvVector4 kCrowdApproachPoints[CROWD_APPROACH_COUNT] = {
    {-169.073f, 0.0f, -93.289f, 1.0f},
    {-169.073f, 0.0f, -14.445f, 1.0f},
    {-168.471f, 0.0f, 72.222f, 1.0f},
};

// An index out of range falls back to record 0, so the result is never null.
const SCrowdParam* CrowdParamFor(int32_t character) {
    return character >= 0 && character < CROWD_PARAM_COUNT ? &kCrowdParams[character] : &kCrowdParams[0];
}

bool CrowdIsFiringState(int32_t state) {
    return state >= 0 && state < CROWD_STATE_COUNT && (kCrowdStates[state].flags & CROWD_FIRING) != 0;
}

// Looking at entry 0 is enough because aiming rows keep their firing entry there: 16 leads to 13,
// which fires, so 16 aims; 22 leads to 21, which does not, so 22 is no aiming state.
bool CrowdIsAimingState(int32_t state) {
    if (state < 0 || state >= CROWD_STATE_COUNT) return false;
    const SCrowdEntry& first = kCrowdStates[state].entries[0];
    return first.present == 0 && CrowdIsFiringState(first.next);
}
