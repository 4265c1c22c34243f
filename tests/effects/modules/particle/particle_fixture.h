// The particle emitters' tests: parameter blocks with key lists made by the
// effect data writer, and a rig that builds one module over them with a
// quad renderer, a texture resource and a current camera (default camera:
// right is +x, up is +y, the facing matrix the identity).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/curve/lck_rand_table.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/module/lck_module.h"
#include "effects/runtime/renderer/lck_quad_node.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "effects/runtime/table/lck_element.h"
#include "effects/runtime/table/lck_resource_type_registry.h"
#include "tests/effects/runtime/lck_effect_fixture.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/effect_block_writer.h"
#include "tools/formats/effect_data_writer.h"

// A parameter block: words set by offset, key lists written behind it.
class ParticleBlock {
public:
    explicit ParticleBlock(uint32_t bytes) : m_bytes(bytes, 0) {}

    ParticleBlock& U(uint32_t offset, uint32_t v) {
        std::memcpy(&m_bytes[offset], &v, 4);
        return *this;
    }
    ParticleBlock& F(uint32_t offset, float v) {
        std::memcpy(&m_bytes[offset], &v, 4);
        return *this;
    }
    ParticleBlock& Pair(uint32_t offset, float lo, float hi) {
        return F(offset, lo).F(offset + 4, hi);
    }
    // Key records (each its floats, duration first) as a list that the
    // pointer field at `field` refers to.
    ParticleBlock& Keys(uint32_t field, const std::vector<std::vector<float>>& records) {
        m_keys.push_back({field, records});
        return *this;
    }
    EffectModuleDesc Module(uint32_t type) const {
        EffectBlockWriter w;
        w.Put(m_bytes.data(), m_bytes.size());
        for (const KeyList& list : m_keys) {
            std::vector<uint32_t> at;
            for (const std::vector<float>& r : list.records)
                at.push_back(w.Put(r.data(), 4 * r.size()));
            w.KeyListOf(list.field, at);
        }
        return w.Module(type);
    }

private:
    struct KeyList {
        uint32_t field;
        std::vector<std::vector<float>> records;
    };
    std::vector<uint8_t> m_bytes;
    std::vector<KeyList> m_keys;
};

// A texture resource that reads nothing.
class StubTexture : public LckElement {
public:
    uint32_t GetTypeId() const override { return LckTypeKey("GBIX"); }
    int32_t Read(const void*) override { return 1; }
};

// The leaf's renderer: its commands are kept until the test reads them.
class CommandQuad : public LckQuadNode {
public:
    void Draw(int32_t) override {}
    // The data of the last command of that kind, or null.
    const void* Command(int32_t kind) const {
        const void* found = nullptr;
        for (const LckQuadCommand* c = commandHead; c != nullptr; c = c->next) {
            if (c->kind == kind) found = c->data;
        }
        return found;
    }
    // Drops the commands as a draw would.
    void ClearCommands() {
        for (LckQuadCommand* c = commandHead; c != nullptr;) {
            LckQuadCommand* next = c->next;
            if (c != &firstCommand) LckHeapFree(c, 0);
            c = next;
        }
        commandHead = commandTail = nullptr;
    }
    int32_t CommandCount() const {
        int32_t n = 0;
        for (const LckQuadCommand* c = commandHead; c != nullptr; c = c->next) ++n;
        return n;
    }
};

using ParticleFactory = LckModule* (*)(LckEffectContext*, LckEmitterContext*, LckRenderSlot*);

