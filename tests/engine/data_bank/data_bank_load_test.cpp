// Banks loaded frame by frame from writer-made files: items numbered across
// lists, texture lists over their list's last texture, readiness only after
// the texture uploads, the 1 MiB slices, release and free jobs, the getters
// of banks that are not ready, the failures that leave a bank failed, and
// the wait for a failed bank asked for again.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/data_bank/bank_data.h"
#include "engine/data_bank/data_bank_internal.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "framework/file/adx_system.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/texture/hy_tex_unit.h"
#include "graphics/objects/texture/hy_texture.h"
#include "sound/manager/sound_key_track.h"
#include "sound/manager/sound_manager.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/sound_test_manager.h"
#include "tools/formats/sound_key_writer.h"

namespace {

constexpr int32_t kBank = 320;  // "player_common": no variants, model flag 1

std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(seed + i * 7);
    return out;
}

// List 0: texture, model, texture list, model; list 1: two textures, a
// texture list, a model and a raw item.
BankWriter TwoListBank() {
    BankWriter w;
    w.AddTexture(0, SmallImage(), 1);
    w.AddModel(0, QuadModel(1.0f));
    w.AddTexList(0, {0});
    w.AddModel(0, QuadModel(0.5f));
    w.AddTexture(1, SmallImage(), 2);
    w.AddTexture(1, SmallImage(), 3);
    w.AddTexList(1, {0});
    w.AddModel(1, QuadModel(0.25f));
    w.AddRaw(1, "HCCL", Bytes(40, 9));
    return w;
}

HyTexUnit* UnitOf(int32_t bank, int32_t item) {
    auto* texture = dynamic_cast<HyTexture*>(DataBank_GetItem(bank, item));
    return texture != nullptr ? texture->GetUnit(0) : nullptr;
}

TEST_F(BankTest, TwoListsLoadOverFramesReadyOnlyAfterTheUploads) {
    BankWriter w = TwoListBank();
    Put(kBank, w);
    DataBank_AddRef(kBank);
    const uint32_t argument = uint32_t(kBank) | 0x40000000u;

    // Without texture service the load waits at the second texture for good.
    for (int frame = 0; frame < 40; ++frame) {
        ASSERT_EQ(DataBank_RunJob(1, argument), 2);
        PlFileServerExecute();
        PlAdxServerExecute();
    }
    EXPECT_EQ(DataBank_GetState(kBank), DATA_BANK_LOADING);
    EXPECT_FALSE(DataBank_IsReady(kBank));
    EXPECT_TRUE(HyTexSysIsBusy());

    // With one upload a frame it ends, and only once nothing is pending.
    int frames = 0;
    while (Frame(1, argument) == 2) {
        EXPECT_FALSE(DataBank_IsReady(kBank));
        ASSERT_LT(++frames, 100);
    }
    EXPECT_FALSE(HyTexSysIsBusy());
    ASSERT_TRUE(DataBank_IsReady(kBank));
    EXPECT_EQ(DataBank_GetState(kBank), DATA_BANK_LOADED);

    const uint32_t kinds[] = {4, 1, 17, 1, 4, 4, 17, 1, 6};
    ASSERT_EQ(DataBank_GetItemCount(kBank), 9);
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(DataBank_GetItemKind(kBank, i), kinds[i]) << i;
        EXPECT_NE(DataBank_GetItem(kBank, i), nullptr) << i;
        EXPECT_EQ(DataBank_GetItem(uint32_t(kBank) << 16 | uint32_t(i)), DataBank_GetItem(kBank, i));
    }
    // Each list's texture list takes its units from that list's last texture.
    ASSERT_NE(UnitOf(kBank, 2), nullptr);
    EXPECT_EQ(UnitOf(kBank, 2), UnitOf(kBank, 0));
    EXPECT_EQ(UnitOf(kBank, 6), UnitOf(kBank, 5));
    EXPECT_NE(UnitOf(kBank, 6), UnitOf(kBank, 4));
    EXPECT_TRUE(UnitOf(kBank, 0)->IsLoaded());

    // Three models, two texture lists: the third object has none.
    ASSERT_EQ(DataBank_GetObjectCount(kBank), 3);
    const int32_t models[] = {1, 3, 7}, lists[] = {2, 6, -1};
    for (int32_t j = 0; j < 3; ++j) {
        EXPECT_EQ(DataBank_GetObjectModelIndex(kBank, j), models[j]) << j;
        EXPECT_EQ(DataBank_GetObjectTexListIndex(kBank, j), lists[j]) << j;
        const HyObject* object = DataBank_GetObject(kBank, j);
        ASSERT_NE(object, nullptr) << j;
        EXPECT_EQ(static_cast<HyResource*>(object->GetModel()), DataBank_GetItem(kBank, models[j])) << j;
        EXPECT_EQ(static_cast<HyResource*>(object->GetTexList()), lists[j] < 0 ? nullptr : DataBank_GetItem(kBank, lists[j])) << j;
    }
    // Callers get copies of their own.
    HyObject* copy = DataBank_NewObject(uint32_t(kBank) << 16 | 1u);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, DataBank_GetObject(kBank, 1));
    EXPECT_EQ(static_cast<HyResource*>(copy->GetModel()), DataBank_GetItem(kBank, 3));
    copy->Release();

    // The raw item reads its payload in place, with its size.
    auto* raw = dynamic_cast<CBankData*>(DataBank_GetItem(kBank, 8));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->GetTag(), PlMakeTag("DCNT"));
    EXPECT_EQ(raw->GetState(), 3);
    ASSERT_EQ(DataBank_GetItemSize(kBank, 8), 40u);
    ASSERT_EQ(raw->GetDataSize(), 40u);
    EXPECT_EQ(std::memcmp(raw->GetData(), Bytes(40, 9).data(), 40), 0);
}

