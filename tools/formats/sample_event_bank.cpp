#include "tools/formats/sample_event_bank.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "effects/modules/game/lck_game_blocks.h"
#include "effects/modules/motion/lck_motion_blocks.h"
#include "effects/modules/rotation/lck_rotation_blocks.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "engine/archive/bank_stems.h"
#include "game/stage/bg_ctrl/bg_stage_table.h"
#include "game/stage/event_actor/event_pictures.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/camera/qv_camera_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "platform/atomic_file.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/dds_writer.h"
#include "tools/formats/effect_block_writer.h"
#include "tools/formats/effect_driver_blocks.h"
#include "tools/formats/effect_data_writer.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/sample_character.h"
#include "tools/formats/sample_effect_scenes.h"
#include "tools/formats/spr_art.h"

namespace {

constexpr uint32_t kCameraEntry = 1;
constexpr uint32_t kFirstModelEntry = 2;
constexpr int32_t kWinCameraEntry = 1;
constexpr int32_t kStoryStages = 8;  // stage 8 is the warehouse again
constexpr uint32_t kEventCommandModule = 5200;  // MPRD: the event actors' commands
constexpr uint32_t kScaleModule = 40;           // MSNO
constexpr uint32_t kMotionPlayModule = 501;     // MMT2: motions on a model node
constexpr uint32_t kAnimSequenceModule = 500;   // MMTS: animations on a node's channel
constexpr uint32_t kSequenceKeysField = 20;     // the key list's word in 500's block
constexpr uint32_t kMotionKeysField = 48;       // the key list's word in 501's block
constexpr uint32_t kNoRenderer = 99;
constexpr uint32_t kWinActorEntry = 2;
constexpr int32_t kFirstFighterModel = 2;  // kind 10's models 2 to 7: the story characters' part model 0
constexpr uint32_t kFirstActorObject = 100;     // the cast's objects: 100 poses actor A
constexpr float kCastEndLead = 15.0f;            // frames before the event's end that its casts end

// A model id of the table: kind, class 0, number.
constexpr int32_t ModelId(int32_t kind, int32_t number) { return kind * 1000000 + number; }

// The stage's models in the event's resource list, in list order.
std::vector<SampleEventStageModel> StageModels(int32_t stage) {
    std::vector<SampleEventStageModel> models;
    for (const SampleEventStageModel& m : SampleEventStageModels())
        if (m.stage == stage % kStoryStages) models.push_back(m);
    return models;
}

// A place of the event moved along z by the stage's event shift.
std::array<float, 3> Shifted(const float place[3], int32_t stage) {
    return {place[0], place[1], place[2] + SampleEventShift(stage)};
}

// An emitter started at bind with the leaves, each made once and living
// `life` frames (-1: until the effect's owner ends it).
EffectEmitterDesc LastingEmitter(std::vector<EffectLeafDesc> leaves, float life) {
    EffectEmitterDesc emitter;
    emitter.record.flags = 0x001;  // started at bind
    emitter.record.life = life;
    emitter.record.attachNode = -1;
    for (EffectLeafDesc& leaf : leaves) {
        leaf.record.lifeMin = life;
        leaf.record.lifeMax = -1.0f;
        leaf.record.interval = 1.0e6f;
    }
    emitter.leaves = std::move(leaves);
    return emitter;
}

// A leaf of the renderer kind, made once.
EffectLeafDesc SingleLeaf(uint32_t rendererKind) {
    EffectLeafDesc leaf;
    leaf.record.rendererKind = rendererKind;
    leaf.record.duration = -1.0f;
    leaf.record.chance = 100.0f;
    leaf.record.batchMin = 1.0f;
    leaf.record.batchMax = -1.0f;
    leaf.record.bandNear = leaf.record.bandFar = -1.0f;
    return leaf;
}

// The camera: a leaf of the camera kind on the resource entry, its motion
// played through once by an animation sequence (a camera node stays at the
// frame it is given: without one the view stood still at frame 0).
EffectEmitterDesc CameraEmitter(uint32_t entry, float life) {
    EffectLeafDesc leaf = SingleLeaf(LCK_RENDERER_CAMERA);
    leaf.resourceLists[1] = {entry};
    LckAnimSequenceBlock sequence{};
    sequence.choice = {0, 0, 0};
    LckAnimSequenceKey key{};
    key.resource = 0;
    key.speed = 1.0f;
    key.end = -1.0f;  // the motion's frame count, held at its end
    EffectGroupDesc group;
    group.modules.push_back(EffectListsModule(kAnimSequenceModule, sequence,
                                              std::vector<std::vector<LckAnimSequenceKey>>{{key}}, kSequenceKeysField));
    leaf.groups.push_back(group);
    return LastingEmitter({leaf}, life);
}

// The stage: a model leaf for each part of the stage's part list that has
// a model in the list, at the part's place in the stage.
EffectEmitterDesc StageEmitter(int32_t stage, float life) {
    const std::vector<SampleEventStageModel> models = StageModels(stage);
    const BGStageRecord* record = BGTable::GetStage(stage);
    const float unturned[3] = {0.0f, 0.0f, 0.0f};
    std::vector<EffectLeafDesc> leaves;
    for (const BGPartRecord* p = record != nullptr ? record->parts : nullptr; p != nullptr && (p->item & 0xFFFF) != 0xFFFF;
         ++p) {
        for (size_t i = 0; i < models.size(); ++i) {
            if (models[i].object != p->item) continue;
            EffectLeafDesc leaf = SampleShapedLeaf(0.0f, 0.0f, kFirstModelEntry + uint32_t(i), p->position, unturned);
            leaf.record.rendererKind = LCK_RENDERER_MODEL;
            leaves.push_back(leaf);
        }
    }
    return LastingEmitter(std::move(leaves), life);
}

// The commands that start the casts' cut-ins, on a leaf that draws
// nothing: actor 0's (code 2), the third cast's pairs of "mission00_spr"
// "STAGE" with the stage's picture (code 22: items 1 and 2) and "MISSION"
// with the mission's (code 21: items 3 and 4), then actor 1's (code 10).
// The third cast's stand before an off-screen event's picture, the first
// two casts' behind it (their layers). Shortly before the event's end
// actor 0's cut-ins end (code 2 off), which ends the event: the fighters it
// held in the world frame go back to their start (on the factory's line or
// the ship's deck, their moving frames); left in the world frame, the line
// ran on without them.
EffectEmitterDesc CastEmitter(float life, const SampleEventCaption& caption) {
    EffectGroupDesc group;
    const LckEventCommandBlock commands[5] = {{2, 0, 1, 0, {0, 0}},
                                              {22, caption.ids[0], 1, 0, {0, 0}},
                                              {21, caption.ids[1], 1, 0, {0, 0}},
                                              {10, 0, 1, 0, {0, 0}},
                                              {2, 0, 0, 0, {0, 0}}};
    const float at[5] = {SAMPLE_EVENT_CAST_FRAMES[0], SAMPLE_EVENT_CAST_FRAMES[0], SAMPLE_EVENT_CAST_FRAMES[0],
                         SAMPLE_EVENT_CAST_FRAMES[1], life - kCastEndLead};
    for (int i = 0; i < 5; ++i)
        group.modules.push_back(EffectBlockModule(kEventCommandModule, commands[i], at[i], life));
    EffectLeafDesc leaf = SingleLeaf(kNoRenderer);
    leaf.groups.push_back(group);
    return LastingEmitter({leaf}, life);
}

// A model on the resource entry at the place, turned and scaled, playing
// the motion on the motion entry over and over (a model node without one
// stands in its bind pose, the arms straight out).
EffectEmitterDesc FigureEmitter(uint32_t entry, uint32_t motionEntry, const float place[3], const float degrees[3],
                                float scale, float life) {
    EffectLeafDesc leaf = SampleShapedLeaf(0.0f, 0.0f, entry, place, degrees);
    leaf.record.rendererKind = LCK_RENDERER_MODEL;
    const LckTripleBlock factors = {{scale, scale, scale}};
    leaf.groups[0].modules.push_back(EffectBlockModule(kScaleModule, factors, 0.0f, -1.0f, LCK_MODULE_BASE_STEP));
    leaf.resourceLists[1] = {motionEntry};
    LckMotionPlayBlock play{};
    play.choice = {0, -1, 0};  // the one key, endlessly
    play.speed = 1.0f;
    LckMotionPlayKey key{};
    key.resource = 0;
    key.end = -1.0f;  // the motion's frame count
    key.loops = -1;
    EffectGroupDesc group;
    group.modules.push_back(EffectListsModule(kMotionPlayModule, play, std::vector<std::vector<LckMotionPlayKey>>{{key}},
                                              kMotionKeysField));
    leaf.groups.push_back(group);
    return LastingEmitter({leaf}, life);
}

EffectResourceDesc KeyedResource(uint32_t key) {
    EffectResourceDesc r;
    r.tag = "QKIF";
    r.present = false;  // no record: the engine resolves the key
    r.key = key;
    return r;
}

// A chunk file as an effect's own resource: its header counts its chunks
// without the end chunk, as the effect runtime reads it.
EffectResourceDesc Embedded(std::vector<uint8_t> file, int32_t chunks) {
    EffectResourceDesc r;
    r.tag = "QKIF";
    r.data = std::move(file);
    std::memcpy(&r.data[8], &chunks, sizeof chunks);
    r.key = 0xffffffffu;
    return r;
}

// The camera (its record and its motion).
EffectResourceDesc EmbeddedCamera(const SampleEventView& view) { return Embedded(SampleEventCamera(view), 2); }

EffectResourceDesc EmbeddedMotion(SampleEventMotion motion) { return Embedded(SampleCharaEventMotion(motion), 1); }

// The plain sample effect lasting `frames` (the 2-D variant's).
std::vector<uint8_t> QuadEventData(float frames) {
    return WriteEffectData({SampleQuadEffect(SAMPLE_EFFECT_QUAD_HALF_SIZE, 30.0f, frames)});
}

// A caption on a band across a 640 x 480 layout (placed on the wide
// screen's when `wide`).
std::vector<uint8_t> CutIn(const char* caption, float y, SprColour band, bool exit, bool wide = false) {
    SprArtDesc d;
    d.pieces = SprArtLayoutPieces(
        {{"", 0.0f, y, 640.0f, 48.0f, 1.0f, band}, {caption, 40.0f, y + 8.0f, 8.0f, 8.0f, 2.0f, SPR_WHITE}}, wide);
    d.openFrames = 15;
    d.holdFrames = 90;
    d.closeFrames = 15;
    SprSceneDesc scene = SprArtScene(d);
    if (!exit) scene.animations.resize(2);
    return SprWriteScene(scene);
}

}  // namespace

