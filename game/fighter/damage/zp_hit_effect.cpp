// A fighting character's hit effect: the light flash, the hit sound and the
// hit model of one recorded hit; its one-shot effects at a point and the
// effects that follow a body part.
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/collision/angle/game_angle.h"
#include "game/fighter/damage/zp_hit_types.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/light/light_task.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "sound/manager/sound_manager.h"

using namespace ZpAction;

namespace {

// Turns one recorded hit into light, sound and a drawn effect. HitEffect aims the light, then
// splits on the hit type: a shot picks a cue and a model number for SpawnHitModel and ends there,
// while other types may play a cue and then draw what GetHitEffectRecord names. Drawing goes
// through CachedDataSet, so an effect whose bank is not cached is skipped although its sound has
// already played.
constexpr int32_t kPlayerCommonBank = 320;  // "player_common"

// Packs the sheet above the low 16 bits, so a cue number must stay below 65536: sheet 2 with cue
// 30009 gives 0x80027539.
uint32_t Cue(uint32_t sheet, uint32_t cue) { return 0x80000000u | (sheet << 16) | cue; }

// At the point, turned from the z axis to the direction (none: unturned).
QvMatrix EffectPlacement(const QvVector4& at, const QvVector4* direction) {
    QvMatrix world = kQvMtxIdentity;
    if (direction != nullptr) {
        const QvVector4 z{0, 0, 1.0f, 1.0f};
        QvQuaternion turn;
        Math::RotationBetween(&turn, &z, direction);
        qvMtxFromQuat(&world, &turn);
    }
    const QvVector t{at.x, at.y, at.z};
    // The translation is set after the turn, so the turn does not shift the point.
    qvMtxSetTranslation(&world, &t);
    return world;
}

}  // namespace

LckDataSet* CZp::CachedDataSet(int32_t bank) {
    CAvpDiamante* scene = ObjCache_Find(bank, -1);
    return scene != nullptr ? scene->GetDataSet() : nullptr;
}

void CZp::HitEffect(const CZpHitRecord* record, int32_t woundRose) {
    const QvVector4 direction{record->direction[0], record->direction[1], record->direction[2], 1.0f};
    if (g_CtrlGenerate != nullptr && g_CtrlGenerate->light != nullptr) {
        g_CtrlGenerate->light->SetChannel(1, GetAreaSubNo(), &direction.x);
    }
    const int32_t type = record->hitType;
    if (ZpHit::IsShot(type)) {
        // Picks one of two model sets for the same outcome; the defense jump's model 4 is the same
        // in both.
        const int32_t v = GetHitEffectSet() != 0 ? 1 : 0;
        int32_t model;
        // A changed wound level comes before everything else, so its model shows even when the
        // character is not targetable.
        if (woundRose != 0) {
            SoundPlaySe(Cue(0, 10111));
            model = v == 0 ? 19 : 18;
        } else if (IsTargetable()) {
            SoundPlaySe(Cue(0, 10111));
            model = type == 1 ? (v == 0 ? 14 : 12) : (v == 0 ? 13 : 11);
        } else {
            SoundPlaySe(Cue(0, 10112));
            model = (GetAttributes() & kAttrDefenseJump) ? 4 : v == 0 ? 16 : 15;
        }
        SpawnHitModel(model, record);
        return;
    }
    if (type == 6 || type == 16) {
        SoundPlaySe(Cue(2, 30009));
    } else if (type == 7) {
        SoundPlaySe(Cue(4, 30208));
    } else if (type == 9) {
        SoundPlaySe(Cue(8, 30607));
    }
    // Types without a cue above still get here. A negative bank or item means that the type has no
    // effect to draw.
    const MotionItemRef effect = GetHitEffectRecord(type);
    if (effect.bank < 0 || effect.item < 0) return;
    if (LckDataSet* set = CachedDataSet(effect.bank)) TDrawTask::CreateWithOwner(this, set, effect.item, this);
}

void CZp::SpawnHitModel(int32_t model, const CZpHitRecord* record) {
    LckDataSet* set = CachedDataSet(kPlayerCommonBank);
    if (set == nullptr) return;
    const QvVector4 direction{record->direction[0], record->direction[1], record->direction[2], 1.0f};
    const QvVector4 at{record->hitPoint[0], record->hitPoint[1], record->hitPoint[2], 1.0f};
    const QvMatrix world = EffectPlacement(at, &direction);
    const int32_t bone = GetPartBone(record->part);
    QvMatrix boneWorld, inverse, offset;
    GetBoneWorldMatrix(&boneWorld, bone);
    qvMtxInverse(&inverse, &boneWorld);
    // Expresses the world placement relative to the bone, so the model starts at the hit point and
    // then follows the bone. With both unturned, a bone at x 2 and a hit at x 5 give an offset of
    // x 3.
    qvMtxMultiply(&offset, &inverse, &world);
    TDrawTask::CreateFromDataEx(this, set, model, this, bone, offset);
}

void CZp::PlayHitEffect(int32_t bank, int32_t effect, const QvVector4* position,
                        const QvVector4* direction) {
    LckDataSet* set = CachedDataSet(bank);
    // The position is required, but a null direction is allowed and leaves the effect unturned.
    if (set == nullptr || position == nullptr) return;
    TDrawTask::CreateLinked(this, set, effect, EffectPlacement(*position, direction));
}

void CZp::SpawnEffect(int32_t bank, int32_t item, int32_t part) {
    if (LckDataSet* set = CachedDataSet(bank)) TDrawTask::CreateFromData(this, set, item, this, GetPartBone(part));
}

void CZp::GetNodeMatrix(QvMatrix* out, int32_t node) { GetBoneWorldMatrix(out, node); }
