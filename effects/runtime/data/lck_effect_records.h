// The records of an effect data chunk ("LBDA"), read in place once the chunk
// is fixed up: little-endian words and floats; pointer fields are address
// words (framework/core/address_word.h), 0 for none. A data set checks that
// every record it can select lies inside its chunk, 4-byte aligned, before
// anything reads them (lck_data_layout.h).
//
// Effect record -> time keys and emitter records; emitter record -> links
// and leaf records (one per depth); leaf record -> four resource lists and
// module groups; module group -> module records; module record -> the
// module type's own parameter block.
#pragma once

#include <cstdint>

#include "framework/core/address_word.h"

// A pointer field.
struct LckDataPtr {
    uint32_t word;

    template <class T>
    const T* Get() const {
        return PlAddrWordGet<const T>(&word);
    }
    // Element i of an array of pointer fields that this field points to.
    template <class T>
    const T* At(uint32_t i) const {
        const LckDataPtr* array = Get<LckDataPtr>();
        return array != nullptr ? array[i].Get<T>() : nullptr;
    }
};

// Effect record flags.
enum : uint32_t {
    LCK_EFFECT_VIEW_STOP = 0x01,
    LCK_EFFECT_VIEW_TEST = 0x02,
    LCK_EFFECT_DISTANCE_STOP = 0x08,
    LCK_EFFECT_DISTANCE_TEST = 0x10,
    LCK_EFFECT_DRAW_FLAG = 0x20,
    LCK_EFFECT_FLAG_80 = 0x80,
};

struct LckTimeKey {
    float time;
    uint32_t value1;
    uint32_t value2;
};

struct LckEffectRecord {
    uint32_t reserved0;
    uint32_t flags;
    uint32_t reserved8;
    float radius;         // for the view test
    float distanceLimit;  // squared; 0 or less: none
    float startDelay;
    float life;           // negative: no end
    uint32_t timeKeyCount;
    LckDataPtr timeKeys;  // -> pointers -> LckTimeKey, ascending time
    uint32_t emitterCount;
    LckDataPtr emitters;  // -> pointers -> LckEmitterRecord
};

// Emitter record flags.
enum : uint32_t {
    LCK_EMITTER_AT_BIND = 0x001,         // made when the instance is bound
    LCK_EMITTER_OWN_MATRIX = 0x002,      // does not follow the effect's matrix
    LCK_EMITTER_FLAG_004 = 0x004,
    LCK_EMITTER_VIEW_STOP = 0x008,       // view-culled: no advance
    LCK_EMITTER_VIEW_TEST = 0x010,       // view-culled: no draw
    LCK_EMITTER_REPORT = 0x020,          // creations reported through the callback
    LCK_EMITTER_DISTANCE_STOP = 0x040,
    LCK_EMITTER_DISTANCE_TEST = 0x080,
    LCK_EMITTER_TREE = 0x100,            // depth d + 1 spawns under the leaves of depth d
    LCK_EMITTER_FLAG_200 = 0x200,
};

struct LckEmitterLink {
    uint32_t flags;         // 0x01 respawn the target now, 0x02 hand it this matrix
    uint32_t keepRotation;  // 0: the handed matrix keeps only its position
    uint32_t target;        // emitter index in the effect
};

struct LckEmitterRecord {
    uint32_t flags;
    uint32_t id;
    float radius;
    float distanceLimit;
    float startDelay;
    float life;
    uint32_t attachKind;
    uint32_t attachEmitter;
    int32_t attachNode;   // -1: none
    LckDataPtr nodeName;  // -> text ending inside the chunk; used instead of the index
    uint32_t attachMode;
    uint32_t callbackValue1;
    uint32_t callbackValue2;
    uint32_t linkCount;
    LckDataPtr links;     // -> pointers -> LckEmitterLink
    uint32_t ownerWord;
    int32_t repeat;       // negative: forever; 0 or 1: never
    uint32_t leafCount;
    LckDataPtr leaves;    // -> pointers -> LckLeafRecord
};

