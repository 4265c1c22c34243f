// The factory's moving-stage gimmicks in the sample data.
#include "tools/formats/sample_factory_bank.h"

#include <cstdio>

#include "engine/archive/bank_stems.h"
#include "game/gimmick/bg_gate/gim_bg_gate.h"
#include "game/gimmick/factory_arm/gim_factory_arm.h"
#include "game/gimmick/factory_burner/gim_factory_burner_arm.h"
#include "game/gimmick/factory_ring/gim_factory_belt.h"
#include "game/gimmick/factory_ring/gim_factory_ring.h"
#include "game/gimmick/lift_board/gim_lift_board.h"
#include "graphics/lib/draw/qv_tex_role.h"
#include "graphics/lib/model/qv_object.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/sample_effect_scenes.h"
#include "tools/formats/grid_texture.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_stage_banks.h"

namespace {

constexpr float R = SAMPLE_FACTORY_RING_HALF, L = SAMPLE_FACTORY_LIFT_HALF[0], LZ = SAMPLE_FACTORY_LIFT_HALF[1];
constexpr SampleBox kRing = {{-R, 0, -R}, {R, 20, R}};
constexpr SampleBox kRingInner = {{-R / 2, 20, -R / 2}, {R / 2, 30, R / 2}};
constexpr SampleBox kBelt = {{-50, 0, -100}, {50, 5, 100}};
constexpr SampleBox kGate = {{-100, 0, -5}, {100, 150, 5}};
constexpr SampleBox kSill = {{-100, 0, -10}, {100, 5, 10}};
constexpr SampleBox kLiftBoard = {{-L, 0, -LZ}, {L, 10, LZ}};
// The stage's floor (the first item of its mask-1 collision list, which the
// fighters stand and walk on): the hall sections' floor planes (z 500 down
// to -1000, 250 each way) as one box with its top face at y = 0.
constexpr int32_t kFloorMesh = 132;
constexpr SampleBox kLineFloor = {{-500, -10, -1250}, {500, 0, 750}};

// The trap machines' stand-ins. An arm stands on its base (node 0): a post
// 30 high and the arm (node 2) on its top, a forearm hanging from there to
// the hand (node 3) 12 above the base, so that a load hangs 3 above it,
// and the upper arm raised 30 above it, drawn where its gun-hit cylinder
// stands (a cylinder 15 above node 2 over a post that ended at node 2 took
// shots at the empty air above it); its motion lifts the whole arm 5 over
// 30 frames. A burner stands on its wall plate
// (node 0) with a boom (node 1) 2 above it reaching SAMPLE_FACTORY_BURNER_BOOM
// towards the track (-x); node 7 at the boom's end is turned a quarter about
// z, so that its y axis, along which the flame is tested, points on along -x;
// its motion pushes the boom SAMPLE_FACTORY_BURNER_PUSH further out over 20
// frames. The gun-hit cylinders
// stand along the y axes of nodes 2 and 4, and the burner draws them there:
// the nozzle at the boom's end, turned as node 7 so that it lies along the
// boom, and the arm body upright on the plate (a nozzle standing upright
// over the track stopped shots at a rival in full view).
constexpr int32_t kArmModels[] = {52, 53};
constexpr int32_t kArmMotions[] = {62, 63};
constexpr int32_t kBurnerModels[] = {45, 47, 48, 49, 50, 51};
constexpr int32_t kBurnerMotions[] = {56, 58, 60};
constexpr int32_t kChargeObject = 0;
// The background parts: each section of the hall (objects 31 to 33, placed
// 500 apart along z) its two side walls and its roof, each section's floor
// plane (36 to 38) under it. The four sections of a line are 2000 long
// together and leapfrog as the platforms run on, so each section's walls,
// roof and floor reach on past the camera's far plane (5000) both ways: a
// view down the line meets the hall wherever the sections stand (the
// sections' faces lie in the same planes, one colour, where they overlap).
constexpr float kSectionHalfZ = 6000.0f, kHallHalfX = 500.0f, kHallHeight = 300.0f;
const std::vector<ModelBox> kSectionWalls = {
    {{-kHallHalfX - 10, 0, -kSectionHalfZ}, {-kHallHalfX, kHallHeight, kSectionHalfZ}, {0.45f, 0.45f, 0.5f}},
    {{kHallHalfX, 0, -kSectionHalfZ}, {kHallHalfX + 10, kHallHeight, kSectionHalfZ}, {0.45f, 0.45f, 0.5f}},
    {{-kHallHalfX - 10, kHallHeight, -kSectionHalfZ}, {kHallHalfX + 10, kHallHeight + 10, kSectionHalfZ},
     {0.4f, 0.4f, 0.42f}}};
constexpr ModelBox kSectionFloor = {
    {-kHallHalfX, -10, -kSectionHalfZ}, {kHallHalfX, 0, kSectionHalfZ}, {0.5f, 0.48f, 0.45f}};
// Section B's parts (34): the plant's shell round the whole line, longer
// than the line's period both ways, with its roof, so that a view down the
// hall past the last section still meets a wall.
constexpr float kShellX = 1500.0f, kShellZ = 4000.0f, kShellLow = -500.0f, kShellHigh = 1500.0f;
constexpr float kShellColour[3] = {0.4f, 0.4f, 0.43f};
ModelDesc ShellModel() {
    const float t = 10.0f, r = kShellColour[0], g = kShellColour[1], b = kShellColour[2];
    return BoxNodesModel({{{-kShellX - t, kShellLow, -kShellZ - t}, {kShellX + t, kShellHigh, -kShellZ}, {r, g, b}},
                          {{-kShellX - t, kShellLow, kShellZ}, {kShellX + t, kShellHigh, kShellZ + t}, {r, g, b}},
                          {{-kShellX - t, kShellLow, -kShellZ}, {-kShellX, kShellHigh, kShellZ}, {r, g, b}},
                          {{kShellX, kShellLow, -kShellZ}, {kShellX + t, kShellHigh, kShellZ}, {r, g, b}},
                          {{-kShellX - t, kShellHigh, -kShellZ - t}, {kShellX + t, kShellHigh + t, kShellZ + t},
                           {r, g, b}}});
}
constexpr SampleBox kCharge = {{-2, -4, -2}, {2, 0, 2}};

ModelDesc ArmModel(float red, float green, float blue) {
    constexpr float kR = CGimFactoryArm::kCollRadius;
    constexpr float kUp = CGimFactoryArm::kCollRaise + CGimFactoryArm::kCollLength / 2;
    ModelDesc d = BoxNodesModel({{{-4, 0, -4}, {4, 4, 4}, {red, green, blue}},
                                 {{-1.5f, 0, -1.5f}, {1.5f, 30, 1.5f}, {0.5f, 0.5f, 0.5f}},
                                 {{-kR, -18, -kR}, {kR, kUp, kR}, {red, green, blue}},
                                 {{-3, 0, -3}, {3, 2, 3}, {red, green, blue}}});
    d.nodes[2].translation[1] = 30.0f;
    d.nodes[3].translation[1] = 12.0f;
    return d;
}

ModelDesc BurnerModel(float red, float green, float blue) {
    constexpr float kNozzleHalf = CGimFactoryBurnerArm::kNozzleLength / 2, kNozzleR = CGimFactoryBurnerArm::kNozzleRadius;
    constexpr float kBodyHalf = CGimFactoryBurnerArm::kArmBodyLength / 2, kBodyR = CGimFactoryBurnerArm::kArmBodyRadius;
    std::vector<ModelBox> boxes = {{{-2, 0, -10}, {2, 30, 10}, {red, green, blue}}};
    for (int32_t i = 1; i < 8; ++i) boxes.push_back({{-1, -1, -1}, {1, 1, 1}, {0.4f, 0.4f, 0.4f}});
    boxes[1] = {{-SAMPLE_FACTORY_BURNER_BOOM, 0, -2}, {0, 4, 2}, {0.4f, 0.4f, 0.4f}};  // the boom
    boxes[CGimFactoryBurnerArm::kNozzleNode] = {
        {-kNozzleR, -kNozzleHalf, -kNozzleR}, {kNozzleR, kNozzleHalf, kNozzleR}, {0.35f, 0.3f, 0.3f}};
    boxes[CGimFactoryBurnerArm::kArmNode] = {{-kBodyR, -kBodyHalf, -kBodyR}, {kBodyR, kBodyHalf, kBodyR}, {red, green, blue}};
    ModelDesc d = BoxNodesModel(boxes);
    for (int32_t n : {CGimFactoryBurnerArm::kNozzleNode, CGimFactoryBurnerArm::kFlameNode}) {
        d.nodes[n].translation[0] = -SAMPLE_FACTORY_BURNER_BOOM;  // the boom's end
        d.nodes[n].translation[1] = 2.0f;
        d.nodes[n].angles[2] = 0x4000;
    }
    d.nodes[CGimFactoryBurnerArm::kArmNode].translation[1] = kBodyHalf;  // up from the plate's foot
    return d;
}

// A belt section: the box with its texture coordinates taken from x and z
// (u across, v along the belt, SAMPLE_FACTORY_BELT_REPEATS times over its
// length) and the stripes as its base texture.
ModelDesc BeltModel(const SampleBox& box) {
    ModelDesc d = BoxModel(box.min, box.max, 1.0f, 1.0f, 1.0f);
    std::vector<float> uv;
    const ModelAttribDesc& positions = d.buffers[0].attribs[0];
    const auto* p = reinterpret_cast<const float*>(positions.data.data());
    for (int32_t i = 0; i < int32_t(d.buffers[0].vertexCount); ++i) {
        uv.push_back((p[3 * i] - box.min[0]) / (box.max[0] - box.min[0]));
        uv.push_back((p[3 * i + 2] - box.min[2]) / (box.max[2] - box.min[2]) * SAMPLE_FACTORY_BELT_REPEATS);
    }
    d.buffers[0].attribs.push_back(ModelAttrib(QV_ATTR_TEXCOORD0, 2, QV_GL_FLOAT, QuadFloats(uv)));
    ModelTextureDesc stripes;
    stripes.flags = QV_ROLE_BASE;
    d.materials[0].textures = {stripes};
    return d;
}

}  // namespace

