#include "tools/formats/sample_character.h"

#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "game/fighter/types/zp_skeleton.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/hit_shape_writer.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_effect_scenes.h"

namespace {

// Model banks (variants a and b) and motion bank of each type; a model bank
// with a face has its morph bank after it.
struct SampleCharaBanks {
    int32_t models[2];
    bool faces[2];
    int32_t motions;
};
constexpr SampleCharaBanks kSampleCharaBanks[SAMPLE_CHARA_TYPES] = {
    {{107, 109}, {true, true}, 106},   {{112, 114}, {true, true}, 111},
    {{118, 120}, {true, true}, 116},   {{124, 126}, {true, true}, 122},
    {{129, 131}, {true, true}, 128},   {{135, 137}, {true, true}, 133},
    {{140, 142}, {true, false}, 139},  {{150, 152}, {true, true}, 148},
    {{156, 158}, {false, false}, 154}, {{144, 146}, {false, false}, 143},
};

void SampleCharaSkeleton(ModelDesc* d) {
    d->nodes.resize(ZpSkeleton::kNodeCount);
    for (int32_t n = 0; n < ZpSkeleton::kNodeCount; ++n) {
        ModelNodeDesc& node = d->nodes[size_t(n)];
        node.parent = int16_t(ZpSkeleton::kParents[n]);
        node.paletteSlot = int16_t(n);
        for (int i = 0; i < 3; ++i) node.translation[i] = ZpSkeleton::kOffsets[n][i];
    }
    d->matrixSlotCount = ZpSkeleton::kNodeCount;
    d->flags = 1;  // drawn in the opaque pass
}

// The colour lit, and glowing by the given share of it: a figure keeps its
// colour on the side away from the light.
int32_t SampleCharaMaterial(ModelDesc* d, const float* colour, float glow = 0.0f) {
    ModelMaterialDesc m;
    for (int i = 0; i < 3; ++i) {
        m.colour.diffuse[i] = colour[i];
        m.colour.emission[i] = glow * colour[i];
    }
    d->materials.push_back(m);
    return int32_t(d->materials.size()) - 1;
}

// A rigid quad of half size h facing +z on the node.
void SampleCharaQuad(ModelDesc* d, ModelGroupDesc* g, int32_t node, float h, int32_t material) {
    const ModelDesc quad = QuadModel(h);
    d->buffers.push_back(quad.buffers[0]);
    d->primLists.push_back(quad.primLists[0]);
    const int32_t index = int32_t(d->buffers.size()) - 1;
    g->meshes.push_back({node, node, material, index, index});
}

// A rigid box on the node, in the node's frame.
void SampleCharaBox(ModelDesc* d, ModelGroupDesc* g, int32_t node, const float (&box)[2][3], int32_t material) {
    const ModelDesc b = BoxModel(box[0], box[1], 1.0f, 1.0f, 1.0f);
    d->buffers.push_back(b.buffers[0]);
    d->primLists.push_back(b.primLists[0]);
    const int32_t index = int32_t(d->buffers.size()) - 1;
    g->meshes.push_back({node, node, material, index, index});
}

// The arms hang this far down from out level (1/65536 turns about z).
constexpr int32_t kSampleCharaArmDown = 0x3400;

// The jointed figure: a box from each limb's node to its child, so that the
// figure's pose reads from any side.
constexpr float kSampleCharaGlow = 0.5f;

struct SampleCharaLimb {
    int32_t node;
    float box[2][3];
};
constexpr SampleCharaLimb kSampleCharaLimbs[] = {
    {ZpSkeleton::kPelvis, {{-1.3f, -1.3f, -0.8f}, {1.3f, 0.4f, 0.8f}}},
    {ZpSkeleton::kWaist, {{-1.1f, 0, -0.7f}, {1.1f, 2.0f, 0.7f}}},
    {ZpSkeleton::kChest, {{-1.4f, 0, -0.8f}, {1.4f, 2.6f, 0.8f}}},
    {ZpSkeleton::kHead, {{-0.9f, 0, -0.9f}, {0.9f, 1.9f, 0.8f}}},  // the face in front
    {ZpSkeleton::kLeftUpperArm, {{0, -0.45f, -0.45f}, {2.5f, 0.45f, 0.45f}}},
    {ZpSkeleton::kLeftForearm, {{0, -0.4f, -0.4f}, {2.5f, 0.4f, 0.4f}}},
    {ZpSkeleton::kLeftHand, {{0, -0.35f, -0.35f}, {0.9f, 0.35f, 0.35f}}},
    {ZpSkeleton::kRightUpperArm, {{-2.5f, -0.45f, -0.45f}, {0, 0.45f, 0.45f}}},
    {ZpSkeleton::kRightForearm, {{-2.5f, -0.4f, -0.4f}, {0, 0.4f, 0.4f}}},
    {ZpSkeleton::kRightHand, {{-0.9f, -0.35f, -0.35f}, {0, 0.35f, 0.35f}}},
    {ZpSkeleton::kLeftThigh, {{-0.6f, -4.0f, -0.6f}, {0.6f, 0.3f, 0.6f}}},
    {ZpSkeleton::kLeftShin, {{-0.5f, -3.5f, -0.5f}, {0.5f, 0, 0.5f}}},
    {ZpSkeleton::kLeftAnkle, {{-0.45f, -0.5f, -0.4f}, {0.45f, 0, 1.3f}}},
    {ZpSkeleton::kRightThigh, {{-0.6f, -4.0f, -0.6f}, {0.6f, 0.3f, 0.6f}}},
    {ZpSkeleton::kRightShin, {{-0.5f, -3.5f, -0.5f}, {0.5f, 0, 0.5f}}},
    {ZpSkeleton::kRightAnkle, {{-0.45f, -0.5f, -0.4f}, {0.45f, 0, 1.3f}}},
};

// The torso: a strip from the waist (bone 4) to the chest (bone 5), skinned.
void SampleCharaTorso(ModelDesc* d, int32_t material) {
    ModelBufferDesc b;
    b.vertexCount = 4;
    b.palette = {ZpSkeleton::kWaist, ZpSkeleton::kChest};
    b.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT,
                                    QuadFloats({-1.2f, -1.0f, 0.5f, 1.2f, -1.0f, 0.5f, 1.2f, 1.5f, 0.5f,
                                                -1.2f, 1.5f, 0.5f})));
    b.attribs.push_back(ModelAttrib(QV_ATTR_NORMAL, 3, QV_GL_FLOAT, QuadFloats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1})));
    b.attribs.push_back(ModelAttrib(QV_ATTR_WEIGHTS, 1, QV_GL_UNSIGNED_BYTE, {255, 255, 255, 255}));
    b.attribs.push_back(ModelAttrib(QV_ATTR_BONES, 2, QV_GL_UNSIGNED_BYTE, {0, 1, 0, 1, 1, 0, 1, 0}));
    d->buffers.push_back(b);
    ModelPrimListDesc list;
    list.primitives = {{0, 1, 2}, {0, 2, 3}};
    d->primLists.push_back(list);
    const int32_t index = int32_t(d->buffers.size()) - 1;
    ModelGroupDesc g;
    g.flags = 0x201;  // pass bit 0, skinned
    g.meshes.push_back({ZpSkeleton::kChest, 0, material, index, index});
    d->groups.push_back(g);
}

}  // namespace

