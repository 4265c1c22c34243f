// The archive table's lookups and the mount-progress object's states.
#include <gtest/gtest.h>

#include "engine/archive/afs_archive_table.h"
#include "engine/archive/afs_mount_progress.h"
#include "engine/archive/bank_stems.h"

// Checks the lookups between a bank's name and its index, and the mount-progress object behind the
// AfsMountProgress calls. Archive 0 holds banks 0 to 491, and a lookup that fails answers -1 or
// null. The mount test follows the shared object from creation through its advance to deletion.
TEST(BankArchiveTable, LooksUpBankStemsByNameAndIndex) {
    EXPECT_EQ(AfsArchive_GetCount(0), 492);
    EXPECT_STREQ(AfsArchiveTable[0].fileName, "data.afs");
    EXPECT_EQ(AfsArchive_FindName(0, "DDM_boss"), 0);
    EXPECT_EQ(AfsArchive_FindName(0, "credit"), 167);
    EXPECT_EQ(AfsArchive_FindName(0, "test_stage3"), 490);
    EXPECT_STREQ(AfsArchive_GetName(437), "se2_common");
    EXPECT_STREQ(DataBankStem(491), AfsArchive_GetName(491));
    // Absent names, a prefix of a name, other archives and indexes.
    EXPECT_EQ(AfsArchive_FindName(0, "DDM_bos"), -1);
    EXPECT_EQ(AfsArchive_FindName(0, nullptr), -1);
    EXPECT_EQ(AfsArchive_FindName(1, "DDM_boss"), -1);
    EXPECT_EQ(AfsArchive_FindName(-1, "DDM_boss"), -1);
    EXPECT_EQ(AfsArchive_GetCount(1), 0);
    EXPECT_EQ(AfsArchive_GetName(492), nullptr);
    EXPECT_EQ(AfsArchive_GetName(-1), nullptr);
}

TEST(BankArchiveTable, EveryStemIsPresentAndFoundAtItsOwnIndex) {
    for (int32_t bank = 0; bank < DATA_BANK_COUNT; ++bank) {
        ASSERT_NE(DataBankStem(bank), nullptr) << bank;
        // Also shows that the stems differ: if two banks shared one, the lookup could answer only
        // one index and the other bank would fail.
        EXPECT_EQ(AfsArchive_FindName(0, DataBankStem(bank)), bank) << DataBankStem(bank);
    }
}

TEST(AfsMountProgress, CompletesOnItsFirstAdvanceOnly) {
    DataBank_Server();  // before creation: nothing
    EXPECT_EQ(AfsMountProgress_IsMounted(), 0);
    AfsMountProgress_Create();
    AfsMountProgress* p = AfsMountProgress_Get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetTag(), PlMakeTag("BASE"));
    EXPECT_EQ(p->GetState(), AfsMountProgress::kCreated);
    EXPECT_EQ(p->GetStatus() & AFS_MOUNT_COMPLETE, 0u);
    DataBank_Server();
    EXPECT_EQ(p->GetState(), AfsMountProgress::kMounted);
    EXPECT_EQ(p->GetStatus() & AFS_MOUNT_COMPLETE, AFS_MOUNT_COMPLETE);
    EXPECT_EQ(p->GetCounter(), 1);
    // The counter stays at 1, because a mounted object is not advanced again.
    DataBank_Server();
    EXPECT_EQ(p->GetCounter(), 1);
    EXPECT_EQ(AfsMountProgress_IsMounted(), 1);
    // A new object starts over.
    AfsMountProgress_Create();
    // p is not used from here on, since the new object has taken its place; a single delete is
    // then enough, and the next answers 0.
    EXPECT_EQ(AfsMountProgress_IsMounted(), 0);
    EXPECT_EQ(AfsMountProgress_Delete(), 1);
    EXPECT_EQ(AfsMountProgress_Delete(), 0);
    DataBank_Server();  // after deletion: nothing
    EXPECT_EQ(AfsMountProgress_Get(), nullptr);
}
