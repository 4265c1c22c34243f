#include "tools/formats/sample_stage_banks.h"

#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/hit_mesh_writer.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_car_bank.h"
#include "tools/formats/sample_japan_bank.h"
#include "tools/formats/sample_stage_claims.h"
#include "tools/formats/sample_subway_bank.h"
#include "tools/formats/sample_cover_layout.h"
#include "tools/formats/sample_effect_scenes.h"
#include "tools/formats/sample_factory_bank.h"
#include "tools/formats/sample_ship_deck.h"
#include "tools/formats/sample_mission_gimmicks.h"
#include "tools/formats/sample_rock_wall.h"
#include "tools/formats/sample_sign_items.h"
#include "tools/formats/sample_cue_sheets.h"
#include "tools/formats/sample_warehouse_props.h"

namespace {

struct StageBox {
    float min[3], max[3];
    float colour[3];
    // Blends by its alpha (source alpha over the frame), as models that
    // are drawn see-through.
    bool blended = false;
    // Unlit, every face showing the first cell of its object's texture
    // list (the bomb's timer cells).
    bool digitCell = false;
    // Walls round the box's x and z extent from its min y to its max y
    // (SampleStageEnclosure) instead of the box; with a roof too.
    bool enclosure = false;
    bool roofed = false;
    // The share of its colour it gives off by itself, whichever way the
    // light falls (the ship's cases and targets: their faces toward the
    // player were near black against the dark hull).
    float glow = 0.0f;
};

// The walls round the square of half size `half` as a stage box.
constexpr StageBox Enclosure(float half, float low, float high, float r, float g, float b, bool roofed = false) {
    return {{-half, low, -half}, {half, high, half}, {r, g, b}, false, false, true, roofed};
}

// The box with texture coordinates over one digit-sheet cell (inset a
// little) on every face, its material emissive white with the sheet as its
// base texture.
ModelDesc DigitCellModel(const float min[3], const float max[3]) {
    ModelDesc model = BoxModel(min, max, 0.0f, 0.0f, 0.0f);
    ModelColourDesc& colour = model.materials[0].colour;
    for (int i = 0; i < 3; ++i) colour.ambient[i] = colour.diffuse[i] = 0.0f, colour.emission[i] = 1.0f;
    ModelTextureDesc base;
    base.flags = 0x2;  // the base role
    model.materials[0].textures.push_back(base);
    const float u0 = 0.02f, u1 = 0.15f, v0 = 0.05f, v1 = 0.45f;
    std::vector<float> uv;
    for (int face = 0; face < 6; ++face) uv.insert(uv.end(), {u0, v0, u1, v0, u1, v1, u0, v1});
    model.buffers[0].attribs.push_back(ModelAttrib(QV_ATTR_TEXCOORD0, 2, QV_GL_FLOAT, QuadFloats(uv)));
    return model;
}

// The bank's objects are its models by rank: object n is the n-th model.
// Objects first .. count - 1 as the next items (from item 0 on, items
// 0 .. count - 1); those without a box are small grey squares that nothing
// draws.
void AddObjects(BankWriter& w, int count, const std::vector<std::pair<int, StageBox>>& boxes, int first = 0) {
    for (int n = first; n < count; ++n) {
        const StageBox* box = nullptr;
        for (const auto& b : boxes)
            if (b.first == n) box = &b.second;
        if (box != nullptr && box->enclosure) {
            w.AddModel(0, BoxNodesModel(SampleStageEnclosure(box->max[0], box->min[1], box->max[1], box->colour, box->roofed)));
        } else if (box != nullptr) {
            ModelDesc model = box->digitCell ? DigitCellModel(box->min, box->max)
                                             : BoxModel(box->min, box->max, box->colour[0], box->colour[1], box->colour[2]);
            for (int i = 0; i < 3 && box->glow > 0.0f; ++i)
                model.materials[0].colour.emission[i] = box->colour[i] * box->glow;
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
HitMeshWriterElement HitGroundQuad() {
    const float h = kSampleStageHalf;
    return HitMeshQuad(V(-h, 0, h), V(h, 0, h), V(h, 0, -h), V(-h, 0, -h), 1);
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
// The sky all round, far outside the stage.
constexpr StageBox kSkyRound = Enclosure(3 * H, -H, 2 * H, 0.4f, 0.6f, 0.9f, true);

// The gimmicks' debris motion: node 0 drops by 40 over 30 frames.
std::vector<uint8_t> DebrisMotion() {
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 30.0f);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {0, 0, 0}}}, {30.0f, {.f = {0, -40.0f, 0}}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

constexpr float G = SAMPLE_GIM_BOX_HALF;
constexpr StageBox kGimmickBox = {{-G, 0, -G}, {G, SAMPLE_GIM_BOX_HEIGHT, G}, {0.8f, 0.2f, 0.2f}, true};
// The dummy's shapes: the box, then a low block in front of and behind its
// origin.
constexpr StageBox DummyShape(int shape) {
    StageBox box = kGimmickBox;
    box.min[2] += SampleDummyShapeShift(shape);
    box.max[2] += SampleDummyShapeShift(shape);
    box.max[1] = SampleDummyShapeHeight(shape);
    return box;
}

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
                {SAMPLE_DUMMY_FIRST_OBJECT, DummyShape(0)},
                {SAMPLE_DUMMY_FIRST_OBJECT + 1, DummyShape(1)},
                {SAMPLE_DUMMY_FIRST_OBJECT + 2, DummyShape(2)},
                {2, kSky},
                {6, kGround},
                {7, {{H - 50, 0, -H}, {H, 100, H}, {0.5f, 0.5f, 0.4f}}},     // east wall
                {8, {{-H, 0, -H}, {-H + 50, 100, H}, {0.4f, 0.5f, 0.5f}}}});  // west wall
    SampleBankAddHitGround(w, 20);
    for (int shape = 0; shape < 3; ++shape)
        SampleBankAddHitBox(w, SAMPLE_DUMMY_FIRST_COLLIDER + shape, DummyShape(shape).min, DummyShape(shape).max);
    const float east[2][3] = {{H - 50, 0, -H}, {H, 100, H}}, west[2][3] = {{-H, 0, -H}, {-H + 50, 100, H}};
    SampleBankAddHitBox(w, 24, east[0], east[1]);
    SampleBankAddHitBox(w, 25, west[0], west[1]);
    AddGimmickItems(w);
    return Write(w, 490, dataDir);
}

// The crane: girder and trolley above the track, rope segments and slings
// hanging down their Y axes, the beam about its centre.
constexpr StageBox kCraneGirder = {{-100, -1, -2}, {100, 1, 2}, {0.5f, 0.45f, 0.1f}};
constexpr StageBox kCraneTrolley = {{-4, -2, -4}, {4, 2, 4}, {0.6f, 0.5f, 0.1f}};
constexpr StageBox kCraneRope = {{-0.3f, -1.8f, -0.3f}, {0.3f, 0, 0.3f}, {0.2f, 0.2f, 0.2f}};
constexpr StageBox kCraneRopeEnd = {{-0.3f, -7.3f, -0.3f}, {0.3f, 0, 0.3f}, {0.2f, 0.2f, 0.2f}};
constexpr StageBox kCraneSling = {{-0.2f, -35.7f, -0.2f}, {0.2f, 0, 0.2f}, {0.25f, 0.25f, 0.25f}};
constexpr StageBox kCraneBeam = {{-32.5f, -2, -3}, {32.5f, 2, 3}, {0.8f, 0.55f, 0.1f}};

bool WriteWarehouse(const std::string& dataDir, bool rockWall) {
    BankWriter w;
    // The stage's shared effect scene (items 0 and 1) before the objects.
    const int sceneItems =
        SampleSceneAdd(w, 0, {std::begin(SAMPLE_WAREHOUSE_SCENES), std::end(SAMPLE_WAREHOUSE_SCENES)},
                       SAMPLE_WAREHOUSE_SCENE_COLOUR) + 2;
    const float* f = SAMPLE_STAGE_FLOOR_COLOUR;
    std::vector<std::pair<int, StageBox>> props;
    for (const SamplePropModel& m : SampleWarehousePropModels()) {
        StageBox box{{m.box.min[0], m.box.min[1], m.box.min[2]}, {m.box.max[0], m.box.max[1], m.box.max[2]},
                     {m.colour[0], m.colour[1], m.colour[2]}, m.blended};
        if (m.object < 115) props.push_back({m.object, box});
    }
    std::vector<std::pair<int, StageBox>> objects = {
                {100, Enclosure(H, 0, 300, 0.5f, 0.45f, 0.4f)},                  // the walls round
                {101, {{-H, 200, -H}, {-H + 200, 210, H}, {0.5f, 0.5f, 0.5f}}},   // upper floor
                {109, {{-H - 20, 0, -H}, {-H, 300, H}, {0.45f, 0.4f, 0.35f}}},    // side wall
                {112, kSkyRound},                                                 // outside
                {113, {{-H, -10, -H}, {H, 0, H}, {f[0], f[1], f[2]}}},
                {114, {{H, -10, -H}, {H + 200, 0, H}, {f[0], f[1], f[2]}}},
                // The crane's parts, each in its own frame.
                {102, kCraneGirder}, {103, kCraneTrolley}, {104, kCraneBeam}, {105, kCraneSling},
                {106, kCraneSling}, {110, kCraneRope}, {111, kCraneRopeEnd}};
    objects.insert(objects.end(), props.begin(), props.end());
    if (rockWall) {
        AddObjects(w, SAMPLE_ROCK_WALL_OBJECT, objects);
        SampleRockWallModels(w);  // 23..25
        AddObjects(w, 115, objects, GIM_ROCK_SOUKO_DEBRIS + 1);
    } else {
        AddObjects(w, 115, objects);
    }
    for (int marker = 0; marker < 3; ++marker) w.AddModel(0, QuadModel(12.0f, 1.0f, 0.9f, 0.2f));  // 115..117
    // Objects 118..124: the valve last.
    while (w.ItemCount() - sceneItems < SAMPLE_VALVE_OBJECT) w.AddModel(0, QuadModel(0.01f));
    for (const SamplePropModel& m : SampleWarehousePropModels())
        if (m.object == SAMPLE_VALVE_OBJECT)
            w.AddModel(0, BoxModel(m.box.min, m.box.max, m.colour[0], m.colour[1], m.colour[2]));
    const float wall[2][3] = {{-H, 0, -H - 20}, {H, 300, -H}};
    const float upper[2][3] = {{-H, 200, -H}, {-H + 200, 210, H}};
    SampleWarehousePropItems(w, 0, 296);
    SampleBankAddHitBox(w, 297, kCraneBeam.min, kCraneBeam.max);  // the crane's beam
    SampleWarehousePropItems(w, 298, SAMPLE_ROCK_WALL_WALL_MESH - 1);
    if (rockWall) SampleRockWallItems(w, 0, SAMPLE_ROCK_WALL_WALL_MESH);
    SampleWarehousePropItems(w, SAMPLE_ROCK_WALL_WALL_MESH + 1);
    // The characters' list (372): the floor they stand and run on; the
    // gun's (373): the far wall. Nothing in them that the stage does not draw:
    // a crate collider without a model (x 100 to 200, z -100 to 0) stopped
    // the shots at a rival the player saw on the rivals' third hiding place.
    SampleBankAddHitGround(w, 372);
    SampleBankAddHitBox(w, 373, wall[0], wall[1]);
    SampleBankAddHitBox(w, 374, wall[0], wall[1]);
    SampleBankAddHitBox(w, 375, upper[0], upper[1]);
    SampleBankAddHitGround(w, 376);
    if (rockWall) SampleRockWallItems(w, 377);
    return Write(w, 475, dataDir);
}

StageBox PartBox(const SampleShipDeckPart& p) {
    return {{p.box.min[0], p.box.min[1], p.box.min[2]}, {p.box.max[0], p.box.max[1], p.box.max[2]},
            {p.colour[0], p.colour[1], p.colour[2]}};
}

// The ship's thrown case (intact and broken), its target and the bouncing
// bomb, in their own frames.
// The case glows at half its colour, a target at nine tenths: they show
// whichever way they turn.
constexpr StageBox kShipCase = {{-4.784866f, -3.534843f, -1.0f}, {4.784866f, 3.534843f, 1.25f}, {0.7f, 0.5f, 0.2f},
                                false, false, false, false, 0.5f};
constexpr StageBox kShipCaseBroken = {{-4.8f, -3.5f, -1.0f}, {4.8f, 3.5f, -0.5f}, {0.5f, 0.35f, 0.15f}};
constexpr StageBox kShipTarget = {{-1.0f, -2.8f, -0.5f}, {1.0f, 2.8f, 0.5f}, {0.95f, 0.95f, 0.1f}, true,
                                  false, false, false, 0.9f};
constexpr StageBox kShipBomb = {{-2.0f, -2.0f, -2.0f}, {2.0f, 2.0f, 2.0f}, {0.15f, 0.15f, 0.15f}};

// The sea, drawn where it stays while the deck bobs 30 and rolls 10
// degrees: below the deck's ends at their lowest (500 from the middle).
constexpr float kShipSeaTop = -130.0f;

// The special mission's twenty doors: leaves A and B at 54 + 2i and 55 + 2i.
constexpr int kShipMissionDoorFirst = 54, kShipMissionDoorItems = 40;

bool WriteShip(const std::string& dataDir) {
    BankWriter w;
    // The stage's shared effect scene (items 0 and 1) before the objects.
    SampleSceneAdd(w, 0, {}, SAMPLE_PLAIN_SCENE_COLOUR);
    const float* d = SAMPLE_SHIP_DECK_COLOUR;
    std::vector<std::pair<int, StageBox>> objects = {
        {0, kShipCase}, {1, kShipBomb}, {3, kShipCaseBroken}, {6, kShipTarget},
        {4, kSkyRound},
        {5, {{-3 * H, kShipSeaTop - 10, -3 * H}, {3 * H, kShipSeaTop, 3 * H}, {0.2f, 0.3f, 0.6f}}},  // the sea
        {7, {{-100, 0, -H}, {0, 150, -H + 10}, {0.6f, 0.6f, 0.6f}}},  // door leaves
        {8, {{0, 0, -H}, {100, 150, -H + 10}, {0.6f, 0.6f, 0.6f}}},
        {52, {{-H, -10, -H}, {H, 0, H}, {d[0], d[1], d[2]}}},
        {94, {{-150, 0, -H - 10}, {150, 200, -H}, {0.3f, 0.3f, 0.3f}}}};  // door frame
    for (const SampleShipDeckPart& p : SampleShipDeckObjects()) objects.push_back({p.number, PartBox(p)});
    AddObjects(w, kShipMissionDoorFirst, objects);
    // The special mission's door leaves, A then B of each door, in the
    // frame of their pivots (the colliders 251 and 252): panelled, so that
    // a view held on the wall of doors shows doors, not one plain field.
    for (int n = 0; n < kShipMissionDoorItems; ++n) {
        const float x0 = n % 2 == 0 ? 0.0f : -19.0f;
        const float leaf[3] = {0.6f, 0.5f, 0.4f}, panel[3] = {0.3f, 0.25f, 0.2f};
        ModelDesc model = BoxNodesModel({{{x0, 0, -1}, {x0 + 19, 40, 1}, {leaf[0], leaf[1], leaf[2]}},
                                         {{x0 + 3, 22, 1}, {x0 + 16, 37, 1.4f}, {panel[0], panel[1], panel[2]}},
                                         {{x0 + 3, 3, 1}, {x0 + 16, 19, 1.4f}, {panel[0], panel[1], panel[2]}}});
        // Lit by the doors' own light set from behind: they glow at half
        // their colour, as the ship's cases do.
        for (auto& m : model.materials)
            for (int i = 0; i < 3; ++i) m.colour.emission[i] = m.colour.diffuse[i] * 0.5f;
        w.AddModel(0, model);
    }
    AddObjects(w, 95, objects, kShipMissionDoorFirst + kShipMissionDoorItems);
    SampleBankPadTo(w, 101);
    w.AddRaw(0, "HMOT", DebrisMotion());  // the broken case's
    w.AddRaw(0, "HMOT", DoorMotion(-100.0f));
    w.AddRaw(0, "HMOT", DoorMotion(100.0f));
    SampleBankPadTo(w, SAMPLE_SHIP_CRATE_DEBRIS_MOTION);
    w.AddRaw(0, "HMOT", DebrisMotion());
    const float frame[2][3] = {{-150, 0, -H - 10}, {150, 200, -H}};
    SampleBankAddHitBox(w, 204, kShipCase.min, kShipCase.max);
    SampleBankAddHitBox(w, 205, kShipBomb.min, kShipBomb.max);
    for (const SampleShipDeckPart& p : SampleShipDeckMeshes()) SampleBankAddHitBox(w, p.number, p.box.min, p.box.max);
    SampleBankAddHitBox(w, 245, frame[0], frame[1]);
    SampleBankAddHitGround(w, 246);
    // The characters' lists (247 and 248). Only a list's first item rides the
    // rocking ship, so 247 holds all that stands on it: the deck under their
    // feet (without it a fighter running between covers fell through the
    // deck, the camera following him down) and the door frame, the one thing
    // the part list stands on the deck (a box in the deck's middle had no
    // model: fighters met a wall where the player saw none, and the iron box
    // and its hiding place stood inside it). With the deck second the
    // fighters stood on a floor that stayed at height 0 while the drawn deck
    // and the cameras bobbed 30 up and down: a zoom view sank below it.
    // 248 holds nothing: nothing on the ship stays still, and a floor under
    // the deck would catch a fighter whom a missed ground query leaves on the
    // ground plane's height 0.
    SampleBankPadTo(w, 247);
    w.AddRaw(0, "HCCL", WriteHitMesh({HitGroundQuad(), HitMeshBox(V(frame[0][0], frame[0][1], frame[0][2]),
                                                                  V(frame[1][0], frame[1][1], frame[1][2]), 1)}));
    SampleBankPadTo(w, 248);
    w.AddRaw(0, "HCCL", WriteHitMesh({}));
    // What shots strike: the deck (a box here would have no model, and the
    // fighters' shots would stop at nothing the player sees).
    SampleBankAddHitGround(w, 249);
    SampleBankAddHitGround(w, 250);  // the deck of the shooting mission (scenes 6 and 94)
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
    // The background parts: the town's walls round the stage (3), the sand
    // (11), the shop (19) and the sky (20).
    objects.push_back({3, Enclosure(H, 0, 150, 0.75f, 0.62f, 0.45f)});
    objects.push_back({11, {{-H, -10, -H}, {H, 0, H}, {0.8f, 0.72f, 0.6f}}});
    objects.push_back({19, {{-H + 40, 0, -H + 40}, {-H + 240, 120, -H + 140}, {0.65f, 0.5f, 0.4f}}});
    objects.push_back({20, kSkyRound});
    BankWriter w;
    // The stage's shared effect scene (items 0 and 1) before the objects.
    SampleSceneAdd(w, 0, {std::begin(SAMPLE_DESERT_SCENES), std::end(SAMPLE_DESERT_SCENES)},
                   SAMPLE_DESERT_SCENE_COLOUR, {std::begin(SAMPLE_DESERT_SCENES), std::end(SAMPLE_DESERT_SCENES)});
    AddObjects(w, 21, objects);
    AddMotions(w, 23, 28);  // the small panes' break motions, the wreck's
    // The sand the characters stand and run on (53) and the floor the
    // camera and the falling stay above (56): without them a fighter
    // stepping to his other side fell through the sand and the camera
    // following him went under it.
    SampleBankAddHitGround(w, 53);
    AddCoverHitBox(w, 54, SamplePumpBox());
    AddCoverHitBox(w, 55, SamplePumpWreckBox());
    SampleBankAddHitGround(w, 56);
    for (int i = 0; i < SAMPLE_SMALL_WALL_PANES; ++i) AddCoverHitBox(w, 57 + i, SampleSmallPaneBox(i));
    AddCoverHitBox(w, 65, SamplePumpBox());
    return Write(w, 467, dataDir);
}

// The time bomb's models (sample_mission_gimmicks.h): body 238, timer
// cells 67..71, second body 6, each part intact, cut (its lower half) and
// flashing (items 25..33 for parts 0..2, 7..24 for parts 3..8).
constexpr float kBombBody[3] = {0.35f, 0.35f, 0.38f};
constexpr float kBombCell[3] = {0.9f, 0.9f, 0.85f};
constexpr float kBombPart[3] = {0.2f, 0.7f, 0.25f};
constexpr float kBombCut[3] = {0.15f, 0.15f, 0.15f};

template <class Put>
void AddBombObjects(Put& put) {
    put(238, SampleBombBodyBox(), kBombBody);
    for (int cell = 0; cell < 5; ++cell) put(67 + cell, SampleBombTimerBox(cell), kBombCell);
    put(6, SampleBombDetonatorBox(), kBombCut);
    for (int part = 0; part < SAMPLE_BOMB_PARTS; ++part) {
        const int first = part < 3 ? 25 + 3 * part : 7 + 3 * (part - 3);
        const SampleBox box = SampleBombPartBox(part);
        put(first, box, kBombPart);
        put(first + 1, SampleShardBox(box), kBombCut);
        put(first + 2, box, kBombPart);
    }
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
    AddBombObjects(put);
    for (auto& o : objects)
        if (o.first >= 67 && o.first <= SAMPLE_BOMB_TIMER_LAST_OBJECT) o.second.digitCell = true;
    for (const SampleSignObject& o : SampleSignObjects()) {
        StageBox b = Box(o.box, o.colour[0], o.colour[1], o.colour[2]);
        b.blended = o.blended;
        objects.push_back({o.object, b});
    }
    // The background parts: the street (72) and its pavement (76) on the
    // floor, the houses round it (156) and the night sky (158).
    objects.push_back({72, {{-H, -10, -H}, {H, 0, H}, {0.45f, 0.45f, 0.5f}}});
    objects.push_back({76, {{-H, -10, -H}, {H, 0.5f, -H + 60}, {0.6f, 0.58f, 0.55f}}});
    objects.push_back({156, Enclosure(H, 0, 400, 0.45f, 0.38f, 0.5f)});
    objects.push_back({158, Enclosure(3 * H, -H, 2 * H, 0.3f, 0.35f, 0.6f, true)});
    BankWriter w;
    // The stage's shared effect scene (items 0 and 1), object 0, then the
    // neon signs' light motions at items 3..9: objects 1 on follow them.
    SampleSceneAdd(w, 0, {}, SAMPLE_PLAIN_SCENE_COLOUR);
    AddObjects(w, SAMPLE_HONGKONG_FIRST_OBJECTS, objects);
    for (int item = SAMPLE_SIGN_LOOP_FIRST; item <= SAMPLE_SIGN_LOOP_LAST; ++item)
        w.AddRaw(0, "HMOT", SampleSignLoopMotion(item));
    AddObjects(w, SAMPLE_HONGKONG_OBJECTS, objects, SAMPLE_HONGKONG_FIRST_OBJECTS);
    SampleBankPadTo(w, 251);
    for (int item = 251; item <= 297; ++item)
        w.AddRaw(0, "HMOT", SampleSignFallMotionItem(item) ? SampleSignFallMotion() : DebrisMotion());
    SampleBankPadTo(w, 540);
    AddCoverHitBox(w, 540, SampleSmokeWallBox());
    for (int item = 541; item <= 651; ++item) {
        SampleBankPadTo(w, item);
        SampleBox box{};
        if (item >= 611 && item <= 618)
            box = SampleMachineBox(item - 611);
        else if (!SampleWallColliderBox(item, &box) && !SampleBombColliderBox(item, &box) &&
                 !SampleSignColliderBox(item, &box)) {
            // The street the characters stand on (577) and the floor (648).
            if (item == 577 || item == 648) SampleBankAddHitGround(w, item);
            continue;
        }
        AddCoverHitBox(w, item, box);
    }
    // The timer's digit sheet in a list of its own, and the texture lists
    // that pair with the objects by rank up to the last timer cell.
    SampleBankPadTo(w, SAMPLE_BOMB_DIGIT_SHEET_ITEM);
    w.AddRaw(1, "HTEX", SampleBombDigitSheet());
    for (int object = 0; object <= SAMPLE_BOMB_TIMER_LAST_OBJECT; ++object) w.AddTexList(1, {0});
    return Write(w, 470, dataDir);
}

}  // namespace