void SampleCharaHangingArms(MotionBuilder* b) {
    b->Add<QvMotionKeyWord>({QV_CHANNEL_ROTATE_Z, QV_KEY_LINEAR, ZpSkeleton::kLeftShoulder},
                            {{0, {.i = -kSampleCharaArmDown}}});
    b->Add<QvMotionKeyWord>({QV_CHANNEL_ROTATE_Z, QV_KEY_LINEAR, ZpSkeleton::kRightShoulder},
                            {{0, {.i = kSampleCharaArmDown}}});
}

namespace {

// What a motion item shows a player.
enum class SampleCharaPose { kStand, kWait, kRun, kHide, kStepOut, kAim, kCrouchAim, kHit, kJump, kFall };

// Where an aim motion points the upper body: -1, 0 or 1 quarter turns of
// yaw (about y) and pitch (about x, down positive), as the aim step weighs
// them (a quarter turn gives full weight).
struct SampleCharaAimAt {
    int32_t yaw, pitch;
};

// The aim records' motions: 9 per record from kAim, in the record's rows:
// the gun raised straight ahead, the yaw pair and the pitch pair (negative,
// positive), and the four of both signs (pitch sign x 2 + yaw sign).
SampleCharaAimAt SampleCharaAimAtOf(int32_t number) {
    const int32_t row = (number - ZpCommonMotion::kAim) % 9;
    if (row == 1 || row == 2) return {row == 1 ? -1 : 1, 0};
    if (row == 3 || row == 4) return {0, row == 3 ? -1 : 1};
    if (row >= 5) return {(row - 5) % 2 == 0 ? -1 : 1, (row - 5) / 2 == 0 ? -1 : 1};
    return {0, 0};
}

bool SampleCharaIsAimRecordMotion(int32_t number) {
    return number >= ZpCommonMotion::kAim && number < ZpCommonMotion::kHeadShot;
}

// The lose records' motions (time-out, face-up, lethal): each a fall and its
// loop.
bool SampleCharaLoses(int32_t number) {
    return number >= ZpCommonMotion::kLoseTimeOut && number < ZpCommonMotion::kVanish;
}

SampleCharaPose SampleCharaPoseOf(int32_t number) {
    using namespace ZpCommonMotion;
    const auto in = [number](int32_t first, int32_t count) { return number >= first && number < first + count; };
    if (in(kRun, kLowRun + 1 - kRun)) return SampleCharaPose::kRun;
    if (in(kLowHide, kSlide - kLowHide) || in(kMoveHide, kTurn - kMoveHide) || in(kKibaku, 6))
        return SampleCharaPose::kHide;
    if (in(kLowAppear, kLowHide - kLowAppear) || in(kSideStart, kRun - kSideStart) || in(kQuickZoom, 3) ||
        number == kStep)
        return SampleCharaPose::kStepOut;
    if (in(kAim, 63) || in(kSlide, 6)) return SampleCharaPose::kAim;
    if (number == kHeadShot || number == kGuard || number == kSmallBlow || number == kCarDamage ||
        in(kFlinch, kQuickZoom - kFlinch))
        return SampleCharaPose::kHit;
    if (in(kAttackJump, 2) || number == kDefenseJump || number == kJumpSwitch || in(kSideStep, 4))
        return SampleCharaPose::kJump;
    if (in(kBlowOff, 8) || number == kDown || in(kSpin, 2) || in(kLoseTimeOut, kStep - kLoseTimeOut))
        return SampleCharaPose::kFall;
    if (number == kWait || number == kWaitAlt) return SampleCharaPose::kWait;
    return SampleCharaPose::kStand;
}

// The root's travel: the runs of the default records walk, so that a
// character runs its routes; the items a fighter stands, waits or aims in
// (the waits, the table, the crane, the reloads, the car ride, the aim
// records' upper-body poses), the lose records' falls and the head shot's
// reel keep the root still (they walked by their item number: one riding the
// car walked off it, the lethal fall walked the fighter 10 forward into the
// cover he hid at, and a head-shot fighter, whom the state moves by his
// motion, walked 10 forward out of his cover, before the eye of a zoom, and
// then ran back to it);
// the others go by their number: stand, walk, crouch. No motion keys the
// heading: the movement controller turns a fighter (a turn by the motion's
// progress), and the player turns the heading-counter node (the waist)
// against a keyed heading about its own x axis, which on this body tips the
// upper body over: a fighter aiming, or lying after a lost fight, swung his
// chest a quarter turn with every loop.
enum class SampleCharaShape { kStand, kRun, kCrouch };

SampleCharaShape SampleCharaShapeOf(int32_t number) {
    using namespace ZpCommonMotion;
    if (number >= kRun && number <= kLowRun) return SampleCharaShape::kRun;
    const SampleCharaPose pose = SampleCharaPoseOf(number);
    if (pose == SampleCharaPose::kStand || pose == SampleCharaPose::kWait || pose == SampleCharaPose::kAim ||
        SampleCharaLoses(number) || number == kHeadShot)
        return SampleCharaShape::kStand;
    switch (number % 5) {
        case 1: return SampleCharaShape::kRun;
        case 3: return SampleCharaShape::kCrouch;
        default: return SampleCharaShape::kStand;
    }
}

// The limbs' keys of a pose over a motion of length end (angles in 1/65536
// turns; the arms hang from the shoulders along x, the legs from the hips
// along -y, the figure faces +z). A shoulder turns about z, then about y,
// then x; an arm that rises or falls in front hangs straight down (a
// quarter about z) and swings about y: turned about both at once it went
// out to the side and down on its way (a fighter stepping out of cover held
// his arms stiffly out and down).
void SampleCharaPoseKeys(MotionBuilder* b, SampleCharaPose pose, float end, SampleCharaAimAt aim = {0, 0}) {
    using Key1 = QvMotionKeyWord;
    using Key3 = QvMotionKeyTriple;
    const float hip = ZpSkeleton::kOffsets[ZpSkeleton::kPelvis][1];
    const auto turn = [b](int32_t channel, int32_t node, std::vector<std::pair<float, int32_t>> keys) {
        std::vector<Key1> list;
        for (const auto& k : keys) list.push_back(Key1{k.first, {.i = k.second}});
        b->Add<Key1>({uint32_t(channel), QV_KEY_LINEAR, node}, list);
    };
    const auto hipAt = [b](std::vector<std::pair<float, float>> keys) {
        std::vector<Key3> list;
        for (const auto& k : keys) list.push_back(Key3{k.first, {.f = {0, k.second, 0}}});
        b->Add<Key3>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, ZpSkeleton::kPelvis}, list);
    };
    const int32_t down = kSampleCharaArmDown, forward = 0x4000, bend = 0x1800;
    const int32_t swing = 0x4000, overhead = 0x7C00;  // straight down; nearly a half turn up over the head
    const int32_t x = QV_CHANNEL_ROTATE_X, y = QV_CHANNEL_ROTATE_Y, z = QV_CHANNEL_ROTATE_Z;
    switch (pose) {
        case SampleCharaPose::kStand:  // arms down, the chest sways
            SampleCharaHangingArms(b);
            turn(y, ZpSkeleton::kChest, {{0, 0}, {end / 2, 0x400}, {end, 0}});
            break;
        case SampleCharaPose::kWait: {  // at ease between fights' moves: the chest sways, the arms swing, he looks round
            const float q = end / 4, r = 3 * end / 4;
            SampleCharaHangingArms(b);
            turn(y, ZpSkeleton::kChest, {{0, 0}, {q, 0xC00}, {r, -0xC00}, {end, 0}});
            turn(x, ZpSkeleton::kChest, {{0, 0}, {end / 2, 0x300}, {end, 0}});
            turn(y, ZpSkeleton::kLeftShoulder, {{0, 0}, {q, 0xA00}, {r, -0xA00}, {end, 0}});
            turn(y, ZpSkeleton::kRightShoulder, {{0, 0}, {q, -0xA00}, {r, 0xA00}, {end, 0}});
            turn(y, ZpSkeleton::kHead, {{0, 0}, {q, -0x1800}, {r, 0x1800}, {end, 0}});
            break;
        }
        case SampleCharaPose::kRun:  // legs swing, arms pump
            turn(x, ZpSkeleton::kLeftThigh, {{0, -0x1800}, {end / 2, 0x1800}, {end, -0x1800}});
            turn(x, ZpSkeleton::kRightThigh, {{0, 0x1800}, {end / 2, -0x1800}, {end, 0x1800}});
            SampleCharaHangingArms(b);
            break;
        case SampleCharaPose::kHide:  // down on bent knees, the gun held in
            hipAt({{0, hip}, {end / 4, hip - 2.5f}, {end, hip - 2.5f}});
            for (int32_t thigh : {ZpSkeleton::kLeftThigh, ZpSkeleton::kRightThigh})
                turn(x, thigh, {{0, 0}, {end / 4, -0x2000}});
            for (int32_t shin : {ZpSkeleton::kLeftShin, ZpSkeleton::kRightShin})
                turn(x, shin, {{0, 0}, {end / 4, 0x4000}});
            turn(x, ZpSkeleton::kChest, {{0, 0}, {end / 4, 0x1000}});
            SampleCharaHangingArms(b);
            break;
        case SampleCharaPose::kStepOut:  // up from cover, the gun comes up in front to aim
            hipAt({{0, hip - 2.5f}, {end / 2, hip}});
            turn(y, ZpSkeleton::kLeftShoulder, {{0, 0}, {end / 2, -forward}});
            turn(y, ZpSkeleton::kRightShoulder, {{0, 0}, {end / 2, forward}});
            turn(z, ZpSkeleton::kLeftShoulder, {{0, -down}, {end / 8, -swing}});
            turn(z, ZpSkeleton::kRightShoulder, {{0, down}, {end / 8, swing}});
            break;
        case SampleCharaPose::kCrouchAim:  // down on bent knees, aiming
            hipAt({{0, hip - 2.5f}});
            for (int32_t thigh : {ZpSkeleton::kLeftThigh, ZpSkeleton::kRightThigh}) turn(x, thigh, {{0, -0x2000}});
            for (int32_t shin : {ZpSkeleton::kLeftShin, ZpSkeleton::kRightShin}) turn(x, shin, {{0, 0x4000}});
            [[fallthrough]];
        case SampleCharaPose::kAim:  // both arms forward, the body turned where the gun aims, the gun kicks
        {
            // The waist turns to the yaw; of the pitch the chest takes a
            // quarter and the arms the rest (a chest that bent the whole
            // pitch stood tipped over when the gun pointed steeply down).
            if (aim.yaw != 0) turn(y, ZpSkeleton::kWaist, {{0, aim.yaw * 0x4000}});
            if (aim.pitch != 0) turn(x, ZpSkeleton::kChest, {{0, aim.pitch * kSampleCharaAimChestPitch}});
            // Each arm held forward (a quarter about y), pitched as a whole
            // about the chest's side axis: neither its own x (about its
            // length) nor z (its length then lies along z) can pitch it, so
            // the pitched arm is a quarter about z and about x with y short
            // of a quarter by the pitch, the same frame turned down (its
            // roll, and the gun in the hand, go with it).
            const int32_t armPitch = aim.pitch * (0x4000 - kSampleCharaAimChestPitch);
            for (const auto& [shoulder, side] : {std::pair{ZpSkeleton::kLeftShoulder, -1},
                                                 std::pair{ZpSkeleton::kRightShoulder, 1}}) {
                turn(y, shoulder, {{0, side * (forward - armPitch)}});
                if (armPitch == 0) continue;
                turn(z, shoulder, {{0, side * 0x4000}});
                turn(x, shoulder, {{0, 0x4000}});
            }
            turn(z, ZpSkeleton::kRightForearm, {{0, 0}, {end / 8, -0x1000}, {end / 4, 0}});
            // The gun's barrel along the arm: the hand holds it across the
            // arm (ahead while the arm hangs), so an arm held forward held
            // it pointing sideways, its muzzle on the camera's line of sight.
            turn(y, ZpSkeleton::kRightHand, {{0, kSampleCharaGunAlongArm}});
            break;
        }
        case SampleCharaPose::kHit:  // thrown back, arms flung up in front from hanging
            turn(x, ZpSkeleton::kChest, {{0, 0}, {end / 4, -bend}, {end, 0}});
            turn(x, ZpSkeleton::kHead, {{0, 0}, {end / 4, -bend}, {end, 0}});
            turn(y, ZpSkeleton::kLeftShoulder, {{0, 0}, {end / 4, -forward - 0x1000}, {end, 0}});
            turn(y, ZpSkeleton::kRightShoulder, {{0, 0}, {end / 4, forward + 0x1000}, {end, 0}});
            turn(z, ZpSkeleton::kLeftShoulder, {{0, -swing}});
            turn(z, ZpSkeleton::kRightShoulder, {{0, swing}});
            break;
        case SampleCharaPose::kJump:  // up with the knees drawn in, and down
            hipAt({{0, hip}, {end / 2, hip + 5.0f}, {end, hip}});
            for (int32_t thigh : {ZpSkeleton::kLeftThigh, ZpSkeleton::kRightThigh})
                turn(x, thigh, {{0, 0}, {end / 2, -0x3000}, {end, 0}});
            for (int32_t shin : {ZpSkeleton::kLeftShin, ZpSkeleton::kRightShin})
                turn(x, shin, {{0, 0}, {end / 2, 0x5000}, {end, 0}});
            turn(y, ZpSkeleton::kLeftShoulder, {{0, -forward}});  // the gun held in both hands
            turn(y, ZpSkeleton::kRightShoulder, {{0, forward}});
            break;
        case SampleCharaPose::kFall:  // over on the back, flat on the floor, the arms thrown over the head
            hipAt({{0, hip}, {end / 2, hip - 7.0f}, {end, hip - 8.0f}});
            turn(x, ZpSkeleton::kPelvis, {{0, 0}, {end / 2, -0x3000}, {end, -0x4000}});
            turn(y, ZpSkeleton::kLeftShoulder, {{0, 0}, {end, -overhead}});
            turn(y, ZpSkeleton::kRightShoulder, {{0, 0}, {end, overhead}});
            turn(z, ZpSkeleton::kLeftShoulder, {{0, -swing}});
            turn(z, ZpSkeleton::kRightShoulder, {{0, swing}});
            break;
    }
}

