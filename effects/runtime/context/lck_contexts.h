// The shared blocks of an effect instance and of each of its emitter
// instances, which emitters, leaves, modules and renderers read through a
// pointer; and a leaf's render slot, which every module of the leaf keeps.
// Each block lives inside its owner and dies with it.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_maths_types.h"

class LckDataSet;
class LckModuleRegistry;
class LckNode;
struct LckResourceList;

// kind, time, value 1, value 2 (spawn reports of emitters and leaves).
using LckEffectCallback = void (*)(int32_t kind, float time, uint32_t value1, uint32_t value2);

struct LckEffectContext {
    LckEffectContext();

    LckMatrix world;              // set by the owner before each frame
    LckMatrix second;             // not read by the runtime core
    LckDataSet* dataSet = nullptr;
    uint32_t word0 = 0;
    LckModuleRegistry* registry = nullptr;  // makes the modules
    LckNode* owner = nullptr;     // answers node matrices for attachment; may be null
    LckEffectCallback callback = nullptr;
    float baseStep = 0.0f;        // for modules that ignore time scaling
    float step = 0.0f;            // this frame's
    float pendingStep = 0.0f;
    int32_t pending = 0;
    uint32_t word1 = 0;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // copied into every leaf's renderer
    uint32_t word2 = 0;
    int32_t drawPermission = 0;   // effect record flag 0x20, as 0 or 1
    int32_t drawQueued = 0;       // leaves hand their renderers to the render queue
    int32_t reAdvance = 0;        // set by Advance, cleared by Execute
};

struct LckEmitterContext {
    LckEmitterContext();

    LckMatrix matrix;             // recomputed every advance
    float time = 0.0f;
    int32_t repeat = 0;
    int32_t flag004 = 0;          // emitter record flags 0x004 and 0x200 as 0 or 1
    int32_t flag200 = 0;
    uint32_t ownerWord = 0;       // emitter record +60
    LckNode* attachSource = nullptr;
    int32_t drawListCount = 0;
    void* drawList = nullptr;
};

// Leaf flags of the render slot.
enum : uint16_t {
    LCK_LEAF_FRAME_A = 0x01,  // cleared at every update, for modules
    LCK_LEAF_FRAME_B = 0x02,
    LCK_LEAF_KEEP_SPAWN_MATRIX = 0x04,
    LCK_LEAF_TIME_SCALED = 0x10,
    LCK_LEAF_REPEAT_UPDATE = 0x20,
};

// The block of a leaf that its modules point to.
struct LckRenderSlot {
    LckNode* renderer = nullptr;             // null when none was made
    int32_t kind = 0;                        // leaf record +128
    const LckResourceList* lists = nullptr;  // the leaf record's four resource lists
    float timeScale = 1.0f;
    uint16_t batchSize = 0;
    uint16_t batchIndex = 0;
    uint16_t flags = 0;
};
