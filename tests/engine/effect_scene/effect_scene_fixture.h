// Effect scenes in the game's set-up (effect runtime, data banks, job queue,
// scene cache) under Xvfb, with writer-made banks in the folder the game
// reads them from, and effect chunks whose resource lists name virtual ids.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "tests/effects/runtime/lck_effect_fixture.h"
#include "tests/engine/game_frame_fixture.h"
#include "graphics/lib/camera/qv_camera_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/camera_light_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/effect_data_writer.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"

using SceneBytes = std::vector<uint8_t>;

// Ids the game's table resolves to bank items.
constexpr int32_t kTexListId = 10010001;  // bank 161 item 5
constexpr int32_t kModelId = 10000001;    // bank 161 item 63
constexpr int32_t kMotionId = 10020000;   // bank 161 item 89
constexpr int32_t kCameraId = 50030001;   // bank 188 item 10
constexpr int32_t kCommonBank = 161;
constexpr int32_t kEventBank = 188;
// Where CommonBank puts its effect chunks.
constexpr int32_t kDataItem = 90;
constexpr int32_t kResourceItem = 91;

// One effect of one emitter and leaf (module 1, which has no factory).
inline SceneBytes SceneEffectData(uint32_t effects = 1) {
    std::vector<EffectDesc> list;
    for (uint32_t i = 0; i < effects; ++i) list.push_back(LckTestEffect({LckTestModule(1, 0.0f, -1.0f)}));
    return WriteEffectData(list);
}

// A resource list of entries without records, keyed by the ids.
inline SceneBytes SceneResourceList(const std::vector<int32_t>& ids) {
    std::vector<EffectResourceDesc> entries;
    for (int32_t id : ids) {
        EffectResourceDesc d;
        d.tag = "QKIF";
        d.present = false;
        d.key = uint32_t(id);
        entries.push_back(d);
    }
    return WriteEffectResources(entries);
}

inline SceneBytes SceneMotionFile() {
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 10);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 1}, {{0, {.f = {1, 0, 0}}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

inline SceneBytes SceneCameraFile() {
    QvCameraData d{};
    d.fov = 8191;
    d.aspect = 2.0f;
    d.nearDist = 1.0f;
    d.farDist = 100.0f;
    d.eye = {0, 0, 10};
    d.aim.up = {0, 1, 0};
    MotionBuilder b(QV_MOTION_CAMERA | QV_MOTION_PLAY_CLAMP, 0.0f, 10.0f);
    b.Add<QvMotionKeyTriple>({QV_CAM_CHANNEL_EYE, QV_KEY_LINEAR, 0}, {{0, {.f = {0, 0, 10}}}});
    return ChunkFileWrite({CameraWriteChunk(QV_CAMERA_UP_VECTOR, d), MotionWriteChunk("QKMC", b)});
}

// Pads list 0 with empty slots up to item n.
inline void PadTo(BankWriter& w, int& next, int n) {
    while (next < n) {
        w.AddEmpty(0);
        ++next;
    }
}

// Bank 161 as the table wants it: a texture (0), a quad model (1), the
// texture list (5), a model (63), a motion (89), the effect chunks (90, 91).
inline BankWriter CommonBank(const SceneBytes& data, const SceneBytes& resources) {
    BankWriter w;
    DdsDesc image;
    image.width = image.height = 8;
    w.AddTexture(0, image, 7);
    w.AddModel(0, QuadModel(1.0f, 1.0f, 1.0f, 1.0f));
    int next = 2;
    PadTo(w, next, 5);
    w.AddTexList(0, {0});
    ++next;
    PadTo(w, next, 63);
    w.AddModel(0, QuadModel(2.0f, 0.5f, 0.5f, 0.5f));
    ++next;
    PadTo(w, next, 89);
    w.AddRaw(0, "HMOT", SceneMotionFile());
    w.AddChunk(0, data);
    w.AddChunk(0, resources);
    return w;
}

class EffectSceneTest : public GameFrameTest {
protected:
    void PutBank(int32_t bank, BankWriter& w) {
        ASSERT_TRUE(w.WriteFile(m_dir.File("fs/test/" + std::string(DataBank_GetName(bank)) + ".bnk")));
    }
    void PutCommon(const std::vector<int32_t>& ids) {
        BankWriter w = CommonBank(SceneEffectData(), SceneResourceList(ids));
        PutBank(kCommonBank, w);
    }
    void PutEvent() {
        BankWriter w;
        int next = 0;
        PadTo(w, next, 10);
        w.AddRaw(0, "HCAM", SceneCameraFile());
        PutBank(kEventBank, w);
    }
    // Requests the bank and runs the job queue dry.
    static void LoadBank(int32_t bank) {
        ASSERT_EQ(DataBank_RequestLoad("test", bank), 1);
        CJobQue::DoAllJobs();
        ASSERT_TRUE(DataBank_IsReady(bank));
    }
    static int32_t TotalRefs() {
        int32_t total = 0;
        for (int32_t b = 0; b < DATA_BANK_COUNT; ++b) total += DataBank_GetRefCount(b);
        return total;
    }
};
