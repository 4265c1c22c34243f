// Placeholder: the link manager's synchronous query.
#include "game/link/private_network_placeholder.h"

namespace {

int32_t g_synchronous = 0;

}  // namespace

int32_t CPrivateNetworkMgr::IsSynchronous() { return g_synchronous; }
void CPrivateNetworkMgr::SetPlaceholderSynchronous(int32_t on) { g_synchronous = on != 0 ? 1 : 0; }
