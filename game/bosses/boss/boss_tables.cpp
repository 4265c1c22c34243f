/*
 * Holds the boss's constant data and hands it out through lookup functions. Level records are
 * computed from short per-level arrays and a few rules, all sixteen on the first request, and then
 * kept; the other tables are written out directly. Lookups by level or variant accept out-of-range
 * numbers and fall back to a valid row. The pointers and references they return lead to static
 * storage, so callers must not free them. Where a count comes back through a pointer, that pointer
 * must not be null.
 */
#include "game/bosses/boss/boss_tables.h"

#include <array>
#include <cstring>

#include "game/fighter/types/zp_skeleton.h"

namespace {

// Words 25, 26/27, 31, 32..34, 35, 36, 38 of each level.
constexpr float kHomingStop[16] = {30, 20, 20, 20, 19, 19, 19, 18, 18, 18, 17, 17, 17, 17, 17, 17};
constexpr float kFirstWeight[16] = {100, 90, 90, 90, 80, 80, 70, 60, 60, 60, 50, 40, 30, 30, 30, 30};
constexpr int32_t kBurst[16] = {5, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8};
constexpr float kChargeSpeed[16] = {3, 3, 3, 3, 2.9f, 2.9f, 2.9f, 2.9f, 2.9f, 2.9f, 2.8f, 2.8f, 2.8f, 2.8f, 2.8f, 2.8f};
constexpr float kChargeWait[16] = {60, 54, 54, 54, 48, 48, 48, 48, 48, 48, 42, 42, 42, 42, 42, 42};
constexpr float kChargeFramesByLevel[16] = {180, 150, 126, 108, 90, 84, 78, 72, 66, 60, 54, 48, 42, 42, 42, 42};

// The level indexes the arrays above without a check, so it must be 0 to 15; Levels passes just
// that range. Flight and unit values change in one jump at level 10, the array values step by
// step.
BossLevelParam MakeLevel(int32_t level) {
    const bool high = level >= 10;
    BossLevelParam p = {};
    for (int32_t v = 0; v < BossData::kVariants; ++v) {
        const float path[4] = {high ? 0.5f : 0.4f, high ? 14.0f : 10.0f, high ? 19.0f : 15.0f,
                               high ? 24.0f : 20.0f};
        // Variant 1 has faster units: 0.8 against 0.4 at level 0, and 0.9 against 0.5 at level 10.
        const float unit[4] = {(high ? 0.5f : 0.4f) + (v == 1 ? 0.4f : 0.0f), high ? 9.0f : 7.5f,
                               high ? 150.0f : 180.0f, high ? 300.0f : 360.0f};
        for (int32_t i = 0; i < 4; ++i) {
            p.path[v][i] = path[i];
            p.unit[v][i] = unit[i];
        }
    }
    p.missileSpeed = 0.9f;
    p.missileHomingStop = kHomingStop[level];
    p.missileWeights[0] = kFirstWeight[level];
    // The second weight is what the first leaves of 100: level 5 gives 80, 20 and 0.
    p.missileWeights[1] = 100.0f - kFirstWeight[level];
    p.missileWeights[2] = 0.0f;
    p.unitLaserFrames = 120.0f;
    p.unitLaserLock = high ? 10.0f : 12.0f;
    p.gunBurst = kBurst[level];
    const float unused[4][3] = {{40, 30, 30}, {30, 30, 40}, {25, 25, 50}, {25, 50, 25}};
    // Levels 0 to 9 share the first row, 10 and 11 have one each, and 12 to 15 share the last.
    const int32_t row = level <= 9 ? 0 : level == 10 ? 1 : level == 11 ? 2 : 3;
    for (int32_t i = 0; i < 3; ++i) p.unused32[i] = unused[row][i];
    p.chargeSpeed = kChargeSpeed[level];
    p.chargeWait = kChargeWait[level];
    p.laserTracking = 0.0f;
    p.laserChargeFrames = kChargeFramesByLevel[level];
    p.unused39 = 0.0f;
    return p;
}

// The table is built by the first call and shared by later ones, so a returned reference stays
// valid.
const std::array<BossLevelParam, BossData::kLevels>& Levels() {
    static const std::array<BossLevelParam, BossData::kLevels> levels = [] {
        std::array<BossLevelParam, BossData::kLevels> l{};
        for (int32_t i = 0; i < BossData::kLevels; ++i) l[size_t(i)] = MakeLevel(i);
        return l;
    }();
    return levels;
}

constexpr BossHomePoint kHomeA[5] = {
    {0, 30, 110, 10}, {20, 30, 125, 10}, {-20, 30, 125, 10}, {25, 30, 95, 10}, {-25, 30, 95, 10},
};
// The last number widens the height only: {-80, 25, 10, 5} is flown to at a height from 25 up to
// 30.
constexpr BossHomePoint kHomeB[8] = {
    {-80, 25, 10, 5},  {-80, 25, 35, 5},  {-80, 25, 60, 5},  {-80, 25, 80, 5},
    {-80, 25, -80, 5}, {-80, 25, -60, 5}, {-80, 25, -35, 5}, {-80, 25, -10, 5},
};
constexpr BossHomePoint kHomeC[4] = {
    {0, 55, -165, 10}, {0, 40, -140, 10}, {20, 30, -110, 10}, {-20, 30, -110, 10},
};

// The last three words stay 0 here; they belong to the single unit and are set when it is made.
constexpr FunnelLaunchRecord Launch(float x, float y, float z, float dx, float dy, float dz,
                                    int32_t ax, int32_t ay, float height, int32_t group) {
    return {{x, y, z}, {dx, dy, dz}, ax, ay, height, group, 0, 0, 0};
}

// The two units mirror each other: 0x1000 is 22.5 degrees and 0xF000 the same angle the other way.
// They also differ in anchor group and height, 0 against 10.
constexpr FunnelLaunchRecord kLaunchA[2] = {
    Launch(0, 2.5f, 20, 1, 0, 0, 0x1000, 0, 0, 1),
    Launch(0, -2.5f, 20, 0, 1, 0, 0xF000, 0, 10, 0),
};
constexpr FunnelLaunchRecord kLaunchB[2] = {
    Launch(0, 2.5f, 10, 1, 0, 0, 0x1000, 0, 0, 1),
    Launch(0, -2.5f, 10, 0, 1, 0, 0xF000, 0, 10, 0),
};
constexpr FunnelLaunchRecord kLaunchC[4] = {
    Launch(0, 2.5f, 20, 1, 0, 0, 0x1000, 0, 0, 1),
    Launch(0, -2.5f, 20, 0, 1, 0, 0xF000, 0, 10, 0),
    Launch(2.5f, 0, 20, -1, 0, 0, 0, 0x1000, 0, 1),
    Launch(-2.5f, 0, 20, 0, -1, 0, 0, 0xF000, 10, 0),
};

constexpr BossStateChoiceRow kChoiceLevel0[1] = {{0, {100, 0, 100, 0}}};
// The threshold 0 fits any life percentage, so the one row applies throughout. The weights are
// flight and laser, first for the choice after a flight, then for the choice after a laser. Here a
// draw above 0 out of 0 and 100 gives the laser, and 100 and 0 then give the flight, so the two
// alternate. At level 0 both pairs give the flight.
constexpr BossStateChoiceRow kChoiceOther[1] = {{0, {0, 100, 100, 0}}};

// The index is the voice kind; the last two cues are not in numeric order, so kind 4 is 21009 and
// kind 5 is 21008.
constexpr int32_t kVoiceCues[6] = {21003, 21004, 21005, 21006, 21009, 21008};

// Not a clamp to the nearest end: variant 7 becomes 0, not 2.
int32_t ClampVariant(int32_t variant) { return variant >= 0 && variant < BossData::kVariants ? variant : 0; }

}  // namespace

