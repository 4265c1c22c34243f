// Stands in for the mission sprite set until the mission sprites are built:
// the set task's show and hide operations, which only count calls.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TCSprSet : public ApTask {
public:
    // ---- The set-up's arrow pair task ------------------------------------------
    explicit TCSprSet(MlTask* parent) : ApTask(parent) {}
    // Under the parent; null when the allocation fails.
    static TCSprSet* Create(MlTask* parent) { return new TCSprSet(parent); }
    // -----------------------------------------------------------------------------
    // Shows arrow 0.
    void ShowChild() { ++m_showCount; }
    // Hides both arrows.
    void HideChildren() { ++m_hideAllCount; }

    // Calls so far (tests).
    int32_t PlaceholderShowCount() const { return m_showCount; }
    int32_t PlaceholderHideAllCount() const { return m_hideAllCount; }

private:
    int32_t m_showCount = 0;
    int32_t m_hideAllCount = 0;
};