// The key frames of a body motion, length 20 to 50 frames (the table move
// 40, as the fighter tips its table at frame 30 of it): the root and the
// limbs by what it shows.
MotionBuilder SampleCharaMotionBuild(int32_t number, SampleCharaPose pose, SampleCharaShape shape,
                                     SampleCharaAimAt aim) {
    using Key3 = QvMotionKeyTriple;
    const float end = number == ZpCommonMotion::kTable ? 40.0f : 20.0f + float(number % 4) * 10.0f;
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, end);
    const float rootY = ZpSkeleton::kOffsets[ZpSkeleton::kRoot][1];
    switch (shape) {
        case SampleCharaShape::kRun: {  // the root travels forward at a running pace
            constexpr float kRunPace = 0.5f;  // units a frame
            b.Add<Key3>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, ZpSkeleton::kRoot},
                        {{0, {.f = {0, rootY, 0}}}, {end, {.f = {0, rootY, end * kRunPace}}}});
            break;
        }
        case SampleCharaShape::kCrouch:  // the root goes down by 3
            b.Add<Key3>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, ZpSkeleton::kRoot},
                        {{0, {.f = {0, rootY, 0}}}, {end, {.f = {0, rootY - 3.0f, 0}}}});
            break;
        case SampleCharaShape::kStand:
            b.Add<Key3>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, ZpSkeleton::kRoot},
                        {{0, {.f = {0, rootY, 0}}}});
            break;
    }
    SampleCharaPoseKeys(&b, pose, end, aim);
    return b;
}

