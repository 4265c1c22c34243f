// The runtime's DDS uploader and "DDM " / "PVMH" texture lists.
//
// Every image is read with its byte count: the object layer's header parse
// (graphics/objects/texture/hy_dds.h) checks the format and that every level
// lies inside the bytes given before the first GL call. A refused image
// uploads nothing and answers -1.
#pragma once

#include <cstdint>

#include "graphics/objects/texture/hy_dds.h"

struct QvTexList;

// What LckDdsUpload accepts, without GL: 1 and the parse, or 0. The file's
// bit count must match the pixel size of its mask row, and its first level
// must hold data.
int LckDdsCheck(const void* image, uint32_t size, HyDdsInfo* info);
// The levels LckDdsUpload hands to GL, in order, of an accepted image: those
// of the first face (a volume's first slice) up to the first level without
// data. Answers their number (at most 32, the parse's limit).
constexpr int32_t LCK_DDS_MAX_LEVELS = 32;
int32_t LckDdsUploadLevels(const HyDdsInfo& info, HyDdsLevel levels[LCK_DDS_MAX_LEVELS]);

// Uploads the DDS image into the texture bound to GL_TEXTURE_2D (the levels
// of its first face) and reports its width and height (from a readable
// header). Compressed chains (DXT1, DXT3, DXT5) stop before the first level
// below 4 x 4; uncompressed formats follow the 12-row mask table with
// packed rows. GL_TEXTURE_MAX_LEVEL = levels uploaded - 1. Answers the
// file's level count (the mipmap count with flag 0x20000, else 1), or -1.
int32_t LckDdsUpload(const void* image, uint32_t size, int32_t* width, int32_t* height);

// The 16-bit count at byte 10 of a "DDM " (or "PVMH") file; -1 for another
// magic or fewer than 12 bytes.
int32_t LckDdmCount(const void* file, uint32_t size);
int32_t LckPvmhCount(const void* file, uint32_t size);

// Visits the images of the first `count` "DSCK" chunks of a "DDM " file in
// order (the DDS image 16 bytes into the chunk, its bytes, its index);
// other chunks are skipped. Answers the count, or -1 with nothing visited
// for a wrong magic or a walk that ends or meets a chunk running past the
// file (or one too short to hold an image head) before the count is
// reached.
using LckDdmVisit = void (*)(const uint8_t* image, uint32_t size, int32_t index, void* context);
int32_t LckDdmWalk(const void* file, uint32_t size, LckDdmVisit visit, void* context);

// Uploads the "DSCK" chunks of a "DDM " file into the list's entries in
// turn, each into a new GL texture with the filters of LckDdsUploadChunk,
// until the file's count is reached; other chunks are skipped. widths and
// heights (count words each) may be null. The file is refused (-1, nothing
// uploaded) when LckDdmWalk refuses it or the list is shorter than the count.
// An image inside the file that is refused leaves its texture empty.
// Answers 0.
int32_t LckDdmUpload(QvTexList* list, const void* file, uint32_t size, int32_t* widths,
                     int32_t* heights);

// The filters of an uploaded texture bound to GL_TEXTURE_2D: minification
// GL_LINEAR for one level, else GL_LINEAR_MIPMAP_LINEAR, magnification
// GL_LINEAR, anisotropy 1.0.
void LckDdsSetFilters(int32_t levels);

// A new GL texture (name into *texture, left bound) holding the DDS image 16
// bytes into the chunk of size bytes; minification GL_LINEAR for one level,
// else GL_LINEAR_MIPMAP_LINEAR, magnification GL_LINEAR, anisotropy 1.0.
// 0, or -1 with no texture made when the image is refused.
int32_t LckDdsUploadChunk(uint32_t* texture, const void* chunk, uint32_t size, int32_t* width,
                          int32_t* height);