// count pointers to u32 resource-table indices.
struct LckResourceList {
    uint32_t count;
    LckDataPtr entries;
};

// Leaf record flags.
enum : uint32_t {
    LCK_LEAF_REPORT = 0x001,          // batches reported through the callback
    LCK_LEAF_COMMANDS_ONLY = 0x002,   // the renderer draws only its commands
    LCK_LEAF_VIEW_STOP = 0x004,       // view-culled: no update
    LCK_LEAF_VIEW_TEST = 0x008,       // view-culled: no draw
    LCK_LEAF_DISTANCE_STOP = 0x010,
    LCK_LEAF_DISTANCE_TEST = 0x020,
    LCK_LEAF_NO_DEPTH_WRITE = 0x080,
    LCK_LEAF_BOTH_PARTS = 0x100,
    LCK_LEAF_ATTACHED = 0x200,        // drawn only while attached to a leaf of attachDepth
    LCK_LEAF_MARKED = 0x400,          // renderers made from now on write no alpha
    LCK_LEAF_NO_DEPTH_TEST = 0x800,
};

struct LckLeafRecord {
    uint32_t flags;
    uint32_t id;
    uint32_t keepRotation;
    float lifeMin;
    float lifeMax;
    float spawnStart;
    uint32_t reserved24;
    float interval;
    float duration;
    float chance;
    float batchMin;
    float batchMax;
    float bandNear;
    float bandFar;
    float farChance;
    float farBatchMin;
    float farBatchMax;
    uint32_t callbackValue1;
    uint32_t callbackValue2;
    float radius;
    float cullNear;
    float cullFar;
    uint32_t blendMode;
    uint32_t childNodeFromRenderer;
    uint32_t animatedPose;
    uint32_t nodeIndex;
    uint32_t attachDepth;
    uint32_t reserved108[3];
    float kind8Param1;
    float kind8Param2;
    uint32_t rendererKind;
    LckResourceList lists[4];
    uint32_t blendWord;
    uint32_t reserved168[3];
    uint32_t groupCount;
    LckDataPtr groups;  // -> pointers -> LckModuleGroup
};

struct LckModuleGroup {
    uint32_t reserved0;
    uint32_t key;
    uint32_t matrixKind;
    uint32_t keepRotation;
    uint32_t nodeIndex;
    uint32_t moduleCount;
    LckDataPtr modules;  // -> pointers -> LckModuleRecord
};

// Module record flags.
enum : uint32_t {
    LCK_MODULE_HOLD = 0x01,
    LCK_MODULE_DATA_FLAG2 = 0x02,
    LCK_MODULE_BASE_STEP = 0x04,
    LCK_MODULE_DRAW_FLAG = 0x08,
};

struct LckModuleRecord {
    uint32_t flags;
    uint32_t typeId;
    uint32_t eventKey;
    float windowStart;
    float windowEnd;  // negative: open
    uint32_t reserved20;
    LckDataPtr data;  // the module type's parameter block
};

static_assert(sizeof(LckTimeKey) == 12 && sizeof(LckEffectRecord) == 44);
static_assert(sizeof(LckEmitterLink) == 12 && sizeof(LckEmitterRecord) == 76);
static_assert(sizeof(LckLeafRecord) == 188 && sizeof(LckModuleGroup) == 28);
static_assert(sizeof(LckModuleRecord) == 28);

// "LBRS" resource record: the type tag (first character first), the byte
// offset of its data from the record, flags; the rest is the resource type's.
// A data set hands out only records that lie inside their chunk, aligned.
struct LckResourceRecord {
    char tag[4];
    uint32_t reserved4;
    uint32_t dataOffset;
    uint16_t flags;
    uint16_t reserved14;
};
static_assert(sizeof(LckResourceRecord) == 16);
constexpr uint32_t LCK_RESOURCE_RECORD_BYTES = sizeof(LckResourceRecord);
constexpr uint16_t LCK_RESOURCE_SHARED = 0x40;  // the entry makes no object
