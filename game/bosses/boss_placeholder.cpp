// Placeholder for the boss.
#include "game/bosses/boss_placeholder.h"

#include "game/fighter/types/zp_skeleton.h"

namespace {

constexpr int32_t kBossModelBanks[3] = {101, 102, 103};
constexpr int32_t kBossCommonBank = 104;  // "boss_com"

// The variant's row: all three part models the bank's object 0, variant
// nodes 46 to 47, shadow caster and second extra model "boss_com" object 0,
// no face; the node map of the first 47 skeleton nodes.
MotionSetupRecord BossSetupRow(int32_t variant) {
    const int32_t bank = kBossModelBanks[variant];
    MotionSetupRecord s = {};
    for (MotionItemRef& part : s.parts) part = {bank, 0};
    s.rootNode = ZpSkeleton::kRoot;
    s.headingNode = ZpSkeleton::kHeading;
    s.headingCounterNode = ZpSkeleton::kWaist;
    s.variantFirst = 46;
    s.variantEnd = 47;
    s.shadowCaster = {kBossCommonBank, 0};
    s.secondExtra = {kBossCommonBank, 0};
    s.sharedSkeleton = {bank, 0};
    s.nodeMap = ZpSkeleton::kNodeMap;
    s.nodeMapCount = 47;
    s.faceNode = -1;
    return s;
}

}  // namespace

CBoss::CBoss(MlTask* parent, const CreateParam& param, int32_t variant)
    : CZp(parent, param, BossSetupRow(variant), nullptr), m_variant(variant) {}

CZp* BossCreate(int32_t variantWord, MlTask* parent, const CZp::CreateParam& param) {
    switch (variantWord) {
        case 1: return new CBossB(parent, param);
        case 2: return new CBossC(parent, param);
        default: return new CBossA(parent, param);
    }
}
