/*
 * Builds a leaf from the leaf record selected in the data set and manages what it owns: a renderer
 * with its resources, a chain of modules and a few matrix buffers. The constructor draws the life,
 * then makes the renderer, then the modules, which share the leaf's slot with it. A group switch
 * later replaces the modules but keeps the renderer. The caller must select the leaf's record
 * before constructing it or switching its group.
 */
#include "effects/runtime/leaf/lck_leaf.h"

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_number.h"
#include "effects/base/node/lck_node.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/module/lck_module.h"
#include "effects/runtime/module/lck_module_registry.h"
#include "effects/runtime/renderer/lck_quad_node.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "effects/runtime/table/lck_element.h"
#include "framework/core/object.h"

namespace {

// A matrix buffer from the runtime heap, identity; null when the heap has
// no room.
LckMatrix* NewMatrixBuffer() {
    auto* m = static_cast<LckMatrix*>(LckHeapAlloc(sizeof(LckMatrix), 0));
    if (m != nullptr) LckMtxIdentity(m);
    return m;
}

// Takes the pointer by reference and clears it, so a second call does nothing.
void FreeMatrixBuffer(LckMatrix*& m) {
    if (m != nullptr) LckHeapFree(m, 0);
    m = nullptr;
}

void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? word | bit : word & ~bit; }

}  // namespace

LckLeaf::LckLeaf(LckEffectContext* effect, LckEmitterContext* emitter, const LckSpawnFacts& facts)
    : m_depth(facts.depth), m_effect(effect), m_emitter(emitter),
      m_dataSet(effect != nullptr ? effect->dataSet : nullptr) {
    m_tag = PlMakeTag("LKLF");
    m_record = m_dataSet != nullptr ? m_dataSet->SelectedLeaf() : nullptr;
    LckMtxIdentity(&world);
    slot.batchSize = facts.batchSize;
    slot.batchIndex = facts.batchIndex;
    // The steps below use all three pointers, so the leaf is only marked failed; the emitter's
    // RemoveDead takes such leaves out.
    if (m_record == nullptr || m_effect == nullptr || m_emitter == nullptr) {
        m_flags |= LCK_OBJECT_FAILED;
        return;
    }
    slot.kind = int32_t(m_record->rendererKind);
    slot.lists = m_record->lists;
    DrawLife();
    SetResources(facts.resourceA, facts.resourceB);
    // Comes after SetResources because the module factories receive the slot, which by then holds
    // the renderer.
    MakeModules();
    if (slot.renderer != nullptr) {
        SetBit(slot.renderer->renderFlags, LCK_NODE_NO_DEPTH_WRITE, (m_record->flags & LCK_LEAF_NO_DEPTH_WRITE) != 0);
        SetBit(slot.renderer->renderFlags, LCK_NODE_NO_DEPTH_TEST, (m_record->flags & LCK_LEAF_NO_DEPTH_TEST) != 0);
    }
}

LckLeaf::~LckLeaf() {
    DestroyModules();
    FreeMatrixBuffer(m_groupMatrix);
    FreeMatrixBuffer(m_nodeBuffer);
    FreeMatrixBuffer(m_spawnMatrix);
    delete slot.renderer;
    slot.renderer = nullptr;
}

// A negative or NaN minimum gives -1, and a negative maximum fixes the life at the minimum. For 10
// to 20 a spread of 11 is asked, so a draw of 10.6 gives 20.
void LckLeaf::DrawLife() {
    const float low = m_record->lifeMin, high = m_record->lifeMax;
    if (!(low >= 0.0f)) {
        m_life = -1.0f;
    } else {
        m_life = high >= 0.0f ? low + LckTrunc(LckRandSpread(high + 1.0f - low)) : low;
    }
}

