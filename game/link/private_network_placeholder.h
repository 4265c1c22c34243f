// Placeholder for the two-cabinet link manager's synchronous query, until the
// link lands: no link manager exists, so the link is never synchronous.
#pragma once

#include <cstdint>

class CPrivateNetworkMgr {
public:
    // 1 when the link exchanges records every frame (states 5 to 7), else 0.
    static int32_t IsSynchronous();
    static void SetPlaceholderSynchronous(int32_t on);
};
