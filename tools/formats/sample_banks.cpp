#include "tools/formats/sample_banks.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include "platform/atomic_file.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/common_spr_bank.h"
#include "tools/formats/dds_writer.h"
#include "tools/formats/effect_data_writer.h"
#include "tools/formats/sample_effect_scenes.h"
#include "tools/formats/end_fight_banks.h"
#include "tools/formats/scripted_screen_banks.h"
#include "tools/formats/flow_spr_banks.h"
#include "tools/formats/hud_spr_banks.h"
#include "tools/formats/name_entry_banks.h"
#include "tools/formats/overlay_spr_banks.h"
#include "tools/formats/link_spr_bank.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/advertise_banks.h"
#include "tools/formats/result_spr_banks.h"
#include "tools/formats/result_vs_bank.h"
#include "tools/formats/sample_camera_motions.h"
#include "tools/formats/sample_character.h"
#include "tools/formats/sample_stage_banks.h"
#include "tools/formats/tutorial_banks.h"

namespace {

// An 8 x 8 RGBA image of the sample effect's colour.
std::vector<uint8_t> SampleEffectImage() {
    DdsDesc desc;
    desc.width = desc.height = 8;
    std::vector<uint8_t> image = DdsHeader(desc);
    const uint8_t* c = SAMPLE_EFFECT_COLOUR;
    for (uint32_t i = 0; i < desc.width * desc.height; ++i)
        image.insert(image.end(), {c[2], c[1], c[0], 255});
    return image;
}

bool WriteCommon(const std::string& dataDir) {
    BankWriter w;
    DdsDesc image;
    image.width = image.height = 8;
    w.AddTexture(0, image, 7);
    const float* c = SAMPLE_COMMON_QUAD_COLOUR;
    w.AddModel(0, QuadModel(1.0f, c[0], c[1], c[2]));
    w.AddRaw(0, "HCAM", SampleCameraMotionOfItem(SAMPLE_CAMERA_BOSS_END_ITEM));  // item 2
    w.AddTexList(0, {0});
    // The effect in a list of its own: a list's texture lists take its last
    // texture.
    w.AddRaw(1, "HTEX", SampleEffectImage());
    w.AddTexList(1, {0});  // SAMPLE_EFFECT_TEX_LIST_ITEM
    w.AddChunk(1, SampleEffectData());
    w.AddChunk(1, SampleEffectResources());
    // The camera motions from item 11 on, the raw table at 8 before them.
    w.AddRaw(2, "HCCL", std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
    for (int32_t item : SampleCameraMotionItems()) {
        if (item < w.ItemCount()) continue;
        while (w.ItemCount() < item) w.AddEmpty(2);
        w.AddRaw(2, "HCAM", SampleCameraMotionOfItem(item));
    }
    // The screen shatter: its motion, then its model (object 1; as the
    // second model it pairs with the second texture list, item 5).
    while (w.ItemCount() < SAMPLE_SHATTER_MOTION_ITEM) w.AddEmpty(2);
    w.AddRaw(2, "HMOT", SampleShatterMotion());
    const float* s = SAMPLE_SHATTER_COLOUR;
    ModelDesc shatter = QuadModel(SAMPLE_SHATTER_HALF_SIZE, s[0], s[1], s[2]);
    shatter.flags = 1;  // the opaque object pass
    // Its own colour whatever the lights of its pass.
    for (int i = 0; i < 3; ++i) shatter.materials[0].colour.emission[i] = s[i];
    w.AddModel(2, shatter);
    return w.WriteFile(dataDir + "/common.bnk");
}

bool WriteTutorial(const std::string& dataDir) {
    BankWriter w;
    TutorialDemoItems(w);
    // The character's stand during the gun tutorial: the fighters' wait, arms
    // hanging (it was the motion of item 5 of the fighters' banks, a step out
    // of cover that lifts the arms to aim: the tutorial, which holds the
    // fighters still, showed the demonstrator with his arms half raised).
    while (w.ItemCount() < SAMPLE_TUTORIAL_STAND_MOTION) w.AddEmpty(0);
    w.AddRaw(0, "HMOT", SampleCharaMotion(ZpCommonMotion::kWait));
    return w.WriteFile(dataDir + "/gametutorial1.bnk");
}

// The text models: one quad of its own colour for each of the four texts.
bool WriteSerif3D(const std::string& dataDir) {
    BankWriter w;
    for (const auto& c : SAMPLE_SERIF_COLOURS) {
        ModelDesc quad = QuadModel(SAMPLE_SERIF_HALF_SIZE, c[0], c[1], c[2]);
        quad.flags = 1;  // the opaque object pass
        w.AddModel(0, quad);
    }
    return w.WriteFile(dataDir + "/serif3D.bnk");
}

std::vector<int32_t> SceneNumbers(const int32_t* first, const int32_t* last) { return {first, last}; }

bool WriteStageCommon(const std::string& dataDir) {
    BankWriter w;
    SampleSceneAdd(w, 0, SceneNumbers(std::begin(SAMPLE_STAGE_COMMON_SCENES), std::end(SAMPLE_STAGE_COMMON_SCENES)),
                   SAMPLE_STAGE_COMMON_SCENE_COLOUR);  // items 0 and 1
    w.AddModel(0, QuadModel(2.0f, 0.5f, 0.5f, 0.5f));
    w.AddModel(0, QuadModel(0.5f, 1.0f, 0.8f, 0.2f));
    w.AddModel(1, QuadModel(0.25f, 0.9f, 0.1f, 0.1f));
    return w.WriteFile(dataDir + "/stage_common.bnk");
}

bool WritePlayerCommon(const std::string& dataDir) {
    BankWriter w;
    SampleSceneAdd(w, 0, SceneNumbers(std::begin(SAMPLE_PLAYER_COMMON_SCENES), std::end(SAMPLE_PLAYER_COMMON_SCENES)),
                   SAMPLE_PLAYER_COMMON_SCENE_COLOUR, {},
                   {std::begin(SAMPLE_PLAYER_COMMON_SHAPES), std::end(SAMPLE_PLAYER_COMMON_SHAPES)},
                   SAMPLE_PLAYER_COMMON_SPARK_COLOUR);  // items 0 and 1
    return w.WriteFile(dataDir + "/player_common.bnk");
}

}  // namespace

std::vector<uint8_t> SampleShatterMotion() {
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0.0f, SAMPLE_SHATTER_END_FRAME);
    b.Add<QvMotionKeyWord>({QV_CHANNEL_TRANSLATE_Y, QV_KEY_LINEAR, 0},
                           {{0.0f, {.f = 0.0f}}, {SAMPLE_SHATTER_END_FRAME, {.f = -2.0f * SAMPLE_SHATTER_HALF_SIZE}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

std::vector<uint8_t> SampleEffectData() {
    return WriteEffectData({SampleQuadEffect(SAMPLE_EFFECT_QUAD_HALF_SIZE, 30.0f, -1.0f)});
}

std::vector<uint8_t> SampleEffectResources() {
    EffectResourceDesc texture;
    texture.tag = "QKIF";
    texture.present = false;  // no record: the engine resolves the key
    texture.key = uint32_t(SAMPLE_EFFECT_TEXTURE_ID);
    return WriteEffectResources({texture});
}

bool SampleBanksWrite(const std::string& dataDir) {
    bool ok = WriteCommon(dataDir);
    ok = WriteSerif3D(dataDir) && ok;
    ok = WriteStageCommon(dataDir) && ok;
    ok = WritePlayerCommon(dataDir) && ok;
    ok = WriteTutorial(dataDir) && ok;
    ok = HudSprBanksWrite(dataDir) && ok;
    ok = CommonSprBankWrite(dataDir) && ok;
    ok = RatingSprBankWrite(dataDir) && ok;
    ok = AdvertiseBanksWrite(dataDir) && ok;  // bank 90 as the attract cycle reads it
    ok = RankingSprBanksWrite(dataDir) && ok;
    ok = ResultSprBanksWrite(dataDir) && ok;
    ok = FlowSprBanksWrite(dataDir) && ok;
    ok = ResultVsBankWrite(dataDir) && ok;
    ok = NameEntryBanksWrite(dataDir) && ok;
    ok = SampleStageBanksWrite(dataDir) && ok;
    ok = LinkSprBankWrite(dataDir) && ok;
    ok = OverlaySprBanksWrite(dataDir) && ok;
    ok = EndFightBanksWrite(dataDir) && ok;
    ok = ScriptedScreenBanksWrite(dataDir) && ok;
    return ok;
}

bool SampleResidentStandInsWrite(const std::string& dataDir) {
    // The banks power-on loads, by file name.
    static const char* const kResidentBanks[] = {
        "common",
        "credit",
        "stage_common",
        "DDM_stage_common",
        "player_common",
        "DDM_player_common",
        "commonspr",
        "mission_commonspr",
        "battle_commonspr",
        "state_mission",
        "test_spr",
        "serif3D",
        "alphabet_spr",
        "ra_static",
        "se2_common",
        "se2_select",
        "se2_souko",
        "se2_japan",
        "se2_hongkong",
        "se2_subway",
        "se2_ship",
        "se2_desert",
        "se2_factory",
        "se2_goutei",
        "se2_zp01",
        "se2_zp02",
        "se2_zp03",
        "se2_zp04",
        "se2_zp05",
        "se2_zp06",
        "se2_zp07",
        "se2_zp08",
        "se2_zp09",
        "se2_zp10",
        "stage_souko_morph",
    };
    bool ok = true;
    for (const char* name : kResidentBanks) ok = SampleStandInBankWrite(dataDir, name) && ok;
    return ok;
}

bool SampleBankFileWrite(const std::string& dataDir, const std::string& stem, const std::vector<uint8_t>& bytes) {
    const std::string path = dataDir + "/" + stem + ".bnk";
    if (PlatformWriteFileAtomic(path, bytes.data(), bytes.size())) return true;
    std::fprintf(stderr, "make_sample_data: cannot write %s\n", path.c_str());
    return false;
}

bool SampleStandInBankWrite(const std::string& dataDir, const char* name) {
    const std::string path = dataDir + "/" + name + ".bnk";
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return true;
    BankWriter w;
    w.AddRaw(0, "HCCL", {0, 0, 0, 0});
    return w.WriteFile(path);
}
