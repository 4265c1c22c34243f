// Rankings survive a killed program: a writer process inserting times and
// saving is killed at spread moments, and the record read back is valid and
// holds every ranking it reported saved; a write of the record cut off at
// any byte reads back as the old or the new tables, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "game/result/ranking/ranking_table.h"
#include "tests/board/backup/mem_backup_device.h"
#include "tests/game/result/ranking/ranking_backup.h"
#include "tests/support/temp_dir.h"

namespace {

// The writer's n-th time: each one ranks first.
int32_t WriterTime(int32_t n) { return 59000 - n; }

[[noreturn]] void Writer(int fd) {
    PlFakeClock clock;
    if (RankingBackup::PowerOn() != 1) _exit(2);
    RankingBackup::Start();
    for (int32_t n = 0;; ++n) {
        const SRankEntry e{n % 6, WriterTime(n), {'K', 'I', 'L', ' '}, 0};
        if (RankingInsertTop(&e) != 1) _exit(3);
        if (CBackupMgr::Save() != 0) _exit(4);
        if (write(fd, &n, sizeof n) != sizeof n) _exit(5);
    }
}

TEST(RankingDurability, AKilledWriterLosesNoSavedRanking) {
    const int reportsBeforeKill[] = {1, 3, 8, 15, 30, 60};
    const int delaysUs[] = {0, 700, 1500, 3000, 200, 5000};
    for (size_t run = 0; run < std::size(reportsBeforeKill); ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        ScopedStateDir state;  // the factory tables
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Writer(fds[1]);
        }
        close(fds[1]);
        int32_t last = -1, n = 0;
        for (int i = 0; i < reportsBeforeKill[run]; ++i) {
            ASSERT_EQ(read(fds[0], &n, sizeof n), ssize_t(sizeof n)) << "the writer stopped";
            last = n;
        }
        usleep(useconds_t(delaysUs[run]));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        while (read(fds[0], &n, sizeof n) == ssize_t(sizeof n)) last = n;
        close(fds[0]);

        ASSERT_EQ(RankingBackup::PowerOn(), 1);
        RankingRecord r{};
        ASSERT_EQ(RankingBackup::ReadBack(&r), 0);
        RankingBackup::PowerOff();
        // The newest saved time or the one after it (saved, not yet
        // reported) leads; the table below it is the writer's times in order.
        const RankingRecord& factory = BackupDefaultRanking();
        const int32_t newest = WriterTime(0) - r.timeTable[0].m_Value;
        EXPECT_TRUE(newest == last || newest == last + 1) << newest << " after " << last;
        for (int32_t i = 1; i < 10; ++i) {
            const int32_t expected =
                newest - i >= 0 ? WriterTime(newest - i) : factory.timeTable[i - newest - 1].m_Value;
            EXPECT_EQ(r.timeTable[i].m_Value, expected) << "position " << i;
        }
    }
}

TEST(RankingDurability, AWriteCutOffAtAnyByteReadsAsOldOrNew) {
    ScopedStateDir state;
    ASSERT_EQ(RankingBackup::PowerOn(), 1);
    RankingBackup::Start();
    RankingRecord old = BackupDefaultRanking();
    *CBackupMgr::GetRanking() = old;
    const SRankEntry e{1, 65000, {'N', 'E', 'W', ' '}, 0};
    ASSERT_EQ(RankingInsertTop(&e), 1);
    RankingRecord fresh = *CBackupMgr::GetRanking();
    RankingBackup::PowerOff();

    amBackupInit();
    BackupRecordDesc pair[2];
    MakePair(pair, 0x100, 0x400, sizeof(RankingRecord), true, true, "KWFD");
    ASSERT_EQ(amBackupRecordMake(&pair[0], &old), 0);
    ASSERT_EQ(amBackupRecordMake(&pair[0], &fresh), 0);
    const int64_t size = int64_t(sizeof(RankingRecord));
    for (int64_t cut = 0; cut <= 2 * size; ++cut) {
        g_mem.Reset();
        RankingRecord buf = old;
        ASSERT_EQ(amBackupRecordWrite(&buf, pair), 0);
        g_mem.writeBudget = cut;
        buf = fresh;
        amBackupRecordWrite(&buf, pair);
        g_mem.writeBudget = -1;
        RankingRecord got{};
        ASSERT_EQ(amBackupRecordRead(pair, &got), 0) << "cut at " << cut;
        const RankingRecord& expect = cut <= size ? old : fresh;
        ASSERT_EQ(std::memcmp(&got, &expect, sizeof got), 0) << "cut at " << cut;
    }
    amBackupExit();
}

}  // namespace
