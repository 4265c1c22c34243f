// The warehouse props on their generated scenes through the gimmick stage:
// the prop scene (15, "mid_7_02.mxe" on the warehouse) with its valve, pipe,
// cardboard stack and drum with a linked hide position, and the rolling-drum
// scene (34, "mid_6_02_zp02.mxe" on the subway) whose drum dispenses.
#pragma once

#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/job_que.h"
#include "game/collision/ray_target/ray_target.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/app/app_main.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tests/support/gl_graphics.h"

inline constexpr int32_t kWarehousePropScene = 15;
inline constexpr int32_t kRollingDrumScene = 34;

// The fighter's feet at the ground point below `at`.
inline void WarehouseStand(CZp* fighter, const QvVector4& at) {
    const QvVector4 feet{at.x, 0.0f, at.z, 1.0f};
    fighter->SetMoverPosition(feet);
    fighter->SetLocalPosition(feet);
}

// The drums' morph bank (476), resident from the power-on in the game, held
// while the object lives.
class WarehouseMorphBank {
public:
    WarehouseMorphBank() {
        DataBank_RequestLoad(kRequester, 476);
        CJobQue::DoAllJobs();
    }
    ~WarehouseMorphBank() {
        DataBank_RequestRelease(kRequester, 476);
        CJobQue::DoAllJobs();
    }
    WarehouseMorphBank(const WarehouseMorphBank&) = delete;
    WarehouseMorphBank& operator=(const WarehouseMorphBank&) = delete;

private:
    static constexpr const char* kRequester = "warehouse stage test";
};

// The RGB of the window pixel of the world point as the next game frame
// draws it with player 0's camera (read from the back buffer before the
// frame ends).
inline std::vector<int> WarehousePicture(const QvVector4& point, int height) {
    float sx = 0.0f, sy = 0.0f;
    if (CRayTargetMgr::WorldToScreen(&sx, &sy, &point, nullptr, GetPlayerCamera0()) == 0) return {};
    AppFrame();
    const uint32_t rgba = GlGraphics::Pixel(int(sx), height - 1 - int(sy));
    HyFrameEnd();
    return {int(rgba >> 24), int(rgba >> 16 & 0xFF), int(rgba >> 8 & 0xFF)};
}

inline int WarehouseDistance(const std::vector<int>& a, const std::vector<int>& b) {
    int d = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) d += a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
    return d;
}
