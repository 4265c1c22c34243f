// A gimmick manager under a task system of its own, and a test gimmick
// (code-created) whose area, hide sequence number and state the test sets.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/task/task.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"

class TestGimmick : public CGimBase {
public:
    // Area, sequence number and active flag decide which lists registration uses, so all three are
    // set here, before Add hands the object to Register.
    TestGimmick(MlTask* parent, int32_t area, int32_t seq, int32_t active = 1) : CGimBase(parent), m_seq(seq) {
        GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, area);
        SetActive(active);
    }
    // The count runs on from one test to the next without a reset, so a test compares two
    // readings.
    ~TestGimmick() override { ++s_deleted; }

    int32_t GetHideSeq() const override { return m_seq; }
    bool UpdateSeeThrough() override {
        ++seeThroughRuns;
        return false;
    }
    void Main() override { ++mainRuns; }

    void Place(const QvVector4& p) { m_pos = p; }
    void SetType(int32_t type) { m_type = type; }
    void SetHp(int32_t hp) { m_hp = hp; }
    void SetBank(int32_t bank) { m_bank = bank; }
    void SetState(int32_t state) { m_state = state; }
    void Keep() { m_keepTask = 1; }
    void MarkReady() { m_ready = 1; }
    void SetAnchor(const QvVector4& a) {
        const float words[4] = {a.x, a.y, a.z, a.w};
        for (int i = 0; i < 4; ++i) {
            int32_t w;
            // Copies the float's bits unchanged into the integer word that the record takes: 1.0f
            // is stored as 0x3F800000, not as 1.
            std::memcpy(&w, &words[i], sizeof w);
            GimRecordSetWord(m_placement, GIM_PLACEMENT_ANCHOR + 4 * uint32_t(i), w);
        }
    }

    int seeThroughRuns = 0;
    int mainRuns = 0;
    static inline int s_deleted = 0;

private:
    int32_t m_seq;
};

class GimmickMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = new MlTask(&m_system);
        ASSERT_EQ(GimMgrGet(), nullptr) << "a manager was left by an earlier test";
        ASSERT_NE(GimMgrCreate(m_root), nullptr);
    }
    void TearDown() override {
        // The kill comes first because DeleteKilled frees killed tasks; the manager hangs under
        // the root and goes with it, which the next SetUp relies on.
        m_system.KillAll();
        m_system.DeleteKilled();
        EXPECT_EQ(GimMgrGet(), nullptr);
    }

    // A test gimmick under the root, registered.
    TestGimmick* Add(int32_t area, int32_t seq, int32_t active = 1) {
        // The task tree owns the object and the caller must not delete it; the returned pointer
        // dangles once DeleteKilled has freed the task.
        auto* g = new TestGimmick(m_root, area, seq, active);
        CGimmickMgr::Register(g);
        return g;
    }
    // One frame of the four passes and the delete pass.
    void Frame() {
        m_system.RunPrepare();
        m_system.RunMain();
        m_system.RunDraw();
        m_system.RunFinish();
        // Deletion follows the four passes, so a task killed during a pass is already gone when
        // Frame returns.
        m_system.DeleteKilled();
    }
    static std::vector<CGimBase*> List(int32_t k) {
        std::vector<CGimBase*> out;
        CGimList& list = GimMgrGet()->GetList(k);
        for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i));
        return out;
    }

    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
};