MotionBuilder SampleCharaMotionOf(int32_t number) {
    const SampleCharaAimAt aim = SampleCharaIsAimRecordMotion(number) ? SampleCharaAimAtOf(number)
                                                                       : SampleCharaAimAt{0, 0};
    return SampleCharaMotionBuild(number, SampleCharaPoseOf(number), SampleCharaShapeOf(number), aim);
}

// The crowd's walk in (item 26, from an approach point or from far off to
// the post): the root along kSampleCrowdWalkInKeys, a stride every 40 frames.
MotionBuilder SampleCrowdWalkIn() {
    using Key1 = QvMotionKeyWord;
    using Key3 = QvMotionKeyTriple;
    constexpr size_t kKeys = std::size(kSampleCrowdWalkInKeys);
    const float end = kSampleCrowdWalkInKeys[kKeys - 1][0];
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, end);
    const float rootY = ZpSkeleton::kOffsets[ZpSkeleton::kRoot][1];
    std::vector<Key3> root;
    for (const auto& k : kSampleCrowdWalkInKeys) root.push_back(Key3{k[0], {.f = {0, rootY, k[1]}}});
    b.Add<Key3>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, ZpSkeleton::kRoot}, root);
    std::vector<Key1> left, right;
    for (float f = 0; f <= end; f += 20.0f) {
        const int32_t swing = int32_t(f / 20.0f) % 2 == 0 ? -0x1800 : 0x1800;
        left.push_back(Key1{f, {.i = swing}});
        right.push_back(Key1{f, {.i = -swing}});
    }
    b.Add<Key1>({QV_CHANNEL_ROTATE_X, QV_KEY_LINEAR, ZpSkeleton::kLeftThigh}, left);
    b.Add<Key1>({QV_CHANNEL_ROTATE_X, QV_KEY_LINEAR, ZpSkeleton::kRightThigh}, right);
    SampleCharaHangingArms(&b);
    return b;
}

