// Model-library chunk files ("QKIF") as the object layer reads them: a
// resource's private copy is fixed up once, in place, and its chunks are
// found by tag. Framing, the walk and the fix-up are the graphics library's
// (graphics/lib/model/qv_model_file.h); every walk stops at the end chunk,
// after the chunk count and at the end of the copy.
//
// A reader that meets a broken copy (a chunk, data offset or relocation
// entry outside it, a second fix-up, a record that does not fit) reports
// error 62 (models, texture lists, materials, cameras, lights) or 64
// (motions) at level 3 and answers 0; its outputs stay null.
#pragma once

#include <cstddef>
#include <cstdint>

struct QvObject;

// Bytes up to and including the end chunk; 0 when the data is no chunk file.
size_t HyChunkFileSize(const void* file, size_t size);

// Fixes the copy up (at most once per copy) and gives its chunk count and
// first chunk. 1, or 0 (error 62) with the copy unchanged.
int HyChunkFileBegin(void* file, size_t size, int32_t* count, uint8_t** firstChunk);

// Fixes the copy up and answers the first chunk's data, or null with a
// message (error 62) and the copy unchanged; a second call on one copy is
// refused.
void* HyRelocateData(void* file, size_t size);

// Fixes the copy up; the texture list is the last "QKTL" chunk before the
// first "QKOB" chunk, whose checked model ends the walk. A copy without a
// model chunk answers 1 with a null model.
int HyFindModelChunks(QvObject** model, void** textureList, void* file, size_t size);
// On a copy whose first word is "QKIF" and that is fixed up already: the
// last "QKMT" chunk before the end chunk. Answers 1, 0 when the copy is not
// fixed up or the walk leaves it.
int HyFindMaterialChunk(void** material, void* file, size_t size);
// Fixes the copy up; the first "QKMA", "QKMC", "QKML" or "QKMO" chunk,
// checked as a motion (error 64 when broken).
int HyFindMotionChunk(void** motion, void* file, size_t size);
// Fixes the copy up; the camera record {form word, address word of its
// parameters} of the first "QKCA" chunk. 0 with a null record when the copy
// holds none.
int HyFindCameraChunk(void** cameraRecord, void* file, size_t size);

// A record with its motion: camera records with camera motions, light data
// with light motions. Both null when empty.
struct HyPairedHolder {
    void* record;
    void* motion;
    void Clear() { record = motion = nullptr; }
};

// Fix the copy up; the first "QKCA" (camera) or "QKLI" (light) chunk gives
// the record, the first "QKMC" or "QKML" chunk the motion. The walk ends
// when both are found.
int HyFindCameraMotionChunks(HyPairedHolder* pair, void* file, size_t size);
int HyFindLightChunks(HyPairedHolder* pair, void* file, size_t size);
