#include "tools/formats/sample_stage_banks.h"

#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/hit_mesh_writer.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_car_bank.h"
#include "tools/formats/sample_stage_claims.h"
#include "tools/formats/sample_cover_layout.h"
#include "tools/formats/sample_warehouse_props.h"

namespace {

struct StageBox {
    float min[3], max[3];
    float colour[3];
    // Blends by its alpha (source alpha over the frame), as models that
    // are drawn see-through.
    bool blended = false;
};

// The bank's objects are its models by rank: object n is the n-th model.
// Objects 0 .. count - 1 as items 0 .. count - 1; those without a box are
// small grey squares that nothing draws.
void AddObjects(BankWriter& w, int count, const std::vector<std::pair<int, StageBox>>& boxes,
                const std::vector<std::pair<int, StageBox>>& more = {}) {
    for (int n = 0; n < count; ++n) {
        const StageBox* box = nullptr;
        for (const auto* list : {&boxes, &more})
            for (const auto& b : *list)
                if (b.first == n) box = &b.second;
        if (box != nullptr) {
            ModelDesc model = BoxModel(box->min, box->max, box->colour[0], box->colour[1], box->colour[2]);
            if (box->blended) {
                model.materials[0].blend.flags = 0x11;  // blending and depth test on
                model.materials[0].blend.srcRgb = model.materials[0].blend.srcAlpha = 0x0302;  // GL_SRC_ALPHA
                model.materials[0].blend.dstRgb = model.materials[0].blend.dstAlpha = 0x0303;  // 1 - source alpha
            }
            w.AddModel(0, model);
        } else
            w.AddModel(0, QuadModel(0.01f));
    }
}

QvVector4 V(float x, float y, float z) { return QvVector4{x, y, z, 1.0f}; }

// The ground's top face at y = 0, facing up.
void AddHitGround(BankWriter& w, int item) {
    SampleBankPadTo(w, item);
    const float h = kSampleStageHalf;
    w.AddRaw(0, "HCCL",
             WriteHitMesh({HitMeshQuad(V(-h, 0, h), V(h, 0, h), V(h, 0, -h), V(-h, 0, -h), 1)}));
}

// A door leaf's opening: node 0 slides by dx along x over 60 frames.
std::vector<uint8_t> DoorMotion(float dx) {
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 60.0f);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {0, 0, 0}}}, {60.0f, {.f = {dx, 0, 0}}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

bool Write(BankWriter& w, int bank, const std::string& dataDir) {
    if (w.WriteFile(dataDir + "/" + DataBankStem(bank) + ".bnk")) return true;
    std::fprintf(stderr, "sample data: cannot write bank %d\n", bank);
    return false;
}

constexpr float H = kSampleStageHalf;
constexpr StageBox kGround = {{-H, -10, -H}, {H, 0, H}, {0.3f, 0.6f, 0.3f}};
constexpr StageBox kSky = {{-3 * H, -H, -3 * H - 10}, {3 * H, 2 * H, -3 * H}, {0.4f, 0.6f, 0.9f}};

// The gimmicks' debris motion: node 0 drops by 40 over 30 frames.
std::vector<uint8_t> DebrisMotion() {
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 30.0f);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {0, 0, 0}}}, {30.0f, {.f = {0, -40.0f, 0}}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

constexpr float G = SAMPLE_GIM_BOX_HALF;
constexpr StageBox kGimmickBox = {{-G, 0, -G}, {G, SAMPLE_GIM_BOX_HEIGHT, G}, {0.8f, 0.2f, 0.2f}, true};

// The gimmick items (see sample_stage_claims.h).
void AddGimmickItems(BankWriter& w) {
    const float* lo = kGimmickBox.min;
    const float* hi = kGimmickBox.max;
    SampleBankAddHitBox(w, SAMPLE_GIM_HIT_ITEM, lo, hi);
    SampleBankAddHitBox(w, SAMPLE_GIM_BODY_ITEM, lo, hi);
    SampleBankAddHitBox(w, SAMPLE_GIM_WALL_ITEM, lo, hi);
    SampleBankPadTo(w, SAMPLE_GIM_DEBRIS_MOTION);
    w.AddRaw(0, "HMOT", DebrisMotion());
}

bool WriteTestStage(const std::string& dataDir) {
    BankWriter w;
    AddObjects(w, SAMPLE_GIM_BOX_OBJECT + 1,
               {{SAMPLE_GIM_BOX_OBJECT, kGimmickBox},
                {SAMPLE_DUMMY_FIRST_OBJECT, kGimmickBox},
                {SAMPLE_DUMMY_FIRST_OBJECT + 1, kGimmickBox},
                {SAMPLE_DUMMY_FIRST_OBJECT + 2, kGimmickBox},
                {2, kSky},
                {6, kGround},
                {7, {{H - 50, 0, -H}, {H, 100, H}, {0.5f, 0.5f, 0.4f}}},     // east wall
                {8, {{-H, 0, -H}, {-H + 50, 100, H}, {0.4f, 0.5f, 0.5f}}}});  // west wall
    AddHitGround(w, 20);
    for (int shape = 0; shape < 3; ++shape)
        SampleBankAddHitBox(w, SAMPLE_DUMMY_FIRST_COLLIDER + shape, kGimmickBox.min, kGimmickBox.max);
    const float east[2][3] = {{H - 50, 0, -H}, {H, 100, H}}, west[2][3] = {{-H, 0, -H}, {-H + 50, 100, H}};
    SampleBankAddHitBox(w, 24, east[0], east[1]);
    SampleBankAddHitBox(w, 25, west[0], west[1]);
    AddGimmickItems(w);
    return Write(w, 490, dataDir);
}

bool WriteWarehouse(const std::string& dataDir) {
    BankWriter w;
    const float* f = SAMPLE_STAGE_FLOOR_COLOUR;
    std::vector<std::pair<int, StageBox>> props;
    for (const SamplePropModel& m : SampleWarehousePropModels()) {
        StageBox box{{m.box.min[0], m.box.min[1], m.box.min[2]}, {m.box.max[0], m.box.max[1], m.box.max[2]},
                     {m.colour[0], m.colour[1], m.colour[2]}, m.blended};
        if (m.object < 115) props.push_back({m.object, box});
    }
    AddObjects(w, 115,
               {{100, {{-H, 0, -H - 20}, {H, 300, -H}, {0.5f, 0.45f, 0.4f}}},     // back wall
                {101, {{-H, 200, -H}, {-H + 200, 210, H}, {0.5f, 0.5f, 0.5f}}},   // upper floor
                {109, {{-H - 20, 0, -H}, {-H, 300, H}, {0.45f, 0.4f, 0.35f}}},    // side wall
                {112, kSky},                                                      // outside
                {113, {{-H, -10, -H}, {H, 0, H}, {f[0], f[1], f[2]}}},
                {114, {{H, -10, -H}, {H + 200, 0, H}, {f[0], f[1], f[2]}}}},
               props);
    for (int marker = 0; marker < 3; ++marker) w.AddModel(0, QuadModel(12.0f, 1.0f, 0.9f, 0.2f));  // 115..117
    // Objects 118..124: the valve last.
    while (w.ItemCount() < SAMPLE_VALVE_OBJECT) w.AddModel(0, QuadModel(0.01f));
    for (const SamplePropModel& m : SampleWarehousePropModels())
        if (m.object == SAMPLE_VALVE_OBJECT)
            w.AddModel(0, BoxModel(m.box.min, m.box.max, m.colour[0], m.colour[1], m.colour[2]));
    SampleWarehousePropItems(w);
    const float crate[2][3] = {{100, 0, -100}, {200, 100, 0}}, wall[2][3] = {{-H, 0, -H - 20}, {H, 300, -H}};
    const float upper[2][3] = {{-H, 200, -H}, {-H + 200, 210, H}};
    SampleBankAddHitBox(w, 372, crate[0], crate[1]);
    SampleBankAddHitBox(w, 373, crate[0], crate[1]);
    SampleBankAddHitBox(w, 374, wall[0], wall[1]);
    SampleBankAddHitBox(w, 375, upper[0], upper[1]);
    AddHitGround(w, 376);
    return Write(w, 475, dataDir);
}

bool WriteShip(const std::string& dataDir) {
    BankWriter w;
    const float* d = SAMPLE_SHIP_DECK_COLOUR;
    AddObjects(w, 95,
               {{4, kSky},
                {5, {{-3 * H, -H, -3 * H - 20}, {3 * H, 2 * H, -3 * H - 10}, {0.2f, 0.3f, 0.6f}}},
                {7, {{-100, 0, -H}, {0, 150, -H + 10}, {0.6f, 0.6f, 0.6f}}},  // door leaves
                {8, {{0, 0, -H}, {100, 150, -H + 10}, {0.6f, 0.6f, 0.6f}}},
                {52, {{-H, -10, -H}, {H, 0, H}, {d[0], d[1], d[2]}}},
                {94, {{-150, 0, -H - 10}, {150, 200, -H}, {0.3f, 0.3f, 0.3f}}}});  // door frame
    SampleBankPadTo(w, 102);
    w.AddRaw(0, "HMOT", DoorMotion(-100.0f));
    w.AddRaw(0, "HMOT", DoorMotion(100.0f));
    const float frame[2][3] = {{-150, 0, -H - 10}, {150, 200, -H}};
    const float box[2][3] = {{-50, 0, -50}, {50, 80, 50}};
    SampleBankAddHitBox(w, 245, frame[0], frame[1]);
    AddHitGround(w, 246);
    SampleBankAddHitBox(w, 247, box[0], box[1]);
    SampleBankAddHitBox(w, 248, frame[0], frame[1]);
    SampleBankAddHitBox(w, 249, box[0], box[1]);
    // The special mission's door leaves about their pivots: A opens to -x, B to +x.
    const float leafA[2][3] = {{0, 0, -1}, {19, 40, 1}}, leafB[2][3] = {{-19, 0, -1}, {0, 40, 1}};
    SampleBankAddHitBox(w, 251, leafA[0], leafA[1]);
    SampleBankAddHitBox(w, 252, leafB[0], leafB[1]);
    return Write(w, 474, dataDir);
}


// ---- The desert's and Hong Kong's cover gimmicks (sample_cover_layout.h) ----

StageBox Box(const SampleBox& b, float r, float g, float bl) {
    return {{b.min[0], b.min[1], b.min[2]}, {b.max[0], b.max[1], b.max[2]}, {r, g, bl}};
}

void AddCoverHitBox(BankWriter& w, int item, const SampleBox& b) { SampleBankAddHitBox(w, item, b.min, b.max); }

void AddMotions(BankWriter& w, int first, int last) {
    SampleBankPadTo(w, first);
    for (int n = first; n <= last; ++n) w.AddRaw(0, "HMOT", DebrisMotion());
}

constexpr float kGlass[3] = {0.55f, 0.75f, 0.95f};
constexpr float kShard[3] = {0.3f, 0.45f, 0.7f};
constexpr float kFrame[3] = {0.55f, 0.5f, 0.45f};

bool WriteDesert(const std::string& dataDir) {
    std::vector<std::pair<int, StageBox>> objects = {
        {SAMPLE_PUMP_OBJECT_INTACT, Box(SamplePumpBox(), 0.3f, 0.4f, 0.6f)},
        {SAMPLE_PUMP_OBJECT_DAMAGED, Box(SamplePumpBox(1), 0.9f, 0.6f, 0.1f)},
        {SAMPLE_PUMP_OBJECT_BADLY_DAMAGED, Box(SamplePumpBox(2), 0.9f, 0.1f, 0.1f)},
        {SAMPLE_PUMP_OBJECT_WRECK, Box(SamplePumpWreckBox(), 0.2f, 0.2f, 0.2f)},
    };
    for (int i = 0; i < SAMPLE_SMALL_WALL_PANES; ++i) {
        const SampleBox pane = SampleSmallPaneBox(i);
        const float* c = i == 5 ? kFrame : kGlass;
        objects.push_back({SampleSmallPaneObject(i), Box(pane, c[0], c[1], c[2])});
        if (i < 5) objects.push_back({4 + i, Box(SampleShardBox(pane), kShard[0], kShard[1], kShard[2])});
    }
    BankWriter w;
    AddObjects(w, 17, objects);
    AddMotions(w, 23, 28);  // the small panes' break motions, the wreck's
    AddCoverHitBox(w, 54, SamplePumpBox());
    AddCoverHitBox(w, 55, SamplePumpWreckBox());
    SampleBankPadTo(w, 57);
    for (int i = 0; i < SAMPLE_SMALL_WALL_PANES; ++i) AddCoverHitBox(w, 57 + i, SampleSmallPaneBox(i));
    AddCoverHitBox(w, 65, SamplePumpBox());
    return Write(w, 467, dataDir);
}

bool WriteHongKong(const std::string& dataDir) {
    std::vector<std::pair<int, StageBox>> objects;
    auto put = [&objects](int object, const SampleBox& b, const float* c) {
        for (const auto& o : objects)
            if (o.first == object) return;
        objects.push_back({object, Box(b, c[0], c[1], c[2])});
    };
    for (int second = 0; second <= 1; ++second) {
        for (int pane = 0; pane < SAMPLE_WALL_PANES; ++pane) {
            const SampleWallPane p = SampleWallPaneItems(pane, second != 0);
            const SampleBox box = SampleWallPaneBox(pane);
            put(p.object, box, pane <= 26 ? kGlass : kFrame);
            if (p.broken >= 0) put(p.broken, SampleShardBox(box), kShard);
        }
    }
    for (int unit = 0; unit < SAMPLE_MACHINE_UNITS; ++unit) {
        put(160 + unit, SampleMachineBox(unit), kFrame);
        put(91 + unit, SampleMachineBrokenBox(unit), kShard);
    }
    BankWriter w;
    AddObjects(w, 233, objects);
    AddMotions(w, 259, 297);
    SampleBankPadTo(w, 540);
    AddCoverHitBox(w, 540, SampleSmokeWallBox());
    for (int item = 575; item <= 644; ++item) {
        SampleBankPadTo(w, item);
        SampleBox box{};
        if (item >= 611 && item <= 618)
            box = SampleMachineBox(item - 611);
        else if (!SampleWallColliderBox(item, &box))
            continue;
        AddCoverHitBox(w, item, box);
    }
    return Write(w, 470, dataDir);
}

}  // namespace

void SampleBankPadTo(BankWriter& w, int item) {
    while (w.ItemCount() < item) w.AddEmpty(0);
}

void SampleBankAddHitBox(BankWriter& w, int item, const float min[3], const float max[3]) {
    SampleBankPadTo(w, item);
    w.AddRaw(0, "HCCL", WriteHitMesh({HitMeshBox(V(min[0], min[1], min[2]), V(max[0], max[1], max[2]), 1)}));
}

bool SampleStageBanksWrite(const std::string& dataDir) {
    bool ok = WriteTestStage(dataDir);
    ok = WriteWarehouse(dataDir) && ok;
    ok = WriteShip(dataDir) && ok;
    ok = WriteDesert(dataDir) && ok;
    ok = WriteHongKong(dataDir) && ok;
    ok = SampleCarBankWrite(dataDir) && ok;
    ok = SampleDrumMorphBankWrite(dataDir) && ok;
    return ok;
}