TEST_F(BankTest, ASliceEndsAfterTheChunkThatReachesOneMebibyteAndAtEachListEnd) {
    // Unknown tags build empty items, but their payloads count.
    BankWriter w;
    for (size_t size : {700000u, 400000u, 50000u, 10000u}) w.AddRaw(0, "ZZZZ", std::vector<uint8_t>(size));
    w.AddRaw(1, "ZZZZ", std::vector<uint8_t>(16));
    w.AddRaw(1, "ZZZZ", std::vector<uint8_t>(16));
    Put(25, w);
    DataBank_AddRef(25);
    const DataBankMgr* m = DataBankMgrGet();
    int guard = 0;
    while (m->step != 3) {
        ASSERT_EQ(Frame(1, 25), 2);
        ASSERT_LT(++guard, 50);
    }
    std::vector<int32_t> built;
    while (m->step == 3) {
        ASSERT_EQ(Frame(1, 25), 2);
        built.push_back(m->nextItem);
    }
    EXPECT_EQ(built, (std::vector<int32_t>{2, 4, 6}));
    EXPECT_EQ(Frame(1, 25), 1);
    EXPECT_TRUE(DataBank_IsReady(25));
    EXPECT_EQ(DataBank_GetItemKind(25, 0), 0u);
    EXPECT_EQ(DataBank_GetItemSize(25, 1), 400000u);
}

TEST_F(BankTest, ReleaseFreesAtCountOneAndOnlyLogsAtTwo) {
    BankWriter w;
    w.AddRaw(0, "HCCL", Bytes(8, 1));
    Put(25, w);
    DataBank_AddRef(25);
    DataBank_AddRef(25);
    ASSERT_GT(LoadFrames(25), 0);
    ASSERT_TRUE(DataBank_IsReady(25));
    DebugCapture capture(3);
    EXPECT_EQ(Frame(2, 25), 0);
    EXPECT_TRUE(capture.Contains("free refcount sub: (2)DDM_player_common"));
    EXPECT_TRUE(DataBank_IsReady(25));
    DataBank_SubRef(25);
    EXPECT_EQ(Frame(2, 25), 0);
    EXPECT_TRUE(capture.Contains("free : (1)DDM_player_common"));
    EXPECT_EQ(DataBank_GetState(25), DATA_BANK_UNLOADED);
    EXPECT_EQ(DataBank_GetRefCount(25), 1);  // freeing leaves the count alone
    EXPECT_FALSE(DataBank_IsReady(25));
    // A release of a bank that is not loaded does nothing.
    EXPECT_EQ(Frame(2, 25), 0);
    EXPECT_EQ(DataBank_GetState(25), DATA_BANK_UNLOADED);
}

