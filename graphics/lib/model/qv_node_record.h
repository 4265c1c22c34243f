// Node records of a model (used in place in the model data) and the pose of
// one node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_vector.h"

// Flag word of a node.
enum : uint32_t {
    QV_NODE_NO_TRANSLATION = 0x1,
    QV_NODE_NO_ROTATION = 0x2,
    QV_NODE_NO_SCALE = 0x4,
    QV_NODE_BIND_IS_MATRIX = 0x8,  // palette entry = node matrix, no inverse bind
    QV_NODE_HIDDEN = 0x10,
    QV_NODE_SUBTREE_HIDDEN = 0x20,
    QV_NODE_BIND_TRANSLATION = 0x40,  // inverse bind is a pure translation
    QV_NODE_BIND_ORTHO = 0x80,        // inverse bind is rotation plus translation
    QV_NODE_ORDER_MASK = 0xF00,       // Euler order code
    QV_NODE_ORDER_YZX = 0x100,
    QV_NODE_ORDER_YXZ = 0x400,
    QV_NODE_BASE_ROTATION = 0x1000,     // 3x3 part taken from the base matrix
    QV_NODE_BASE_TRANSLATION = 0x2000,  // translation in base space; chain effector
    QV_NODE_IK_ONE_ROOT = 0x4000,
    QV_NODE_IK_TWO_ROOT = 0x8000,
    QV_NODE_IK_MIDDLE = 0x10000,
    QV_NODE_IK_BEND = 0x20000,
    QV_NODE_NORMALIZE_X = 0x40000,
    QV_NODE_NORMALIZE_Y = 0x80000,
    QV_NODE_NORMALIZE_Z = 0x100000,
    QV_NODE_HAS_BOX = 0x200000,
    QV_NODE_SPHERE_ONLY = 0x400000,

    QV_NODE_IK_MEMBERS = 0x1E000,  // effector, one-bone root, two-bone root, middle
    QV_NODE_IK_JOINTS = 0x1C000,   // joints whose rest rotation keeps only X
    QV_NODE_NORMALIZE_MASK = 0x1C0000,
};

// 144 bytes, little-endian, contiguous; node i at index i.
struct QvNodeRecord {
    uint32_t flags;
    int16_t paletteSlot;  // -1: none
    int16_t parent;       // -1: root
    int16_t firstChild;   // -1: none
    int16_t nextSibling;  // -1: none
    QvVector restTranslation;
    QvAngleVector restAngles;  // about X, Y, Z
    QvVector restScale;
    QvMatrix inverseBind;  // model space to node space
    QvVector boundCentre;  // node space
    float boundRadius;
    uint32_t reserved;
    // Bounding box half extents; on a chain root or middle joint x is the
    // bone length.
    QvVector boxHalfExtents;
};

static_assert(sizeof(QvNodeRecord) == 144 && std::is_standard_layout_v<QvNodeRecord>);
static_assert(offsetof(QvNodeRecord, restTranslation) == 12);
static_assert(offsetof(QvNodeRecord, restAngles) == 24);
static_assert(offsetof(QvNodeRecord, restScale) == 36);
static_assert(offsetof(QvNodeRecord, inverseBind) == 48);
static_assert(offsetof(QvNodeRecord, boundCentre) == 112);
static_assert(offsetof(QvNodeRecord, boundRadius) == 124);
static_assert(offsetof(QvNodeRecord, boxHalfExtents) == 132);

// Pose of one node; pose arrays hold one per node in node order.
struct QvPose {
    QvVector translation;
    QvQuaternion rotation;
    QvVector scale;
};

static_assert(sizeof(QvPose) == 40 && std::is_standard_layout_v<QvPose>);
static_assert(offsetof(QvPose, rotation) == 12 && offsetof(QvPose, scale) == 28);
