// The subway train: variant by scene, items by type, loading and set-up,
// drawing and the effects' passes.
#include "game/gimmick/train/gim_train.h"

#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/debug.h"
#include "game/flow/game_main/game_main.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/train/gim_train_part.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

// Builds a subway train from a placement and parameter record and takes it through loading, set-up
// and running. The scene number picks one of the mutually exclusive variants (path, acceleration,
// parked), and the train type picks the model, motion and effects. Main steps m_trainState from 0
// (waiting for data) through 1 (colliders, schedule, windows) to 2, where Run takes over each
// frame. Run leaves the pose in m_matrix, which Draw and the bound effects then read. MainPost and
// Finish serve only the effects.
constexpr uint32_t kTrainParamBytes = 8;
constexpr int32_t kTrainTypes = 6;
// Motions of types 2..5: area 1, other areas.
constexpr int32_t kTrainMotionAreaOne[4] = {104, 106, 108, 110};
constexpr int32_t kTrainMotionOther[4] = {103, 105, 107, 109};
constexpr float kTrainHazardRadius = 15.0f, kTrainHazardGrowth = 10.0f;
constexpr int32_t kTrainHazardDamage = 1000, kTrainHazardCode = 16;
// The test in Draw is "at or below", so the train is drawn only once the game state is 11 or
// higher.
constexpr int32_t kTrainLastShownState = 10;
constexpr int32_t kTrainLightSet = 3;

bool TrainTypeUsesTableB(int32_t type) { return type == 1 || type == 3 || type == 4; }

}  // namespace