const std::vector<SampleFactoryPart>& SampleFactoryObjects() {
    static const std::vector<SampleFactoryPart> parts = [] {
        std::vector<SampleFactoryPart> v = {
            {CGimLiftBoard::kObject, kLiftBoard, {0.5f, 0.5f, 0.55f}},
            {CGimFactoryRing::kObject, kRing, {0.8f, 0.6f, 0.1f}},
            {CGimFactoryRing::kObject2, kRingInner, {0.6f, 0.4f, 0.1f}},
        };
        for (int32_t i = 0; i < CGimFactoryBelt::kSections; ++i)
            v.push_back({CGimFactoryBelt::kFirstObject + i, kBelt, {0.25f, 0.25f, 0.25f}});
        for (int32_t variant = 0; variant < CGimBgGate::kVariants; ++variant)
            v.push_back({CGimBgGate::Variant(variant)->object, kGate, {0.4f, 0.45f, 0.5f}});
        for (int32_t sill = 0; sill < CGimBgGateSill::kSills; ++sill)
            v.push_back({CGimBgGateSill::ObjectOf(sill), kSill, {0.3f, 0.3f, 0.3f}});
        v.push_back({kChargeObject, kCharge, {0.8f, 0.1f, 0.1f}});
        return v;
    }();
    return parts;
}

