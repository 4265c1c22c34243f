// Banks for tests: a GL window with the graphics system (models get their GL
// buffers, textures upload), the file server with "data+" on a temporary
// directory, the data-bank manager, and a frame that runs one job step and
// one service pass, as the game's frame does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "framework/core/fake_clock.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "platform/atomic_file.h"
#include "tests/graphics/objects/model/quad_model.h"
#include "tests/support/bank_services.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/bank_writer.h"

class BankTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_GRAPHICS(m_gl);
        ASSERT_TRUE(m_services.Start(m_dir.Path()));
    }
    void TearDown() override {
        m_services.Stop();
        HyTexSysFlush();
    }

    // Writes the bank's file under the name it is read from.
    void Put(int32_t bank, BankWriter& writer) {
        ASSERT_TRUE(writer.WriteFile(m_dir.File(std::string(DataBank_GetName(bank)) + ".bnk")));
    }
    void PutBytes(int32_t bank, const std::vector<uint8_t>& bytes) {
        const std::string path = m_dir.File(std::string(DataBank_GetName(bank)) + ".bnk");
        ASSERT_TRUE(PlatformWriteFileAtomic(path, bytes.data(), bytes.size()));
    }

    // One frame: a job step, then the service pass (one texture upload, the
    // file server, the kit reader). Answers the step's result.
    static int32_t Frame(int32_t operation, uint32_t argument) {
        const int32_t result = DataBank_RunJob(operation, argument);
        HyTexSysService();
        PlFileServerExecute();
        PlAdxServerExecute();
        return result;
    }
    // Frames of a load job until it finishes (at most `limit`); the count.
    static int LoadFrames(int32_t bank, int limit = 200) {
        const uint32_t argument = uint32_t(bank) | (DataBank_GetFlag(bank) != 0 ? 0x40000000u : 0u);
        for (int frame = 1; frame <= limit; ++frame) {
            if (Frame(1, argument) != 2) return frame;
        }
        return -1;
    }

    PlFakeClock m_clock{1000000000, 1000};
    GlGraphics m_gl{64, 64};
    TempDir m_dir;
    BankServices m_services;
};

// A 4 x 4 RGBA image.
inline DdsDesc SmallImage() { return DdsDesc{}; }
