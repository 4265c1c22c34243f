// A framework heap of its own on a fresh area of the one address reservation,
// the current heap while it lives, so that a test can check at its end that
// every block went back.
#pragma once

#include <cstdint>

class PlHeap;

class TestHeap {
public:
    // Made current unless the heap failed to set up (see IsFailed).
    explicit TestHeap(uint32_t areaSize);
    // The current heap goes back to none; the heap and its area are freed.
    ~TestHeap();
    TestHeap(const TestHeap&) = delete;
    TestHeap& operator=(const TestHeap&) = delete;

    PlHeap* Heap() const { return m_heap; }
    bool IsFailed() const;
    // Blocks in use.
    uint32_t UsedBlocks() const;
    // The heap's consistency check: 1 when sound.
    int Check() const;

private:
    void* m_area = nullptr;
    PlHeap* m_heap = nullptr;
};
