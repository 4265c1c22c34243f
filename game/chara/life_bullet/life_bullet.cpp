// The store of the three records: creation, resets, bullets and status.
#include "game/chara/life_bullet/life_bullet.h"

#include <new>

#include "game/fighter/csd/csd_table.h"
#include "game/flow/rank/rank.h"

namespace {

struct LifeBulletStore {
    LifeBulletRecord record[LIFE_BULLET_SLOTS];
};
static_assert(sizeof(LifeBulletStore) == 36);

// Null means no store; Record turns that into a null record, which the accessors below treat as
// nothing to do.
LifeBulletStore* g_lifeBullet = nullptr;

// The slot's record, null without a store or outside 0..2.
LifeBulletRecord* Record(int32_t slot) {
    if (g_lifeBullet == nullptr || slot < 0 || slot >= LIFE_BULLET_SLOTS) return nullptr;
    return &g_lifeBullet->record[slot];
}

using RecordField = int32_t LifeBulletRecord::*;

// The member pointer picks the field, so bullets and status share one slot check.
void SetField(int32_t slot, RecordField field, int32_t value) {
    if (LifeBulletRecord* r = Record(slot)) r->*field = value;
}

// Adds as 32-bit words do: two's complement, wrapping.
void AddField(int32_t slot, RecordField field, int32_t delta) {
    // The sum is made unsigned because signed overflow is undefined. Nothing is clamped: 0 bullets
    // plus -1 gives -1, and 2147483647 plus 1 gives -2147483648.
    if (LifeBulletRecord* r = Record(slot))
        r->*field = int32_t(uint32_t(r->*field) + uint32_t(delta));
}

int32_t GetField(int32_t slot, RecordField field) {
    const LifeBulletRecord* r = Record(slot);
    return r != nullptr ? r->*field : 0;
}

}  // namespace

int32_t LifeBullet::Create() {
    if (g_lifeBullet != nullptr) return 0;
    // The braces zero all three records, so until Init runs each slot refers to parameter row 0
    // with no bullets.
    g_lifeBullet = new (std::nothrow) LifeBulletStore{};
    return g_lifeBullet != nullptr ? 1 : 0;
}

int32_t LifeBullet::Destroy() {
    if (g_lifeBullet == nullptr) return 0;
    delete g_lifeBullet;
    g_lifeBullet = nullptr;
    return 1;
}

void LifeBullet::Init(const int32_t* types, int32_t count) {
    if (g_lifeBullet == nullptr || types == nullptr) return;
    // Entries past the third are ignored, and slots at or above count keep their old row and
    // values.
    for (int32_t i = 0; i < count && i < LIFE_BULLET_SLOTS; ++i) {
        // The row must be stored before Reset, which looks up maximum life and magazine size
        // through it.
        g_lifeBullet->record[i].charaType = types[i];
        Reset(i);
    }
}

void LifeBullet::ResetAll() {
    for (int32_t slot = 0; slot < LIFE_BULLET_SLOTS; ++slot) Reset(slot);
}

void LifeBullet::Reset(int32_t slot) {
    LifeBulletRecord* r = Record(slot);
    if (r == nullptr) return;
    // Life goes to the outgoing shared area and not into the record, so GetLife may still return
    // the old value right after a reset. A slot whose row has no parameter record gets life 0 and
    // bullets 0.
    SetLife(slot, GetMaxLife(slot));
    r->status = 0;
    r->bullets = GetMagazine(slot);
}

int32_t LifeBullet::GetMaxLife(int32_t slot) {
    const LifeBulletRecord* r = Record(slot);
    if (r == nullptr) return 0;
    const CsdRecord* csd = CsdGetRecord(r->charaType);
    if (csd == nullptr) return 0;
    const int32_t rank = RankGetLevel();
    // The rank indexes maxLife directly, so this check keeps the read inside the array. It follows
    // the record check, so the fallback life applies only to slots that have a parameter record.
    if (rank < 0 || rank >= CSD_RANKS) return LIFE_BULLET_OFF_RANK_LIFE;
    return csd->maxLife[rank];
}

int32_t LifeBullet::GetMagazine(int32_t slot) {
    const LifeBulletRecord* r = Record(slot);
    if (r == nullptr) return 0;
    const CsdRecord* csd = CsdGetRecord(r->charaType);
    return csd != nullptr ? csd->magazine : 0;
}

void LifeBullet::SetBullets(int32_t slot, int32_t value) {
    SetField(slot, &LifeBulletRecord::bullets, value);
}
void LifeBullet::AddBullets(int32_t slot, int32_t delta) {
    AddField(slot, &LifeBulletRecord::bullets, delta);
}
int32_t LifeBullet::GetBullets(int32_t slot) { return GetField(slot, &LifeBulletRecord::bullets); }

// Replaces the count instead of adding to it, so bullets left over are not carried on top of the
// new magazine.
void LifeBullet::Reload(int32_t slot) { SetBullets(slot, GetMagazine(slot)); }

void LifeBullet::SetStatus(int32_t slot, int32_t value) {
    SetField(slot, &LifeBulletRecord::status, value);
}
void LifeBullet::AddStatus(int32_t slot, int32_t delta) {
    AddField(slot, &LifeBulletRecord::status, delta);
}
int32_t LifeBullet::GetStatus(int32_t slot) { return GetField(slot, &LifeBulletRecord::status); }

// Points into the store itself, so the pointer is dead after Destroy. The life functions also use
// a null result as their test for a missing store or bad slot.
LifeBulletRecord* LifeBullet::GetRecord(int32_t slot) { return Record(slot); }