float SampleEventShift(int32_t stage) { return stage % kStoryStages == 6 ? 3600.0f : 0.0f; }

SampleEventView SampleStageEventView(int32_t stage) {
    SampleEventView view = SAMPLE_OPENING_EVENT_VIEW;
    view.eye[2] += SampleEventShift(stage);
    view.target[2] += SampleEventShift(stage);
    view.end[2] += SampleEventShift(stage);
    view.targetEnd[2] += SampleEventShift(stage);
    return view;
}

std::vector<uint8_t> SampleEventCamera(const SampleEventView& view) {
    QvCameraData d{};
    d.fov = 6007;
    d.aspect = 4.0f / 3.0f;
    d.nearDist = 1.0f;
    d.farDist = 3000.0f;
    const float* e = view.eye;
    d.eye = {e[0], e[1], e[2]};
    d.aim.target = {view.target[0], view.target[1], view.target[2]};
    d.aim.up = {0, 1, 0};
    const float* end = view.end;
    MotionBuilder b(QV_MOTION_CAMERA | QV_MOTION_PLAY_CLAMP, 0.0f, SAMPLE_EVENT_CAMERA_FRAMES);
    b.Add<QvMotionKeyTriple>({QV_CAM_CHANNEL_EYE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {e[0], e[1], e[2]}}}, {SAMPLE_EVENT_CAMERA_FRAMES, {.f = {end[0], end[1], end[2]}}}});
    // The target keyed too: a camera node sets only the keyed parts each
    // frame, so an unkeyed target stayed where the node stood when bound
    // (the win event, placed on the stage, looked away from its place).
    const float *t = view.target, *te = view.targetEnd;
    b.Add<QvMotionKeyTriple>({QV_CAM_CHANNEL_TARGET, QV_KEY_LINEAR, 0},
                             {{0, {.f = {t[0], t[1], t[2]}}}, {SAMPLE_EVENT_CAMERA_FRAMES, {.f = {te[0], te[1], te[2]}}}});
    return ChunkFileWrite({CameraWriteChunk(QV_CAMERA_UP_VECTOR, d), MotionWriteChunk("QKMC", b)});
}

