// Every stage event of the story on the sample data set plays and ends by
// itself: the opening event of each mission (kind 6, at the stage's start),
// the boss event after a boss mission's result (kind 7) and the last boss's
// (kind 8), made as the stage start and the stage prologue make them and
// run frame by frame until the event reports itself finished. An event
// whose scene never ends waits for START alone (the black window after
// scene 41's result did for 87 s). Events of one bank slot play the same
// scene, so each slot is played once for each stage whose scenes play it.
// While it plays, the picture shows the stage of the scene's own mission
// from its camera: the event's scene holds the models of that stage's
// parts (taken from the stage bank through the scene's virtual resource
// ids; mission banks shared by scenes of two stages showed one of them
// before the other's missions too), and the window is lit over half of it
// (the sample events drew one small quad on black, before every mission;
// later a dim corner of the stage, their camera looking against the
// event's key light), the event's lights made as the stage light task
// makes them (without them the picture read here was white).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "effects/runtime/resource/lck_model_resource.h"
#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/avp_bank_resources.h"
#include "engine/effect_scene/virtual_resource_table.h"
#include "engine/light_fog/light_mgr.h"
#include "engine/view/pass_view_table.h"
#include "graphics/objects/camera/hy_camera.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/bg_ctrl/bg_stage_table.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/model/hy_model.h"
#include "engine/archive/bank_stems.h"
#include "tests/game/stage/event/event_scene_fixture.h"
#include "tests/support/body_colour.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/png_picture.h"
#include "tests/support/screen_text_recorder.h"
#include "tests/support/stage_set_up.h"
#include "tools/formats/sample_character.h"
#include "tools/formats/sample_event_bank.h"