// Bank 143 ("ch2_zp08") holds the rope's two motions (damage 5, wait 6) and
// the enemy crowd's: the crowd's state table names its items by what a
// soldier does (walking in 26 and 33, standing to shoot 30 and 31, crouched
// aim and shot 7 and 8, the hit reactions he dies in 9 to 15, aiming and
// shooting standing the others), and the crowd moves and turns a soldier by
// the motion's root travel and heading, cycle after cycle: only the walks
// in travel, none turns. Every motion that a soldier loops while the crowd
// turns him towards the player keeps the root still: walking on, cycle
// after cycle, he came up to the player and stood in his fighter or at the
// camera's eye. The walk in (26) brings a soldier all the way to his post,
// from the approach points and from far off, where the walk that ends
// there (state 7, item 30) then stands. Items no one plays there are the
// fighters' of that number.
MotionBuilder SampleCrowdMotionOf(int32_t item) {
    using P = SampleCharaPose;
    const auto still = [item](P pose) { return SampleCharaMotionBuild(item, pose, SampleCharaShape::kStand, {0, 0}); };
    switch (item) {
        case 5: return still(P::kHit);
        case 6: return still(P::kStand);
        case kSampleCrowdWalkIn: return SampleCrowdWalkIn();
        case 33: return SampleCharaMotionBuild(item, P::kRun, SampleCharaShape::kRun, {0, 0});
        case 7:
        case 8: return still(P::kCrouchAim);
        case 9:
        case 10:
        case 11:
        case 13:
        case 14:
        case 15: return still(P::kFall);
        default: break;
    }
    if ((item >= 17 && item <= 25) || (item >= 28 && item <= 32)) return still(P::kAim);
    return SampleCharaMotionOf(item);
}

