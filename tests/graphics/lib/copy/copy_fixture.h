// Writer-made models and their copies in one test heap, so that a copy's
// address words always reach back into the model.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/memory/heap.h"
#include "graphics/lib/model/qv_model_file.h"
#include "tests/support/test_heap.h"
#include "tools/formats/model_writer.h"

template <class T>
std::vector<uint8_t> CopyBytesOf(const std::vector<T>& v) {
    std::vector<uint8_t> out(v.size() * sizeof(T));
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

// One heap for the test: model images and copy blocks.
class CopyHeap {
public:
    explicit CopyHeap(uint32_t bytes = 4u << 20) : m_heap(bytes) {}
    ~CopyHeap() {
        for (void* b : m_blocks) PlHeapFree(b, 0);
    }
    // A block of `bytes` bytes followed by `guard` bytes of 0xA5.
    uint8_t* Block(uint32_t bytes, uint32_t guard = 16) {
        auto* b = static_cast<uint8_t*>(PlHeapAlloc(bytes + guard, 0));
        if (b == nullptr) return nullptr;
        std::memset(b, 0x5A, bytes);
        std::memset(b + bytes, 0xA5, guard);
        m_blocks.push_back(b);
        return b;
    }
    static bool GuardIntact(const uint8_t* block, uint32_t bytes, uint32_t guard = 16) {
        for (uint32_t i = 0; i < guard; ++i) {
            if (block[bytes + i] != 0xA5) return false;
        }
        return true;
    }
    // The model of a written file, loaded in a heap block; null when refused.
    QvObject* Load(const std::vector<uint8_t>& file) {
        uint8_t* image = Block(uint32_t(file.size()), 0);
        if (image == nullptr || file.empty()) return nullptr;
        std::memcpy(image, file.data(), file.size());
        return qvModelFileLoad(image, file.size());
    }
    QvObject* Load(const ModelDesc& d) { return Load(ModelWriteFile(d)); }

private:
    TestHeap m_heap;
    std::vector<void*> m_blocks;
};

// Positions of a quad in x0..x1, y -0.5..0.5.
inline std::vector<uint8_t> QuadPositions(float x0, float x1) {
    return CopyBytesOf<float>({x0, -0.5f, 0, x1, -0.5f, 0, x1, 0.5f, 0, x0, 0.5f, 0});
}