TEST_F(BankTest, GettersAnswerAsForAnAbsentBankWhenNotReadyOrOutOfRange) {
    BankWriter w;
    w.AddModel(0, QuadModel(1.0f));
    w.AddRaw(0, "HCCL", Bytes(8, 1));
    Put(kBank, w);
    DataBank_AddRef(kBank);
    ASSERT_GT(LoadFrames(kBank), 0);
    ASSERT_TRUE(DataBank_IsReady(kBank));
    DataBank_SubRef(kBank);  // loaded, count 0
    EXPECT_EQ(DataBank_GetState(kBank), DATA_BANK_LOADED);
    for (int32_t bank : {kBank, -1, 492, 65535}) {
        SCOPED_TRACE(bank);
        EXPECT_FALSE(DataBank_IsReady(bank));
        EXPECT_EQ(DataBank_GetItemCount(bank), 0);
        EXPECT_EQ(DataBank_GetObjectCount(bank), 0);
        EXPECT_EQ(DataBank_GetItem(bank, 0), nullptr);
        EXPECT_EQ(DataBank_GetItemKind(bank, 0), 0u);
        EXPECT_EQ(DataBank_GetItemSize(bank, 1), 0u);
        EXPECT_EQ(DataBank_GetObject(bank, 0), nullptr);
        EXPECT_EQ(DataBank_NewObject(bank, 0), nullptr);
        EXPECT_EQ(DataBank_GetObjectModelIndex(bank, 0), -1);
        EXPECT_EQ(DataBank_GetObjectTexListIndex(bank, 0), -1);
        EXPECT_EQ(DataBank_FreeItem(bank, 0, 1), 0);
    }
    EXPECT_EQ(DataBank_CountReady(), 0);
    // Raw fields and table rows outside 0..491 answer their defaults.
    EXPECT_EQ(DataBank_AddRef(492), 0);
    EXPECT_EQ(DataBank_GetGroup(-1), -1);
    EXPECT_EQ(DataBank_GetFlag(492), 1);
    EXPECT_EQ(DataBank_GetName(492), nullptr);
    EXPECT_EQ(DataBank_SetShaderTable(-5, nullptr), 0);
    EXPECT_EQ(DataBank_RunJob(1, 600), 0);
    // In range, a bounded release of a bank that is not ready is refused;
    // the unbounded one releases the item.
    DataBank_AddRef(kBank);
    ASSERT_TRUE(DataBank_IsReady(kBank));
    EXPECT_EQ(DataBank_FreeItem(kBank, 2, 1), 0);
    EXPECT_EQ(DataBank_FreeItem(kBank, 1, 1), 1);
    EXPECT_EQ(DataBank_GetItem(kBank, 1), nullptr);
    EXPECT_EQ(DataBank_GetItemKind(kBank, 1), 0u);
}