bool SampleCharaWrite(BankWriter& w, int32_t bank, const std::string& dataDir) {
    const std::string path = dataDir + "/" + DataBankStem(bank) + ".bnk";
    if (w.WriteFile(path)) return true;
    std::fprintf(stderr, "sample data: cannot write bank %d\n", bank);
    return false;
}

bool SampleCharaModelBank(int32_t bank, int32_t type, const std::string& dataDir) {
    BankWriter w;
    for (int32_t item = 0; item <= SAMPLE_CHARA_LAST_MODEL; ++item)
        w.AddModel(0, SampleCharaModelItem(bank, type, item));
    return SampleCharaWrite(w, bank, dataDir);
}

bool SampleCharaMorphBank(int32_t bank, const std::string& dataDir) {
    BankWriter w;
    for (int32_t i = 0; i < 3; ++i) w.AddModel(0, SampleCharaFace());
    for (int32_t e = 0; e < 7; ++e) w.AddRaw(0, "HMMT", SampleCharaFaceMotion(e));
    for (int32_t i = 0; i < 3; ++i) w.AddRaw(0, "HMRT", SampleCharaMorphTargets());
    return SampleCharaWrite(w, bank, dataDir);
}

// Items 0 and 1: the shared effect scene (data and resource list), which
// holds no effect (the sample fighters show none of their own); then the
// motions and (in a type's bank) the hit shapes.
bool SampleCharaMotionBank(int32_t bank, bool hitShapes, const std::string& dataDir) {
    BankWriter w;
    SampleSceneAdd(w, 0, {}, SAMPLE_PLAIN_SCENE_COLOUR);
    for (int32_t n = SAMPLE_CHARA_MOTION_FIRST; n < SAMPLE_CHARA_HIT_SHAPES; ++n) {
        const MotionBuilder b = bank == SAMPLE_CROWD_MOTION_BANK ? SampleCrowdMotionOf(n) : SampleCharaMotionOf(n);
        w.AddRaw(0, "HMOT", ChunkFileWrite({MotionWriteChunk("QKMO", b)}));
    }
    if (hitShapes) {
        for (int32_t part = 0; part < 3; ++part) w.AddRaw(0, "HCCL", SampleCharaHitShapes(part));
    }
    return SampleCharaWrite(w, bank, dataDir);
}

}  // namespace

