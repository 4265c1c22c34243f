// Draw records: what an object instance's Draw copies into per-frame work
// memory for the object draw pass, one record per drawn instance (and per
// attached child), linked in drawing order. The records point at shared
// records (model, motions, texture table, node-matrix records) that must live
// until the frame has been drawn; everything else is a copy.
#pragma once

#include <cstdint>

#include "graphics/objects/pose/hy_pose.h"

class HyModel;
class HyMotion;
class HyTexture;
class HyTexUnit;
class HyMorph;
class HyMorphMotion;
struct QvMatrix;
struct QvSkinInstance;

constexpr int32_t HY_TEX_OFFSET_COUNT = 20;
constexpr int32_t HY_OBJECT_TEXTURE_SLOTS = 8;
constexpr uint32_t HY_OBJECT_COMPONENT_MASK = 1023;

// The part of an instance that every draw record copies whole.
struct HyDrawBlock {
    uint32_t componentMask = HY_OBJECT_COMPONENT_MASK;
    HyModel* model = nullptr;
    HyTexture* texList = nullptr;
    HyMotion* motion = nullptr;
    float frame = 0.0f;
    int32_t texListIndex = -1;  // >= 0: that entry of the table is bound too
    HyMorph* morph = nullptr;   // at most one of morph and morph motion is set
    HyMorphMotion* morphMotion = nullptr;
    float morphFrame = 0.0f;  // where the draw pass samples the morph motion
    HyMotion* blendMotion = nullptr;
    float blendFrame = 0.0f;
    float blendWeight = 0.0f;  // 0..1
    float texOffsetU[HY_TEX_OFFSET_COUNT] = {};  // entry i: texture i of the model
    float texOffsetV[HY_TEX_OFFSET_COUNT] = {};
    HyNodeMatrices* nodeMatrices = nullptr;   // the draw node-matrix record
    HyNodeCallbackEntry* nodeTable = nullptr;  // one entry per node
    QvSkinInstance* vertexSet = nullptr;       // skinned vertex set
    int32_t copyFlag = 0;  // 1 for instances made as copies
};

// Draw words of the Draw variants (0 where a variant does not give them).
struct HyDrawWords {
    const QvMatrix* matrices = nullptr;  // A: one matrix per instance
    int32_t count = 0;                   // B: instance count
    const void* wordC = nullptr;         // C: any value selects an unbuilt path
    HyMotion* const* motions = nullptr;  // D: per-instance motions (null entry: the record's)
    const float* frames = nullptr;       // E: per-instance frames
};

struct HyDrawRecord {
    HyDrawBlock block;
    // The instance's slots when its slot index is not 0, else the draw
    // context's.
    HyTexUnit* textureSlots[HY_OBJECT_TEXTURE_SLOTS] = {};
    HyDrawRecord* next = nullptr;    // null ends the list
    HyDrawRecord* parent = nullptr;  // null for the top instance
    // From the slot index (the instance's, else the context's) 0..6 through
    // the table 0, 0, 1, 2, 3, 4, 5.
    int32_t slotValue = 0;
    HyNodeMatrices* ownNodeMatrices = nullptr;  // processor-side pose, or null
    HyDrawWords words;
    void* extraData = nullptr;  // copy in per-frame work memory, or null
    uint32_t extraSize = 0;
};

// The slot value of a slot index; 0 outside 0..6.
inline int32_t HyDrawRecordSlotValue(int32_t slotIndex) {
    return slotIndex >= 2 && slotIndex <= 6 ? slotIndex - 1 : 0;
}
