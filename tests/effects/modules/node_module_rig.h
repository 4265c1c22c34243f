// One module made by the catalogue's registry on a leaf slot whose renderer
// is a quad node that keeps its commands (CommandQuad) and whose resource
// list 1 names a texture list of the test's own (TestTexList), with a view
// of its own made current; frames run the module's update and draw phases.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/base/heap/lck_heap.h"
#include "effects/modules/catalogue/lck_module_catalogue.h"
#include "effects/runtime/resource/lck_texture_resource.h"
#include "game/stage/effect_commands/game_effect_modules.h"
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

class NodeModuleRig : public QuadLeafRig {
public:
    NodeModuleRig(const EffectModuleDesc& module, TestTexList* texture)
        : QuadLeafRig(module, texture), texture(texture) {
        for (float& c : quad->colour) c = 1.0f;
        m_effect.drawPermission = 1;
        m_registry = new LckModuleRegistry;
        GameEffectModules_Register();
        EffectModules_RegisterAll(m_registry);
        const LckModuleFactory factory = m_registry->Find(module.record.typeId);
        EXPECT_NE(factory, nullptr);
        if (factory != nullptr) this->module = factory(&m_effect, &emitter, &slot);
    }
    ~NodeModuleRig() {
        delete module;
        delete m_registry;
    }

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

    TestTexList* const texture;
    LckModule* module = nullptr;

private:
    LckModuleRegistry* m_registry = nullptr;
};
