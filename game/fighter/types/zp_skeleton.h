// The skeleton every character type is built on: 52 nodes, the shared
// nodes 0 to 45 on which the common motion bank is authored and the variant
// nodes 46 to 51 whose meshes change between the three part models (46 the
// face). The maps of the type tables and the set-up rows come from here, and
// the sample-data builder builds its character on the same nodes.
#pragma once

#include <cstdint>

namespace ZpSkeleton {

constexpr int32_t kNodeCount = 52;
constexpr int32_t kSharedNodes = 46;
constexpr int32_t kVariantFirst = 46;
constexpr int32_t kFaceNode = 46;
constexpr int32_t kBodyParts = 15;
constexpr int32_t kUpperBodyCount = 21;

enum : int32_t {
    kBase = 0,
    kRoot = 1,
    kHeading = 2,
    kPelvis = 3,
    kWaist = 4,  // turned against the heading
    kChest = 5,
    kNeck = 6,
    kLeftShoulder = 9,
    kLeftUpperArm = 10,
    kLeftForearm = 11,
    kLeftHand = 12,
    kRightShoulder = 16,
    kRightUpperArm = 17,
    kRightForearm = 18,
    kLeftThigh = 25,
    kLeftShin = 26,
    kLeftAnkle = 27,
    kLeftToe = 28,
    kHead = 34,
    kRightThigh = 40,
    kRightShin = 41,
    kRightAnkle = 42,
    kRightHand = 43,  // holds the gun
};

// Parent of each node (-1 for node 0; always an earlier node) and its
// offset from the parent. Shared-skeleton node of each node (itself for
// 0..45, 46 (none) after); the node of body part 0..14 (part 2 is the head:
// the play camera's eye, the aim's origin and the head-shot zone); the body
// part of each node (that of its nearest listed ancestor); the nodes the
// upper-body track drives.
inline constexpr int32_t kParents[kNodeCount] = {
    -1, 0,  1,  2,  3,  4,  5,  6,  6,  5,   // 0-9
    9,  10, 11, 12, 12, 12, 5,  16, 17, 18,  // 10-19
    18, 18, 6,  6,  3,  3,  25, 26, 27, 27,  // 20-29
    5,  5,  4,  4,  6,  34, 5,  5,  3,  3,   // 30-39
    3,  40, 41, 18, 43, 34, 34, 5,  4,  25,  // 40-49
    40, 34,                                  // 50-51
};

inline constexpr float kOffsets[kNodeCount][3] = {
    {0, 0, 0},     {0, 0, 0},     {0, 0, 0},     {0, 9.5f, 0},  {0, 1.5f, 0},  // 0-4
    {0, 2.0f, 0},  {0, 2.5f, 0},  {0, 2.0f, 0.6f}, {0, 2.0f, -0.6f}, {1.0f, 1.5f, 0},  // 5-9
    {1.0f, 0, 0},  {2.5f, 0, 0},  {2.5f, 0, 0},  {0.5f, 0, 0.2f}, {0.5f, 0, -0.2f},  // 10-14
    {0.4f, 0, 0},  {-1.0f, 1.5f, 0}, {-1.0f, 0, 0}, {-2.5f, 0, 0}, {-3.0f, 0, 0.2f},  // 15-19
    {-3.0f, 0, -0.2f}, {-2.9f, 0, 0}, {0.5f, 0, 0}, {-0.5f, 0, 0}, {0, -0.5f, -0.5f},  // 20-24
    {1.0f, -1.0f, 0}, {0, -4.0f, 0}, {0, -3.5f, 0}, {0, -0.5f, 1.0f}, {0, -0.5f, -0.3f},  // 25-29
    {0.8f, 0, 0.8f}, {-0.8f, 0, 0.8f}, {0, 0, -0.8f}, {0, 0, 0.8f}, {0, 1.0f, 0},  // 30-34
    {0, 2.0f, 0},  {0, 0, -1.0f}, {0, 1.0f, -1.0f}, {0.8f, 0, -0.5f}, {-0.8f, 0, -0.5f},  // 35-39
    {-1.0f, -1.0f, 0}, {0, -4.0f, 0}, {0, -3.5f, 0}, {-2.5f, 0, 0}, {-0.6f, 0, 0},  // 40-44
    {0, 0.5f, 0.8f}, {0, 0.8f, 0.9f}, {0, 0.5f, 1.0f}, {0, 0.5f, -0.9f}, {0, -2.0f, 0.6f},  // 45-49
    {0, -2.0f, 0.6f}, {0, 1.6f, 0},  // 50-51
};

inline constexpr int32_t kNodeMap[kNodeCount] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
    18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
    36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 46, 46, 46, 46, 46,
};

inline constexpr int32_t kPartNodes[kBodyParts] = {
    kChest,     kNeck,      kHead,       kWaist,     kPelvis,    kLeftUpperArm, kLeftForearm,
    kRightUpperArm, kRightForearm, kLeftThigh, kLeftShin, kRightThigh, kRightShin, kLeftHand,
    kRightHand,
};

inline constexpr int32_t kNodeParts[kNodeCount] = {
    4,  4,  4,  4,  3,  0,  1,  2,  2,  0,   // 0-9
    5,  6,  13, 13, 13, 13, 0,  7,  8,  14,  // 10-19
    14, 14, 1,  1,  4,  9,  10, 10, 10, 10,  // 20-29
    0,  0,  3,  3,  2,  2,  0,  0,  4,  4,   // 30-39
    11, 12, 12, 14, 14, 2,  2,  0,  3,  9,   // 40-49
    11, 2,                                   // 50-51
};

inline constexpr int32_t kUpperBody[kUpperBodyCount] = {
    kWaist, kChest, kNeck, kHead, kLeftShoulder, kLeftUpperArm, kLeftForearm,
    kLeftHand, 13, 14, 15, kRightShoulder, kRightUpperArm, kRightForearm, kRightHand,
    19, 20, 21, 22, 23, 46,
};

// The lower body: every node not under the waist (the base, root, heading,
// pelvis and the legs), which the aim tracks leave to the body's motion so
// that a fighter aiming on the run keeps travelling on moving legs.
inline constexpr int32_t kLowerBodyCount = 17;
inline constexpr int32_t kLowerBody[kLowerBodyCount] = {
    kBase, kRoot, kHeading, kPelvis, 24, kLeftThigh, kLeftShin, kLeftAnkle, kLeftToe, 29, 38, 39,
    kRightThigh, kRightShin, kRightAnkle, 49, 50,
};

}  // namespace ZpSkeleton
