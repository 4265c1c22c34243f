// A character type's banks of the sample data set, loaded or released as
// the game-play set-up asks for them: the type's list through the character
// manager, its model and morph banks directly; the job queue run dry.
#pragma once

#include <cstdint>

#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/types/zp_type_info.h"

inline void SampleCharaTypeData(int32_t type, bool load) {
    const ZpTypeInfo* info = ZpTypeGetInfo(type);
    for (int32_t v = 0; v < 2; ++v) {
        for (int32_t bank = info->modelBanks[v]; bank <= info->modelBanks[v] + (info->hasFace[v] ? 1 : 0); ++bank) {
            if (load) {
                DataBank_RequestLoad("test", bank);
            } else {
                DataBank_RequestRelease("test", bank);
            }
        }
    }
    if (load) {
        CCharaMgr::DataReady(type);
    } else {
        CCharaMgr::DataRelease();
    }
    CJobQue::DoAllJobs();
}
