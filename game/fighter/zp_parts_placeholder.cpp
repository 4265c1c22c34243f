// Placeholder for the fighting character's operations of the jobs still to
// come: each does the least its callers need and notes its name.
#include "game/fighter/zp_parts_placeholder.h"

#include "game/chara/controller/controller.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"

namespace {

std::vector<const char*>* g_trace = nullptr;

void Note(const char* name) {
    if (g_trace != nullptr) g_trace->push_back(name);
}

}  // namespace

void ZpPartsPlaceholder::SetTrace(std::vector<const char*>* trace) { g_trace = trace; }

// Nearest gimmick: the area's nearest one when it is of the kind.
CGimBase* CZp::FindNearGimmick(int32_t kind) const {
    QvVector4 position;
    GetWorldPosition(&position);
    CGimBase* nearest = GimMgrFindNearest(m_param.areaNo, &position);
    return nearest != nullptr && nearest->GetType() == kind ? nearest : nullptr;
}

void CZp::BodyAttack() { Note("BodyAttack"); }
int32_t CZp::GetVoiceId(int32_t) const { return 0; }
int32_t CZp::GetContactPoints(const ZpContactPoint** points) const {
    *points = nullptr;
    return 0;
}

// Effects of the knock-backs.
void CZp::PlayHitEffect(int32_t, int32_t, const QvVector4*, const QvVector4*) {}
void CZp::SpawnEffect(int32_t, int32_t, int32_t) {}
