// The effect runtime's heap swapped for a small one of its own while this
// lives (the current heap too), so that a test can make the heap refuse; the
// runtime's own heap comes back after. Whatever is made on it must be
// deleted inside the scope.
#pragma once

#include <cstdint>
#include <string>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/object/lck_object.h"
#include "framework/memory/address_reservation.h"

class LckSmallHeapScope {
public:
    explicit LckSmallHeapScope(uint32_t size) : m_area(PlReservationAlloc(size, 64)), m_outer(LckRuntimeHeapGet()) {
        if (m_area == nullptr || m_heap.Init(m_area, size, 32) != 1) return;
        LckRuntimeHeapSet(&m_heap);
        LckHeapSetCurrent(&m_heap);
        m_ok = true;
    }
    ~LckSmallHeapScope() {
        if (m_ok) {
            LckRuntimeHeapSet(m_outer);
            LckHeapSetCurrent(m_outer);
        }
        PlReservationFree(m_area);
    }
    LckSmallHeapScope(const LckSmallHeapScope&) = delete;
    LckSmallHeapScope& operator=(const LckSmallHeapScope&) = delete;

    bool Ok() const { return m_ok; }
    // The heap's refusal messages in text.
    static int32_t Refusals(const std::string& text) {
        int32_t n = 0;
        for (size_t at = text.find("heap alloc fail"); at != std::string::npos; at = text.find("heap alloc fail", at + 1)) ++n;
        return n;
    }

private:
    void* m_area;
    LckHeap* m_outer;
    LckHeap m_heap;
    bool m_ok = false;
};