void SampleBankPadTo(BankWriter& w, int item) {
    while (w.ItemCount() < item) w.AddEmpty(0);
}

void SampleBankAddHitGround(BankWriter& w, int item) {
    SampleBankPadTo(w, item);
    w.AddRaw(0, "HCCL", WriteHitMesh({HitGroundQuad()}));
}

void SampleBankAddHitBox(BankWriter& w, int item, const float min[3], const float max[3]) {
    SampleBankPadTo(w, item);
    w.AddRaw(0, "HCCL", WriteHitMesh({HitMeshBox(V(min[0], min[1], min[2]), V(max[0], max[1], max[2]), 1)}));
}

bool SampleWarehouseBankWrite(const std::string& dataDir, bool withRockWall) {
    return WriteWarehouse(dataDir, withRockWall);
}

void SampleBankAddSlide(BankWriter& w, int item, float frames, float dx, float dy, float dz) {
    SampleBankPadTo(w, item);
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, frames);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {0, 0, 0}}}, {frames, {.f = {dx, dy, dz}}}});
    w.AddRaw(0, "HMOT", ChunkFileWrite({MotionWriteChunk("QKMO", b)}));
}

bool SampleStageBanksWrite(const std::string& dataDir) {
    bool ok = WriteTestStage(dataDir);
    ok = WriteWarehouse(dataDir, false) && ok;
    ok = WriteShip(dataDir) && ok;
    ok = WriteDesert(dataDir) && ok;
    ok = WriteHongKong(dataDir) && ok;
    ok = SampleCarBankWrite(dataDir) && ok;
    ok = SampleSubwayBankWrite(dataDir) && ok;
    ok = SampleJapanBankWrite(dataDir) && ok;
    ok = SampleBossStageBankWrite(dataDir) && ok;
    ok = SampleDrumMorphBankWrite(dataDir) && ok;
    ok = SampleFactoryBankWrite(dataDir) && ok;
    ok = SampleCueSheetBanksWrite(dataDir) && ok;
    return ok;
}

std::vector<ModelBox> SampleStageEnclosure(float half, float low, float high, const float colour[3], bool lid) {
    const float t = 10.0f, o = half + t;
    const float r = colour[0], g = colour[1], b = colour[2];
    std::vector<ModelBox> boxes({{{-o, low, -o}, {o, high, -half}, {r, g, b}},    // -z
                          {{-o, low, half}, {o, high, o}, {r, g, b}},      // +z
                          {{-o, low, -half}, {-half, high, half}, {r, g, b}},  // -x
                          {{half, low, -half}, {o, high, half}, {r, g, b}}});     // +x
    if (lid) boxes.push_back({{-o, high, -o}, {o, high + t, o}, {r, g, b}});
    return boxes;
}
