// Texture images: one GL texture with its size, level count and filter
// modes, the GL record the drawing code binds, the upload of DDS images and
// the placeholder texture that images waiting for a deferred upload show.
#pragma once

#include <cstdint>

#include "graphics/lib/view/qv_tex_list.h"

// The four-word record the graphics library binds: GL name, two parameter
// words, a word always 0. It is the texture list's entry.
using HyTexGLRecord = QvTexListEntry;

struct HyTexImage {
    HyTexGLRecord* record;  // copy from the graphics system heap, or null
    uint32_t target;
    int32_t width, height, depth;
    int32_t levelCount;
    int16_t magMode;  // 1 linear, else nearest
    int16_t filterMode;
    int16_t appliedMag;  // -1 until set on GL
    int16_t appliedFilter;

    // Target 2-D, no GL record, sizes 0, one level, magnification 1, filter 1.
    void Init();
    // -1 for either selects 1; one level; applied modes -1.
    void ResetFilter(int32_t filter, int32_t mag);
    // Creates a GL texture from a DDS image of size bytes; *recordOut names
    // it and the image keeps a copy of the record. 0 when the image is refused.
    int CreateFromData(const void* image, uint32_t size, HyTexGLRecord* recordOut, int32_t filter,
                       int32_t mag);
    // Uploads into the texture the record names; 0 without an own record, a
    // given record, or an accepted image.
    int ReplaceFromData(const void* image, uint32_t size, HyTexGLRecord* record, int32_t filter,
                        int32_t mag);
    // A new GL name in the own record, then the upload (the deferred upload).
    int Reload(const void* image, uint32_t size);
    // With a null image and not replacing: stores the two words, answers 0.
    // Else names (unless replacing), uploads, applies the filter, stores the
    // words; answers the level count (-1 for a refused image).
    int UploadInto(HyTexGLRecord* record, const void* image, uint32_t size, uint32_t widthWord,
                   uint32_t heightWord, int replace);
    // A GL name with the filter set and no image; kind 0 2-D, 1 3-D, 2 cube.
    int CreateEmpty(HyTexGLRecord* recordOut, int32_t width, int32_t height, int32_t kind,
                    int32_t filter, int32_t mag);
    // The record names the placeholder texture.
    int UsePlaceholder(HyTexGLRecord* recordOut, int32_t filter, int32_t mag);
    // Filter or -1 (kept as it is), magnification or -1 (kept): sets them on
    // the 2-D texture unless they equal the applied pair.
    int SetFilter(int32_t filter, int32_t mag);
    // Deletes the GL texture (never the placeholder), frees the record copy.
    int Release();
};

HyTexGLRecord* HyTexGetGLRecord(HyTexImage* image);

// Uploads every level of an accepted DDS image into the texture bound to its
// target (2-D, 3-D or cube map); replace uses the SubImage calls. Answers the
// number of levels uploaded (GL_TEXTURE_MAX_LEVEL becomes that minus 1), or
// -1 when the image is refused.
int HyDdsUpload(const void* image, uint32_t size, int replace);

// The texture target of an image kind: 2-D (0), 3-D (1) or cube map (2).
uint32_t HyTexTargetOfKind(int32_t kind);
// The GL cube-face target for n = 0 to 5; GL_TEXTURE_2D above 5.
uint32_t HyTexCubeFaceTarget(int32_t n);

// The placeholder: one 2-D texture, linear filters, anisotropy 1, no image.
void HyTexCreatePlaceholder();
void HyTexDeletePlaceholder();
uint32_t HyTexGetPlaceholderName();
