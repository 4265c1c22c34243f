// The factory's moving-stage gimmicks over the sample factory bank (469):
// the cover gimmicks' fixture with that bank loaded, an empty "common" bank
// (161, which hide positions wait for) and a background control that is
// either bare (no stage: matrices the test sets) or the factory's, built
// for a story scene and run by RunBackground.
#pragma once

#include <string>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/scene/scene_table.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tests/support/bg_ctrl_rig.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/sample_factory_bank.h"

class FactoryTest : public CoverTest {
protected:
    void SetUp() override {
        CoverTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        BankWriter common;
        common.AddEmpty(0);
        ASSERT_TRUE(common.WriteFile(m_dir.File(std::string(DataBankStem(161)) + ".bnk")));
        DataBank_AddRef(161);
        ASSERT_GT(LoadFrames(161, 5000), 0);
    }
    void TearDown() override {
        if (m_root != nullptr) {
            m_system.KillAll();
            m_system.DeleteKilled();
        }
        m_rig.Remove();
        CoverTest::TearDown();
    }
    std::vector<int32_t> Banks() const override { return {SAMPLE_FACTORY_BANK}; }

    // A control without a stage: its area matrices are the test's.
    TBGCtrl* BareBackground() { return m_rig.Create(); }
    QvMatrix* AreaMatrix(int32_t n) { return const_cast<QvMatrix*>(TBGCtrl::GetAreaMatrix(m_rig.control, n)); }
    // The factory of story scene 38 (four parts), built and not yet running.
    TBGCtrl* Factory() {
        SetSceneNo(38);
        return m_rig.Build(6);
    }
    // Background frames (the control alone) until the part's loop number
    // changes; false when it does not within the frames.
    bool RunBackgroundToNextLoop(int32_t part, int frames = 4000) {
        const int32_t start = TBGCtrl::GetSectionCount(part);
        for (int i = 0; i < frames; ++i) {
            m_rig.Frame();
            if (TBGCtrl::GetSectionCount(part) != start) return true;
        }
        return false;
    }
    // Out of the manager's lists at the frame's end and gone.
    void Remove(CGimBase* g) {
        g->RequestBreak();
        const bool kept = g->KeepsTask() != 0;
        Frame();
        if (kept) g->Kill();
        Frame();
    }
    // A frame of the control, then one of the gimmicks.
    void FrameBoth() {
        if (m_rig.control != nullptr) m_rig.Frame();
        Frame();
    }

    static GimEntityDesc Ring(float x, float z, int32_t area, float yawDegrees = 0.0f) {
        GimEntityDesc e = Entity("CGimFactoryRing", {SAMPLE_FACTORY_RING_HP}, false);
        e.placement.pos[0] = x;
        e.placement.pos[2] = z;
        e.placement.area = area;
        e.placement.rotation[1] = yawDegrees;
        return e;
    }
    static GimEntityDesc Belt(int32_t index, int32_t area = 1) {
        GimEntityDesc e = Entity("CGimFactoryBelt", {1, index}, false);
        e.placement.area = area;
        return e;
    }

    BGCtrlRig m_rig;
};
