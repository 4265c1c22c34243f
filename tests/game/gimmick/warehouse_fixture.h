// The warehouse props over a test bank 475 of their own and the sample
// drum morph bank 476: the props' models and meshes where the sample bank
// has them, and the rolling drums' 21 motions at items 82..102 (kinds 0..7
// roll 800 frames, kinds 8..20 roll 400, each from (0, 0, -400) to the
// origin). Player 0's camera and character come from a camera scope and a
// fighter of its own character manager.
#pragma once

#include <memory>

#include "game/flow/game_timer/game_timer.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tests/game/gimmick/gim_hit_fakes.h"
#include "tests/support/player_camera_scope.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/hit_mesh_writer.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_warehouse_props.h"

class WarehouseTest : public CoverTest {
protected:
    static constexpr int32_t kRollerMotions = 82;
    static float RollFrames(int32_t kind) { return kind < 8 ? 800.0f : 400.0f; }

    std::vector<int32_t> Banks() const override { return {475, 476}; }

    void WriteBanks() override {
        ASSERT_TRUE(WarehouseBank(m_viewAttribute, m_objectLimit).WriteFile(m_dir.File("stage_souko.bnk")));
    }
    void SetUp() override {
        CoverTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_cameras = std::make_unique<PlayerCameraScope>();
        m_timer = TGameTimer::Create(m_root);
    }
    void TearDown() override {
        m_cameras.reset();
        CoverTest::TearDown();
    }

    // Player 0's camera at the eye, looking at the target.
    static void LookAt(const QvVector& eye, const QvVector& target) {
        HyCamera* camera = GetPlayerCamera0();
        ASSERT_NE(camera, nullptr);
        camera->SetPosition(&eye);
        camera->SetTarget(&target);
    }
    // Player 0's character (slot 0) at the point, made on first use.
    CZp* Player(const QvVector4& at) {
        if (m_player == nullptr) m_player = m_fighters.Add(1);
        m_player->SetLocalPosition(at);
        return m_player;
    }

    // Bank 475: objects by rank (a model is the next object), so that the
    // roller motions take items 82..102 and the drum's debris motion 127.
    // Objects from objectLimit on are left out (empty slots).
    static BankWriter WarehouseBank(int32_t viewAttribute, int32_t objectLimit) {
        BankWriter w;
        const std::vector<SamplePropModel> props = SampleWarehousePropModels();
        int32_t object = 0;
        auto addModelsUpTo = [&](int32_t item) {
            while (w.ItemCount() < item) {
                if (object >= objectLimit) {
                    w.AddEmpty(0);
                    continue;
                }
                ModelDesc model = QuadModel(0.01f);
                for (const SamplePropModel& m : props)
                    if (m.object == object) model = BoxModel(m.box.min, m.box.max, m.colour[0], m.colour[1], m.colour[2]);
                w.AddModel(0, model);
                ++object;
            }
        };
        addModelsUpTo(kRollerMotions);
        for (int32_t kind = 0; kind < 21; ++kind) w.AddRaw(0, "HMOT", RollMotion(RollFrames(kind)));
        addModelsUpTo(SAMPLE_DRUM_DEBRIS_MOTION);
        w.AddRaw(0, "HMOT", RollMotion(30.0f));
        addModelsUpTo(SAMPLE_WHEEL_MOTION);
        w.AddRaw(0, "HMOT", RollMotion(30.0f));
        auto mesh = [&w](int32_t item, const SampleBox& b, int32_t attribute) {
            SampleBankPadTo(w, item);
            w.AddRaw(0, "HCCL", WriteHitMesh({HitMeshBox({b.min[0], b.min[1], b.min[2], 1.0f},
                                                         {b.max[0], b.max[1], b.max[2], 1.0f}, attribute)}));
        };
        mesh(SAMPLE_VALVE_MESH, SampleValveBox(), 1);
        mesh(SAMPLE_STEAM_WALL_MESH, SampleSteamWallBox(), 1);
        mesh(SAMPLE_CARD_BOARD_MESH, SampleCardBoardBox(0), viewAttribute);
        mesh(SAMPLE_CARD_BOARD_MESH + 1, SampleCardBoardBox(1), viewAttribute);
        mesh(SAMPLE_DRUM_MESH, SampleDrumBox(), 1);
        mesh(SAMPLE_DRUM_WALL_MESH, SampleDrumBox(), 1);
        mesh(SAMPLE_PIPE_MESH, SamplePipeBox(), 1);
        return w;
    }
    static std::vector<uint8_t> RollMotion(float frames) {
        MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, frames);
        b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                                 {{0, {.f = {0, 0, -400.0f}}}, {frames, {.f = {0, 0, 0}}}});
        return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
    }

    int32_t m_viewAttribute = SAMPLE_CARD_BOARD_ATTRIBUTE;
    int32_t m_objectLimit = 1000;
    std::unique_ptr<PlayerCameraScope> m_cameras;
    TGameTimer* m_timer = nullptr;
    FakeFighters m_fighters;
    CZp* m_player = nullptr;
};
