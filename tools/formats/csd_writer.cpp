#include "tools/formats/csd_writer.h"

#include <cstring>

namespace {

// Rows that also carry the boss words (the boss fixtures build their variants
// from them); the mission table gives them to story rivals, so their life is
// a story rival's.
constexpr int32_t kFirstBossRow = 168;
// Rows of the story's rivals: the default rows by type and the missions' own
// (the mission table's rivals take rows 67 .. 173, the bosses 111 .. 128).
constexpr int32_t kStoryRivalRows[2] = {45, 54};
constexpr int32_t kMissionRivalRows[2] = {65, 173};
// Life of a story rival: two or three hits of the player's gun.
constexpr int32_t kStoryRivalLife = 12;
// The practice's training dummy (the practice mission's row): it takes the
// lessons' shots for the whole practice; at 0 the practice would end.
constexpr int32_t kPracticeDummyRow = 66;
constexpr int32_t kPracticeDummyLife = 3000;

bool IsStoryRival(int32_t n) {
    return (n >= kStoryRivalRows[0] && n <= kStoryRivalRows[1]) ||
           (n >= kMissionRivalRows[0] && n <= kMissionRivalRows[1]);
}

void PutWordLe(std::vector<uint8_t>* out, uint32_t word) {
    for (int32_t i = 0; i < 4; ++i) out->push_back(uint8_t(word >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> CsdWrite(const std::vector<CsdRecord>& records) {
    std::vector<uint8_t> out;
    out.reserve(records.size() * CSD_RECORD_BYTES);
    for (const CsdRecord& record : records) {
        uint32_t words[CSD_RECORD_WORDS];
        std::memcpy(words, &record, sizeof words);
        for (uint32_t word : words) PutWordLe(&out, word);
    }
    return out;
}

CsdRecord CsdSampleRecord(int32_t n) {
    const int32_t kind = n % 10;  // ten sets of tuning, by row
    const float f = float(kind);
    CsdRecord r = {};
    r.damageDivisor = 1.0f + 0.1f * f;
    for (int32_t rank = 0; rank < CSD_RANKS; ++rank)
        r.maxLife[rank] = n == kPracticeDummyRow ? kPracticeDummyLife
                          : IsStoryRival(n)        ? kStoryRivalLife
                                                   : 100 + 10 * kind + 5 * rank;
    r.magazine = 6 + 2 * kind;
    r.quickZoomWindow = 10.0f;
    r.aimRise = 20.0f + f;
    r.moveStartSpeed = 1.0f;
    r.moveLoopSpeed[0] = 1.0f;
    r.moveLoopSpeed[1] = 0.8f;
    r.moveTurnSpeed = 1.0f;
    r.reloadSpeed = 1.0f + 0.05f * f;
    r.approachOffset = 50.0f;
    r.approachTurn = 30.0f;
    r.turnSpeedFar = 6.0f;
    r.turnSpeedNear = 2.0f;
    r.nearDistance = 100.0f;
    for (float& s : r.attackScale) s = 1.0f;
    for (float& s : r.damageScale) s = 1.0f;
    r.damageScale[3] = 1.5f;  // reaction code 7
    r.downLength = 120.0f;
    r.downPedalFrames = 2.0f;
    r.goOffEndTime = 30.0f;
    r.vanishSpeed = 2.0f;
    r.vanishDelay = 20.0f;
    r.staggerDecay = 0.5f;
    r.staggerCapacity = 100.0f;
    r.damageCountLimit = 60.0f;
    r.damageCountUnit = 10.0f;
    const float divisors[4] = {0.5f, 1.0f, 1.5f, 2.0f};  // head, body, arms, legs
    std::memcpy(r.staggerDivisor, divisors, sizeof divisors);
    r.jumpAttackSpeed = 1.2f;
    r.jumpAttackEndTimer = 0.0f;
    r.jumpTurn = 45.0f;
    r.jumpDefenseSpeed = 1.2f;
    r.jumpDefenseWindow = 20;
    const float offsets[3][4] = {
        {0.0f, 160.0f, 0.0f, 1.0f}, {0.0f, 100.0f, 10.0f, 1.0f}, {0.0f, 130.0f, 0.0f, 1.0f}};
    std::memcpy(r.partOffset, offsets, sizeof offsets);
    r.quickZoomLoopLength = 60.0f;
    r.quickZoomEndLength = 20.0f;
    r.weapon0Damage = 10.0f;
    r.weapon1Damage = 4.0f;
    r.weapon1Interval = 6;
    r.weapon2Damage = 3.0f;
    r.weapon2Pellets = 8;
    r.weapon2SpreadMin = 20;
    r.weapon2SpreadMax = 60;
    r.weapon3Damage = 8.0f;
    r.weapon3Interval = 8;
    r.weapon5Damage = 7.0f;
    r.weapon5Interval = 6;
    r.weapon4Damage = 30.0f;
    r.weapon4Radius = 40.0f;
    r.appearSpeed = 1.0f;
    r.hideSpeed = 1.0f;
    r.hideOffset = 40.0f;
    r.hideTurn = 30.0f;
    r.doublePressWindow = 15;
    r.speechPosition = 0.5f;
    r.speechScale = 1.0f;
    r.noticeLength = 90.0f;
    r.fadeLoss = 0.02f;
    r.fadeGain = 0.01f;
    r.fadeMinimum = 0.2f;
    r.fadeFrames = 30.0f;
    if (n >= kFirstBossRow) {
        r.bossVariant = (n - kFirstBossRow) % 3;
        r.bossUnitValue = 3;
        for (int32_t i = 0; i < 5; ++i) r.bossDamage[i] = 10.0f + 5.0f * float(i);
        r.bossRate = 1.0f;
    }
    return r;
}

std::vector<CsdRecord> CsdSampleTable() {
    std::vector<CsdRecord> table;
    for (int32_t n = 0; n < CSD_RECORD_COUNT; ++n) table.push_back(CsdSampleRecord(n));
    return table;
}