ModelDesc SampleCharaBody(int32_t part, int32_t type, int32_t variant) {
    ModelDesc d;
    SampleCharaSkeleton(&d);
    const float* colour = SAMPLE_CHARA_BODY_COLOURS[type % SAMPLE_CHARA_TYPES];
    const int32_t body = SampleCharaMaterial(&d, colour, kSampleCharaGlow);
    int32_t limbs = body;
    if (variant == 1) {
        float shade[3];
        for (int i = 0; i < 3; ++i) shade[i] = colour[i] * SAMPLE_CHARA_VARIANT_B_SHADE;
        limbs = SampleCharaMaterial(&d, shade, kSampleCharaGlow);
    }
    const int32_t nodes = SampleCharaMaterial(&d, SAMPLE_CHARA_VARIANT_COLOURS[part], kSampleCharaGlow);
    ModelGroupDesc rigid;
    if (part == 0) {
        for (const SampleCharaLimb& limb : kSampleCharaLimbs) {
            const bool trunk = limb.node == ZpSkeleton::kPelvis || limb.node == ZpSkeleton::kWaist ||
                               limb.node == ZpSkeleton::kChest;
            SampleCharaBox(&d, &rigid, limb.node, limb.box, trunk ? body : limbs);
        }
    }
    static constexpr float kBadge[2][3] = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    for (int32_t node = ZpSkeleton::kVariantFirst + 1; node < ZpSkeleton::kNodeCount; ++node) {
        SampleCharaBox(&d, &rigid, node, kBadge, nodes);
    }
    d.groups.push_back(rigid);
    if (part == 0) SampleCharaTorso(&d, body);
    // The figure stands on the base node, its head about 19 units up.
    const float lo[3] = {-6.0f, -1.0f, -3.0f}, hi[3] = {6.0f, 20.0f, 3.0f};
    ModelEncloseBox(d, lo, hi);
    return d;
}

ModelDesc SampleCharaFace() {
    ModelDesc d;
    SampleCharaSkeleton(&d);
    ModelGroupDesc g;
    SampleCharaQuad(&d, &g, ZpSkeleton::kFaceNode, 0.6f, SampleCharaMaterial(&d, SAMPLE_CHARA_FACE_COLOUR));
    d.groups.push_back(g);
    return d;
}

ModelDesc SampleCharaGun() { return QuadModel(0.3f, 0.1f, 0.1f, 0.1f); }

ModelDesc SampleCharaSkeletonModel() {
    ModelDesc d;
    SampleCharaSkeleton(&d);
    // One speck inside the pelvis, so that it has a mesh to draw.
    static constexpr float kSpeck[2][3] = {{-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}};
    ModelGroupDesc rigid;
    SampleCharaBox(&d, &rigid, ZpSkeleton::kPelvis, kSpeck, SampleCharaMaterial(&d, SAMPLE_CHARA_FACE_COLOUR));
    d.groups.push_back(rigid);
    return d;
}

ModelDesc SampleCharaModelItem(int32_t bank, int32_t type, int32_t item) {
    const int32_t variant = bank == kSampleCharaBanks[type % SAMPLE_CHARA_TYPES].models[1] ? 1 : 0;
    if (item < 3) return SampleCharaBody(item, type, variant);
    // The enemy crowd's soldier: the body on the whole skeleton.
    if (bank == SAMPLE_CROWD_MODEL_BANK && item == SAMPLE_CROWD_MODEL_ITEM) return SampleCharaBody(0, type);
    // 5 (the second extra model) and 6 (the shadow caster) are the body but
    // where the type holds the item in its hand (type 7 picks 5, 6 or 4 by
    // its weapon).
    const bool held = (item == 5 && (type == 6 || type == 7 || type == 8)) ||
                      (item == 6 && (type == 1 || type == 4 || type == 7));
    if ((item == 5 || item == 6) && !held) return SampleCharaBody(0, type, variant);
    return SampleCharaGun();
}

std::vector<uint8_t> SampleCharaMorphTargets() {
    // Vertex order: bottom left, bottom right, top right, top left.
    const auto target = [](std::vector<float> delta) {
        return MorphTarget(0, {MorphAttrib(QV_ATTR_POSITION, true, QuadFloats(std::move(delta)))});
    };
    MorphSetBuilder set(1);
    set.Add(target({0, -0.5f, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0}));          // the chin drops
    set.Add(target({-0.4f, 0, 0, 0.4f, 0, 0, 0.4f, 0, 0, -0.4f, 0, 0}));    // wider
    set.Add(target({0.3f, 0, 0, 0.3f, 0, 0, 0.3f, 0, 0, 0.3f, 0, 0}));      // to the side
    return ChunkFileWrite({MorphSetWriteChunk(set)});
}

