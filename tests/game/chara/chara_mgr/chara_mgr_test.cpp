// The character manager: registrations and look-ups, creation by type and
// its refusals, pausing and stepping, coordinate frames, data requests, the
// task-tree stop and the application task systems' passes.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/job_que.h"
#include "game/bosses/boss/boss.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/flow/app/app_task_system.h"
#include "tests/game/fighter/zp/zp_fixture.h"

namespace {

using namespace ZpFixture;

// Counts its own draws.
class DrawCountingZp : public LoggingZp {
public:
    using LoggingZp::LoggingZp;
    int draws = 0;
    // The base Draw is not called, so a test sees only whether the draw pass reached the
    // character.
    void Draw() override { ++draws; }
};

// Fixture that puts a character manager under the root task of ZpTest. Characters made here hang
// below the manager's own parent task, so MgrFrame drives them through the same passes as the
// manager itself.
class CharaMgr : public ZpTest {
protected:
    void SetUp() override {
        ZpTest::SetUp();
        // A failed assertion or a skip in the base SetUp only leaves that function, so it is
        // checked again here before m_root is used.
        if (IsSkipped() || HasFatalFailure()) return;
        m_mgr = CCharaMgr::Create(m_root);
        ASSERT_NE(m_mgr, nullptr);
        ASSERT_EQ(CCharaMgr::Get(), m_mgr);
    }
    // Builds a character directly instead of through the manager's factory, so OnCreate has to be
    // called by hand. The task tree keeps the object: remove it with Kill and then MgrFrame, not
    // with delete.
    DrawCountingZp* Chara(int32_t slot, int32_t side, int32_t area) {
        auto* zp = new DrawCountingZp(CCharaMgr::GetCharaParent(), {0, 0, slot, side, area, 0, 0},
                                      MotionFixture::BodySetup(), &kTypeTable);
        zp->OnCreate();
        return zp;
    }
    // Entry i of the list becomes the boss variant of record i, and the other records keep their
    // sample values. The index is not checked, so the list must not be longer than the sample
    // table.
    void WriteBossVariants(const std::vector<int32_t>& variants) {
        std::vector<CsdRecord> records = CsdSampleTable();
        for (size_t i = 0; i < variants.size(); ++i) records[i].bossVariant = variants[i];
        const std::vector<uint8_t> bytes = CsdWrite(records);
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before CsdLoad reads it.
        std::ofstream(m_csdDir.File("csd.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        CsdLoad();
    }
    // The manager's frame as its parent system runs it.
    void MgrFrame() {
        // Kill alone does not remove a character. A test has to run these passes before it can
        // expect the look-ups to have forgotten it.
        m_system->RunPrepare();
        m_system->RunMain();
        m_system->RunDraw();
        m_system->RunFinish();
        m_system->DeleteKilled();
    }

    CCharaMgr* m_mgr = nullptr;
};

// The rival has slot and side 1 but area 2, so an area look-up that compared the slot or the side
// instead would miss it.
TEST_F(CharaMgr, LookUpsFindEachCharacterByItsWordsAndForgetItWhenItIsDestroyed) {
    DrawCountingZp* player = Chara(0, 0, 1);
    DrawCountingZp* rival = Chara(1, 1, 2);
    EXPECT_EQ(CCharaMgr::GetPlayerChara(0), player);
    EXPECT_EQ(CCharaMgr::GetRivalChara(1), rival);
    // The area look-up returns the pointer as an integer, with 0 for no character, hence the cast.
    EXPECT_EQ(CCharaMgr::GetCharaByArea(2), reinterpret_cast<intptr_t>(rival));
    EXPECT_EQ(CCharaMgr::FindChara(rival->GetHandle()), rival);
    EXPECT_TRUE(CCharaMgr::HasChara(player->GetHandle()));
    EXPECT_EQ(CCharaMgr::GetPlayerChara(2), nullptr);
    EXPECT_EQ(CCharaMgr::GetRivalChara(3), nullptr);  // outside the array

    // The handle is copied first because MgrFrame destroys the rival, and its pointer must not be
    // read after that.
    const int32_t handle = rival->GetHandle();
    rival->Kill();
    MgrFrame();  // the manager's Finish deletes it
    EXPECT_EQ(CCharaMgr::GetPlayerChara(1), nullptr);
    EXPECT_EQ(CCharaMgr::GetRivalChara(1), nullptr);
    EXPECT_EQ(CCharaMgr::GetCharaByArea(2), 0);
    EXPECT_EQ(CCharaMgr::FindChara(handle), nullptr);
    EXPECT_FALSE(CCharaMgr::HasChara(handle));
    EXPECT_EQ(CCharaMgr::GetPlayerChara(0), player);
}

TEST_F(CharaMgr, SevenCharactersFillTheLiveListAndAnEmptiedEntryIsUsedAgain) {
    std::vector<DrawCountingZp*> charas;
    // Seven characters share three slots, three sides and four areas (slots run 0, 1, 2, 0, 1, 2,
    // 0), so only the handle tells them all apart.
    for (int32_t i = 0; i < 7; ++i) charas.push_back(Chara(i % 3, i % 3, i % 4));
    EXPECT_EQ(m_mgr->GetLiveCount(), 7);
    for (DrawCountingZp* zp : charas) EXPECT_EQ(CCharaMgr::FindChara(zp->GetHandle()), zp);

    // An eighth is refused, by the factory and by the registry.
    m_mgr->CreateChara({0, 0, 0, 0, 0, 0, 0});
    // This one is constructed in spite of the full list, but it is never registered, so its handle
    // finds nothing. The object still exists and has to be killed separately.
    DrawCountingZp* eighth = Chara(2, 2, 3);
    EXPECT_EQ(CCharaMgr::FindChara(eighth->GetHandle()), nullptr);
    eighth->Kill();

    // An entry in the middle is emptied, not the last one, so the newcomer has to fill a gap. The
    // count goes from 7 to 6 and back to 7.
    charas[3]->Kill();
    MgrFrame();
    DrawCountingZp* again = Chara(0, 0, 0);
    EXPECT_EQ(CCharaMgr::FindChara(again->GetHandle()), again);
    EXPECT_EQ(m_mgr->GetLiveCount(), 7);
}

TEST_F(CharaMgr, CreationByTypeAndItsRefusals) {
    WriteBossVariants({0, 1, 2, 3, -1});
    struct Case {
        int32_t type, slot, side, area, record;
        bool created;
    };
    // Each refused row differs from the first row in a single word, so a refusal can be put down
    // to that word: type 11 or -1, slot 3, side -1, area 4, record 174 or -1.
    const Case cases[] = {
        {0, 0, 0, 1, 0, true},   {9, 1, 1, 2, 0, true},   {10, 2, 2, 3, 3, true},
        {11, 0, 0, 1, 0, false}, {-1, 0, 0, 1, 0, false}, {0, 3, 0, 1, 0, false},
        {0, 0, -1, 1, 0, false}, {0, 0, 0, 4, 0, false},  {0, 0, 0, 1, 174, false},
        {0, 0, 0, 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " record " << c.record);
        // Created characters stay alive through the loop, so the count is compared with its value
        // before the call. Only three are created, which keeps the list below its limit of seven
        // and rules out a full list as the cause of a refusal.
        const int32_t before = m_mgr->GetLiveCount();
        CCharaMgr::EntryChara({0, c.type, c.slot, c.side, c.area, c.record, 0});
        EXPECT_EQ(m_mgr->GetLiveCount(), before + (c.created ? 1 : 0));
        if (c.created) {
            ASSERT_NE(CCharaMgr::GetRivalChara(c.side), nullptr);
            EXPECT_EQ(CCharaMgr::GetRivalChara(c.side)->GetCharaType(), c.type);
        }
    }
    // The third row left a type 10 character on side 2. Its record 3 holds variant 3, and that
    // value selects this class.
    EXPECT_NE(dynamic_cast<CBossA*>(CCharaMgr::GetRivalChara(2)), nullptr);  // word 105 = 3
}

TEST_F(CharaMgr, BossClassFollowsWord105) {
    // Record 3 holds 7, a variant without a case of its own, and the boss made from it reports
    // variant 0.
    WriteBossVariants({0, 1, 2, 7});
    const struct {
        int32_t record, variant;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}};
    for (const auto& c : cases) {
        // Each round uses the same slot, side and area, so the boss is killed and a frame is run
        // before the next one is created. The side look-up then cannot return an earlier boss.
        CCharaMgr::EntryChara({0, 10, 2, 2, 3, c.record, 0});
        auto* boss = dynamic_cast<CBoss*>(CCharaMgr::GetRivalChara(2));
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->GetVariantNo(), c.variant) << "record " << c.record;
        boss->Kill();
        MgrFrame();
    }
}

TEST_F(CharaMgr, PausedCharactersNeitherUpdateNorDrawAndRunAllPassesStepsThemOnce) {
    DrawCountingZp* zp = Chara(0, 0, 1);
    zp->Reset(Start(12));
    MgrFrame();
    EXPECT_EQ(CCharaMgr::GetFrameCounter(), 1);
    EXPECT_EQ(zp->draws, 1);

    m_mgr->Pause();
    // Masking and comparing with the whole mask demands every pause bit, where a plain non-zero
    // test would accept just one.
    EXPECT_EQ(m_mgr->GetFlags() & CCharaMgr::kPauseBits, CCharaMgr::kPauseBits);
    // Emptied here so that any entry found after the two paused frames must come from an update
    // during the pause.
    zp->log.clear();
    MgrFrame();
    MgrFrame();
    EXPECT_EQ(CCharaMgr::GetFrameCounter(), 1);
    EXPECT_EQ(zp->draws, 1);
    EXPECT_TRUE(zp->log.empty());

    // Runs one step although the pause is still on: the frame counter and the draws both go from 1
    // to 2.
    m_mgr->RunAllPasses();
    EXPECT_EQ(CCharaMgr::GetFrameCounter(), 2);
    EXPECT_EQ(zp->draws, 2);
    EXPECT_FALSE(zp->log.empty());

    m_mgr->Resume();
    EXPECT_EQ(m_mgr->GetFlags() & CCharaMgr::kPauseBits, 0u);
    // The step taken during the pause was counted, so this frame brings the counter to 3.
    MgrFrame();
    EXPECT_EQ(CCharaMgr::GetFrameCounter(), 3);
    CCharaMgr::ResetFrameCounter();
    EXPECT_EQ(CCharaMgr::GetFrameCounter(), 0);
}

TEST_F(CharaMgr, CoordinateFramesAndTheVector) {
    QvMatrix frame;
    qvMtxIdentity(&frame);
    // Marks the frames that were written: an element 12 that still reads 0 shows that the frame
    // was left alone.
    frame.m[12] = 5.0f;
    for (int32_t n = 1; n <= 3; ++n) {
        frame.m[13] = float(n);
        CCharaMgr::SetCharaMatrix(n, frame);
        EXPECT_EQ(CCharaMgr::GetCharaMatrix(n)->m[13], float(n));
    }
    // Only frames 1 to 3 are set in the loop, so frame 0 still has no translation.
    EXPECT_EQ(CCharaMgr::GetCharaMatrix(0)->m[12], 0.0f);
    CCharaMgr::SetCharaMatrix(4, frame);  // nothing
    EXPECT_EQ(CCharaMgr::GetCharaMatrix(4)->m[12], 0.0f);
    CCharaMgr::SetCharaVector({1, 2, 3, 4});
    EXPECT_EQ(CCharaMgr::GetCharaVector()->z, 3.0f);
}

TEST_F(CharaMgr, DataRequestsLoadTestAndReleaseTheTypesBanks) {
    // Bank 106 needs contents before it can be requested, and one empty entry is enough.
    BankWriter motionBank;
    motionBank.AddEmpty(0);
    Put(106, motionBank);
    // The queue has to exist before the release, whose work is finished by DoAllJobs further down.
    ASSERT_EQ(CJobQue_Create(), 1);
    EXPECT_EQ(CCharaMgr::GetTypeBanks(0).count, 2);
    EXPECT_EQ(CCharaMgr::GetTypeBanks(0).banks[0], 106);
    EXPECT_EQ(CCharaMgr::GetTypeBanks(0).banks[1], 160);
    EXPECT_EQ(CCharaMgr::GetTypeBanks(10).count, 0);
    EXPECT_EQ(CCharaMgr::GetTypeBanks(-1).count, 0);

    EXPECT_TRUE(CCharaMgr::IsDataReady());
    CCharaMgr::DataReady(10);  // no banks: no request
    EXPECT_EQ(m_mgr->GetRequestCount(), 0);
    CCharaMgr::DataReady(0);
    // Requests are counted by type and not by bank: type 0 has two banks but adds one request.
    EXPECT_EQ(m_mgr->GetRequestCount(), 1);
    EXPECT_TRUE(DataBank_IsReady(106));
    EXPECT_TRUE(CCharaMgr::IsDataReady());
    CCharaMgr::DataRelease();
    EXPECT_EQ(m_mgr->GetRequestCount(), 0);
    // The request count drops at once, but the queued jobs are run before bank 106 is expected to
    // be gone.
    CJobQue::DoAllJobs();
    EXPECT_FALSE(DataBank_IsReady(106));
    EXPECT_TRUE(DataBank_IsReady(160));  // the fixture's own reference stays
    CJobQue_Delete();
}

TEST(CharaMgrAbsent, EveryAccessorAnswersItsNeutralValue) {
    // This test uses no fixture and relies on no manager being left over from another test.
    ASSERT_EQ(CCharaMgr::Get(), nullptr);
    const QvMatrix* m = CCharaMgr::GetCharaMatrix(2);
    // In a flat array of 16 the diagonal lies at 0, 5, 10 and 15, the multiples of 5, so this
    // checks for an identity matrix.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m->m[i], i % 5 == 0 ? 1.0f : 0.0f);
    EXPECT_TRUE(CCharaMgr::IsDataReady());
    EXPECT_EQ(CCharaMgr::GetCharaVector()->w, 1.0f);
    EXPECT_EQ(CCharaMgr::GetPlayerChara(0), nullptr);
    EXPECT_EQ(CCharaMgr::GetCharaByArea(1), 0);
    EXPECT_EQ(CCharaMgr::FindChara(1), nullptr);
    EXPECT_EQ(CCharaMgr::GetCharaParent(), nullptr);
    EXPECT_EQ(CCharaMgr::GetFrameCounter(), 0);
    CCharaMgr::EntryChara({0, 0, 0, 0, 1, 0, 0});  // nothing to create it in
    CCharaMgr::DataReady(0);
    CCharaMgr::DataRelease();
}

// Counts its passes.
class PassCountingTask : public MlTask {
public:
    using MlTask::MlTask;
    int prepares = 0, mains = 0, draws = 0, finishes = 0;
    void Prepare() override { ++prepares; }
    void Main() override { ++mains; }
    void Draw() override { ++draws; }
    void Finish() override { ++finishes; }
};

TEST(TaskTreeStop, StopsPrepareMainAndFinishBelowTheTaskButNotDrawing) {
    MlTaskSystem system;
    // The tree is top with child and sibling below it, and grandchild below child. Stopping child
    // must reach grandchild and leave sibling running.
    auto* top = new PassCountingTask(&system);
    auto* child = new PassCountingTask(top);
    auto* grandchild = new PassCountingTask(child);
    auto* sibling = new PassCountingTask(top);
    TaskTree::Stop(child);
    // The mask covers three bits, and all of them must be set on the stopped task itself as well
    // as on the task below it.
    for (MlTask* t : {static_cast<MlTask*>(child), static_cast<MlTask*>(grandchild)}) {
        EXPECT_EQ(t->GetFlags() & 0x0E000000u, 0x0E000000u);
    }
    EXPECT_EQ(sibling->GetFlags() & 0x0E000000u, 0u);
    system.RunPrepare();
    system.RunMain();
    system.RunDraw();
    system.RunFinish();
    // The counters only go up, so a sum of 0 means that each one is 0.
    EXPECT_EQ(grandchild->prepares + grandchild->mains + grandchild->finishes, 0);
    EXPECT_EQ(grandchild->draws, 1);
    EXPECT_EQ(sibling->mains, 1);
    TaskTree::Restart(child);
    system.RunMain();
    EXPECT_EQ(grandchild->mains, 1);
}

TEST(AppTaskPasses, RunTheChosenPassesOnTheSystemsThatExist) {
    auto* system = new CAppTaskSystem();
    auto* task = new PassCountingTask(system);
    // The call returns 1 even when no system is registered, so the result does not tell whether a
    // pass ran. The task's counters do.
    EXPECT_EQ(AppRunTaskPasses(0x1F), 1);  // no systems yet: nothing
    EXPECT_EQ(task->mains, 0);
    AppSetTaskSystem(1, system);
    // Bits 2 and 4 select Main and Draw, so those two counters add up to 2 while Prepare and
    // Finish stay at 0.
    AppRunTaskPasses(2 | 4);
    EXPECT_EQ(task->prepares + task->finishes, 0);
    EXPECT_EQ(task->mains + task->draws, 2);
    task->Kill();
    // Bit 0x10 selects the pass that deletes killed tasks. Until it runs, the killed task is still
    // in the system.
    AppRunTaskPasses(0x10);
    EXPECT_EQ(system->GetFirstTask(), nullptr);
    // The registered pointer is cleared before the system is deleted, so that later passes cannot
    // reach a deleted object.
    AppSetTaskSystem(1, nullptr);
    delete system;
}

}  // namespace
