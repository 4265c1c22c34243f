// One module made by the catalogue's registry on a leaf slot whose renderer
// is a quad node that keeps its commands (CommandQuad) and whose resource
// list 1 names a texture list of the test's own (TestTexList), with a view
// of its own made current; frames run the module's update and draw phases.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/modules/catalogue/lck_module_catalogue.h"
#include "effects/runtime/lck_heap.h"
#include "effects/runtime/resource/lck_texture_resource.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "tests/effects/modules/particle/particle_fixture.h"

// A texture list of the given GL names, every texture w x h; the names are
// not deleted with it.
class TestTexList : public LckTextureResource {
public:
    TestTexList(const std::vector<uint32_t>& names, int32_t w, int32_t h) {
        const int32_t n = int32_t(names.size());
        if (!AllocateList(n)) return;
        widths = static_cast<int32_t*>(LckHeapAlloc(uint32_t(4 * n + 4), 0));
        heights = static_cast<int32_t*>(LckHeapAlloc(uint32_t(4 * n + 4), 0));
        for (int32_t i = 0; i < n; ++i) {
            qvTexListEntries(texList)[i].name = names[size_t(i)];
            if (widths != nullptr) widths[i] = w;
            if (heights != nullptr) heights[i] = h;
        }
        Read(nullptr);
    }
    ~TestTexList() override {
        for (int32_t i = 0; texList != nullptr && i < texList->count; ++i) qvTexListEntries(texList)[i].name = 0;
    }
    uint32_t Name(int32_t i) const { return qvTexListEntries(texList)[i].name; }
};

class NodeModuleRig {
public:
    NodeModuleRig(const EffectModuleDesc& module, TestTexList* texture) : texture(texture) {
        EXPECT_TRUE(m_runtime.Ok());
        m_types = new LckResourceTypeRegistry;
        LckSystemClear();
        LckSystemSet(m_types);
        EffectDesc effect = LckTestEffect({module});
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
        for (float& c : quad->colour) c = 1.0f;
        view = new LckView(-1, 3);
        m_previousView = LckGetCurrentView();
        LckSetCurrentView(view);
        m_effect.dataSet = m_set;
        m_effect.drawPermission = 1;
        slot.renderer = quad;
        slot.kind = LCK_RENDERER_QUAD;
        slot.lists = m_set->SelectedLeaf()->lists;
        m_registry = new LckModuleRegistry;
        EffectModules_RegisterAll(m_registry);
        const LckModuleFactory factory = m_registry->Find(module.record.typeId);
        EXPECT_NE(factory, nullptr);
        if (factory != nullptr) this->module = factory(&m_effect, &emitter, &slot);
        LckMtxIdentity(&leaf_);
    }
    ~NodeModuleRig() {
        delete module;
        quad->ClearCommands();
        delete quad;
        LckSetCurrentView(m_previousView);
        delete view;
        delete m_set;
        delete m_registry;
        LckSystemClear();
        delete m_types;
    }
    NodeModuleRig(const NodeModuleRig&) = delete;
    NodeModuleRig& operator=(const NodeModuleRig&) = delete;

    LckMatrix* Leaf() { return &leaf_; }
    // One frame: the commands of the frame before dropped, the update and
    // draw phases, then the module's time step.
    void Frame(float step = 1.0f) {
        quad->ClearCommands();
        LckMtxCopy(&quad->matrix, &leaf_);
        module->UpdatePhase(&leaf_, step);
        module->DrawPhase(&leaf_, step);
        module->OnStep();
        module->SetTime(module->Time() + step);
        emitter.time += step;
    }
    template <class M>
    M* As() const {
        return dynamic_cast<M*>(module);
    }

    LckRuntimeScope m_runtime;
    LckEmitterContext emitter;
    LckRenderSlot slot;
    CommandQuad* quad = nullptr;
    TestTexList* texture = nullptr;
    LckModule* module = nullptr;
    LckView* view = nullptr;

private:
    LckResourceTypeRegistry* m_types = nullptr;
    LckModuleRegistry* m_registry = nullptr;
    std::vector<uint8_t> m_chunk, m_lbrs;
    LckDataSet* m_set = nullptr;
    LckView* m_previousView = nullptr;
    LckEffectContext m_effect;
    LckMatrix leaf_;
};