const std::vector<SampleFactoryPart>& SampleFactoryMeshes() {
    static const std::vector<SampleFactoryPart> meshes = [] {
        std::vector<SampleFactoryPart> v = {
            {CGimLiftBoard::kWallColl, kLiftBoard, {}},
            {CGimLiftBoard::kColl, kLiftBoard, {}},
            {CGimFactoryRing::kWallColl, kRing, {}},
            {CGimFactoryRing::kColl, kRing, {}},
        };
        for (int32_t item : {124, 126, 128, 130}) v.push_back({item, kGate, {}});
        v.push_back({kFloorMesh, kLineFloor, {}});
        for (int32_t item = 136; item <= 139; ++item) v.push_back({item, kSill, {}});
        return v;
    }();
    return meshes;
}

void SampleFactoryClaims(std::vector<SampleStageClaim>& out) {
    std::vector<int32_t> seen;
    for (const SampleFactoryPart& p : SampleFactoryObjects()) {
        bool again = false;
        for (int32_t s : seen) again = again || s == p.number;
        if (again) continue;
        seen.push_back(p.number);
        out.push_back({SAMPLE_FACTORY_BANK, SampleItemKind::Object, p.number, "factory moving-stage model"});
    }
    for (int32_t n : kArmModels) out.push_back({SAMPLE_FACTORY_BANK, SampleItemKind::Object, n, "factory trap arm"});
    for (int32_t n : {31, 32, 33})
        out.push_back({SAMPLE_FACTORY_BANK, SampleItemKind::Object, n, "factory hall section walls"});
    for (int32_t n : {36, 37, 38})
        out.push_back({SAMPLE_FACTORY_BANK, SampleItemKind::Object, n, "factory hall section floor"});
    out.push_back({SAMPLE_FACTORY_BANK, SampleItemKind::Object, 34, "factory plant shell"});
    for (int32_t n : kBurnerModels)
        out.push_back({SAMPLE_FACTORY_BANK, SampleItemKind::Object, n, "factory trap burner"});
    for (int32_t n : kArmMotions) out.push_back({SAMPLE_FACTORY_BANK, SampleItemKind::Motion, n, "factory arm motion"});
    for (int32_t n : kBurnerMotions)
        out.push_back({SAMPLE_FACTORY_BANK, SampleItemKind::Motion, n, "factory burner motion"});
    for (const SampleFactoryPart& p : SampleFactoryMeshes())
        out.push_back({SAMPLE_FACTORY_BANK, SampleItemKind::Raw, p.number, "factory moving-stage mesh"});
}