TEST_F(BankTest, BadFilesFailTheBankAndALaterLoadRetries) {
    BankWriter good;
    good.AddRaw(0, "HCCL", Bytes(32, 3));
    good.AddModel(0, QuadModel(1.0f));
    const std::vector<uint8_t> image = good.Write();
    ASSERT_FALSE(image.empty());
    std::vector<uint8_t> badModel;
    {
        BankWriter w;
        w.AddRaw(0, "HCCL", Bytes(32, 3));
        w.AddRaw(0, "HMDL", Bytes(64, 5));  // no model file
        badModel = w.Write();
    }
    std::vector<uint8_t> pastHeap;  // an item bigger than the whole object heap (1 MiB here)
    {
        BankWriter w;
        w.AddRaw(0, "HCCL", Bytes(32, 3));
        w.AddRaw(0, "HCCL", Bytes(2 << 20, 7));
        pastHeap = w.Write();
    }
    std::vector<uint8_t> wrongTag = image;
    wrongTag[0] = 'X';
    std::vector<uint8_t> flagged = image;  // claims to be relocated already
    flagged[13] |= 0x01;
    std::vector<uint8_t> truncated(image.begin(), image.begin() + int(image.size() / 2));
    std::vector<uint8_t> tooLong = image;  // the raw chunk's payload size past the end
    struct Case {
        const char* name;
        bool write;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // The raw chunk is the first chunk after the header and the entry table.
    size_t rawAt = 0;
    for (size_t at = 16; at + 4 <= image.size(); at += 4) {
        if (std::memcmp(&image[at], "HCCL", 4) == 0) {
            rawAt = at;
            break;
        }
    }
    ASSERT_NE(rawAt, 0u);
    const uint32_t huge = 0x7FFFFFF0u;
    std::memcpy(&tooLong[rawAt + 4], &huge, 4);
    const Case cases[] = {
        {"missing file", false, {}, "cannot read \"player_common.bnk\""},
        {"wrong tag", true, wrongTag, "is no bank image"},
        {"relocated flag set", true, flagged, "is no bank image"},
        // The kit reader pads to whole sectors with zeros: a cut file fails
        // on the zeros where its model should be.
        {"truncated", true, truncated, "couldn't init databank (player_common,1)"},
        {"empty", true, std::vector<uint8_t>(3, 0), "is no bank image"},
        {"chunk past the end", true, tooLong, "[DataBank]"},
        {"model that fails", true, badModel, "couldn't init databank (player_common,1)"},
        // The object heap refuses the item's copy: the load ends, failed,
        // with an error naming the item and the heap's room.
        {"item past the object heap", true, pastHeap,
         "[DataBank] bank 320 (\"player_common.bnk\"): 1 item(s) did not build, the first 1 (2097152 bytes); "
         "object heap 1048576 bytes"},
    };
    DataBank_AddRef(kBank);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(m_dir.File("player_common.bnk").c_str());
        if (c.write) PutBytes(kBank, c.bytes);
        DebugCapture capture(3);
        ASSERT_GT(LoadFrames(kBank), 0);
        EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
        EXPECT_EQ(DataBank_GetState(kBank), DATA_BANK_FAILED);
        EXPECT_FALSE(DataBank_IsReady(kBank));
        EXPECT_EQ(DataBank_GetRefCount(kBank), 1);
        EXPECT_EQ(DataBankRecordGet(kBank)->itemCount, 0);
        EXPECT_EQ(DataBankRecordGet(kBank)->items, nullptr);
    }
    // The file mended, the next load job reads it.
    PutBytes(kBank, image);
    ASSERT_GT(LoadFrames(kBank), 0);
    EXPECT_TRUE(DataBank_IsReady(kBank));
    EXPECT_EQ(DataBank_GetItemCount(kBank), 2);
}

TEST_F(BankTest, ALoadJobForABankNotUnloadedOnlyLogs) {
    BankWriter w;
    w.AddRaw(0, "HCCL", Bytes(8, 1));
    Put(25, w);
    DataBank_AddRef(25);
    ASSERT_GT(LoadFrames(25), 0);
    HyResource* item = DataBank_GetItem(25, 0);
    DebugCapture capture(3);
    EXPECT_EQ(Frame(1, 25), 0);
    EXPECT_TRUE(capture.Contains("entry refcount : (1)DDM_player_common"));
    EXPECT_EQ(DataBank_GetItem(25, 0), item);
}

TEST_F(BankTest, ASoundItemLoadsTheFirstItemsCueSheetIntoTheSoundManagerOnce) {
    SoundTestManager sound;
    BankWriter w;
    w.AddRaw(0, "HSND", SoundTestCueSheet({{10105}}, 4800));
    w.AddRaw(0, "HSND", SoundTestCueSheet({{10106}}, 4800));
    for (int32_t bank : {437, 25}) {
        Put(bank, w);
        DataBank_AddRef(bank);
        ASSERT_GT(LoadFrames(bank), 0);
        ASSERT_TRUE(DataBank_IsReady(bank));
    }
    // Bank 437 fills sheet slot 0 from its first item; bank 25 has no slot.
    for (int32_t slot = 0; slot < 20; ++slot) EXPECT_EQ(SoundCueSheetIsLoaded(slot), slot == 0 ? 1 : 0);
    const int32_t sub = SoundGetSubPlayer();
    SoundPlayCueOnSub(kSoundCueBit | 10106);
    EXPECT_FALSE(sound.IsPlaying(sub, 10106));
    SoundPlayCueOnSub(kSoundCueBit | 10105);
    EXPECT_TRUE(sound.IsPlaying(sub, 10105));
}

