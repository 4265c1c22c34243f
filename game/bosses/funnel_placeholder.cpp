// Placeholder for the boss's remote weapon units and its model-part task.
#include "game/bosses/funnel_placeholder.h"

#include "game/bosses/boss/boss.h"

namespace {

int32_t g_failures = 0;

}  // namespace

CFunnel::CFunnel(CBoss* boss, const FunnelLaunchRecord& record)
    : ApTask(boss), m_boss(boss), m_record(record) {}

CFunnel* CFunnel::Create(CBoss* boss, const FunnelLaunchRecord& record) {
    if (boss == nullptr) return nullptr;
    // Each forced failure uses up one count: after SetPlaceholderFailures(2), two calls with a
    // boss return null and the third creates a unit. A null boss returns earlier and leaves the
    // count alone.
    if (g_failures > 0) {
        --g_failures;
        return nullptr;
    }
    return new CFunnel(boss, record);
}

void CFunnel::SetPlaceholderFailures(int32_t n) { g_failures = n; }

CBossHelper* CBossHelper::Create(CBoss* boss) { return boss != nullptr ? new CBossHelper(boss) : nullptr; }
