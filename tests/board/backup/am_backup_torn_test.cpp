// Crash safety of backup records: whatever moment a write of a new record
// over an old one is cut off at, or whichever single copy is damaged, a read
// answers either the old or the new record, never a failure and never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "board/backup/am_backup.h"
#include "board/device/am_eeprom.h"
#include "tests/board/backup/mem_backup_device.h"
#include "tests/support/temp_dir.h"

namespace {

using ReadFn = int (*)(const BackupRecordDesc*, void*, int*);
const ReadFn kReads[] = {amBackupRecordRead, amBackupRecordReadRepair};

std::vector<uint8_t> Made(const BackupRecordDesc& desc, std::vector<uint8_t> r) {
    amBackupRecordMake(&desc, r.data());
    return r;
}

struct Variant {
    const char* name;
    bool id;
    bool nearlySame;  // the new record differs from the old in one data byte
};

class AmBackupTornTest : public ::testing::TestWithParam<Variant> {
protected:
    void SetUp() override {
        amBackupInit();
        const uint32_t size = 36;
        MakePair(m_pair, 0x100, 0x200, size, true, GetParam().id, "KWFD");
        std::vector<uint8_t> a(size), b(size);
        for (uint32_t i = 0; i < size; ++i) {
            a[i] = uint8_t(i * 37 + 5);
            b[i] = uint8_t(i * 91 + 200);
        }
        if (GetParam().nearlySame) {
            b = a;
            b[size - 3] ^= 0x10;
        }
        m_old = Made(m_pair[0], a);
        m_new = Made(m_pair[0], b);
    }
    void TearDown() override { amBackupExit(); }

    // Reads with each read function from the same memory; both must answer
    // the expected record, and so must a second read after any repair.
    void ExpectReads(const std::vector<uint8_t>& expect, const std::string& what) {
        std::vector<uint8_t> saved = g_mem.bytes;
        for (ReadFn read : kReads) {
            g_mem.bytes = saved;
            for (int pass = 0; pass < 2; ++pass) {
                std::vector<uint8_t> buf(m_old.size());
                int repair = 0;
                ASSERT_EQ(read(m_pair, buf.data(), &repair), 0) << what << " pass " << pass;
                EXPECT_EQ(repair, 0) << what;
                ASSERT_EQ(buf, expect) << what << " pass " << pass;
            }
        }
    }

    BackupRecordDesc m_pair[2];
    std::vector<uint8_t> m_old, m_new;
};

}  // namespace

TEST_P(AmBackupTornTest, WriteCutOffAtEveryByte) {
    const int64_t size = int64_t(m_old.size());
    for (int64_t cut = 0; cut <= 2 * size; ++cut) {
        g_mem.Reset();
        std::vector<uint8_t> buf = m_old;
        ASSERT_EQ(amBackupRecordWrite(buf.data(), m_pair), 0);
        g_mem.writeBudget = cut;
        buf = m_new;
        amBackupRecordWrite(buf.data(), m_pair);
        g_mem.writeBudget = -1;
        // Up to the whole mirror the primary still holds the old record; a
        // primary cut short is answered from the complete new mirror.
        const std::vector<uint8_t>& expect = cut <= size ? m_old : m_new;
        ExpectReads(expect, "cut at " + std::to_string(cut));
    }
}

TEST_P(AmBackupTornTest, EitherCopyDamagedAtAnyByte) {
    for (uint32_t copy = 0; copy < 2; ++copy) {
        for (uint32_t at = 0; at < m_new.size(); ++at) {
            for (uint8_t mask : {0x01, 0x80, 0xFF}) {
                g_mem.Reset();
                std::vector<uint8_t> buf = m_new;
                ASSERT_EQ(amBackupRecordWrite(buf.data(), m_pair), 0);
                g_mem.bytes[m_pair[copy].address + at] ^= mask;
                ExpectReads(m_new, "copy " + std::to_string(copy) + " byte " + std::to_string(at));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Records, AmBackupTornTest,
                         ::testing::Values(Variant{"CrcAndId", true, false},
                                           Variant{"CrcOnly", false, false},
                                           Variant{"OneByteApart", true, true}),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// The game-settings shape: EEPROM 0x1000 / 0x1080, 36 bytes, CRC and id.
const BackupRecordDesc kKillPair[2] = {
    {&AmBackupEepromDevice, 0x1000, 36, 1, 1, {'K', 'W', 'F', 'D'}},
    {&AmBackupEepromDevice, 0x1080, 36, 1, 1, {'K', 'W', 'F', 'D'}},
};

void Fill(uint8_t* record, uint32_t counter) {
    for (int i = 0; i < 4; ++i) record[12 + i] = uint8_t(counter >> (8 * i));
    for (int k = 16; k < 36; ++k) record[k] = uint8_t(counter * 7 + k);
}

// The counter of a self-consistent record, or 0.
uint32_t Counter(const uint8_t* record) {
    uint32_t counter = 0;
    for (int i = 0; i < 4; ++i) counter |= uint32_t(record[12 + i]) << (8 * i);
    for (int k = 16; k < 36; ++k) {
        if (record[k] != uint8_t(counter * 7 + k)) return 0;
    }
    return counter;
}

}  // namespace

TEST(AmBackupKill, KilledWriterLeavesAValidRecord) {
    ScopedStateDir state;
    const int delaysUs[] = {300, 1000, 2500, 4000, 7000, 11000};
    for (uint32_t run = 1; run <= sizeof delaysUs / sizeof delaysUs[0]; ++run) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            amBackupInit();
            if (amEepromInit() != 0) _exit(2);
            uint8_t record[36] = {};
            for (uint32_t i = 0;; ++i) {
                Fill(record, run << 24 | i);
                if (amBackupRecordWrite(record, kKillPair) != 0) _exit(3);
                if (i == 0 && write(fds[1], "w", 1) != 1) _exit(4);
            }
        }
        close(fds[1]);
        char c;
        ASSERT_EQ(read(fds[0], &c, 1), 1) << "the writer did not start";
        close(fds[0]);
        usleep(delaysUs[run - 1]);
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        amBackupInit();
        ASSERT_EQ(amEepromInit(), 0);
        uint8_t record[36] = {};
        ASSERT_EQ(amBackupRecordRead(kKillPair, record), 0) << "run " << run;
        uint32_t counter = Counter(record);
        EXPECT_EQ(counter >> 24, run) << "the record of this run, self-consistent";
        uint8_t primary[36];
        EXPECT_EQ(amBackupRecordReadOne(&kKillPair[0], primary), 0);
        amEepromExit();
        amBackupExit();
    }
}
