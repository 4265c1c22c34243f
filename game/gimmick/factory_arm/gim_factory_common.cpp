// What the factory's machines share.
#include "game/gimmick/factory_arm/gim_factory_common.h"

#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/special_mission/door_spark.h"
#include "game/gimmick/factory_arm/gim_scene_fx.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "sound/manager/sound_manager.h"

namespace GimFactory {

// Stateless helpers for the arms, their loads and the burner: cue packing, the story test, the
// frame step, player distance and shot sparks. Cue places the slot above a 16-bit number, so slot
// 2 with number 30005 gives 131072 + 30005 = 161077, plus kSoundCueBit; a larger number would
// spill into the slot.
uint32_t Cue(int32_t slot, int32_t number) { return kSoundCueBit | (uint32_t(slot) << 16) | uint32_t(number); }

bool IsStory() { return GimMgrGetPlayerStatusByte(2) == 0; }

float Step() { return CFrameTimer::GetScaledStep(); }

bool PlayerPosition(QvVector4* out) {
    const CZp* fighter = CCharaMgr::GetPlayerChara(0);
    if (fighter == nullptr) return false;
    fighter->GetWorldPosition(out);
    return true;
}

// Writes the result only on success, so callers test the return value first. Height is ignored:
// offsets of 3 in x and 4 in z give 25 at any y.
bool PlayerDistanceSq(const QvVector4& point, float* out) {
    QvVector4 p;
    if (!PlayerPosition(&p)) return false;
    const float dx = p.x - point.x, dz = p.z - point.z;
    *out = dx * dx + dz * dz;
    return true;
}

QvMatrix TranslationTo(const QvVector4& point) {
    QvMatrix m;
    qvMtxTranslation(&m, point.x, point.y, point.z);
    return m;
}

void StrikeSparks(MlTask* owner, CHitCollider* collider) {
    int32_t n = 0;
    if (collider == nullptr || CollQuery::GetCount(collider, &n) == 0) return;
    for (int32_t i = 0; i < n; ++i) {
        QvVector4 at, normal;
        // A hit lacking its point or its normal is skipped along with its cue; the remaining hits
        // still spark.
        if (CollQuery::GetHitPoint(collider, i, &at) == 0 || CollQuery::GetHitNormal(collider, i, &normal) == 0)
            continue;
        new TGimSceneFx(owner, GIM_FACTORY_SPARK_ITEM, GIM_FACTORY_COMMON_BANK, TDoorSpark::PlaceAt(at, normal));
        SoundPlaySe(Cue(0, 10109));
    }
}

}  // namespace GimFactory
