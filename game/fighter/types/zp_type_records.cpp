/*
 * Gives a character type its own records by copying the default ones and redirecting their motions
 * to the type's bank. ZpTypeRecord looks up a copy by type and source address; when none exists,
 * it copies the record and lets the ZpRebank overload for that structure rewrite the motions in
 * place. The face, effect and attachment functions instead refill a row of a static table on each
 * call. The pointers returned refer to static-lifetime storage, so callers must not free them.
 */
#include "game/fighter/types/zp_type_records.h"

#include <map>
#include <memory>
#include <utility>

namespace {

// Redirects a motion only when it comes from the common bank: with bank 12, a request in bank 160
// moves to 12, while one in bank 320 keeps its own.
MotionRequest ZpRebanked(MotionRequest m, int32_t bank) {
    if (m.bank == MotionBank::kCommon) m.bank = bank;
    return m;
}

// A copy with room for the motions its phase records point to.
template <class T>
struct ZpOwnedRecord {
    T value;
    MotionRequest motions[4];
};

void ZpRebank(MotionRequest* m, int32_t bank, MotionRequest*) { *m = ZpRebanked(*m, bank); }
void ZpRebank(ZpTimedMotion* r, int32_t bank, MotionRequest*) { r->motion = ZpRebanked(r->motion, bank); }
void ZpRebank(ZpRunRecord* r, int32_t bank, MotionRequest*) { r->motion = ZpRebanked(r->motion, bank); }
void ZpRebank(ZpReloadRecord* r, int32_t bank, MotionRequest*) { r->motion = ZpRebanked(r->motion, bank); }
void ZpRebank(ZpHeadShotRecord* r, int32_t bank, MotionRequest*) { r->motion = ZpRebanked(r->motion, bank); }
void ZpRebank(ZpMotionTriple* r, int32_t bank, MotionRequest*) {
    for (MotionRequest& m : r->motions) m = ZpRebanked(m, bank);
}
void ZpRebank(ZpMotionPair* r, int32_t bank, MotionRequest*) {
    for (MotionRequest& m : r->motions) m = ZpRebanked(m, bank);
}
// The record only points to its motion, which the default still uses, so the rebanked motion goes
// into store and the copy is pointed there. Writing through the old pointer would change the
// default.
void ZpRebank(ZpPhaseRecord* r, int32_t bank, MotionRequest* store) {
    if (r->motion == nullptr) return;
    *store = ZpRebanked(*r->motion, bank);
    r->motion = store;
}
void ZpRebank(ZpBlowOffSet* r, int32_t bank, MotionRequest* store) {
    ZpPhaseRecord* phases[4] = {&r->start, &r->landing, &r->recovery, &r->wall};
    for (int i = 0; i < 4; ++i) ZpRebank(phases[i], bank, &store[i]);
}
void ZpRebankRows(ZpAimRows* rows, int32_t bank) {
    rows->raise = ZpRebanked(rows->raise, bank);
    for (MotionRequest& m : rows->yaw) m = ZpRebanked(m, bank);
    for (MotionRequest& m : rows->pitch) m = ZpRebanked(m, bank);
    for (MotionRequest& m : rows->both) m = ZpRebanked(m, bank);
}
void ZpRebank(ZpAimRecord* r, int32_t bank, MotionRequest*) {
    ZpRebankRows(&r->rows, bank);
    ZpRebankRows(&r->firingRows, bank);
}

}  // namespace

template <class T>
const T* ZpTypeRecord(int32_t type, int32_t bank, const T* record) {
    if (record == nullptr) return nullptr;
    // One map exists for each T. The bank is not part of the key, so it counts only on the first
    // call for a type and record.
    static std::map<std::pair<int32_t, const T*>, std::unique_ptr<ZpOwnedRecord<T>>> copies;
    std::unique_ptr<ZpOwnedRecord<T>>& copy = copies[{type, record}];
    if (copy == nullptr) {
        // Stays at one heap address, since a phase record inside it may point into its own motions
        // array.
        copy = std::make_unique<ZpOwnedRecord<T>>();
        copy->value = *record;
        ZpRebank(&copy->value, bank, copy->motions);
    }
    return &copy->value;
}

// The template body is visible only here, so a further record type needs a ZpRebank overload and a
// line in this list.
template const MotionRequest* ZpTypeRecord(int32_t, int32_t, const MotionRequest*);
template const ZpTimedMotion* ZpTypeRecord(int32_t, int32_t, const ZpTimedMotion*);
template const ZpRunRecord* ZpTypeRecord(int32_t, int32_t, const ZpRunRecord*);
template const ZpReloadRecord* ZpTypeRecord(int32_t, int32_t, const ZpReloadRecord*);
template const ZpHeadShotRecord* ZpTypeRecord(int32_t, int32_t, const ZpHeadShotRecord*);
template const ZpMotionTriple* ZpTypeRecord(int32_t, int32_t, const ZpMotionTriple*);
template const ZpMotionPair* ZpTypeRecord(int32_t, int32_t, const ZpMotionPair*);
template const ZpPhaseRecord* ZpTypeRecord(int32_t, int32_t, const ZpPhaseRecord*);
template const ZpBlowOffSet* ZpTypeRecord(int32_t, int32_t, const ZpBlowOffSet*);
template const ZpAimRecord* ZpTypeRecord(int32_t, int32_t, const ZpAimRecord*);

const MotionRequest* ZpTypeFaceMotion(int32_t type, int32_t variant, int32_t bank, int32_t item) {
    static MotionRequest faces[10][2][7];
    // Items 3 to 9 become columns 0 to 6; item 10 gives 7 and is answered with null.
    const int32_t e = item - 3;
    if (type < 0 || type > 9 || e < 0 || e > 6) return nullptr;
    MotionRequest& face = faces[type][variant == 1 ? 1 : 0][e];
    face = {1, bank, item};
    return &face;
}

const ZpEffectSetup* ZpTypeEffectSetup(int32_t type, int32_t row) {
    static ZpEffectSetup setups[10][2];
    ZpEffectSetup& setup = setups[type >= 0 && type <= 9 ? type : 0][row == 1 ? 1 : 0];
    setup = {320, 25 + row, 60.0f, 60.0f};
    return &setup;
}

const int32_t* ZpTypeAttachment(int32_t type, int32_t modelBank) {
    static int32_t records[10][4];
    // A type has one row, so a later call with another model bank changes what an earlier pointer
    // shows.
    int32_t* record = records[type >= 0 && type <= 9 ? type : 0];
    record[0] = modelBank;
    record[1] = 7;
    record[2] = modelBank;
    record[3] = 8;
    return record;
}
