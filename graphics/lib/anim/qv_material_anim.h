// Material animation: a material motion (motion header and channels of
// node motions with (flags & 0x1F) = 0x10; word 2 of a channel holds the
// material index at byte 8 and the texture index at byte 10, 16 bits each)
// applied to a material instance: a block with a copy of the model header,
// its own material entries and copies of exactly the records the motion
// animates. Everything not copied keeps referring to the model.
//
// A channel whose material index lies outside the model, or (for texture
// channels) whose texture index lies outside that material's textures, is
// skipped in sizing, building and applying alike.
#pragma once

#include <cstdint>

#include "graphics/lib/model/qv_object.h"

struct QvMotion;
struct QvMotionChannel;

// Motion kind (flags & QV_MOTION_KIND_MASK) of material motions.
inline constexpr uint32_t QV_MOTION_KIND_MASK = 0x1F;
inline constexpr uint32_t QV_MOTION_MATERIAL = 0x10;

// Material channel kinds (the kind word with its low 8 bits cleared).
enum : uint32_t {
    QV_MAT_CHANNEL_DIFFUSE_R = 0x200,
    QV_MAT_CHANNEL_DIFFUSE_G = 0x400,
    QV_MAT_CHANNEL_DIFFUSE_B = 0x800,
    QV_MAT_CHANNEL_DIFFUSE = 0xE00,
    QV_MAT_CHANNEL_ALPHA = 0x1000,
    QV_MAT_CHANNEL_SPECULAR_R = 0x2000,
    QV_MAT_CHANNEL_SPECULAR_G = 0x4000,
    QV_MAT_CHANNEL_SPECULAR_B = 0x8000,
    QV_MAT_CHANNEL_SPECULAR = 0xE000,
    QV_MAT_CHANNEL_SPECULAR_LEVEL = 0x10000,
    QV_MAT_CHANNEL_SHININESS = 0x20000,  // shininess = 2^(10 v + 2)
    QV_MAT_CHANNEL_AMBIENT_R = 0x40000,
    QV_MAT_CHANNEL_AMBIENT_G = 0x80000,
    QV_MAT_CHANNEL_AMBIENT_B = 0x100000,
    QV_MAT_CHANNEL_AMBIENT = 0x1C0000,
    QV_MAT_CHANNEL_TEXTURE = 0x200000,  // index in the texture list
    QV_MAT_CHANNEL_LEVEL = 0x400000,    // level, or the first kind's environment colour
    QV_MAT_CHANNEL_OFFSET_U = 0x800000,
    QV_MAT_CHANNEL_OFFSET_V = 0x1000000,
    QV_MAT_CHANNEL_OFFSET = 0x1800000,
    QV_MAT_CHANNEL_USER = 0x2000000,  // the material's user flag word
};

// What a channel kind animates.
enum class QvMaterialTarget { kNone, kColour, kTexture, kUser };
QvMaterialTarget qvMaterialChannelTarget(uint32_t kind);

// The material and texture index of a channel.
int32_t qvMaterialChannelMaterial(const QvMotionChannel* c);
int32_t qvMaterialChannelTexture(const QvMotionChannel* c);

// Bytes of the instance block for the motion (null: every material copied
// with its colour record and textures; a motion of another kind: only the
// header and the entries).
uint32_t qvMaterialAnimSize(const QvObject* model, const QvMotion* motion);
// Lays the instance out in block; answers the bytes used (the size), or 0
// with a message when a link is out of reach.
uint32_t qvMaterialAnimBuild(void* block, const QvObject* model, const QvMotion* motion);
// Restores the copied records' animated values from the model, then, when
// the motion is active at the frame, samples every channel into them.
void qvMaterialAnimApply(QvObject* instance, const QvObject* model, const QvMotion* motion,
                         float frame);
