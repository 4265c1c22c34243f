// The sample data set's character: one generated body on the characters'
// 52-node skeleton (game/fighter/types/zp_skeleton.h) that every character
// type's banks hold. Its model bank: three part models (0 to 2: a skinned
// torso and rigid limbs on part 0, the variant nodes 47 to 51 on all three
// in the part's colour), gun models (3, 4, 7 to 10: a quad for node 43's
// hand; bank 144's item 7 is the enemy crowd's soldier), the second extra
// model (5) and the shadow caster (6), each a gun where the type's part
// model names it (types 1 and 4 hold item 6, 6 and 8 item 5, 7 both). Its morph
// bank (the model bank + 1): three face objects (0 to 2, a quad on face
// node 46), the face motions of expressions 0 to 6 (3 to 9) and the morph
// targets (10 to 12). Its motion bank holds the type's motions at the items
// the default records name in bank 160 (game/fighter/zp/zp_common_motions.h)
// and after them the hit-shape data of the three parts. Bank 160
// ("ch2_zpall") holds the shared motions on the same nodes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/fighter/zp/zp_common_motions.h"
#include "tools/formats/model_writer.h"

class MotionBuilder;

constexpr int32_t SAMPLE_CHARA_FACE_MOTION_FIRST = 3;
// The enemy crowd's soldier model in bank 144 (item 7 holds part model 0
// there instead of a gun); its warning markers are part models 0 to 2.
constexpr int32_t SAMPLE_CROWD_MODEL_BANK = 144;
constexpr int32_t SAMPLE_CROWD_MODEL_ITEM = 7;
// Aim motions: of a quarter turn of pitch the chest bends this much, the
// arms the rest; the right hand turns the gun's barrel along the arm.
constexpr int32_t kSampleCharaAimChestPitch = 0x1000;
constexpr int32_t kSampleCharaGunAlongArm = -0x4000;
// The crowd's motions (and the rope's), in the motion bank of type 9.
constexpr int32_t SAMPLE_CROWD_MOTION_BANK = 143;
// The crowd's walk in to a post (item of that bank) and its root travel
// by frame: fast, then slowing, so that a soldier who arrives early circles
// his post ever closer (the crowd turns him towards it a tenth a frame).
constexpr int32_t kSampleCrowdWalkIn = 26;
inline constexpr float kSampleCrowdWalkInKeys[][2] = {{0, 0}, {160, 320}, {260, 420}, {340, 480}, {380, 500}};
constexpr int32_t SAMPLE_CHARA_MORPH_TARGET_FIRST = 10;
constexpr int32_t SAMPLE_CHARA_LAST_MODEL = 10;
// Motions from item 2 up to the hit-shape data.
constexpr int32_t SAMPLE_CHARA_MOTION_FIRST = 2;
constexpr int32_t SAMPLE_CHARA_HIT_SHAPES = ZpCommonMotion::kCount;
// Colours: the body of each character type (apart from each other and from
// the stages' greys and browns), the face and the variant nodes of part
// models 0 to 2.
constexpr int32_t SAMPLE_CHARA_TYPES = 10;
constexpr float SAMPLE_CHARA_BODY_COLOURS[SAMPLE_CHARA_TYPES][3] = {
    {0.2f, 0.35f, 1.0f}, {1.0f, 0.15f, 0.15f}, {0.1f, 0.85f, 0.2f}, {0.9f, 0.2f, 0.9f}, {0.1f, 0.85f, 0.9f},
    {1.0f, 0.55f, 0.0f}, {0.55f, 0.2f, 1.0f}, {1.0f, 0.4f, 0.7f}, {0.6f, 1.0f, 0.1f}, {0.95f, 0.95f, 0.2f},
};
// A type's second model variant (its "b" banks, the costume a fighter wears
// against his own character) draws the head, arms and legs in this share of
// the body colour, the chest and hips in the whole: a mirror match's two
// fighters look apart, and each still in his type's hue.
constexpr float SAMPLE_CHARA_VARIANT_B_SHADE = 0.45f;
constexpr float SAMPLE_CHARA_FACE_COLOUR[3] = {1.0f, 0.8f, 0.6f};
constexpr float SAMPLE_CHARA_VARIANT_COLOURS[3][3] = {{0.1f, 0.9f, 0.1f}, {0.9f, 0.9f, 0.1f}, {0.9f, 0.1f, 0.1f}};

// Part model 0..2 of the body of a character type in model variant 0 or 1;
// the face object; the gun.
ModelDesc SampleCharaBody(int32_t part, int32_t type, int32_t variant = 0);
ModelDesc SampleCharaFace();
ModelDesc SampleCharaGun();
// The skeleton with a speck inside the pelvis: a stand-in whose place and
// pose a fighter takes, hidden in his figure.
ModelDesc SampleCharaSkeletonModel();
// Item 0..SAMPLE_CHARA_LAST_MODEL of a type's model bank.
ModelDesc SampleCharaModelItem(int32_t bank, int32_t type, int32_t item);
// Bank items: the face's morph targets ("HMRT"), the face motion of an
// expression ("HMMT"), a body motion ("HMOT", shape by number), a part's
// hit-shape data.
std::vector<uint8_t> SampleCharaMorphTargets();
std::vector<uint8_t> SampleCharaFaceMotion(int32_t expression);
std::vector<uint8_t> SampleCharaMotion(int32_t number);
std::vector<uint8_t> SampleCharaHitShapes(int32_t part);
// The shoulders' keys of arms hanging at the body's sides, for a motion of
// the sample body (unkeyed, the arms stand out level: the rest pose).
void SampleCharaHangingArms(MotionBuilder* b);
// The events' motions of the sample body ("QKMO" chunk files), loops of
// SAMPLE_EVENT_MOTION_FRAMES: a ready stance (the gun held forward in both
// hands, the body swaying) and a victory (the right fist pumping over the
// head). A loop that is no divisor of two seconds' frames shows another
// pose at every reading two seconds apart.
constexpr float SAMPLE_EVENT_MOTION_FRAMES = 90.0f;
enum class SampleEventMotion { kStance, kVictory };
std::vector<uint8_t> SampleCharaEventMotion(SampleEventMotion motion);

// Writes the model, morph and motion banks of every character type and
// bank 160 into dataDir; false with a message when one cannot be written.
bool SampleCharaBanksWrite(const std::string& dataDir);
