/*
 * Binds a library model to its resource in one of three ways: in place inside the file copy, as a
 * material instance, or as a plain copy. Each way starts with Init, and the two ownership flags
 * record which memory Clear must give back. A model read from a file belongs to the file copy, so
 * Clear drops the pointer without freeing the block. The material instance also remembers its
 * source model, which later motion calls read again. Two matrix stacks are shared by all holders
 * and made on the first Init that can get memory.
 */
#include "graphics/objects/model/hy_model_holder.h"

#include <cstring>

#include "framework/memory/heap.h"
#include "graphics/lib/anim/qv_material_anim.h"
#include "graphics/lib/copy/qv_model_copy.h"
#include "graphics/lib/model/qv_node_traverse.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/objects/chunk_file/hy_chunk_file.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/shader/hy_std_shader.h"

namespace {

// 16384 bytes are 256 matrices of 64 bytes, so this and the matrix count must change together.
constexpr uint32_t kStackBytes = 16384;
constexpr uint32_t kStackMatrices = 256;

QvMatrixStack g_stacks[2];
bool g_stacksMade = false;

void MakeStacks() {
    if (g_stacksMade) return;
    for (QvMatrixStack& s : g_stacks) {
        auto* buffer = static_cast<QvMatrix*>(PlHeapAllocAligned(kStackBytes, 16, 0));
        if (buffer == nullptr) return;
        qvMtxStackInit(&s, buffer, kStackMatrices);
    }
    g_stacksMade = true;
}

}  // namespace

QvMatrixStack* HyModelMatrixStack(int index) {
    return g_stacksMade && (index == 0 || index == 1) ? &g_stacks[index] : nullptr;
}

// Overwrites every field without freeing, so it suits only a new or cleared holder. The fields
// have no initialisers, so Clear must not run before it.
void HyModelHolder::Init() {
    model = nullptr;
    textureList = nullptr;
    textureWork = nullptr;
    qvDrawStatsClear(&stats);
    textureMemory = nullptr;
    ownsMaterialCopy = ownsHeaderCopy = 0;
    material = nullptr;
    source = nullptr;
    nodeValue = 0;
    firstNode = lastNode = singleNode = -1;
    MakeStacks();
}

int HyModelHolder::InitFromData(void* file, size_t size, int32_t prepare) {
    Init();
    // A file may pass with no model or no texture list, hence the separate null tests below.
    if (!HyFindModelChunks(&model, &textureList, file, size)) return 0;
    HyFindMaterialChunk(&material, file, size);
    if (model != nullptr) {
        HyStdShader_RegisterModel(model);
        if (prepare && !(model->flags & QV_OBJECT_CLIENT_ONLY)) qvModelPrepareGL(model, 0);
    }
    if (textureList != nullptr) {
        int32_t count;
        // The list's first word is its entry count, which sizes the work array.
        std::memcpy(&count, textureList, sizeof count);
        textureMemory = PlHeapAlloc(uint32_t(qvTexListSize(count)), 0);
        if (textureMemory != nullptr) qvTexListInit(&textureWork, count, textureMemory);
    }
    if (model != nullptr) qvModelGetStats(&stats, nullptr, model, nullptr, 0);
    return 1;
}

int HyModelHolder::InitForMaterialMotion(const QvObject* from, const QvMotion* motion) {
    Init();
    if (from == nullptr) return 0;
    const uint32_t bytes = qvMaterialAnimSize(from, motion);
    void* block = bytes != 0 ? HyObjectManager_Alloc(bytes) : nullptr;
    // A size of 0 and a failed allocation end alike, with model still null.
    if (block == nullptr) return 0;
    if (qvMaterialAnimBuild(block, from, motion) == 0) {
        HyObjectManager_Free(block);
        return 0;
    }
    // Ownership is recorded only once the build has succeeded; the failure path above has already
    // freed the block.
    ownsMaterialCopy = 1;
    model = static_cast<QvObject*>(block);
    // ApplyMaterialMotion passes this pointer on at each call, so the source model must outlive
    // this holder.
    source = from;
    return 1;
}

int HyModelHolder::InitCopy(const QvObject* from) {
    Init();
    if (from == nullptr) return 0;
    const uint32_t bytes = qvModelWorkSize(from);
    void* block = bytes != 0 ? HyObjectManager_Alloc(bytes) : nullptr;
    if (block == nullptr) return 0;
    if (qvModelCopy(block, from) == 0) {
        HyObjectManager_Free(block);
        return 0;
    }
    ownsHeaderCopy = 1;
    model = static_cast<QvObject*>(block);
    qvModelGetStats(&stats, nullptr, model, nullptr, 0);
    return 1;
}

void HyModelHolder::Clear() {
    if (ownsMaterialCopy) {
        // A material instance draws with its source's meshes, so their GL buffers are not released
        // here.
        HyObjectManager_Free(model);
        ownsMaterialCopy = 0;
    } else {
        // The flags and buffers are reached through the model block, so this must come before the
        // block is freed.
        if (model != nullptr && (model->flags & QV_OBJECT_GL_BUFFERS)) qvModelReleaseGL(model);
        if (ownsHeaderCopy) HyObjectManager_Free(model);
        ownsHeaderCopy = 0;
    }
    model = nullptr;
    textureList = nullptr;
    textureWork = nullptr;
    if (textureMemory != nullptr) PlHeapFree(textureMemory, 0);
    textureMemory = nullptr;
    firstNode = lastNode = singleNode = -1;
}

int HyModelHolder::ApplyMaterialMotion(const QvMotion* motion, float frame) {
    if (!ownsMaterialCopy || model == nullptr || motion == nullptr) return 0;
    // The kind is a field compared as a whole, not a single bit to test.
    if ((motion->flags & QV_MOTION_KIND_MASK) != QV_MOTION_MATERIAL) return 0;
    qvMaterialAnimApply(model, source, motion, frame);
    return 1;
}

uint32_t HyModelHolder::GetStatsWord() const {
    if (model == nullptr) return 0;
    // Counted afresh because stats stays zero in a holder made by InitForMaterialMotion.
    QvDrawStats fresh;
    qvDrawStatsClear(&fresh);
    qvModelGetStats(&fresh, nullptr, model, nullptr, 0);
    return fresh.vertices;
}

void HyModelHolder::GetBaseNodeMatrix(QvMatrix* out, int32_t node) const {
    if (model != nullptr) qvNodeCalcWorldEx(out, model, node, nullptr);
}

void HyModelHolder::GetMotionNodeMatrix(QvMatrix* out, int32_t node, const QvMotion* motion,
                                        float frame) const {
    if (model != nullptr) qvNodeCalcWorld(out, model, node, motion, frame, nullptr);
}
