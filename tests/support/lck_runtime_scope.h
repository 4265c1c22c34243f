// The effect runtime started on an area of its own for the life of a test, as
// the game's start-up does, so that runtime heap objects (views, render
// queues, nodes) can be made, with a current renderer registry and its
// render queue. Inside another scope it leaves the runtime to
// the outer one.
#pragma once

#include <cstdint>

#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "effects/runtime/startup/lck_runtime.h"
#include "framework/memory/address_reservation.h"

class LckRuntimeScope {
public:
    explicit LckRuntimeScope(uint32_t size = kDefaultSize)
        : m_area(LckRuntimeIsInitialized() ? nullptr : PlReservationAlloc(size, 64)) {
        if (m_area == nullptr) return;
        LckRuntimeInit(m_area, size);
        if (LckRendererRegistryGet() == nullptr) {
            m_registry = new LckRendererRegistry(LCK_RENDER_QUEUE_CAPACITY);
            LckRendererRegistrySet(m_registry);
        }
    }
    ~LckRuntimeScope() {
        if (m_area == nullptr) return;
        if (m_registry != nullptr && LckRendererRegistryGet() == m_registry) LckRendererRegistryClear();
        delete m_registry;
        LckRuntimeShutdown();
        PlReservationFree(m_area);
    }
    LckRuntimeScope(const LckRuntimeScope&) = delete;
    LckRuntimeScope& operator=(const LckRuntimeScope&) = delete;

    bool Ok() const { return LckRuntimeIsInitialized() != 0; }

private:
    static constexpr uint32_t kDefaultSize = 4u << 20;
    void* m_area;
    LckRendererRegistry* m_registry = nullptr;
};
