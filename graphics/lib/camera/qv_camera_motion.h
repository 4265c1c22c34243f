// Camera motion: a motion (header, 40-byte channels, frame mapping and key
// samplers of node motions) whose channel kinds name camera values.
#pragma once

#include <cstdint>

#include "graphics/lib/camera/qv_camera.h"

struct QvMotion;
struct QvMotionChannel;

// Motion flag bit: camera motion present.
inline constexpr uint32_t QV_MOTION_CAMERA = 0x2;

// Camera channel kind words, tested in this order (first match decides).
enum : uint32_t {
    QV_CAM_CHANNEL_EYE = 0x700,           // 0x100 / 0x200 / 0x400 one component, 0x700 all
    QV_CAM_CHANNEL_ANGLES = 0x7800,       // rotation-channel rule, angles only
    QV_CAM_CHANNEL_TARGET = 0x1C0000,     // vector rule, group at bit 18
    QV_CAM_CHANNEL_FOV = 0x10000000,      // integer rule
    QV_CAM_CHANNEL_TWIST = 0x200000,      // integer rule
    QV_CAM_CHANNEL_UP_POINT = 0x1C00000,  // vector rule, group at bit 22
    QV_CAM_CHANNEL_UP = 0xE000000,        // vector rule, group at bit 25
    QV_CAM_CHANNEL_NEAR = 0x20000000,     // float rule
    QV_CAM_CHANNEL_FAR = 0x40000000,
    QV_CAM_CHANNEL_ASPECT = 0x80000000,
    // Integer rule key format: 0x8 32-bit keys, 0x10 16-bit keys.
    QV_CAM_CHANNEL_INT_WORDS = 0x8,
    QV_CAM_CHANNEL_INT_SHORTS = 0x10,
};

// A camera with its own 56-byte data area (the output of the motion).
struct QvCameraRecord {
    QvCamera camera;
    QvCameraData area;
};

// out gets the source's kind, its own data area holding a copy of the
// source data; then, with bit 1 of the motion and the motion active at
// frame, the channels are sampled at the mapped frame.
void qvCameraMotionApply(QvCameraRecord* out, const QvCamera* source, const QvMotion* motion,
                         float frame);
// Evaluates the channels at a mapped frame into out's data: working values
// from the source, each channel active at frame applied in order, then the
// values of the source's kind written back.
void qvCameraMotionSample(QvCamera* out, const QvCamera* source, const QvMotion* motion,
                          float frame);

// The channel rules at a channel's mapped frame; each writes nothing for a
// kind or key type it has no sampler for. The angle rule is the rotation
// rule of node motions (by the order code), keeping only angle results.
void qvCameraChannelAngles(const QvMotionChannel* channel, float frame, int32_t order,
                           QvAngle angles[3]);
void qvCameraChannelInt(const QvMotionChannel* channel, float frame, QvAngle* out);
void qvCameraChannelVec(const QvMotionChannel* channel, float frame, QvVector* out);
void qvCameraChannelFloat(const QvMotionChannel* channel, float frame, float* out);