void SampleFactoryBankAdd(BankWriter& w) {
    // The stage's shared effect scene (items 0 and 1) before the objects.
    SampleSceneAdd(w, 0, {}, SAMPLE_PLAIN_SCENE_COLOUR);
    for (int32_t n = 0; n < SAMPLE_FACTORY_OBJECTS; ++n) {
        const SampleFactoryPart* part = nullptr;
        for (const SampleFactoryPart& p : SampleFactoryObjects())
            if (p.number == n) part = &p;
        bool arm = false, burner = false;
        for (int32_t m : kArmModels) arm = arm || m == n;
        for (int32_t m : kBurnerModels) burner = burner || m == n;
        if (n >= 31 && n <= 33)
            w.AddModel(0, BoxNodesModel(kSectionWalls));
        else if (n == 34)
            w.AddModel(0, ShellModel());
        else if (n >= 36 && n <= 38)
            w.AddModel(0, BoxModel(kSectionFloor.min, kSectionFloor.max, kSectionFloor.colour[0],
                                   kSectionFloor.colour[1], kSectionFloor.colour[2]));
        else if (arm)
            w.AddModel(0, ArmModel(0.9f, 0.6f, 0.1f));
        else if (burner)
            w.AddModel(0, BurnerModel(0.3f, 0.3f, 0.35f));
        else if (n >= CGimFactoryBelt::kFirstObject && n < CGimFactoryBelt::kFirstObject + CGimFactoryBelt::kSections)
            w.AddModel(0, BeltModel(part->box));
        else if (part != nullptr)
            w.AddModel(0, BoxModel(part->box.min, part->box.max, part->colour[0], part->colour[1], part->colour[2]));
        else
            w.AddModel(0, QuadModel(0.01f));
    }
    for (int32_t n : kBurnerMotions) SampleBankAddSlide(w, n, 20.0f, -SAMPLE_FACTORY_BURNER_PUSH, 0.0f, 0.0f);
    for (int32_t n : kArmMotions) SampleBankAddSlide(w, n, 30.0f, 0.0f, 5.0f, 0.0f);
    for (const SampleFactoryPart& p : SampleFactoryMeshes()) SampleBankAddHitBox(w, p.number, p.box.min, p.box.max);
    // The floor the characters stand on (141) and the floor (142).
    SampleBankAddHitGround(w, 141);
    SampleBankAddHitGround(w, 142);
    // The stripes in a list of their own (after every item of list 0), and
    // a texture list for each object up to the last belt: objects take the
    // texture lists by rank.
    w.AddRaw(1, "HTEX", GridDds(1, 2, 4, {SAMPLE_FACTORY_STRIPE_LIGHT, SAMPLE_FACTORY_STRIPE_DARK}));
    for (int32_t n = 0; n < CGimFactoryBelt::kFirstObject + CGimFactoryBelt::kSections; ++n) w.AddTexList(1, {0});
}

