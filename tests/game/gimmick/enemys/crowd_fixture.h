// The enemy crowd placed from a writer-made placement file over the sample
// character banks 143 (motions), 144 (the soldier and markers) and 160, with
// player 0 on an empty body, the scene running (argument 1) and the random
// generator seeded; frames at step 1.0.
#pragma once

#include <vector>

#include "engine/render_pass/render_pass_mgr.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/stage/model_fx/model_fx2.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_random.h"
#include "graphics/objects/model/hy_model.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tests/game/gimmick/gim_hit_fakes.h"
#include "tools/formats/sample_character.h"

class CrowdTest : public CoverTest {
protected:
    void SetUp() override {
        CoverTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(SampleCharaBanksWrite(m_dir.Path()));
        for (int32_t bank : {143, 144, 160}) {
            DataBank_AddRef(bank);
            ASSERT_GT(LoadFrames(bank, 5000), 0) << "bank " << bank;
        }
        RenderPassMgr_Create();
        SceneReset();
        SetSceneResultArg(1);
        qvRandomSeed(108);
        qvRandomSwapStateB(108, 0);
        m_player = m_fighters.Add(1);
        m_player->SetLocalPosition({60.0f, 0.0f, 0.0f, 1.0f});
    }
    void TearDown() override {
        SetSceneResultArg(0);
        CoverTest::TearDown();
        RenderPassMgr_Destroy();
    }

    // The squad placed and run to play (loaded, start members spawned).
    CGimEnemys* Crowd(int32_t countSwitch = 1) {
        GimEntityDesc e;
        e.className = "CGimEnemys";
        e.placement.area = 1;
        e.parameter = GimWriteParameterWords({countSwitch});
        return PlaceOne<CGimEnemys>(e);
    }
    static std::vector<int32_t> Active(const CGimEnemys* c) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < CROWD_MEMBERS; ++i)
            if (c->GetMember(i).active != 0) out.push_back(i);
        return out;
    }
    static QvVector4 BodyOf(const SCrowdMember& m) {
        return {m.bodyMatrix.m[12], m.bodyMatrix.m[13], m.bodyMatrix.m[14], 1.0f};
    }
    static HyMotion* CrowdMotion(int32_t item) { return dynamic_cast<HyMotion*>(DataBank_GetItem(143, item)); }
    static int Tracers(const CGimEnemys* c) { return int(Children<TModelFx2>(c).size()); }

    FakeFighters m_fighters;
    CZp* m_player = nullptr;
};