const std::vector<SampleEventStageModel>& SampleEventStageModels() {
    // Per stage the part list's objects that show (not the ones the sample
    // stage leaves as small squares, nor the floor or sea outside the view).
    struct Stage {
        int32_t stage, kind, firstNumber;
        std::vector<int32_t> objects;
    };
    static const Stage kStages[] = {
        {0, 28, 1, {100, 101, 109, 113, 112}},           // the warehouse
        {1, 28, 6, {72, 76, 156, 158}},                  // Hong Kong
        {5, 28, 10, {103, 105, 109, 4, 7, 110}},         // the boss's hall
        {3, 28, 16, {71, 73, 72}},                       // the subway
        {2, 29, 0, {3, 11, 20, 19}},                     // the desert
        {4, 29, 4, {38, 46, 47, 48}},                    // Japan
        {6, 29, 8, {31, 36, 37, 34, 32, 38, 33}},        // the factory
        {7, 30, 0, {4, 52, 94}},                         // the ship
    };
    static const std::vector<SampleEventStageModel> kModels = [] {
        std::vector<SampleEventStageModel> models;
        for (const Stage& s : kStages) {
            int32_t number = s.firstNumber;
            for (int32_t object : s.objects) models.push_back({s.stage, object, ModelId(s.kind, number++)});
        }
        return models;
    }();
    return kModels;
}

