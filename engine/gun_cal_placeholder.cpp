#include "engine/gun_cal_placeholder.h"

#include "board/backup/backup_mgr.h"

namespace {

// One axis: from the centre towards the near reading (edge 32) or the far
// reading (edge extent - 32). A divisor below 1 in magnitude becomes -1 on
// the near side and 1 on the far side.
int32_t MapAxis(int32_t raw, int32_t nearReading, int32_t centre, int32_t farReading,
                int32_t extent) {
    const int32_t half = extent / 2;
    if (raw < centre) {
        int32_t divisor = nearReading - centre;
        if (divisor > -1 && divisor < 1) divisor = -1;
        return half + int32_t(int64_t(raw - centre) * (32 - half) / divisor);
    }
    int32_t divisor = farReading - centre;
    if (divisor > -1 && divisor < 1) divisor = 1;
    return half + int32_t(int64_t(raw - centre) * ((extent - 32) - half) / divisor);
}

}  // namespace

int GunCal_MapToScreen(int16_t* outX, int16_t* outY, uint16_t rawX, uint16_t rawY,
                       const uint16_t calibration[6]) {
    uint32_t w = 0, h = 0;
    CBackupMgr::GetScreenSize(&w, &h);
    const int32_t width = int32_t(w), height = int32_t(h);
    const int32_t y = MapAxis(rawY, calibration[0], calibration[3], calibration[5], height);
    const int32_t x = MapAxis(rawX, calibration[1], calibration[2], calibration[4], width);
    if (outX != nullptr) *outX = int16_t(x);
    if (outY != nullptr) *outY = int16_t(y);
    return x >= 0 && x < width && y >= 0 && y < height ? 1 : 0;
}
