// The sample set's scene of bank 320 ("player_common": shot streaks, hits,
// muzzle flashes) cached as the game caches it at power-on, for a test that
// runs a fight without the power-on.
#pragma once

#include <cstdint>

#include "engine/effect_scene/obj_cache.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"

class CachedCommonScene {
public:
    CachedCommonScene() {
        DataBank_RequestLoad(kRequester, kBank);
        CJobQue::DoAllJobs();
        ObjCache_Acquire(kBank, 0, 1);
    }
    ~CachedCommonScene() {
        ObjCache_Release(kBank, 0);
        DataBank_RequestRelease(kRequester, kBank);
        CJobQue::DoAllJobs();
    }
    CachedCommonScene(const CachedCommonScene&) = delete;
    CachedCommonScene& operator=(const CachedCommonScene&) = delete;

private:
    static constexpr const char* kRequester = "cached common scene";
    static constexpr int32_t kBank = 320;
};
