// Placeholder for the boss's remote weapon units and its model-part task
// until they land: inert tasks under the boss that keep their launch record.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/bosses/boss/boss_tables.h"

class CBoss;

class CFunnel : public ApTask {
public:
    // The unit under the boss from its launch record (with the three
    // appended words); null when memory runs out.
    static CFunnel* Create(CBoss* boss, const FunnelLaunchRecord& record);
    const FunnelLaunchRecord& GetRecord() const { return m_record; }
    CBoss* GetBoss() const { return m_boss; }

    // Test hook: the next n creations fail as if memory ran out.
    static void SetPlaceholderFailures(int32_t n);

private:
    CFunnel(CBoss* boss, const FunnelLaunchRecord& record);
    CBoss* m_boss;
    FunnelLaunchRecord m_record;
};

class CBossHelper : public ApTask {
public:
    // The model-part task under the boss; null when memory runs out.
    static CBossHelper* Create(CBoss* boss);

private:
    explicit CBossHelper(MlTask* parent) : ApTask(parent) {}
};
