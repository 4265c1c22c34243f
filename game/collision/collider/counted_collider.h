// A collider kept alive by references: its creator's and each registry's.
#pragma once

#include <cstdint>

#include "game/collision/collider/coll_obj.h"

class CCountedCollider : public CCollObj {
public:
    int32_t GetOwner() override { return m_OwnerId; }
    // Adds a reference; the new count.
    int OnRegister() override { return ++m_RefCount; }
    // Drops a reference; deletes the collider and answers 0 when the count it
    // held was 1 or less, else the new count.
    int OnUnregister() override;
    int32_t GetRefCount() const { return m_RefCount; }

protected:
    // Owner id from the object serial counter; count 1.
    CCountedCollider();

private:
    int32_t m_OwnerId;
    int32_t m_RefCount = 1;
};