TEST_F(BankTest, ASoundKeyItemIsReadInPlaceWithItsSize) {
    const std::vector<uint8_t> keys = SoundKeyTableWrite({{0.0f, 1, 100001}, {0.5f, 0, 10105}});
    BankWriter w;
    w.AddRaw(0, "SKDB", keys);
    Put(25, w);
    EXPECT_EQ(CSoundData(25, 0).Table(), nullptr);  // not loaded yet
    DataBank_AddRef(25);
    ASSERT_GT(LoadFrames(25), 0);
    const CSoundData data(25, 0);
    ASSERT_NE(data.Table(), nullptr);
    EXPECT_EQ(data.Size(), keys.size());
    EXPECT_EQ(data.KeyCount(), 2u);
    EXPECT_EQ(std::memcmp(data.Table(), keys.data(), keys.size()), 0);
    EXPECT_EQ(CSoundData(25, 1).Table(), nullptr);  // no such item
}

TEST_F(BankTest, FreeGroupAndFreeAllJobs) {
    BankWriter w;
    w.AddRaw(0, "HCCL", Bytes(8, 1));
    for (int32_t bank : {161, 162, 25}) {
        Put(bank, w);
        DataBank_AddRef(bank);
        ASSERT_GT(LoadFrames(bank), 0);
    }
    ASSERT_EQ(DataBank_CountReady(), 3);
    EXPECT_EQ(Frame(3, 1), 1);  // group 1: "common" and "commonspr"
    EXPECT_FALSE(DataBank_IsReady(161));
    EXPECT_FALSE(DataBank_IsReady(162));
    EXPECT_TRUE(DataBank_IsReady(25));
    EXPECT_EQ(Frame(4, 0), 1);
    EXPECT_EQ(DataBank_CountReady(), 0);
    EXPECT_EQ(DataBank_GetState(25), DATA_BANK_UNLOADED);
}

// A failed bank asked for again is read again: a wait for it goes on while
// that load is queued and ends with the bank.
TEST_F(BankTest, AFailedBankAskedForAgainIsAwaitedUntilItsNewLoadRuns) {
    ASSERT_EQ(CJobQue_Create(), 1);
    constexpr int32_t kBank = 25;
    const auto jobFrames = [] {
        for (int i = 0; i < 200 && CJobQue::GetUsedCount() > 0; ++i) {
            CJobQue::DoAllJobs();
            HyTexSysService();
            PlFileServerExecute();
            PlAdxServerExecute();
        }
    };
    DebugCapture log;
    DataBank_RequestLoad("test", kBank);  // no file yet
    jobFrames();
    ASSERT_EQ(DataBank_GetState(kBank), DATA_BANK_FAILED);
    EXPECT_EQ(DataBank_Await(kBank, "[Test]", "given up"), DATA_BANK_AWAIT_NEVER);
    EXPECT_TRUE(log.Contains("[Test] bank 25 \"" + std::string(DataBank_GetName(kBank)) +
                             ".bnk\" cannot be read: given up"))
        << log.Text();

    BankWriter w;
    w.AddRaw(0, "HCCL", Bytes(32, 3));
    Put(kBank, w);
    DataBank_RequestLoad("test", kBank);
    EXPECT_FALSE(DataBank_IsUnreachable(kBank)) << "its new load is queued";
    EXPECT_EQ(DataBank_Await(kBank, "[Test]", "given up"), DATA_BANK_AWAIT_LOADING);
    jobFrames();
    EXPECT_EQ(DataBank_Await(kBank, "[Test]", "given up"), DATA_BANK_AWAIT_READY);
    DataBank_RequestRelease("test", kBank);
    DataBank_RequestRelease("test", kBank);
    jobFrames();
    CJobQue_Delete();
}

}  // namespace
