// The effect runtime started on an area of its own for the life of a test, as
// the game's start-up does, so that runtime heap objects (views, render
// queues, nodes) can be made. Inside another scope it leaves the runtime to
// the outer one.
#pragma once

#include <cstdint>

#include "effects/runtime/startup/lck_runtime.h"
#include "framework/memory/address_reservation.h"

class LckRuntimeScope {
public:
    explicit LckRuntimeScope(uint32_t size = kDefaultSize)
        : m_area(LckRuntimeIsInitialized() ? nullptr : PlReservationAlloc(size, 64)) {
        if (m_area != nullptr) LckRuntimeInit(m_area, size);
    }
    ~LckRuntimeScope() {
        if (m_area == nullptr) return;
        LckRuntimeShutdown();
        PlReservationFree(m_area);
    }
    LckRuntimeScope(const LckRuntimeScope&) = delete;
    LckRuntimeScope& operator=(const LckRuntimeScope&) = delete;

    bool Ok() const { return LckRuntimeIsInitialized() != 0; }

private:
    static constexpr uint32_t kDefaultSize = 4u << 20;
    void* m_area;
};
