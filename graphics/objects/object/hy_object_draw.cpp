// Object instances: queuing (draw records in per-frame work memory on an
// object packet of the current draw context) and the immediate draw.
#include <GL/gl.h>

#include <cstring>
#include <new>

#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/draw_pass/hy_object_draw_pass.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/system/hy_system.h"
#include "graphics/objects/texture/hy_texture.h"

namespace {

// Meshes DrawImmediate selects, and the model flag that adds render-flag
// bit 1 of the high word.
constexpr uint32_t kImmediateMask = 775;
constexpr uint32_t kModelShaderFlag = 0x10;
constexpr uint32_t kImmediateHighBit = 0x2;

}  // namespace

// Queues this object with default draw words; the other Draw variants differ in the words they
// fill in or in the matrix they push first.
int HyObject::Draw() { return Queue(HyDrawWords{}); }

// Only the pointers go into the words; neither this method nor BuildRecords copies the arrays, and
// count is passed on unchecked.
int HyObject::DrawWithParams(const QvMatrix* matrices, int32_t count, HyMotion* const* motions,
                             const float* frames) {
    HyDrawWords words;
    words.matrices = matrices;
    words.count = count;
    words.motions = motions;
    words.frames = frames;
    return Queue(words);
}

int HyObject::DrawWithParams2(const QvMatrix* matrices, int32_t count) {
    return DrawWithParams(matrices, count, nullptr, nullptr);
}

int HyObject::DrawWithParam(const void* wordC) {
    HyDrawWords words;
    words.wordC = wordC;
    return Queue(words);
}

// A non-zero skip returns before Queue, so no packet is taken and no pose is updated.
int HyObject::DrawFull(int32_t skip, const QvMatrix* matrices, int32_t count, const void* wordC,
                       HyMotion* const* motions, const float* frames) {
    if (skip) return 0;
    HyDrawWords words;
    words.matrices = matrices;
    words.count = count;
    words.wordC = wordC;
    words.motions = motions;
    words.frames = frames;
    return Queue(words);
}

int HyObject::DrawAt(const QvVector* translation, const QvAngleVector* rotation, const QvVector* scale) {
    return DrawAtIf(0, translation, rotation, scale);
}

// Draws with a temporary matrix on the context's stack. Null parts are left out, and with all
// three null the object is drawn at the current matrix. The result is 0 on each path, so it does
// not tell whether something was queued.
int HyObject::DrawAtIf(int32_t skip, const QvVector* translation, const QvAngleVector* rotation,
                       const QvVector* scale) {
    HyDrawContext* context = HyDrawContextGetCurrent();
    QvMatrix* top = context != nullptr ? context->PushMatrix() : nullptr;
    // Without a pushed matrix there is nothing to pop, so this returns before PopMatrix and the
    // stack stays balanced.
    if (top == nullptr) return 0;
    if (translation != nullptr) qvMtxTranslate(top, top, translation);
    if (rotation != nullptr) qvMtxRotateZYX(top, top, rotation->x, rotation->y, rotation->z);
    if (scale != nullptr) qvMtxScale(top, top, scale->x, scale->y, scale->z);
    // Draw has to run between the push and the pop, because Queue takes its packet from the
    // context while this matrix is on top.
    if (!skip) Draw();
    context->PopMatrix();
    return 0;
}

int HyObject::DrawWithMatrix(const QvMatrix* matrix) { return DrawWithMatrixIf(0, matrix); }

int HyObject::DrawWithMatrixIf(int32_t skip, const QvMatrix* matrix) {
    HyDrawContext* context = HyDrawContextGetCurrent();
    QvMatrix* top = context != nullptr ? context->PushMatrix() : nullptr;
    if (top == nullptr) return 0;
    // The caller's matrix is the second operand, so it acts within the space of the current top
    // matrix.
    if (matrix != nullptr) qvMtxMultiply(top, top, matrix);
    if (!skip) Draw();
    context->PopMatrix();
    return 0;
}