// A leaf slot whose renderer is a quad node that keeps its commands
// (CommandQuad), over a data set of one effect whose quad leaf carries the
// module record and whose resource list 1 names one texture entry, replaced
// by `texture` when given, or by a stub texture of the rig's own (made on the
// runtime heap once the runtime is up); a view of its own made current.
class QuadLeafRig {
public:
    QuadLeafRig(const EffectModuleDesc& moduleDesc, LckElement* texture, bool ownStub = false)
        : m_ownsTexture(ownStub) {
        EXPECT_TRUE(m_runtime.Ok());
        if (ownStub) texture = new StubTexture;
        m_texture = texture;
        m_types = new LckResourceTypeRegistry;
        LckSystemClear();
        LckSystemSet(m_types);
        EffectDesc effect = LckTestEffect({moduleDesc});
        EffectLeafDesc& leaf = effect.emitters[0].leaves[0];
        leaf.record.rendererKind = LCK_RENDERER_QUAD;
        leaf.resourceLists[0] = {0};
        m_chunk = WriteEffectData({effect});
        m_lbrs = WriteEffectResources({{"GBIX", LCK_RESOURCE_SHARED, {0, 0, 0, 0}, 0, true}});
        m_set = new LckDataSet(m_chunk.data(), m_chunk.size());
        m_set->SelectEffect(0);
        m_set->SelectEmitter(0);
        m_set->SelectLeaf(0);
        m_set->SelectModule(-1, 0);
        m_set->BindResources(m_lbrs.data(), m_lbrs.size());
        if (texture != nullptr) m_set->ReplaceResource(texture, 0, 0);
        quad = new CommandQuad;
        quad->texture = texture;
        view = new LckView(-1, 3);
        m_previousView = LckGetCurrentView();
        LckSetCurrentView(view);
        m_effect.dataSet = m_set;
        slot.renderer = quad;
        slot.kind = LCK_RENDERER_QUAD;
        slot.lists = m_set->SelectedLeaf()->lists;
        LckMtxIdentity(&leaf_);
    }
    ~QuadLeafRig() {
        quad->ClearCommands();
        delete quad;
        LckSetCurrentView(m_previousView);
        delete view;
        delete m_set;
        if (m_ownsTexture) delete m_texture;
        LckSystemClear();
        delete m_types;
    }
    QuadLeafRig(const QuadLeafRig&) = delete;
    QuadLeafRig& operator=(const QuadLeafRig&) = delete;

    LckMatrix* Leaf() { return &leaf_; }

    LckRuntimeScope m_runtime;
    LckEmitterContext emitter;
    LckRenderSlot slot;
    CommandQuad* quad = nullptr;
    LckView* view = nullptr;

protected:
    LckElement* m_texture = nullptr;
    LckEffectContext m_effect;
    LckMatrix leaf_;

private:
    const bool m_ownsTexture;
    LckResourceTypeRegistry* m_types = nullptr;
    std::vector<uint8_t> m_chunk, m_lbrs;
    LckDataSet* m_set = nullptr;
    LckView* m_previousView = nullptr;
};

// One module of `factory` over the block, with texture entry 0 of resource
// list 1 naming the stub texture. srand and the table cursors are reset.
class ParticleRig : public QuadLeafRig {
public:
    ParticleRig(const ParticleBlock& block, uint32_t type, ParticleFactory factory)
        : ParticleRig(block.Module(type), factory) {}
    // The same over a module record made by a block writer.
    ParticleRig(const EffectModuleDesc& moduleDesc, ParticleFactory factory)
        : QuadLeafRig(moduleDesc, nullptr, true), texture(static_cast<StubTexture*>(m_texture)) {
        std::srand(1);
        LckRandResetCursors();
        module = factory(&m_effect, &emitter, &slot);
    }
    ~ParticleRig() { delete module; }

    void NoCamera() { LckSetCurrentView(nullptr); }
    void Camera() { LckSetCurrentView(view); }
    void MoveLeaf(float x, float y, float z) {
        leaf_.m[12] = x;
        leaf_.m[13] = y;
        leaf_.m[14] = z;
    }
    // One frame: the update, then the draw pass; the renderer's commands of
    // the frame before are dropped first.
    void Frame(float step, bool draw = true) {
        quad->ClearCommands();
        module->OnUpdate(&leaf_, step);
        if (draw) module->OnDraw(&leaf_, step);
    }

    StubTexture* const texture;
    LckModule* module = nullptr;
};

// The rig of one module class.
template <class Module>
struct ParticleRigOf : ParticleRig {
    explicit ParticleRigOf(const ParticleBlock& b)
        : ParticleRig(b, Module::kTypeId,
                      [](LckEffectContext* e, LckEmitterContext* m,
                         LckRenderSlot* s) -> LckModule* { return new Module(e, m, s); }) {}
    explicit ParticleRigOf(const EffectModuleDesc& d)
        : ParticleRig(d, [](LckEffectContext* e, LckEmitterContext* m,
                            LckRenderSlot* s) -> LckModule* { return new Module(e, m, s); }) {}
    Module& M() { return *static_cast<Module*>(module); }
};
