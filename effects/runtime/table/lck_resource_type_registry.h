// The resource-type registry (tag "SSES"): the factory that makes the object
// of a resource record, by the record's type tag. The engine registers one
// with LckSystemSet at start-up.
#pragma once

#include <cstdint>

#include "effects/runtime/table/lck_tag_registry.h"

class LckElement;
struct LckResourceRecord;

// A new resource object for the record, or null.
using LckResourceFactory = LckElement* (*)(const LckResourceRecord* record);
// The type tag a factory serves (first character most significant).
using LckResourceTagGetter = uint32_t (*)();

class LckResourceTypeRegistry : public LckTagRegistry {
public:
    LckResourceTypeRegistry();

    // 1 when added (or when no node could be had), 0 when the factory is
    // null or the tag is registered already.
    int32_t Insert(LckResourceFactory factory, LckResourceTagGetter getTag);
    LckResourceFactory Find(uint32_t tag) const;
};
