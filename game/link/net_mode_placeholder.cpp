#include "game/link/net_mode_placeholder.h"

#include "game/flow/mode_tasks_placeholder.h"

MlTask* CNetNegotiationCreate(MlTask* parent) { return new TModeStandIn(parent, 1); }

MlTask* CNetErrorModeCreate(MlTask* parent) { return new TModeStandIn(parent, 0); }