std::vector<uint8_t> SampleCharaFaceMotion(int32_t expression) {
    MotionBuilder weights(QV_MOTION_MORPH | QV_MOTION_PLAY_CLAMP, 0, 10);
    const float full = expression == 0 ? 0.0f : 1.0f;
    weights.Add<QvMotionKeyWord>({QV_CHANNEL_MORPH_WEIGHT, QV_KEY_LINEAR, (expression + 2) % 3},
                                 {{0, {.f = 0}}, {10, {.f = full}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", weights)});
}

std::vector<uint8_t> SampleCharaMotion(int32_t number) {
    const MotionBuilder b = SampleCharaMotionOf(number);
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

std::vector<uint8_t> SampleCharaEventMotion(SampleEventMotion motion) {
    using Key1 = QvMotionKeyWord;
    const float end = SAMPLE_EVENT_MOTION_FRAMES, half = end / 2.0f;
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, end);
    const float rootY = ZpSkeleton::kOffsets[ZpSkeleton::kRoot][1];
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, ZpSkeleton::kRoot}, {{0, {.f = {0, rootY, 0}}}});
    const auto turn = [&b, half, end](uint32_t channel, int32_t node, int32_t a, int32_t m) {
        b.Add<Key1>({channel, QV_KEY_LINEAR, node}, {{0, {.i = a}}, {half, {.i = m}}, {end, {.i = a}}});
    };
    turn(QV_CHANNEL_ROTATE_Y, ZpSkeleton::kChest, -0x600, 0x600);
    if (motion == SampleEventMotion::kStance) {
        // Both arms forward, the gun bobbing; the head follows the sway.
        turn(QV_CHANNEL_ROTATE_Y, ZpSkeleton::kLeftShoulder, -0x3800, -0x3000);
        turn(QV_CHANNEL_ROTATE_Y, ZpSkeleton::kRightShoulder, 0x3800, 0x3000);
        turn(QV_CHANNEL_ROTATE_Z, ZpSkeleton::kRightForearm, 0, -0x800);
        turn(QV_CHANNEL_ROTATE_Y, ZpSkeleton::kHead, 0x400, -0x400);
        b.Add<Key1>({QV_CHANNEL_ROTATE_Y, QV_KEY_LINEAR, ZpSkeleton::kRightHand}, {{0, {.i = kSampleCharaGunAlongArm}}});
    } else {
        // The right arm raised, its fist pumping; the left hanging.
        turn(QV_CHANNEL_ROTATE_Z, ZpSkeleton::kRightShoulder, -0x2800, -0x3C00);
        turn(QV_CHANNEL_ROTATE_Z, ZpSkeleton::kRightForearm, -0x1800, 0);
        turn(QV_CHANNEL_ROTATE_Z, ZpSkeleton::kLeftShoulder, -kSampleCharaArmDown, -kSampleCharaArmDown + 0x800);
        turn(QV_CHANNEL_ROTATE_X, ZpSkeleton::kHead, 0, -0x800);
    }
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

std::vector<uint8_t> SampleCharaHitShapes(int32_t part) {
    std::vector<HitShapeWriterShape> shapes;
    const float radius = part == 1 ? 1.5f : 1.0f;  // the body part touches a little wider
    if (part == 2) return WriteHitShapes({HitShapeSphere(ZpSkeleton::kRightHand, 0.8f)});
    for (int32_t node : ZpSkeleton::kPartNodes) shapes.push_back(HitShapeSphere(uint32_t(node), radius));
    // The lower legs down to the toes: the shins' spheres sit at the knees.
    const float* toe = ZpSkeleton::kOffsets[ZpSkeleton::kLeftToe];
    for (const int32_t ankle : {ZpSkeleton::kLeftAnkle, ZpSkeleton::kRightAnkle}) {
        const float* shin = ZpSkeleton::kOffsets[ankle];
        shapes.push_back(HitShapeSphere(uint32_t(ZpSkeleton::kParents[ankle]), radius, shin[0] / 2,
                                        shin[1] / 2, shin[2] / 2));
        shapes.push_back(HitShapeSphere(uint32_t(ankle), radius));
        shapes.push_back(HitShapeSphere(uint32_t(ankle), radius, toe[0] / 2, toe[1] / 2, toe[2] / 2));
    }
    return WriteHitShapes(shapes);
}

bool SampleCharaBanksWrite(const std::string& dataDir) {
    bool ok = true;
    for (int32_t t = 0; t < SAMPLE_CHARA_TYPES; ++t) {
        const SampleCharaBanks& type = kSampleCharaBanks[t];
        for (int v = 0; v < 2; ++v) {
            ok = SampleCharaModelBank(type.models[v], t, dataDir) && ok;
            if (type.faces[v]) ok = SampleCharaMorphBank(type.models[v] + 1, dataDir) && ok;
        }
        ok = SampleCharaMotionBank(type.motions, true, dataDir) && ok;
    }
    return SampleCharaMotionBank(160, false, dataDir) && ok;
}
