#include "game/link/net_mode_placeholder.h"

#include <cstdint>

#include "framework/task/task.h"
#include "game/flow/root/system_root.h"
#include "game/sprite/sight/spr_holder.h"

namespace {

// Shows the gun sight and, when it asks, asks the root for the next mode in
// its first frame.
class TNetModeStandIn : public ApTask {
public:
    TNetModeStandIn(MlTask* parent, int32_t asksNext) : ApTask(parent), m_asksNext(asksNext) {}
    void Main() override {
        if (m_asked != 0) return;
        m_asked = 1;
        SprHolderSetVisible(1);
        if (m_asksNext != 0) AppRequestNextModeFrom(this);
    }

private:
    int32_t m_asksNext = 0;
    int32_t m_asked = 0;
};

}  // namespace

MlTask* CNetNegotiationCreate(MlTask* parent) { return new TNetModeStandIn(parent, 1); }

MlTask* CNetErrorModeCreate(MlTask* parent) { return new TNetModeStandIn(parent, 0); }