// Builds the chain for m_groupKey in the data set's order by appending at the tail. A factory that
// returns null, or an unknown type in first place, fails the whole leaf and deletes the modules
// made so far.
void LckLeaf::MakeModules() {
    LckModuleRegistry* registry = m_effect->registry;
    const uint32_t count = m_dataSet->GetGroupModuleCount(m_groupKey);
    LckModule* tail = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        if (m_dataSet->SelectModule(m_groupKey, i) == 0) continue;
        const LckModuleFactory factory =
            registry != nullptr ? registry->Find(m_dataSet->SelectedModule()->typeId) : nullptr;
        LckModule* module = nullptr;
        if (factory != nullptr) {
            module = factory(m_effect, m_emitter, &slot);
        } else if (i != 0) {
            continue;  // an unknown type past the first is passed over
        }
        if (module == nullptr) {
            DestroyModules();
            m_flags |= LCK_OBJECT_FAILED;
            return;
        }
        if (tail != nullptr) {
            tail->SetNext(module);
        } else {
            m_modules = module;
        }
        tail = module;
    }
}

void LckLeaf::DestroyModules() {
    while (m_modules != nullptr) {
        LckModule* next = m_modules->Next();
        delete m_modules;
        m_modules = next;
    }
}

float LckLeaf::LeafStep() const {
    return (slot.flags & LCK_LEAF_TIME_SCALED) != 0 ? m_effect->step * slot.timeScale : m_effect->step;
}

// A module flagged for the base step ignores the leaf's time scale; the others get the leaf's
// step, for example 0.5 for an effect step of 1 at scale 0.5.
float LckLeaf::ModuleStep(const LckModule* module) const {
    const LckModuleRecord* record = module->Record();
    if (record != nullptr && (record->flags & LCK_MODULE_BASE_STEP) != 0) return m_effect->baseStep;
    return LeafStep();
}

void LckLeaf::Bind(const LckResourceList& list, int32_t index) {
    // A negative index means bind nothing. An index past the list or a missing resource leaves the
    // renderer as it is too.
    if (index < 0 || uint32_t(index) >= list.count || slot.renderer == nullptr) return;
    const uint32_t* entry = list.entries.At<uint32_t>(uint32_t(index));
    if (entry == nullptr || *entry > uint32_t(INT32_MAX)) return;
    LckElement* resource = m_dataSet->GetResource(int32_t(*entry));
    if (resource != nullptr) slot.renderer->SetResource(resource);
}

// An existing renderer is kept, so SetResources can call this again. An unregistered kind gives
// false and leaves the leaf without a renderer.
bool LckLeaf::MakeRenderer() {
    if (slot.renderer != nullptr) return true;
    LckRendererRegistry* registry = LckRendererRegistryGet();
    const LckRendererFactory factory = registry != nullptr ? registry->Find(uint32_t(slot.kind)) : nullptr;
    slot.renderer = factory != nullptr ? factory() : nullptr;
    if (slot.renderer == nullptr) return false;
    if (slot.kind == LCK_RENDERER_MODEL || slot.kind == LCK_RENDERER_QUAD) {
        slot.renderer->blendMode = int32_t(m_record->blendMode);
        SetBit(slot.renderer->renderFlags, LCK_NODE_NO_ALPHA_WRITE, (m_record->flags & LCK_LEAF_MARKED) != 0);
    }
    if (slot.kind == LCK_RENDERER_QUAD) {
        auto* quad = dynamic_cast<LckQuadNodeBase*>(slot.renderer);
        if (quad != nullptr) {
            const float w = m_record->kind8Param1, h = m_record->kind8Param2;
            // With w 2 and h 1 the corners are (-2, 1), (-2, -1), (2, 1) and (2, -1): the left
            // pair first, each from +h to -h.
            const float corners[4][2] = {{-w, h}, {-w, -h}, {w, h}, {w, -h}};
            for (int32_t i = 0; i < 4; ++i) {
                quad->vertices[i].x = corners[i][0];
                quad->vertices[i].y = corners[i][1];
                quad->vertices[i].z = 0.0f;
            }
            quad->halfSize[0] = w;
            quad->halfSize[1] = h;
        }
    }
    return true;
}

