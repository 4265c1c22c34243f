// Writes the blocks of 2-D animations: a "DBLK" header (magic, content tag,
// a kept word, the content size) around scene ("SCNE") or texture-list
// ("TEXC") content, little-endian and byte-packed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using SprColour = std::array<uint8_t, 4>;  // red, green, blue, alpha

constexpr SprColour SPR_WHITE = {255, 255, 255, 255};

// 17 bytes: s8 kind, the value's four bytes, s32 frame, f32 slopes.
struct SprKeyDesc {
    int8_t kind = 1;
    uint32_t value = 0;
    int32_t frame = 0;
    float slopeOut = 0.0f;
    float slopeIn = 0.0f;
};

SprKeyDesc SprFloatKey(int32_t frame, float value, int8_t kind = 1, float slopeOut = 0.0f, float slopeIn = 0.0f);
SprKeyDesc SprIntKey(int32_t frame, int32_t value, int8_t kind = 1);
SprKeyDesc SprColourKey(int32_t frame, SprColour value, int8_t kind = 1);

struct SprTrackDesc {
    uint8_t loop = 0;
    std::vector<SprKeyDesc> keys;
};

// Track order of an element animation.
enum SprTrack : int {
    SPR_TRACK_X,
    SPR_TRACK_Y,
    SPR_TRACK_ROTATION,
    SPR_TRACK_SCALE_X,
    SPR_TRACK_SCALE_Y,
    SPR_TRACK_TINT,
    SPR_TRACK_HIDE,
    SPR_TRACK_CELL,
    SPR_TRACK_CORNER0,
    SPR_TRACK_USER0 = SPR_TRACK_CORNER0 + 4,
    SPR_TRACK_COUNT = SPR_TRACK_USER0 + 3,
};

// The 68-byte element record.
struct SprElementDesc {
    uint32_t id = 0;
    float x = 0.0f, y = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float rotation = 0.0f;
    float pivotX = 0.0f, pivotY = 0.0f;
    uint32_t flags = 0x1E;  // relative off; inherits rotation, scale, colour, visibility
    uint32_t reserved[3] = {0, 0, 0};
    uint32_t imageId = 0;
    uint32_t reserved2 = 0;
    int32_t firstChild = -1;
    int32_t nextSibling = -1;
    uint32_t reserved3 = 0;
};

// The image record: 50 bytes, two strings, the cell references.
struct SprImageDesc {
    int8_t kind = 2;
    uint8_t shown = 1;
    int32_t width = 0, height = 0;
    int32_t textureIndex = -1;
    int32_t cellIndex = -1;
    uint32_t supersededDrawMode = 0;  // the word at 18
    uint32_t id = 0;
    SprColour colour = SPR_WHITE;
    std::array<SprColour, 4> corners = {SPR_WHITE, SPR_WHITE, SPR_WHITE, SPR_WHITE};
    uint32_t drawMode = 0;  // the word at 46
    std::string name, secondName;
    std::vector<std::pair<uint16_t, uint16_t>> cellRefs;  // texture id, cell id
};

struct SprPartDesc {
    std::vector<SprElementDesc> elements;
    std::vector<SprImageDesc> images;
};

struct SprElementAnimDesc {
    uint32_t elementId = 0;
    std::array<SprTrackDesc, SPR_TRACK_COUNT> tracks;
};

struct SprAnimationDesc {
    uint32_t frameCount = 0;  // 0 means 300
    std::vector<SprElementAnimDesc> elements;
};

struct SprSceneDesc {
    std::vector<SprPartDesc> parts;
    std::vector<SprAnimationDesc> animations;
};

struct SprCellDesc {
    uint32_t id = 0;
    std::array<float, 4> rect = {0, 0, 0, 0};  // left, top, right, bottom
};

struct SprTextureDesc {
    uint32_t id = 0;
    std::string name;
    std::vector<SprCellDesc> cells;
};

std::vector<uint8_t> SprSceneContent(const SprSceneDesc& scene);
// One record or track as it stands in scene content.
std::vector<uint8_t> SprElementBytes(const SprElementDesc& element);
std::vector<uint8_t> SprImageBytes(const SprImageDesc& image);
std::vector<uint8_t> SprTrackBytes(const SprTrackDesc& track);
std::vector<uint8_t> SprTexListContent(const std::vector<SprTextureDesc>& textures);
// The header around content; the size written is the content's unless given.
std::vector<uint8_t> SprBlock(const char tag[4], const std::vector<uint8_t>& content, uint32_t word = 0);
std::vector<uint8_t> SprBlock(const char tag[4], const std::vector<uint8_t>& content, uint32_t word,
                              int32_t declaredSize);
std::vector<uint8_t> SprWriteScene(const SprSceneDesc& scene);
std::vector<uint8_t> SprWriteTexList(const std::vector<SprTextureDesc>& textures);
