/*
 * Runs an extra model as a child task of the boss: Main advances its motion, Finish places it on
 * the boss's bone and Draw shows it in the boss's area.
 */
#include "game/bosses/funnel/boss_helper.h"

#include "game/bosses/boss/boss.h"
#include "game/bosses/funnel/unit_draw.h"

namespace {

constexpr int32_t kHelperModel = 1, kHelperMotion = 43, kHelperBone = 20;

}  // namespace

CBossHelper* CBossHelper::Create(CBoss* boss) { return boss != nullptr ? new CBossHelper(boss) : nullptr; }

CBossHelper::CBossHelper(CBoss* boss) : ApTask(boss), m_boss(boss) {
    m_model.SetModel(BossData::kCommonBank, kHelperModel);
    m_model.SetMotion(BossData::kCommonBank, kHelperMotion);
    m_model.SetLoop(1);
}

CBossHelper::~CBossHelper() { m_model.ReleaseModel(); }

void CBossHelper::Main() { m_model.Update(); }

// m_boss is used unchecked, so the boss must outlive this task.
void CBossHelper::Draw() { BossUnitDrawModel(&m_model, m_boss->GetAreaSubNo()); }

void CBossHelper::Finish() {
    QvMatrix bone;
    m_boss->GetBoneWorldMatrix(&bone, kHelperBone);
    m_model.SetMatrix(bone);
}