// Takes one packet for the whole object tree and hangs the record chain on it. Objects without a
// ready model, or calls without a current context, queue nothing and still return 0.
int HyObject::Queue(const HyDrawWords& words) {
    const HyModel* model = m_block.model;
    if (model == nullptr || model->GetState() != HY_RESOURCE_READY) return 0;
    HyDrawContext* context = HyDrawContextGetCurrent();
    HyDrawPacket* packet = context != nullptr ? context->NewObjectPacket() : nullptr;
    if (packet == nullptr) return 0;
    HyDrawRecord* first = nullptr;
    HyDrawRecord* last = nullptr;
    // The result is not tested: if frame memory runs out, the records linked so far are still
    // queued.
    BuildRecords(nullptr, words, &first, &last);
    if (first != nullptr) {
        packet->callback = HyObjectDrawPass;
        packet->userData = first;
    }
    return 0;
}

// Walks this object and its following siblings, and goes down into the children of each before
// moving on. First and last are shared by the whole recursion, so all records form one chain with
// a parent ahead of its children: a root R with children A and B, where A has a child A1, gives R,
// A, A1, B.
bool HyObject::BuildRecords(HyDrawRecord* parent, const HyDrawWords& words, HyDrawRecord** first,
                            HyDrawRecord** last) {
    const HyDrawContext* context = HyDrawContextGetCurrent();
    for (HyObject* o = this; o != nullptr; o = o->m_nextSibling) {
        HyDrawBlock& block = o->m_block;
        if (o->m_ownMatrices != nullptr || o->m_overrides != nullptr || o->m_child != nullptr) {
            if (parent != nullptr) {
                HyErrorHook(3, HY_ERR_NOT_IMPLEMENTED);
            } else {
                // Update can create m_ownMatrices, so it must come before the record reads that
                // pointer below.
                o->Update();
            }
        } else if (o->m_nodeFlags != nullptr && block.nodeMatrices != nullptr) {
            // Update copies node flags only into an object's own matrices; an object that uses the
            // block's node matrices gets them copied here.
            std::memcpy(block.nodeMatrices->flags, o->m_nodeFlags,
                        size_t(block.nodeMatrices->nodeCount) * sizeof(uint16_t));
        }

        void* memory = HyFrameAlloc(sizeof(HyDrawRecord));
        if (memory == nullptr) return false;
        auto* record = new (memory) HyDrawRecord;
        record->block = block;
        const int32_t slotIndex = o->m_slotIndex;
        // An object with slot index 0 takes its textures from the draw context, any other index
        // selects the object's own slots.
        for (int32_t i = 0; i < HY_OBJECT_TEXTURE_SLOTS; ++i) {
            record->textureSlots[i] = slotIndex != 0       ? o->m_slots[i]
                                      : context != nullptr ? context->GetTextureSlot(i)
                                                           : nullptr;
        }
        record->parent = parent;
        // The draw context keeps no slot index of its own: its index is 0.
        record->slotValue = HyDrawRecordSlotValue(slotIndex);
        record->ownNodeMatrices = o->m_ownMatrices;
        record->words = words;
        if (o->m_extraData != nullptr && o->m_extraSize != 0) {
            // The extra data is copied into frame memory, so the object's buffer may change after
            // queuing. If the copy cannot be allocated, the half-filled record is not linked.
            void* copy = HyFrameAlloc(o->m_extraSize);
            if (copy == nullptr) return false;
            std::memcpy(copy, o->m_extraData, o->m_extraSize);
            record->extraData = copy;
            record->extraSize = o->m_extraSize;
        }
        o->m_changed = 0;
        if (*last != nullptr) {
            (*last)->next = record;
        } else {
            *first = record;
        }
        *last = record;
        // A failure below ends the whole walk, so later siblings get no records either.
        if (o->m_child != nullptr && !o->m_child->BuildRecords(record, words, first, last)) {
            return false;
        }
    }
    return true;
}

// Draws this object at once, without a packet, a draw context, node matrices or its children and
// siblings. A null matrix means the identity.
void HyObject::DrawImmediate(const QvMatrix* matrix, uint32_t flagsLow, uint32_t flagsHigh) {
    const HyModel* model = m_block.model;
    const QvObject* object = model != nullptr ? model->GetModelObject() : nullptr;
    if (object == nullptr) return;
    // Textures are uploaded first so that the draw call that follows can use them.
    if (m_block.texList != nullptr) m_block.texList->Upload();
    if (object->flags & kModelShaderFlag) flagsHigh |= kImmediateHighBit;
    qvModelDrawAt(object, matrix != nullptr ? matrix : &kQvMtxIdentity, nullptr, kImmediateMask,
                  flagsLow, flagsHigh);
    // glFlush makes GL start on the issued commands but does not wait for them to finish.
    glFlush();
}
