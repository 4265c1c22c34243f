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
#include "effects/runtime/model_node/lck_object_node.h"
#include "game/fighter/types/zp_skeleton.h"
#include "tests/support/arm_pose.h"
#include "tests/support/body_colour.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/png_picture.h"
#include "tests/support/screen_text_recorder.h"
#include "tests/support/stage_set_up.h"
#include "tools/formats/sample_character.h"
#include "tools/formats/boot_images.h"
#include "tools/formats/sample_event_bank.h"
#include "tools/formats/spr_art.h"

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
// in display modes 1 (640 x 480) and 7 (1280 x 768), shows its stage, its
// caption and its fighter, and moves: read 0.7 and 2.7 s in, the window
// is lit over half of it, the third cast's captions read "STAGE" and
// "MISSION" (their glyphs) with their values, the pictures the mission bank
// holds for the stage and the player's character, read from the window's
// pixels: the stage's name and what its missions ask; the body of the bank's
// fighter shows over a two-hundredth of the window, never with an arm held
// out level as the bind pose holds both (read from his figure's skeleton),
// and no reading is the picture of the one two seconds before.
// (On the sample data the openings first showed a bare wall; then the
// labels alone with the fighter in the bind pose, the picture standing
// still for the whole opening: the event's camera kept its first frame and
// the figure played no motion.) Each bank is looked at once for each stage
// whose missions open with it; the pictures are left in
// pictures/opening_events/.
class PlayerFollows : public PlayerNeverWaits {
protected:
    PlayerFollows() {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        if (name.size() > 5 && name.substr(name.size() - 5) == "Mode7") {
            m_mode = 7;
            m_width = 1280;
            m_height = 768;
        }
    }
    // The picture of the frame, rows from the top.
    std::vector<uint8_t> TopDown(const std::vector<uint8_t>& p) const {
        std::vector<uint8_t> top(p.size());
        const size_t row = size_t(m_width) * 3;
        for (int y = 0; y < m_height; ++y) std::copy_n(&p[size_t(m_height - 1 - y) * row], row, &top[size_t(y) * row]);
        return top;
    }
    // The glyphs' ink on the screen: pixels near white inside the text's box.
    int InkPixels(const std::vector<uint8_t>& top, const ScreenTextRecorder::Text& t) const {
        int n = 0;
        for (int y = std::max(0, int(t.y0)); y < std::min(m_height, int(t.y1) + 1); ++y) {
            for (int x = std::max(0, int(t.x0)); x < std::min(m_width, int(t.x1) + 1); ++x) {
                const uint8_t* c = &top[(size_t(y) * size_t(m_width) + size_t(x)) * 3];
                if (c[0] > 200 && c[1] > 200 && c[2] > 200) ++n;
            }
        }
        return n;
    }
    // The line of text a value's picture shows in the window, read from
    // the pixels: the frame of caption pair `pair`, laid out for 640 x 480
    // and placed as the mode places the 2-D art; in each glyph cell the
    // font's dots that have ink, matched against every character's (a cell
    // without ink a space, one that matches none '?').
    std::string ValueText(const std::vector<uint8_t>& top, int pair) const {
        const double across = m_mode == 7 ? SPR_ART_WIDE_X : 1.0, down = m_mode == 7 ? SPR_ART_WIDE_Y : 1.0;
        const double x0 = SAMPLE_EVENT_VALUE_X * across, y0 = SampleEventCaptionRow(pair) * down;
        const double sx = SAMPLE_EVENT_VALUE_SCALE * across, sy = SAMPLE_EVENT_VALUE_SCALE * down;
        const auto ink = [&](int tx, int ty) {
            const int x = int(x0 + (tx + 0.5) * sx), y = int(y0 + (ty + 0.5) * sy);
            if (x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
            const uint8_t* c = &top[(size_t(y) * size_t(m_width) + size_t(x)) * 3];
            return c[0] > 180 && c[1] > 180 && c[2] > 180;
        };
        static const std::string kChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::string text;
        for (int cell = 0; cell < SPR_ART_PICTURE_CHARS; ++cell) {
            bool dots[7][5];
            bool any = false;
            for (int y = 0; y < 7; ++y) {
                for (int x = 0; x < 5; ++x) {
                    const int tx = cell * SPR_ART_GLYPH_WIDTH + 1 + x;
                    dots[y][x] = ink(tx, 1 + 2 * y) && ink(tx, 2 + 2 * y);
                    any = any || dots[y][x];
                }
            }
            char read = any ? '?' : ' ';
            for (size_t k = 0; any && k < kChars.size() && read == '?'; ++k) {
                bool same = true;
                for (int y = 0; y < 7 && same; ++y) {
                    for (int x = 0; x < 5 && same; ++x) same = dots[y][x] == BootFontDot(kChars[k], x, y);
                }
                if (same) read = kChars[k];
            }
            text += read;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    // The fighter's figure that the event's effect names.
    static LckObjectNode* Figure(TEventScene* event) {
        CSceneEffect* effect = event->GetEffectA();
        return dynamic_cast<LckObjectNode*>(
            effect != nullptr ? effect->GetRendererById(int32_t(SAMPLE_EVENT_FIGHTER_ID)) : nullptr);
    }
    // The share of the pixels that differ between two pictures.
    static double Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int64_t n = 0;
        for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
            bool differs = false;
            for (size_t c = 0; c < 3; ++c) differs = differs || std::abs(int(a[i + c]) - int(b[i + c])) > 48;
            n += differs ? 1 : 0;
        }
        return double(n) / double(a.size() / 3);
    }
    // The openings of the story rows first..last (a few characters' rows a
    // case, each case on heaps made fresh for it).
    void EveryOpening(int32_t firstRow, int32_t lastRow);
};

void PlayerFollows::EveryOpening(int32_t firstRow, int32_t lastRow) {
    // Readings at 0.67, 0.93, 2.67 and 2.93 s (the opening lasts five
    // seconds): the casts have opened by the first (the second pair from
    // frame 40); the whole picture is read at 0.67 and 2.67 s. Each frame
    // runs two frames' time: the same event in half the frames. Between two
    // readings the picture moves as a player's eye tells it (the outside
    // player's still rule: it looks twice a second, and a loaded machine
    // draws the event at about half speed, a quarter second of it between
    // two looks): over a two-hundredth of the pixels changed by more than 48
    // levels (a figure swaying before a camera sliding slowly past a plain
    // wall changed less).
    constexpr float kStep = 2.0f;
    constexpr int kLooks[] = {20, 28, 80, 88};
    constexpr int kWholeLooks[] = {20, 80};
    CFrameTimer::SetPausedStep(kStep);
    constexpr double kLeastChange = 0.005;
    constexpr int32_t kThirdCastBank = 206;  // "mission00_spr"
    StageSetUp stage;
    auto* loader = new TEntityLoaderList(m_root, nullptr, 0);
    stage.Get()->loaderList = loader;
    stage.Install();
    for (int32_t set : {TEventScene::kLightEventA, TEventScene::kLightEventA + 1}) LightMgr_CreateLights(set, 1, 0);
    std::set<std::pair<int32_t, int32_t>> looked;  // bank, stage
    for (int32_t row = firstRow; row <= lastRow && row < SCENE_ROWS; ++row) {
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
            SCOPED_TRACE("mode " + std::to_string(m_mode) + " scene " + std::to_string(scene) + " (stage " +
                         std::to_string(stageNo) + ", kind " + std::to_string(SceneGetKindAny(scene)) + ") bank " +
                         stem);
            ASSERT_NO_FATAL_FAILURE(LoadBank(bank));
            // The third cast's bank, as the scene's load list asks for it.
            const int32_t kind = SceneGetKindAny(scene);
            const bool thirdCast = kind != 4 && kind != 5;
            if (thirdCast) {
                ASSERT_NO_FATAL_FAILURE(LoadBank(kThirdCastBank));
            }
            const SampleEventCaption caption = SampleMissionBankCaption(stem);
            ASSERT_GE(caption.item, 0) << "the bank holds the stage's pictures";
            const SEventSetup setup = {nullptr, 0, 0, row, 0, -1, stageNo};
            TEventScene* event = TEventScene::Create(m_root, 6, row, step, scene, &setup, 1);
            ASSERT_NE(event, nullptr);
            const int32_t fighter = SampleMissionBankFighter(stem);
            const float* colour = SAMPLE_CHARA_BODY_COLOURS[fighter];
            const std::array<double, 3> shares = ColourShares(colour[0], colour[1], colour[2]);
            std::vector<uint8_t> before;
            int frame = 0;
            for (int look : kLooks) {
                for (; frame < look && !Finished(event); ++frame) Frame();
                ASSERT_FALSE(Finished(event)) << "the opening still plays at frame " << int(float(look) * kStep);
                const std::string when = " at frame " + std::to_string(int(float(look) * kStep));
                ScreenTextRecorder texts(m_width, m_height);
                texts.NewFrame();
                std::vector<uint8_t> p;
                Frame([&] {
                    AppFrame();
                    p = GlGraphics::BackBufferRgb(m_width, m_height);
                });
                ++frame;
                ASSERT_EQ(p.size(), size_t(m_width) * size_t(m_height) * 3);
                if (!before.empty()) {
                    const double changed = Changed(before, p);
                    EXPECT_GT(changed, kLeastChange) << "the picture moved since the reading before" << when;
                }
                before = p;
                if (std::find(std::begin(kWholeLooks), std::end(kWholeLooks), look) == std::end(kWholeLooks)) continue;
                const std::vector<uint8_t> top = TopDown(p);
                const std::string file = BuildPicturePath("opening_events/" + stem + "_stage" + std::to_string(stageNo) +
                                                          "_mode" + std::to_string(m_mode) + "_" +
                                                          std::to_string(int(float(look) * kStep)));
                if (!file.empty()) {
                    EXPECT_TRUE(WritePngPicture(file, top, m_width, m_height)) << file;
                }
                int64_t lit = 0;
                for (size_t i = 0; i + 2 < p.size(); i += 3) lit += p[i] + p[i + 1] + p[i + 2] > kLitSum ? 1 : 0;
                EXPECT_GT(double(lit) / (double(m_width) * m_height), kLitShare) << "the event shows its stage" << when;
                int64_t body = 0;
                for (size_t i = 0; i + 2 < p.size(); i += 3) body += IsBody(&p[i], shares) ? 1 : 0;
                EXPECT_GT(body, int64_t(m_width) * m_height / 200) << "the event shows the fighter of type " << fighter
                                                                   << when;
                LckObjectNode* figure = Figure(event);
                ASSERT_NE(figure, nullptr) << "the event's effect holds the fighter's figure";
                EXPECT_FALSE(FigureArmOutLevel(figure)) << "the fighter holds no arm out in the bind pose" << when;
                // The captions: the labels' glyphs inked on the screen, and
                // the values read from the pictures.
                std::set<std::string> labels;
                for (const ScreenTextRecorder::Text& t : texts.Texts()) {
                    if (InkPixels(top, t) > 20) labels.insert(t.text);
                }
                EXPECT_TRUE(labels.count("STAGE") == 1 && labels.count("MISSION") == 1)
                    << "the caption's labels are on the screen" << when << "; drawn: " << texts.Reading();
                EXPECT_FALSE(caption.texts[0].empty());
                EXPECT_EQ(ValueText(top, 0), caption.texts[0]) << "STAGE names the stage" << when;
                EXPECT_EQ(ValueText(top, 1), caption.texts[1]) << "MISSION names what its missions ask" << when;
            }
            TEventScene::Stop(event);
            Frame();
            event->Kill();
            m_tasks->DeleteKilled();
            DataBank_RequestRelease("test", bank);
            if (thirdCast) DataBank_RequestRelease("test", kThirdCastBank);
        }
    }
    EXPECT_GT(looked.size(), 10u);
    stage.Get()->loaderList = nullptr;
}

TEST_F(PlayerFollows, TheFirstStoriesOpeningsNameTheirStageAndMissionAndTheirFighterMovesMode1) { EveryOpening(0, 2); }
TEST_F(PlayerFollows, TheLastStoriesOpeningsNameTheirStageAndMissionAndTheirFighterMovesMode1) { EveryOpening(3, 5); }
TEST_F(PlayerFollows, TheFirstStoriesOpeningsNameTheirStageAndMissionAndTheirFighterMovesMode7) { EveryOpening(0, 2); }
TEST_F(PlayerFollows, TheLastStoriesOpeningsNameTheirStageAndMissionAndTheirFighterMovesMode7) { EveryOpening(3, 5); }

}  // namespace story_events
}  // namespace
