/*
 * Supplies the link-error mode's task, which makes the gun sight visible on its first Main call
 * and does nothing after that.
 */
#include "game/link/net_mode_placeholder.h"

#include "framework/task/task.h"
#include "game/sprite/sight/spr_holder.h"

namespace {

// Shows the gun sight once.
class TNetModeStandIn : public ApTask {
public:
    explicit TNetModeStandIn(MlTask* parent) : ApTask(parent) {}
    void Main() override {
        if (m_shown != 0) return;
        m_shown = 1;
        SprHolderSetVisible(1);
    }

private:
    int m_shown = 0;
};

}  // namespace

MlTask* CNetErrorModeCreate(MlTask* parent) { return new TNetModeStandIn(parent); }
