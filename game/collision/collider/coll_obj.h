// The common virtual base of every collider: registries identify colliders
// by their owner id and tell them when they are entered and dropped.
#pragma once

#include <cstdint>

class CCollObj {
public:
    // Two colliders with the same owner id are the same registry entry.
    virtual int32_t GetOwner() = 0;
    virtual ~CCollObj() = default;
    virtual int OnRegister() = 0;
    virtual int OnUnregister() = 0;
};
