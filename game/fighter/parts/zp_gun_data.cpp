// The gun data of the ten character types. Type 0's gun motions are those
// of its motion bank; the other types use the same motion numbers of their
// own motion banks, except type 7 (no gun motions) and type 8 (none at all).
#include "game/fighter/parts/zp_part_records.h"

namespace {

constexpr int32_t kGunTypeCount = 10;
constexpr int32_t kGunMotionNumbers[8] = {0, 55, 56, 53, 54, 57, 58, 59};  // indices 1..7

struct ZpGunRow {
    float muzzle[3];
    float ejection[3];
    int32_t motionBank;  // 0: no gun motions
    int32_t reservedBank;
};

constexpr ZpGunRow kGunRows[kGunTypeCount] = {
    {{0, 0.465f, 1.4f}, {-0.14f, 0.6f, -0.09f}, 106, 320},
    {{0, 0.395f, 1.14f}, {-0.1f, 0.5f, 0}, 111, 320},
    {{0, 0, 5.9f}, {-0.3f, 0.45f, 0.35f}, 116, 116},
    {{0, 0.1923f, 2.3f}, {-0.18f, 0.35f, -0.5f}, 122, 122},
    {{0, 0.395f, 0.717f}, {-0.14f, 0.425f, -0.251f}, 128, 320},
    {{0, 0.8f, 3}, {-0.18f, 0.35f, -0.5f}, 133, 320},
    {{0, 0.6297f, 4}, {-0.18f, 0.35f, -0.5f}, 139, 320},
    {{0, 0.6278f, 1.028f}, {-0.2f, 0.55f, -0.45f}, 0, 320},
    {{0, 0.4732f, 1.03f}, {-0.13f, 0.55f, -0.45f}, 0, 320},
    {{0, 0.6278f, 1.028f}, {-0.2f, 0.55f, -0.45f}, 143, 320},
};

CZpGunData ZpGunDataFromRow(int32_t type) {
    const ZpGunRow& row = kGunRows[type];
    CZpGunData d{};
    for (int32_t i = 0; i < 3; ++i) {
        d.muzzle[i] = row.muzzle[i];
        d.ejection[i] = row.ejection[i];
    }
    d.reservedItem[0] = row.reservedBank;
    d.reservedPoint[3] = 1.0f;
    d.reservedScale[0] = d.reservedScale[1] = 1.0f;
    if (row.motionBank > 0) {
        for (int32_t i = 1; i < 8; ++i) {
            d.motions[i][0] = row.motionBank;
            d.motions[i][1] = kGunMotionNumbers[i];
        }
    }
    if (type == 7) d.motions[0][0] = d.motions[0][1] = -1;
    return d;
}

struct ZpGunDataTable {
    CZpGunData rows[kGunTypeCount];
    ZpGunDataTable() {
        for (int32_t t = 0; t < kGunTypeCount; ++t) rows[t] = ZpGunDataFromRow(t);
    }
};

}  // namespace

const CZpGunData* ZpGunDataOf(int32_t type) {
    static const ZpGunDataTable kTable;
    return type >= 0 && type < kGunTypeCount ? &kTable.rows[type] : nullptr;
}
