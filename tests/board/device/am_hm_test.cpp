/*
 * Checks the hardware monitor readings against sensor files that the tests write below a temporary
 * root. One channel numbering spans three kinds of sensor: 0 to 4 are voltages, 5 to 8 fans and 9
 * to 11 temperatures, each kind with its own getter.
 */
#include "board/device/am_hm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/hw_monitor.h"
#include "tests/support/temp_dir.h"

namespace {

class AmHmTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_root.Path() + kDir);
        // The root is a global setting, so TearDown replaces it before m_root and its files go
        // away.
        PlatformHwMonitorSetRoot(m_root.Path());
    }
    void TearDown() override { PlatformHwMonitorSetRoot(""); }
    void Put(const char* name, const char* text) {
        std::ofstream(m_root.Path() + kDir + name) << text;
    }
    static constexpr const char* kDir = "/sys/bus/i2c/devices/0-002e/";
    TempDir m_root;
};

}  // namespace

TEST_F(AmHmTest, ReadingsAreScaledFromTheSensorFiles) {
    // Voltages and temperatures are stored in thousandths: 3300 reads as 3.3 and -5500 as -5.5.
    // Fan speeds are taken as they are, and the final newline is optional.
    Put("in0_input", "3300\n");
    Put("in4_input", "12150");
    Put("fan1_input", "1500\n");
    Put("fan4_input", "0\n");
    Put("temp3_input", "-5500\n");
    EXPECT_EQ(amHmInit(), 0);
    float v = 0;
    int32_t rpm = -1;
    EXPECT_EQ(amHmGetVoltage(0, &v), 0);
    EXPECT_FLOAT_EQ(v, 3.3f);
    EXPECT_EQ(amHmGetVoltage(4, &v), 0);
    EXPECT_FLOAT_EQ(v, 12.15f);
    EXPECT_EQ(amHmGetFan(5, &rpm), 0);
    EXPECT_EQ(rpm, 1500);
    EXPECT_EQ(amHmGetFan(8, &rpm), 0);
    EXPECT_EQ(rpm, 0);
    EXPECT_EQ(amHmGetTemperature(11, &v), 0);
    EXPECT_FLOAT_EQ(v, -5.5f);
    EXPECT_EQ(amHmExit(), 0);
}

TEST_F(AmHmTest, BadChannelsMissingAndUnreadableFiles) {
    Put("in1_input", "volts\n");
    Put("in2_input", "");
    float v = 7;
    int32_t rpm = 7;
    // A channel of another kind or a null pointer gives -2, a file without a usable number -3.
    // Neither may touch the output, so both variables still hold 7 at the end.
    EXPECT_EQ(amHmGetVoltage(5, &v), -2);
    EXPECT_EQ(amHmGetVoltage(-1, &v), -2);
    EXPECT_EQ(amHmGetVoltage(0, nullptr), -2);
    EXPECT_EQ(amHmGetFan(4, &rpm), -2);
    EXPECT_EQ(amHmGetFan(9, &rpm), -2);
    EXPECT_EQ(amHmGetTemperature(8, &v), -2);
    EXPECT_EQ(amHmGetTemperature(12, &v), -2);
    EXPECT_EQ(amHmGetVoltage(3, &v), -3);  // absent
    EXPECT_EQ(amHmGetVoltage(1, &v), -3);  // not a number
    EXPECT_EQ(amHmGetVoltage(2, &v), -3);  // empty
    EXPECT_EQ(v, 7);
    EXPECT_EQ(rpm, 7);
}