void LckLeaf::SetResources(int32_t indexA, int32_t indexB) {
    if (m_record == nullptr) return;
    const LckResourceList* lists = m_record->lists;
    // Only the low 8 bits count, read as signed: 255 becomes -1, which Bind ignores.
    const int32_t a = int8_t(indexA), b = int8_t(indexB);
    switch (slot.kind) {
        case LCK_RENDERER_MODEL: {
            // A model is rebuilt on each call, and the old one must go first because MakeRenderer
            // returns early while a renderer exists. The other kinds keep theirs and only bind
            // again.
            delete slot.renderer;
            slot.renderer = nullptr;
            if (!MakeRenderer()) return;
            slot.renderer->owner = m_emitter->ownerWord;
            Bind(lists[0], a);
            Bind(lists[3], b);
            Bind(lists[1], 0);
            Bind(lists[2], 0);
            // The second entry of this list is bound only when its tag shows the expected type.
            if (lists[2].count >= 2) {
                const uint32_t* entry = lists[2].entries.At<uint32_t>(1);
                LckElement* material =
                    entry != nullptr && *entry <= uint32_t(INT32_MAX) ? m_dataSet->GetResource(int32_t(*entry)) : nullptr;
                if (material != nullptr && material->GetTag() == PlMakeTag("QXMT")) slot.renderer->SetResource(material);
            }
            return;
        }
        case LCK_RENDERER_SPRITE_SCENE:
            if (!MakeRenderer()) return;
            Bind(lists[0], 0);
            // This list is bound as a pair or not at all.
            if (lists[1].count >= 2) {
                Bind(lists[1], 0);
                Bind(lists[1], 1);
            }
            return;
        case LCK_RENDERER_CAMERA:
            if (MakeRenderer()) Bind(lists[1], 0);
            return;
        case LCK_RENDERER_LIGHT:
            if (!MakeRenderer()) return;
            Bind(lists[0], 0);
            Bind(lists[1], 0);
            return;
        case LCK_RENDERER_QUAD:
            if (!MakeRenderer()) return;
            Bind(lists[0], 0);
            slot.renderer->owner = m_emitter->ownerWord;
            return;
        default: return;
    }
}

int32_t LckLeaf::SelectGroup(int32_t key) {
    // The group is looked up through the data set's selection, so a leaf whose record is not
    // selected is refused and keeps its modules.
    if (IsFailed() || m_dataSet == nullptr || m_dataSet->SelectedLeaf() != m_record) return 0;
    const LckModuleGroup* group = m_dataSet->FindGroup(key);
    if (group == nullptr) return 0;
    m_groupKey = int16_t(key);
    DestroyModules();
    if (group->matrixKind != 0) {
        if (m_groupMatrix == nullptr) m_groupMatrix = NewMatrixBuffer();
        if (m_groupMatrix == nullptr) return 0;
        // Freezes the leaf's world matrix at the moment of the switch. Kind 2 also multiplies in
        // the renderer's node matrix when that node is found. The buffer is reused by later
        // switches.
        LckMtxCopy(m_groupMatrix, &world);
        if (group->matrixKind == 2 && slot.renderer != nullptr) {
            LckMatrix node;
            if (slot.renderer->GetNodeMatrix(&node, int32_t(group->nodeIndex)) != 0) {
                LckMtxMul(m_groupMatrix, m_groupMatrix, &node);
            }
        }
        if (group->keepRotation == 0) LckMtxResetRotation(m_groupMatrix, nullptr);
    }
    // Cleared before the new modules are made, so a bit set by their factories through the slot
    // survives.
    slot.flags &= uint16_t(~LCK_LEAF_REPEAT_UPDATE);
    MakeModules();
    return 1;
}

void LckLeaf::DispatchEvent(uint32_t key, int32_t value1, uintptr_t value2) {
    // Next is read after the call, so an event handler must not replace this leaf's modules.
    for (LckModule* m = m_modules; m != nullptr; m = m->Next()) m->DispatchEvent(key, value1, value2);
}

// Made on first use and kept until the leaf is deleted. Null means the heap had no room:
// UpdateWalk then falls back to another parent matrix, and the next call tries again.
LckMatrix* LckLeaf::GetNodeBuffer() {
    if (m_nodeBuffer == nullptr) m_nodeBuffer = NewMatrixBuffer();
    return m_nodeBuffer;
}