std::string SampleMissionBankTitle(std::string_view stem) {
    if (stem.substr(0, 4) == "ENG_") stem.remove_prefix(4);
    std::string title;
    for (char c : stem) title += c == '_' ? ' ' : char(std::toupper(static_cast<unsigned char>(c)));
    return title;
}

int32_t SampleMissionBankFighter(std::string_view stem) {
    if (stem.substr(0, 4) == "ENG_") stem.remove_prefix(4);
    constexpr std::string_view kPrefix = "mission_zp";
    if (stem.substr(0, kPrefix.size()) != kPrefix || stem.size() < kPrefix.size() + 2) return 0;
    const char tens = stem[kPrefix.size()], ones = stem[kPrefix.size() + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return 0;
    const int32_t type = (tens - '0') * 10 + (ones - '0') - 1;
    return type >= 0 && type < SAMPLE_CHARA_TYPES ? type : 0;
}

int32_t SampleMissionBankStage(std::string_view stem) {
    if (stem.substr(0, 4) == "ENG_") stem.remove_prefix(4);
    // The stage its scenes play on (the scene table gives each stage of a
    // character a bank of its own; were two stages to share one, the one
    // most of them play on, the first of equals).
    int32_t scenes[kStoryStages] = {};
    for (int32_t scene = 0; scene < SCENE_COUNT; ++scene) {
        for (int32_t kind : {6, 7, 8}) {
            int32_t bank = -1;
            SceneGetEventSlot(scene, kind, &bank, nullptr, nullptr, nullptr, nullptr);
            std::string_view slotStem = bank >= 0 ? DataBankStem(bank) : std::string_view();
            if (slotStem.substr(0, 4) == "ENG_") slotStem.remove_prefix(4);
            const int32_t stage = SceneGetStageNo(scene);
            if (bank >= 0 && slotStem == stem && stage >= 0) {
                ++scenes[stage % kStoryStages];
                break;
            }
        }
    }
    return int32_t(std::max_element(std::begin(scenes), std::end(scenes)) - std::begin(scenes));
}

std::vector<uint8_t> SampleEventEffectData(float frames, int32_t stage, const SampleEventCaption& caption) {
    EffectDesc effect = SampleQuadEffect(SAMPLE_EFFECT_QUAD_HALF_SIZE, 30.0f, frames);
    effect.emitters.push_back(StageEmitter(stage, frames));
    effect.emitters.push_back(CameraEmitter(kCameraEntry, frames));
    effect.emitters.push_back(CastEmitter(frames, caption));
    const float toTheCamera[3] = {0.0f, 180.0f, 0.0f};  // the figure faces +z
    const uint32_t fighter = kFirstModelEntry + uint32_t(StageModels(stage).size());
    effect.emitters.push_back(FigureEmitter(fighter, fighter + 1, Shifted(SAMPLE_EVENT_FIGHTER_PLACE, stage).data(),
                                            toTheCamera,
                                            SAMPLE_EVENT_FIGHTER_SCALE,
                                            frames));
    effect.emitters.back().record.id = SAMPLE_EVENT_FIGHTER_ID;
    return WriteEffectData({effect});
}

std::vector<uint8_t> SampleEventResources(int32_t stage, int32_t fighter) {
    std::vector<EffectResourceDesc> list = {KeyedResource(uint32_t(SAMPLE_EFFECT_TEXTURE_ID)),
                                            EmbeddedCamera(SampleStageEventView(stage))};
    for (const SampleEventStageModel& m : StageModels(stage)) list.push_back(KeyedResource(uint32_t(m.id)));
    list.push_back(KeyedResource(uint32_t(ModelId(10, kFirstFighterModel + fighter))));
    list.push_back(EmbeddedMotion(SampleEventMotion::kStance));
    return WriteEffectResources(list);
}

std::vector<uint8_t> SampleWinEventBank() {
    // The win event's effects: its camera and the winner's place, until
    // the duration ends it.
    EffectDesc effect;
    effect.record.life = -1.0f;
    effect.emitters.push_back(CameraEmitter(kWinCameraEntry, -1.0f));
    const float origin[3] = {0.0f, 0.0f, 0.0f};  // facing +z, the camera
    effect.emitters.push_back(FigureEmitter(kWinActorEntry, kWinActorEntry + 1, origin, origin, 1.0f, -1.0f));
    effect.emitters.back().record.id = kFirstActorObject;
    BankWriter w;
    w.AddChunk(0, WriteEffectData(std::vector<EffectDesc>(size_t(SAMPLE_WIN_EVENT_EFFECTS), effect)));
    w.AddChunk(0, WriteEffectResources({KeyedResource(uint32_t(SAMPLE_EFFECT_TEXTURE_ID)),
                                        KeyedResource(uint32_t(SAMPLE_WIN_EVENT_CAMERA_ID)),
                                        KeyedResource(uint32_t(SAMPLE_WIN_EVENT_ACTOR_ID)),
                                        EmbeddedMotion(SampleEventMotion::kVictory)}));
    while (w.ItemCount() < SAMPLE_WIN_EVENT_CAMERA_ITEM) w.AddEmpty(0);
    w.AddRaw(0, "HCAM", SampleCameraRoundMotion(SAMPLE_WIN_EVENT_ROUND));
    w.AddModel(0, SampleCharaSkeletonModel());
    return w.Write();
}

SampleEventCaption SampleMissionBankCaption(std::string_view stem) {
    if (stem.substr(0, 4) == "ENG_") stem.remove_prefix(4);
    SampleEventCaption caption;
    constexpr std::string_view kPrefix = "mission_zp";
    if (stem.substr(0, kPrefix.size()) != kPrefix) return caption;
    const int32_t type = SampleMissionBankFighter(stem);
    // The picture table's row of the bank: its stage (8 is the warehouse
    // again, with missions of its own).
    static const char* const kPlaces[] = {"WAREHOUSE", "HONG KONG", "DESERT", "SUBWAY", "JAPAN",
                                          "BOSS HALL", "FACTORY",   "SHIP",   "WAREHOUSE"};
    for (int32_t row = 0; row < int32_t(std::size(kPlaces)); ++row) {
        EventPictureRef ref{};
        if (EventPictureFind(row, type, EventPictureId(row, type, 0), &ref) == 0 || DataBankStem(ref.bank) != stem)
            continue;
        caption.item = ref.item;
        caption.ids[0] = EventPictureId(row, type, 0);
        caption.ids[1] = EventPictureId(row, type, 1);
        caption.texts[0] = kPlaces[row];
        caption.texts[1] = row == 5 ? "DEFEAT THE BOSS" : "DEFEAT THE RIVAL";
        while (EventPictureId(row, type, caption.surfaces) != 0) ++caption.surfaces;
        break;
    }
    return caption;
}

std::vector<uint8_t> SampleEventBank() {
    const std::string_view stem = DataBankStem(SAMPLE_EVENT_BANK);
    return SampleMissionEventBank("MISSION 1", "WAREHOUSE", SampleMissionBankStage(stem), SampleMissionBankFighter(stem),
                                  SampleMissionBankCaption(stem));
}

std::vector<uint8_t> SampleMissionEventBank(const std::string& title, const std::string& place, int32_t stage,
                                            int32_t fighter, const SampleEventCaption& caption) {
    BankWriter w;
    // The pictures: the stage's name, then what its missions ask on every
    // further surface.
    std::vector<std::vector<uint8_t>> pictures = {DdsChunkMultiHeader("DDM ", uint16_t(caption.surfaces))};
    for (int32_t k = 0; k < caption.surfaces; ++k)
        pictures.push_back(DdsChunkDsck(SprArtTextPicture(caption.texts[k == 0 ? 0 : 1], {20, 30, 70, 255})));
    const auto raw = [&](const char* tag, const std::vector<uint8_t>& bytes) { w.AddRaw(0, tag, bytes); };
    // Each part at the item the scene table names (the sample set test checks them).
    const auto at = [&](int32_t item) {
        while (w.ItemCount() < item) w.AddEmpty(0);
    };
    // An event slot: effect data lasting the frames and its resource list.
    const auto slot = [&](int32_t item, float frames) {
        at(item);
        w.AddChunk(0, SampleEventEffectData(frames, stage, caption));
        w.AddChunk(0, SampleEventResources(stage, fighter));
    };
    slot(MISSION_BANK_OPENING, SAMPLE_OPENING_EVENT_FRAMES);
    // The pictures' items: the picture texture at its item.
    while (w.ItemCount() < MISSION_BANK_CAST_A) {
        if (caption.surfaces > 0 && w.ItemCount() == caption.item) {
            raw("HTEX", DdsJoin(pictures));
        } else {
            w.AddEmpty(0);
        }
    }
    at(MISSION_BANK_CAST_A);
    raw("HTEX", SprArtTexture());
    raw("HCSC", SprWriteTexList(SprArtTexList()));
    raw("HCSA", CutIn(title.c_str(), 64.0f, {0, 0, 160, 200}, true));
    raw("HCSA", CutIn(place.c_str(), 128.0f, {0, 80, 160, 200}, true));
    raw("HCSA", CutIn("DEFEAT THE RIVAL", 192.0f, {160, 0, 0, 200}, true));
    at(MISSION_BANK_CAST_B);
    raw("HTEX", SprArtTexture());
    raw("HCSC", SprWriteTexList(SprArtTexList()));
    raw("HCSA", CutIn("READY", 320.0f, {0, 0, 0, 200}, false));
    raw("HCSA", CutIn("PRESS START TO SKIP", 384.0f, {0, 0, 0, 200}, false));
    // A boss event's cast: texture, list and its cut-ins.
    const auto bossCast = [&](int32_t item, const char* text, bool ready) {
        at(item);
        raw("HTEX", SprArtTexture());
        raw("HCSC", SprWriteTexList(SprArtTexList()));
        raw("HCSA", CutIn(text, 64.0f, {120, 0, 0, 200}, true));
        raw("HCSA", CutIn(title.c_str(), 128.0f, {120, 0, 0, 200}, true));
        if (ready) raw("HCSA", CutIn("READY", 320.0f, {0, 0, 0, 200}, false));
    };
    slot(MISSION_BANK_BOSS_EVENT, SAMPLE_BOSS_EVENT_FRAMES);
    bossCast(MISSION_BANK_BOSS_CAST, "BOSS", true);
    slot(MISSION_BANK_LAST_BOSS_EVENT, SAMPLE_LAST_BOSS_EVENT_FRAMES);
    at(MISSION_BANK_OPENING_2D);
    w.AddChunk(0, QuadEventData(SAMPLE_OPENING_EVENT_FRAMES));
    w.AddChunk(0, SampleEffectResources());
    bossCast(MISSION_BANK_LAST_BOSS_CAST, "FINAL BOSS", false);
    return w.Write();
}

std::vector<uint8_t> SampleEvent2DBank(bool wide) {
    BankWriter w;
    w.AddEmpty(0);
    static const char* const kCaptions[] = {"STAGE", "MISSION", "TARGET", "TIME", "RIVAL", "CLEAR"};
    const std::vector<SprTextureDesc> list = SprArtPictureTexList();
    const int32_t pictureCell = int32_t(list[0].cells.size()) - 1;
    for (int i = 0; i < 6; ++i) {
        // Rows apart and light, so that the stage shows round them.
        const float y = SampleEventCaptionRow(i);
        w.AddRaw(0, "HCSA", CutIn(kCaptions[i], y, {40, 100, 160, 160}, true, wide));
        // The value's frame on the band, the picture scaled up.
        SprArtDesc d;
        d.pieces = SprArtLayoutPieces({SprArtQuad(SAMPLE_EVENT_VALUE_X, y, SAMPLE_EVENT_VALUE_SCALE * SPR_ART_TEXTURE_SIZE,
                                                  SAMPLE_EVENT_VALUE_SCALE * SPR_ART_GLYPH_HEIGHT, SPR_WHITE)},
                                      wide);
        d.openFrames = 15;
        d.holdFrames = 90;
        d.closeFrames = 15;
        SprSceneDesc scene = SprArtScene(d);
        SprImageDesc& frame = scene.parts[0].images[1];
        frame.cellIndex = pictureCell;
        frame.cellRefs = {{uint16_t(SPR_ART_TEXTURE_ID), uint16_t(SPR_ART_PICTURE_CELL)}};
        w.AddRaw(0, "HCSA", SprWriteScene(scene));
    }
    while (w.ItemCount() < 20) w.AddEmpty(0);
    w.AddChunk(0, SampleEffectData());
    w.AddChunk(0, SampleEffectResources());
    while (w.ItemCount() < 109) w.AddEmpty(0);
    w.AddRaw(0, "HCSC", SprWriteTexList(list));
    w.AddEmpty(0);
    w.AddRaw(0, "HTEX", SprArtTexture());
    return w.Write();
}

bool SampleEventBankWrite(const std::string& dataDir) {
    const std::vector<uint8_t> bank = SampleEventBank();
    if (bank.empty()) return false;
    bool ok = true;
    // The same bank under its narrow-screen and wide-screen names.
    for (const char* stem : {"ENG_mission_zp01_0", "mission_zp01_0"}) ok = SampleBankFileWrite(dataDir, stem, bank) && ok;
    return SampleBankFileWrite(dataDir, "event00", SampleWinEventBank()) && ok;
}
