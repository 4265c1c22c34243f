// Camera tests with the sample camera motions loaded: bank 161 with a
// motion at every item the views play and bank 193 with the tutorial's,
// read by the data-bank manager from a temporary "data+" directory.
#pragma once

#include <string>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_jobs.h"
#include "framework/core/fake_clock.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "tests/game/stage/camera/camera_fixture.h"
#include "tests/support/bank_services.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/sample_camera_motions.h"

namespace CameraFixture {

class MotionTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        ASSERT_TRUE(m_services.Start(m_dir.Path()));
        BankWriter common;
        for (int32_t item : SampleCameraMotionItems()) {
            while (common.ItemCount() < item) common.AddEmpty(0);
            common.AddRaw(0, "HCAM", SampleCameraMotionOfItem(item));
        }
        BankWriter tutorial;
        tutorial.AddRaw(0, "HCAM", SampleCameraMotion());
        ASSERT_TRUE(Load(161, common));
        ASSERT_TRUE(Load(SAMPLE_BANK_TUTORIAL, tutorial));
    }
    void TearDown() override {
        CameraTest::TearDown();
        m_services.Stop();
    }
    // The banks' motions after the states that hold them.
    void ReleaseResources() override {
        for (int32_t bank : {161, int32_t(SAMPLE_BANK_TUTORIAL)}) {
            DataBank_SubRef(bank);
            DataBank_RunJob(DATA_BANK_JOB_RELEASE, bank);
        }
    }

private:
    bool Load(int32_t bank, BankWriter& writer) {
        if (!writer.WriteFile(m_dir.File(std::string(DataBank_GetName(bank)) + ".bnk"))) return false;
        DataBank_AddRef(bank);
        const uint32_t argument = uint32_t(bank) | 0x40000000u;
        for (int frame = 0; frame < 200; ++frame) {
            const int32_t result = DataBank_RunJob(1, int32_t(argument));
            PlFileServerExecute();
            PlAdxServerExecute();
            if (result != 2) return DataBank_IsReady(bank);
        }
        return false;
    }

    PlFakeClock m_clock{1000000000, 1000};
    TempDir m_dir;
    BankServices m_services;
};

}  // namespace CameraFixture
