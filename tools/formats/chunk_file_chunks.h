// Chunks of model-library chunk files besides models: motions ("QKMO",
// "QKMA", "QKMC", "QKML"; morph-weight motions are "QKMO" with the morph
// flag), morph target sets ("QKMR"), camera records ("QKCA"), light data ("QKLI") and
// texture lists ("QKTL"); written into files with ChunkFileWrite
// (tools/formats/model_writer.h).
#pragma once

#include <cstdint>

#include "graphics/lib/camera/qv_camera.h"
#include "graphics/lib/view/qv_light_slots.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/motion_writer.h"

// The builder's motion with its channel array and key arrays listed.
ChunkFileChunk MotionWriteChunk(const char* tag, const MotionBuilder& motion);
// A camera record {kind, address word of its parameters} followed by the
// parameters.
ChunkFileChunk CameraWriteChunk(uint32_t kind, const QvCameraData& data);
// A record {head word, address word of the data} followed by the data: the
// form of camera records and lights.
ChunkFileChunk RecordWriteChunk(const char* tag, uint32_t head, const std::vector<uint8_t>& data);
// A light {type, address word of its data} followed by the data of the type.
ChunkFileChunk LightWriteChunk(uint32_t type, const QvLightData& data);
// A morph target set (tag "QKMR") with every reference listed.
ChunkFileChunk MorphSetWriteChunk(const MorphSetBuilder& set);
// A texture list: its texture count, then count words.
ChunkFileChunk TextureListWriteChunk(int32_t count);