namespace {
// Its own namespace: the test program builds its files in batches, and the
// versus win event's test shares the suite's name.
namespace story_events {

// The longest an event may take: 15 s of frames.
constexpr int kMostFrames = 900;
// The frames whose pictures are read (the best counts: a shader variant's
// first draw may come a frame late), and the least share of the window lit.
// The pictures are read for the first event of each kind (a drawn frame
// costs seconds here, and the banks' events of a kind are alike).
constexpr int kLookFrame = 60;
constexpr int kLookFrames = 4;
constexpr double kLitShare = 0.5;
// A lit pixel: a mean of 80 a channel (a face the event's key light
// reaches; the dim corner of the ambient 0.2 alone stayed below 50).
constexpr int kLitSum = 240;
constexpr int32_t kKinds[] = {6, 7, 8};
// The story's missions: steps 2 to 21 of each character's row.
constexpr int32_t kFirstStep = 2;

class PlayerNeverWaits : public BackedEventSceneTest {
protected:
    // The share of the window lit in this frame's picture (the
    // game's frame drawn, read from the back buffer before the swap; see
    // Frame).
    static double LitShare() {
        AppFrame();
        const std::vector<uint8_t> p = GlGraphics::BackBufferRgb(kW, kH);
        int64_t lit = 0;
        for (size_t i = 0; i + 2 < p.size(); i += 3) lit += p[i] + p[i + 1] + p[i + 2] > kLitSum ? 1 : 0;
        return double(lit) / (double(kW) * kH);
    }
    // Every model the stage's events draw is in the event's scene: the
    // model item of the stage bank's part object, which the stage draws.
    static void ExpectTheStagesModels(const TEventScene* event, int32_t stage) {
        const CAvpDiamante* scene = event->GetSceneA();
        ASSERT_NE(scene, nullptr);
        std::set<const QvObject*> held;
        for (int32_t slot = 0; slot < scene->GetResourceCount(); ++slot) {
            const auto* model = dynamic_cast<const LckModelResource*>(scene->GetResource(slot));
            if (scene->GetResourceTag(slot) == AvpClassTag(VIRTUAL_CLASS_MODEL) && model != nullptr)
                held.insert(model->model);
        }
        const int32_t bank = BGTable::GetStage(stage)->bank;
        int models = 0;
        for (const SampleEventStageModel& m : SampleEventStageModels()) {
            if (m.stage != stage % 8) continue;
            ++models;
            const auto* part = dynamic_cast<const HyModel*>(
                DataBank_GetItem(bank, DataBank_GetObjectModelIndex(bank, m.object)));
            ASSERT_NE(part, nullptr) << "stage " << stage << " object " << m.object << " has no model";
            EXPECT_TRUE(held.count(part->GetModelObject()) == 1)
                << "stage " << stage << ": the event lacks the model of object " << m.object;
        }
        EXPECT_GT(models, 2) << "stage " << stage;
    }
    // How squarely the off-screen event's camera (pass 0's, which follows
    // the event's) looks the way the event's key light shines (light 1 of
    // light set 8): the faces it sees are the lit ones when it does.
    static float ViewAlongTheKeyLight() {
        const HyCamera* camera = ViewMgr_GetPassCamera(TEventScene::kOffscreenPass);
        const LightSet* set = LightMgr_GetSet(TEventScene::kLightEventA);
        if (camera == nullptr || set == nullptr) return -1.0f;
        QvVector4 eye, target;
        camera->GetPosition(&eye);
        camera->GetTarget(&target);
        const float view[3] = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
        const float* light = set->records[1].copy.vector;  // as its setter left it
        float dot = 0.0f, v = 0.0f, l = 0.0f;
        for (int i = 0; i < 3; ++i) {
            dot += view[i] * light[i];
            v += view[i] * view[i];
            l += light[i] * light[i];
        }
        return v > 0.0f && l > 0.0f ? dot / std::sqrt(v * l) : -1.0f;
    }
};

TEST_F(PlayerNeverWaits, EveryStoryEventEndsByItselfShowingItsStage) {
    StageSetUp stage;
    auto* loader = new TEntityLoaderList(m_root, nullptr, 0);
    stage.Get()->loaderList = loader;
    stage.Install();
    // The event's light sets 8 and 9 as the stage light task makes them (the
    // set-up here starts from cleared sets): an ambient and a parallel light.
    for (int32_t set : {TEventScene::kLightEventA, TEventScene::kLightEventA + 1}) LightMgr_CreateLights(set, 1, 0);
    std::set<std::tuple<int32_t, int32_t, int32_t, int32_t>> played;  // bank, effect data item, kind, stage
    std::set<int32_t> looked;                                 // kinds
    int events = 0;
    for (int32_t row = 0; row < SCENE_ROWS; ++row) {
        for (int32_t step = kFirstStep; step < SCENE_STEPS; ++step) {
            const int32_t scene = SceneNoLookup(row, step);
            if (scene < 0) continue;
            for (int32_t kind : kKinds) {
                if (kind != 6 && SceneHasEvent(scene, kind) == 0) continue;
                int32_t bank = -1, abd = -1, abr = -1, on = 0;
                float frames = 0.0f;
                SceneGetEventSlot(scene, kind, &bank, &abd, &abr, &frames, &on);
                if (bank < 0 || abd < 0) continue;
                const int32_t stageNo = SceneGetStageNo(scene);
                if (!played.insert({bank, abd, kind, stageNo % 8}).second) continue;
                SCOPED_TRACE("scene " + std::to_string(scene) + " (stage " + std::to_string(SceneGetStageNo(scene)) +
                             ") kind " + std::to_string(kind) + " bank " + std::to_string(bank) + " item " +
                             std::to_string(abd));
                ASSERT_NO_FATAL_FAILURE(LoadBank(bank));
                const SEventSetup setup = {nullptr, 0, 0, 0, 0, -1, stageNo};
                TEventScene* event = TEventScene::Create(m_root, kind, row, step, scene, &setup, 1);
                ASSERT_NE(event, nullptr);
                EXPECT_NE(event->GetEffectA(), nullptr) << "the event has its scene";
                ExpectTheStagesModels(event, stageNo % 8);  // stage 8 is the warehouse again
                const bool look = looked.insert(kind).second;
                double lit = 0.0;
                int frame = 0;
                for (; frame < kMostFrames && !Finished(event); ++frame) {
                    // Looking against the key light the event showed a dim
                    // corner of its stage (the ambient 0.2 alone).
                    if (frame == kLookFrame && on != 0) {
                        EXPECT_GT(ViewAlongTheKeyLight(), 0.5f) << "the event's camera sees the faces its light lights";
                    }
                    if (look && frame >= kLookFrame && frame < kLookFrame + kLookFrames) {
                        Frame([&lit] { lit = std::max(lit, LitShare()); });
                    } else {
                        Frame();
                    }
                }
                if (look) {
                    EXPECT_GT(lit, kLitShare) << "the event shows its stage";
                }
                EXPECT_TRUE(Finished(event)) << "still playing after " << kMostFrames << " frames";
                EXPECT_GT(frame, 60) << "the scene plays for a while";
                TEventScene::Stop(event);
                Frame();
                event->Kill();
                m_tasks->DeleteKilled();
                DataBank_RequestRelease("test", bank);
                ++events;
            }
        }
    }
    EXPECT_GT(events, 10);
    stage.Get()->loaderList = nullptr;
}

// Every story mission's opening event, made as the stage start makes it,
// shows its stage, its caption and a fighter a second in: the window is lit
// over half of it, its casts' cut-ins are drawn with their ink on the screen
// (the third cast's: the first two stand behind an off-screen event's
// picture), and the body of the bank's fighter shows over a hundredth of
// the window. (On the sample data the events started no
// cut-in of their casts and held no figure: a bare wall for their ten
// seconds.) Each bank is looked at once for each stage whose missions open
// with it; the pictures are left in pictures/opening_events/.
class PlayerFollows : public PlayerNeverWaits {
protected:
    // The glyphs' ink on the screen: pixels near white inside the text's box
    // (the picture's rows from the window's bottom).
    static int InkPixels(const std::vector<uint8_t>& p, const ScreenTextRecorder::Text& t) {
        int n = 0;
        for (int y = std::max(0, int(t.y0)); y < std::min(kH, int(t.y1) + 1); ++y) {
            for (int x = std::max(0, int(t.x0)); x < std::min(kW, int(t.x1) + 1); ++x) {
                const uint8_t* c = &p[(size_t(kH - 1 - y) * kW + size_t(x)) * 3];
                if (c[0] > 200 && c[1] > 200 && c[2] > 200) ++n;
            }
        }
        return n;
    }
};

TEST_F(PlayerFollows, EveryStoryOpeningEventShowsItsStageItsCaptionAndAFighter) {
    // A second in: the casts have opened (the second pair from frame 40).
    constexpr int kLook = 70;
    constexpr int32_t kThirdCastBank = 206;  // "mission00_spr"
    StageSetUp stage;
    auto* loader = new TEntityLoaderList(m_root, nullptr, 0);
    stage.Get()->loaderList = loader;
    stage.Install();
    for (int32_t set : {TEventScene::kLightEventA, TEventScene::kLightEventA + 1}) LightMgr_CreateLights(set, 1, 0);
    std::set<std::pair<int32_t, int32_t>> looked;  // bank, stage
    for (int32_t row = 0; row < SCENE_ROWS; ++row) {
        for (int32_t step = kFirstStep; step < SCENE_STEPS; ++step) {
            const int32_t scene = SceneNoLookup(row, step);
            if (scene < 0) continue;
            int32_t bank = -1, abd = -1, abr = -1, on = 0;
            float frames = 0.0f;
            SceneGetEventSlot(scene, 6, &bank, &abd, &abr, &frames, &on);
            if (bank < 0 || abd < 0) continue;
            const int32_t stageNo = SceneGetStageNo(scene);
            if (!looked.insert({bank, stageNo % 8}).second) continue;
            const std::string stem = DataBankStem(bank);
            SCOPED_TRACE("scene " + std::to_string(scene) + " (stage " + std::to_string(stageNo) + ", kind " +
                         std::to_string(SceneGetKindAny(scene)) + ") bank " + stem);
            ASSERT_NO_FATAL_FAILURE(LoadBank(bank));
            // The third cast's bank, as the scene's load list asks for it.
            const int32_t kind = SceneGetKindAny(scene);
            const bool thirdCast = kind != 4 && kind != 5;
            if (thirdCast) {
                ASSERT_NO_FATAL_FAILURE(LoadBank(kThirdCastBank));
            }
            const SEventSetup setup = {nullptr, 0, 0, row, 0, -1, stageNo};
            TEventScene* event = TEventScene::Create(m_root, 6, row, step, scene, &setup, 1);
            ASSERT_NE(event, nullptr);
            for (int frame = 0; frame < kLook && !Finished(event); ++frame) Frame();
            ScreenTextRecorder texts(kW, kH);
            texts.NewFrame();
            std::vector<uint8_t> p;
            Frame([&p] {
                AppFrame();
                p = GlGraphics::BackBufferRgb(kW, kH);
            });
            ASSERT_EQ(p.size(), size_t(kW) * kH * 3);
            std::vector<uint8_t> top(p.size());  // rows from the top, for the picture file
            for (int y = 0; y < kH; ++y) std::copy_n(&p[size_t(kH - 1 - y) * kW * 3], kW * 3, &top[size_t(y) * kW * 3]);
            const std::string file = BuildPicturePath("opening_events/" + stem + "_stage" + std::to_string(stageNo));
            if (!file.empty()) {
                EXPECT_TRUE(WritePngPicture(file, top, kW, kH)) << file;
            }

            int64_t lit = 0, body = 0;
            const int32_t fighter = SampleMissionBankFighter(stem);
            const float* colour = SAMPLE_CHARA_BODY_COLOURS[fighter];
            const std::array<double, 3> shares = ColourShares(colour[0], colour[1], colour[2]);
            for (size_t i = 0; i + 2 < p.size(); i += 3) {
                lit += p[i] + p[i + 1] + p[i + 2] > kLitSum ? 1 : 0;
                body += IsBody(&p[i], shares) ? 1 : 0;
            }
            EXPECT_GT(double(lit) / (double(kW) * kH), kLitShare) << "the event shows its stage";
            EXPECT_GT(body, int64_t(kW) * kH / 100) << "the event shows the fighter of type " << fighter;
            // The casts' captions on the screen: ink of their glyphs.
            int ink = 0;
            for (const ScreenTextRecorder::Text& t : texts.Texts()) ink += InkPixels(p, t);
            EXPECT_GT(ink, 20) << "a caption of the event's casts is on the screen; drawn: " << texts.Reading();
            TEventScene::Stop(event);
            Frame();
            event->Kill();
            m_tasks->DeleteKilled();
            DataBank_RequestRelease("test", bank);
            if (thirdCast) DataBank_RequestRelease("test", kThirdCastBank);
        }
    }
    EXPECT_GT(looked.size(), 20u);
    stage.Get()->loaderList = nullptr;
}

}  // namespace story_events
}  // namespace