// The fields are set before the records are checked, so a train that returns early as inert still
// holds defined values. Main and Draw then leave it alone because they test m_placement first.
CGimTrain::CGimTrain(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CGimBase(parent, root, record) {
    m_type = GIM_TYPE_TRAIN;
    m_bank = kBank;
    m_seeThroughAlpha = 1.0f;
    m_alive = 0;
    m_state = 0;
    m_ready = 0;
    m_lightPass = 0;
    m_drawObj = nullptr;
    m_placed = 1;
    qvMtxIdentity(&m_lightMatrix);
    const uint8_t* params = TakeRecord(1, kTrainParamBytes);
    if (TakePlacement() == 0) return;  // inert
    // The parameter record is two words: hit points at byte 0 and train type at byte 4, which
    // makes up the 8 bytes asked for. The message reports type -1 when the record itself is
    // absent.
    const int32_t type = GimRecordWord(params, 4);
    if (params == nullptr || type < 0 || type >= kTrainTypes) {
        // A record out of range would pick items of another gimmick.
        PlErrorPrintf("CGimTrain: train record refused (type %d)", params != nullptr ? type : -1);
        BecomeInert();
        return;
    }
    SetUp(params);
}

CGimTrain::~CGimTrain() {
    // The windows and the damage zone were created as tasks with this train as parent, so their
    // pointers are only cleared here and nothing is deleted through them.
    ReleaseAll();
    m_hazardTask = nullptr;
    for (CGimTrainPart*& part : m_parts) part = nullptr;
    m_effectA.Release();
    m_effectB.Release();
    m_model.ReleaseModel();
}

// The order of the tests matters: a nonzero player status byte 2 overrides the scene number and
// gives a plain motion-driven train, even in the scenes that would otherwise time, accelerate or
// park it.
void CGimTrain::SetUp(const uint8_t* params) {
    const int32_t scene = GetSceneNo();
    if (GimMgrGetPlayerStatusByte(2) != 0) {
        m_motionDriven = 1;
    } else if (scene == 78 || scene == 117) {
        m_timedRun = m_motionDriven = 1;
        // Timed and accelerating trains begin hidden; Draw reveals them once GetSceneResultArg is
        // no longer negative.
        m_visible = 0;
    } else if (scene == 79 || scene == 118) {
        m_accelRun = 1;
        m_visible = 0;
    } else if (scene == 13) {
        m_parked = 1;
    } else {
        m_motionDriven = 1;
    }
    m_maxHp = m_hp = GimRecordWord(params, 0);
    m_trainType = GimRecordWord(params, 4);
    // Only types 2 to 5 have a path of their own: the others stand where
    // they were placed and never depart.
    if (m_motionDriven != 0 && m_trainType < 2) {
        // Clearing the flag also protects ChooseItems, which indexes the motion lists with the
        // type minus 2 and would read before their start for types 0 and 1. Run mode 2 matches
        // neither direction in AccelerateStep.
        m_motionDriven = 0;
        m_timedRun = 0;
        m_runMode = 2;
    }
    if (m_motionDriven != 0) {
        // The recorded path gives the whole world pose, as PlaceWorld reads it from the model's
        // node 0, so the placed position and angles are dropped.
        m_pos = {0.0f, 0.0f, 0.0f, 1.0f};
        m_rotX = m_rotY = m_rotZ = 0;
    }
    ChooseItems();
    qvMtxIdentity(&m_matrix);
}

// Needs the variant flags and the type that SetUp has settled. For example, type 4 on a path in
// area 1 takes motion entry 2, item 108, and since it uses table B it gets model 77 and hit item
// 347.
void CGimTrain::ChooseItems() {
    const int32_t area = GetAreaNo();
    if (m_parked == 0) {
        if (m_motionDriven != 0) {
            m_runMode = 2;
            m_motionItem = (area == 1 ? kTrainMotionAreaOne : kTrainMotionOther)[m_trainType - 2];
        } else if (m_runMode != 2) {
            // For an accelerating train the run mode is its direction: 0 in area 1 moves it
            // towards +x, 1 elsewhere towards -x.
            m_runMode = area == 1 ? 0 : 1;
        }
    }
    m_tableB = TrainTypeUsesTableB(m_trainType);
    m_modelItem = m_tableB ? 77 : 75;
    m_hitItem = m_tableB ? (m_parked != 0 ? 348 : 347) : (m_parked != 0 ? 341 : 340);
    // Only a parked table A train has the wall item 338; the other three combinations share 350.
    m_wallItem = !m_tableB && m_parked != 0 ? 338 : 350;
    m_partTable = GimTrainPartTable(m_tableB);
}

void CGimTrain::Main() {
    if (m_placement == nullptr) return;
    switch (m_trainState) {
        case 0:
            Load();
            return;
        case 1:
            SetUpRun();
            return;
        default:
            Run();
            return;
    }
}

void CGimTrain::Load() {
    // Until the data is ready the state stays 0, so this is tried again on each Main.
    if (CheckDataReady() != 2) return;
    m_model.SetModel(m_bank, m_modelItem);
    AttachEffects();
    if (m_motionDriven != 0) {
        m_model.ChangeMotion(m_bank, m_motionItem);
        // The motion must not play by itself, because RunStep computes each frame number and sets
        // it directly.
        m_model.SetSpeed(0.0f);
    }
    m_ready = 1;
    m_trainState = 1;
}

// Effect A goes with the head-light, as HeadLight tests its emitter. A timed run in area 1 plays
// the path backwards, so types 2 and 5 swap effects there: type 5 carries A and type 2 carries B,
// the reverse of area 2.
void CGimTrain::AttachEffects() {
    const bool areaOne = GetAreaNo() == 1;
    const int32_t t = m_trainType;
    if (m_timedRun != 0) {
        if (areaOne) {
            if (t == 5) BindEffect(m_effectA, 2);
            if (t == 2) BindEffect(m_effectB, 4);
        } else if (GetAreaNo() == 2) {
            if (t == 2) BindEffect(m_effectA, 2);
            if (t == 5) BindEffect(m_effectB, 4);
        }
    } else if (m_motionDriven != 0) {
        if (t == 2) BindEffect(m_effectA, 2);
        if (t == 5) BindEffect(m_effectB, 4);
    } else if (m_accelRun != 0 || m_parked != 0) {
        if (t == 0 || t == 2) BindEffect(m_effectA, 2);
    }
}

void CGimTrain::BindEffect(CEffectHolder& holder, int32_t effect) {
    CAvpDiamante* scene = ObjCache_Find(m_bank, -1);
    // With no scene or data set the bound flag stays 0, and Finish then skips this holder.
    if (scene == nullptr || scene->GetDataSet() == nullptr) return;
    holder.Bind(scene->GetDataSet(), effect);
    // The source hands out a pointer to m_matrix, so the effect follows the train without being
    // told of each move.
    holder.SetMatrixSource(&m_effectSource);
    holder.StartEmitter(-1, 1);
    m_effectBound[&holder == &m_effectA ? 0 : 1] = 1;
}

void CGimTrain::SetUpRun() {
    LoadHitColl(m_hitItem);
    LoadSightColl(m_wallItem, m_accelRun != 0 || m_parked != 0 ? 0 : 16);
    LoadWallColl(m_wallItem, 0);
    const int32_t area = GetAreaNo();
    if (m_timedRun != 0) {
        m_schedule = GimTrainSchedule(true, area == 1);
        // The same type and area pairs receive effect A in AttachEffects, so the damage zone
        // belongs to the train that also carries the head-light.
        if ((area == 1 && m_trainType == 5) || (area == 2 && m_trainType == 2)) {
            // The zone starts where the train stands, not at the stage's
            // origin, where fighters may stand before the train has run.
            StartPosition();
            PlaceWorld();
            const GimBlastRecord blast{
                {m_matrix.m[12] - kHazardBack, m_matrix.m[13], m_matrix.m[14], 1.0f},
                kTrainHazardRadius,
                kTrainHazardRadius,
                -1.0f,
                kTrainHazardGrowth,
                1,
                kTrainHazardDamage};
            m_hazardTask = new TGimBlastTask(this, &blast, kTrainHazardCode, 0, 0);
        }
    } else if (m_accelRun != 0 || m_parked != 0) {
        m_speed = 0.0f;
        m_offset.x = 0.0f;
        // Table A fills all 23 slots and stops on the count; table B stops at its closing row,
        // index 20, leaving the last three pointers null.
        for (int32_t i = 0; i < GIM_TRAIN_PARTS_MAX && m_partTable[i].node != -1; ++i)
            m_parts[i] = new CGimTrainPart(this, m_tableB, i);
        if (m_parked != 0 && m_model.GetObject() != nullptr) {
            // These nodes lie past the window rows, which end at node 24 in table A and 21 in
            // table B, so hiding them never touches a pane that a CGimTrainPart looks after.
            static constexpr int32_t kGoneA[] = {25, 26, 27, 28, 29, 30, 33, 34};
            static constexpr int32_t kGoneB[] = {22, 23, 24, 25, 26, 27, 30, 31};
            if (m_trainType == 0)
                for (int32_t node : kGoneA) m_model.GetObject()->SetNodeFlag(node, 1);
            if (m_trainType == 1)
                for (int32_t node : kGoneB) m_model.GetObject()->SetNodeFlag(node, 1);
        }
    } else if (m_motionDriven != 0) {
        m_schedule = GimTrainSchedule(false, area == 1);
    }
    StartPosition();
    m_trainState = 2;
}

void CGimTrain::StartPosition() {
    if (m_motionDriven == 0) return;
    // A motion of 100 frames starts at frame 99 when run backwards, otherwise at 0. Depart calls
    // this again, so every departure begins from the same end.
    const bool backwards = m_timedRun != 0 && GetAreaNo() == 1;
    m_model.SetFrame(backwards ? m_model.GetFrameCount() - 1.0f : 0.0f);
}

void CGimTrain::MainPost() {
    // Effects are advanced only after SetUpRun has finished, which also keeps an inert train out,
    // since its state never leaves 0.
    if (m_trainState != 2) return;
    if (m_effectA.IsEmitterAlive(-1) != 0) m_effectA.Advance();
    if (m_effectB.IsEmitterAlive(-1) != 0) m_effectB.Advance();
}

void CGimTrain::Finish() {
    if (m_effectBound[0] != 0) m_effectA.Execute();
    if (m_effectBound[1] != 0) m_effectB.Execute();
}

void CGimTrain::Draw() {
    if (m_placement == nullptr) return;
    if (m_visible == 0) {
        // A hidden train that is neither timed nor accelerating stays hidden; the others become
        // visible for good at the first result that is not negative.
        if ((m_timedRun == 0 && m_accelRun == 0) || GetSceneResultArg() < 0) return;
        m_visible = 1;
    }
    if (!GimMgrIsDrawEnabled() || m_breakRequest != 0 ||
        TGameMain::GetState() <= kTrainLastShownState)
        return;
    HyDrawContext* game = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    // Leaving here, before PushMatrix, keeps the push and pop paired.
    if (game == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kTrainLightSet, 0.0f, 0.0f, 0.0f);
    game->PushMatrix();
    game->LoadMatrix(m_matrix.m);
    m_model.Draw();
    if (m_effectA.IsEmitterAlive(-1) != 0) m_effectA.Draw();
    if (m_effectB.IsEmitterAlive(-1) != 0) m_effectB.Draw();
    game->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
