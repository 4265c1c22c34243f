// The module registry (tag "LKMS"): the factory of each module type id, in
// five buckets (id mod 5), nodes appended at the end of their bucket,
// duplicates refused; and the default registry, which instances bound
// without a registry use.
#pragma once

#include <cstdint>

#include "effects/base/object/lck_object.h"
#include "effects/runtime/table/lck_tag_registry.h"

class LckModule;
struct LckEffectContext;
struct LckEmitterContext;
struct LckRenderSlot;

using LckModuleFactory = LckModule* (*)(LckEffectContext* effect, LckEmitterContext* emitter,
                                        LckRenderSlot* slot);
using LckModuleTypeIdGetter = uint32_t (*)();

class LckModuleRegistry : public LckObject {
public:
    LckModuleRegistry();
    // Frees every node.
    ~LckModuleRegistry() override;
    LckModuleRegistry(const LckModuleRegistry&) = delete;
    LckModuleRegistry& operator=(const LckModuleRegistry&) = delete;

    // 0 for a null factory (or getter) or an id already registered; 1
    // otherwise, also when the node could not be allocated (nothing added).
    int32_t Insert(LckModuleFactory factory, LckModuleTypeIdGetter typeId);
    // The first factory registered for the id, or null.
    LckModuleFactory Find(uint32_t typeId) const;

private:
    LckTagBuckets m_buckets;
};

LckModuleRegistry* LckDefaultRegistry();
// 1 and stores the registry when none is stored; else 0, nothing changes.
int32_t LckSetDefaultRegistry(LckModuleRegistry* registry);
void LckClearDefaultRegistry();
