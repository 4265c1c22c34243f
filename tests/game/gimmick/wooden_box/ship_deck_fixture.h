// The ship deck's gimmicks over the sample ship bank (474): the cover
// gimmicks' fixture with the ship bank loaded, an empty "common" bank (161,
// which hide positions wait for) and a background control whose matrix 1
// (the rolling deck) the test sets.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tests/support/bg_ctrl_rig.h"
#include "tools/formats/bank_writer.h"

class ShipDeckTest : public CoverTest {
protected:
    void SetUp() override {
        CoverTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        BankWriter common;
        common.AddEmpty(0);
        ASSERT_TRUE(common.WriteFile(m_dir.File(std::string(DataBankStem(161)) + ".bnk")));
        for (int32_t bank : {474, 161}) {
            DataBank_AddRef(bank);
            ASSERT_GT(LoadFrames(bank, 5000), 0) << "bank " << bank;
            ASSERT_TRUE(DataBank_IsReady(bank));
        }
        m_bg = m_rig.Create();
        SetDeck(0);
    }
    void TearDown() override {
        if (m_root != nullptr) {
            m_system.KillAll();
            m_system.DeleteKilled();
        }
        m_rig.Remove();
        CoverTest::TearDown();
    }

    // Out of the manager's lists at the frame's end (which kills those that
    // do not keep their task), the others killed then.
    void Remove(std::initializer_list<CGimBase*> gimmicks) {
        std::vector<CGimBase*> kept;
        for (CGimBase* g : gimmicks) {
            g->RequestBreak();
            if (g->KeepsTask() != 0) kept.push_back(g);
        }
        Frame();
        for (CGimBase* g : kept) g->Kill();
        Frame();
    }
    // Background matrix 1: shifted, then rolled about x.
    void SetDeck(QvAngle roll, const QvVector& shift = {0.0f, 0.0f, 0.0f}) {
        auto* m = const_cast<QvMatrix*>(TBGCtrl::GetAreaMatrix(m_bg, 1));
        qvMtxTranslate(m, &kQvMtxIdentity, &shift);
        qvMtxRotateZYXSelf(m, roll, 0, 0);
    }

    BGCtrlRig m_rig;
    TBGCtrl* m_bg = nullptr;
};
