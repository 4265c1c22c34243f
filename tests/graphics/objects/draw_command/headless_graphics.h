// The graphics system started without a display over its own memory, with
// a draw context made current: for tests of what is queued (no GL). The
// effect runtime is started first, as the game does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/objects/draw_command/hy_draw_command.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/support/headless_setup.h"
#include "tests/support/lck_runtime_scope.h"

class HeadlessGraphics : public ::testing::Test {
protected:
    LckRuntimeScope m_runtime;

    void Start(uint32_t frameMemory, uint32_t openPool) {
        HyGraphicsSetup s = HeadlessGraphicsSetup(frameMemory, openPool);
        m_memory.resize(size_t(HyWorkMemorySize(&s)));
        ASSERT_EQ(HySystemInit(nullptr, 0, nullptr, &s, m_memory.data()), 1);
        m_started = true;
        m_context = new HyDrawContext(256);
        HyDrawContextSetCurrent(m_context);
    }
    void SetUp() override { Start(256 * 1024, 64 * 1024); }
    void TearDown() override {
        HyDrawContextSetCurrent(nullptr);
        delete m_context;
        m_context = nullptr;
        if (m_started) HySystemEnd();
        m_started = false;
    }
    void Restart(uint32_t frameMemory, uint32_t openPool) {
        TearDown();
        Start(frameMemory, openPool);
    }

    // The command of packet n (null when it carries none).
    const HyDrawCommand* Command(int32_t n) const {
        HyDrawPacket* p = m_context->Packet(n);
        return (p != nullptr && p->callback == HyCommandListDraw)
                   ? static_cast<const HyDrawCommand*>(p->userData)
                   : nullptr;
    }
    // The stored vertex words of packet n's command.
    std::vector<uint32_t> Words(int32_t n, int32_t wordsPerVertex) const {
        const HyDrawCommand* c = Command(n);
        if (c == nullptr || c->vertices == nullptr) return {};
        const uint32_t* w = static_cast<const uint32_t*>(c->vertices);
        return std::vector<uint32_t>(w, w + c->count * wordsPerVertex);
    }

    std::vector<uint8_t> m_memory;
    bool m_started = false;
    HyDrawContext* m_context = nullptr;
};
