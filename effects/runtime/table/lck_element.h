// The abstract stream element (tag "SPEB"): base of the runtime's resource
// objects and of the sprite layer's 2-D animation data.
#pragma once

#include <cstdint>

#include "effects/base/object/lck_object.h"

// A four-character type as GetTypeId answers it: first character most
// significant.
constexpr uint32_t LckTypeKey(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 |
           uint32_t(uint8_t(t[2])) << 8 | uint32_t(uint8_t(t[3]));
}

class LckElement : public LckHeapObject {
public:
    LckElement();
    ~LckElement() override;

    // The four-character type of the element (first character most
    // significant).
    virtual uint32_t GetTypeId() const = 0;
    // Reads the element from its record; 1 on success.
    virtual int32_t Read(const void* record) = 0;
};