bool SampleFactoryBankWrite(const std::string& dataDir) {
    BankWriter w;
    SampleFactoryBankAdd(w);
    if (w.WriteFile(dataDir + "/" + DataBankStem(SAMPLE_FACTORY_BANK) + ".bnk")) return true;
    std::fprintf(stderr, "sample data: cannot write bank %d\n", SAMPLE_FACTORY_BANK);
    return false;
}

namespace {

GimEntityDesc FactoryEntity(const char* name, float x, float z, int32_t area, const std::vector<int32_t>& parameter) {
    GimEntityDesc e;
    e.className = name;
    e.placement.pos[0] = e.placement.anchor[0] = x;
    e.placement.pos[2] = e.placement.anchor[2] = z;
    e.placement.area = area;
    e.parameter = GimWriteParameterWords(parameter);
    return e;
}

// A hide position of the area leaning on the gimmick just before it.
GimEntityDesc LeaningHide(float x, float z, int32_t area, int32_t sequence) {
    GimEntityDesc e;
    e.className = "CGimHidePosition";
    e.placement.pos[0] = e.placement.anchor[0] = x;
    e.placement.pos[2] = e.placement.anchor[2] = z;
    e.placement.area = area;
    e.hasHide = true;
    e.hide.area = area;
    e.hide.sequence = sequence;
    e.hide.basePoint[0] = e.hide.hidePoint[0] = x;
    e.hide.basePoint[2] = e.hide.hidePoint[2] = z;
    e.parameter = GimWriteHidePositionParam(0);
    return e;
}

}  // namespace

std::vector<GimEntityDesc> SampleFactoryEntities() {
    std::vector<GimEntityDesc> v;
    constexpr float gap = SAMPLE_FACTORY_HIDE_GAP;
    // Area 1's ring hides its fighter on the side toward the lift board, so
    // that the link between the two runs clear of both.
    v.push_back(FactoryEntity("CGimFactoryRing", -150.0f, 200.0f, 1, {SAMPLE_FACTORY_RING_HP}));
    v.push_back(LeaningHide(-150.0f + gap, 200.0f, 1, 1));
    v.push_back(FactoryEntity("CGimFactoryRing", 150.0f, -200.0f, 2, {SAMPLE_FACTORY_RING_HP}));
    v.push_back(LeaningHide(150.0f, -200.0f + gap, 2, 1));
    for (int32_t i = 0; i < CGimFactoryBelt::kSections; ++i)
        v.push_back(FactoryEntity("CGimFactoryBelt", i % 2 == 0 ? -300.0f : 300.0f, 750.0f - 500.0f * float(i / 2),
                                  1 + i / 4, {1, i}));
    // Clear of the origin, where gimmicks without their records stand.
    v.push_back(FactoryEntity("CGimLiftBoard", 0.0f, -100.0f, 1, {100}));
    v.push_back(LeaningHide(0.0f, -100.0f + gap, 1, 2));
    return v;
}
