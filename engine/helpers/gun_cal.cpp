#include "engine/helpers/gun_cal.h"

#include "board/backup/backup_mgr.h"

namespace {

enum { kTop, kLeft, kCentreX, kCentreY, kRight, kBottom };
constexpr int64_t kEdge = 32;

// A span whose magnitude is below 1 becomes `replacement`.
int64_t Span(int64_t reading, int64_t centre, int64_t replacement) {
    const int64_t span = reading - centre;
    return span > -1 && span < 1 ? replacement : span;
}

// One axis: from the centre towards the near reading (edge 32) below it or
// the far reading (edge extent - 32) above it.
int64_t MapAxis(int64_t raw, int64_t nearReading, int64_t centre, int64_t farReading, int64_t extent) {
    const int64_t half = extent / 2;
    const int64_t nearSpan = Span(nearReading, centre, -1);
    const int64_t farSpan = Span(farReading, centre, 1);
    if (raw < centre) return half + (raw - centre) * (kEdge - half) / nearSpan;
    return half + (raw - centre) * ((extent - kEdge) - half) / farSpan;
}

}  // namespace

int GunCal_MapToScreen(int16_t* outX, int16_t* outY, uint16_t rawX, uint16_t rawY,
                       const uint16_t calibration[GUN_CAL_VALUES]) {
    uint32_t w = 0, h = 0;
    CBackupMgr::GetScreenSize(&w, &h);
    const int64_t width = w, height = h;
    const int64_t y = MapAxis(rawY, calibration[kTop], calibration[kCentreY], calibration[kBottom], height);
    const int64_t x = MapAxis(rawX, calibration[kLeft], calibration[kCentreX], calibration[kRight], width);
    if (outX != nullptr) *outX = int16_t(x);
    if (outY != nullptr) *outY = int16_t(y);
    return x >= 0 && x < width && y >= 0 && y < height ? 1 : 0;
}
