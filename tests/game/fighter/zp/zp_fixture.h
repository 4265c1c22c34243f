// A fighting character on the writer-made body of the motion player's tests,
// with a parameter table of sample records (record 0: a hold window of 10
// frames, a remain unit of 4) and a test type table. The character logs its
// state handlers and takes its input from the test.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/file/file_server.h"
#include "framework/task/task.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/zp/zp.h"
#include "tests/game/chara/motion/motion_bank_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/csd_writer.h"

namespace ZpFixture {

inline const CZp::TypeTable kTypeTable = {
    {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, nullptr, 0, nullptr, 0};

class LoggingZp : public CZp {
public:
    using CZp::CZp;
    using CZp::ArrivalCheck;
    using CZp::RouteStep;
    using CZp::m_offsetLatch;

    std::vector<std::string> log;
    InputFrame feed{};

    void StateInit(int32_t id) override { Note("Init", id); }
    void StateCheck(int32_t id) override { Note("Check", id); }
    void StateExec(int32_t id) override { Note("Exec", id); }
    void StateExit(int32_t id) override { Note("Exit", id); }
    void CopyInput() override { m_input = feed; }

    // Handler calls of kind (Init, Check, Exec, Exit) for id.
    int Count(const std::string& kind, int32_t id) const {
        int n = 0;
        for (const std::string& line : log) n += line == kind + " " + std::to_string(id);
        return n;
    }

private:
    void Note(const char* kind, int32_t id) { log.push_back(std::string(kind) + " " + std::to_string(id)); }
};

class ZpTest : public MotionFixture::Banks {
protected:
    void SetUp() override {
        Banks::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(PlFileServerAssign("csd_bin+", PLFS_DEVICE_HOST, (m_csdDir.Path() + "/").c_str(), 1), 1);
        std::vector<CsdRecord> records = CsdSampleTable();
        records[0].quickZoomWindow = 10.0f;
        records[0].damageCountUnit = 4.0f;
        const std::vector<uint8_t> bytes = CsdWrite(records);
        std::ofstream(m_csdDir.File("csd.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        CsdLoad();
        ASSERT_NE(CsdGetRecord(0), nullptr);
        m_system = std::make_unique<MlTaskSystem>();
        m_root = new MlTask(m_system.get());
    }
    void TearDown() override {
        m_system.reset();
        Banks::TearDown();
    }

    LoggingZp* Make(const CZp::CreateParam& param = {0, 0, 0, 0, 1, 0, 0}) {
        auto* zp = new LoggingZp(m_root, param, MotionFixture::BodySetup(), &kTypeTable);
        zp->OnCreate();
        return zp;
    }
    static CZp::StartRecord Start(int32_t request = 12, int32_t baseId = 0) {
        return {request, baseId, 0, 0, 0};
    }
    void Frame() {
        m_system->RunPrepare();
        m_system->RunMain();
        m_system->RunFinish();
    }

    TempDir m_csdDir;
    std::unique_ptr<MlTaskSystem> m_system;
    MlTask* m_root = nullptr;
};

}  // namespace ZpFixture