// Reads the record as forty consecutive words, so Word(25) takes the four bytes at offset 100,
// missileHomingStop. Fields must keep their order and size for this. Word 31 is an integer and is
// converted, since its bytes read as a float would give another number. Numbers outside 0 to 39
// give 0.
float BossLevelParam::Word(int32_t n) const {
    if (n == 31) return float(gunBurst);
    if (n < 0 || n >= 40) return 0.0f;
    float word;
    std::memcpy(&word, reinterpret_cast<const char*>(this) + size_t(n) * 4, sizeof word);
    return word;
}

namespace BossData {

const BossLevelParam& LevelParam(int32_t level) {
    // Levels do go to the nearest end: -3 becomes 0 and 20 becomes 15.
    return Levels()[size_t(level < 0 ? 0 : level >= kLevels ? kLevels - 1 : level)];
}

// The counts are written by hand and must be changed together with the arrays, as callers pick an
// index from them.
const BossHomePoint* HomePoints(int32_t variant, int32_t* count) {
    switch (ClampVariant(variant)) {
        case 1: *count = 8; return kHomeB;
        case 2: *count = 4; return kHomeC;
        default: *count = 5; return kHomeA;
    }
}

const FunnelLaunchRecord* LaunchRecords(int32_t variant, int32_t* count) {
    switch (ClampVariant(variant)) {
        case 1: *count = 2; return kLaunchB;
        case 2: *count = 4; return kLaunchC;
        default: *count = 2; return kLaunchA;
    }
}

const BossStateChoiceRow* ChoiceRows(int32_t level, int32_t* count) {
    *count = 1;
    return level <= 0 ? kChoiceLevel0 : kChoiceOther;
}

const ZpContactPoint* ProbePoints() {
    // The array size is fixed by kProbePoints, so a row left out would silently become a zeroed
    // entry at the end. The last six entries are the same.
    static const ZpContactPoint kPoints[kProbePoints] = {
        {1, {0, -0.5f, 0, 1}}, {1, {0, 0, 2.3f, 1}}, {1, {0, 0, -2.3f, 1}}, {34, {0, 2, 0, 1}},
        {25, {0, 1, 0, 1}},    {40, {0, -1, 0, 1}},  {10, {0, 0, 0, 1}},    {17, {0, 0, 0, 1}},
        {28, {0, 0, 0, 1}},    {43, {0, 0, 0, 1}},   {0, {0, 0, 0, 1}},     {0, {0, 0, 0, 1}},
        {0, {0, 0, 0, 1}},     {0, {0, 0, 0, 1}},    {0, {0, 0, 0, 1}},     {0, {0, 0, 0, 1}},
    };
    return kPoints;
}

MotionRequest Motion(int32_t n) {
    const bool loops = n == 13 || (n >= 37 && n <= 41);
    // The first field is 0 for a looping motion and 1 for one that plays once, so Motion(41) is
    // {0, 104, 41}.
    return {loops ? 0 : 1, kCommonBank, n};
}

int32_t VoiceCue(int32_t kind) { return kind >= 0 && kind < 6 ? kVoiceCues[kind] : 0; }

// All three part models the variant bank's object 0, variant nodes 46 to 47,
// shadow caster and second extra model "boss_com" object 0, no face; the
// node map of the first 47 skeleton nodes. C's parts carry a material
// motion of its own bank.
MotionSetupRecord SetupRow(int32_t variant) {
    const int32_t bank = kModelBanks[ClampVariant(variant)];
    MotionSetupRecord s = {};
    for (MotionItemRef& part : s.parts) part = {bank, 0};
    s.rootNode = ZpSkeleton::kRoot;
    s.headingNode = ZpSkeleton::kHeading;
    s.headingCounterNode = ZpSkeleton::kWaist;
    s.variantFirst = 46;
    s.variantEnd = 47;
    s.shadowCaster = {kCommonBank, 0};
    s.secondExtra = {kCommonBank, 0};
    s.sharedSkeleton = {bank, 0};
    s.nodeMap = ZpSkeleton::kNodeMap;
    s.nodeMapCount = 47;
    s.faceNode = -1;
    if (ClampVariant(variant) == 2) {
        s.materialMotionFlag = 1;
        for (MotionItemRef& m : s.materialMotions) m = {bank, 1};
    }
    return s;
}

const CZp::TypeTable* TypeTable() {
    static const CZp::TypeTable table = [] {
        CZp::TypeTable t = {};
        t.words[3] = kCommonBank;
        // Words 4 to 6 are the hit shape items 44 to 46, and the part nodes follow from word 7.
        for (int32_t part = 0; part < 3; ++part) t.words[4 + part] = kHitShapeItem + part;
        for (int32_t part = 0; part < ZpSkeleton::kBodyParts; ++part) {
            t.words[7 + part] = ZpSkeleton::kPartNodes[part];
        }
        t.bodyParts = ZpSkeleton::kNodeParts;
        t.bodyPartCount = ZpSkeleton::kNodeCount;
        return t;
    }();
    return &table;
}

}  // namespace BossData
