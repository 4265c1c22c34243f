// The life and bullet store: per character slot 0..2 of a fight the
// character's parameter row, the bullets left in the magazine and a status
// word. Lives are not kept here: each is a signed 16-bit value in the
// synchronisation block's shared areas, written into the outgoing area and
// read from the incoming one (so a life written shows one step later, and
// both linked cabinets show the master's values). On the second cabinet
// (link role 1) slots 0 and 1 trade places there.
//
// Without a store every setter does nothing and every getter answers 0.
// Slots outside 0..2 are refused likewise. Main thread only.
#pragma once

#include <cstdint>

constexpr int32_t LIFE_BULLET_SLOTS = 3;
// The maximum life at a difficulty rank outside 0..15.
constexpr int32_t LIFE_BULLET_OFF_RANK_LIFE = 200;

struct LifeBulletRecord {
    int32_t status;     // 0 after a reset; the player's zoom task sets 1
    int32_t bullets;    // left in the magazine
    int32_t charaType;  // row of the character parameter table
};
static_assert(sizeof(LifeBulletRecord) == 12);

namespace LifeBullet {

// 1 when a store was made; 0 when one existed or allocation failed.
int32_t Create();
// 1, or 0 when there was none.
int32_t Destroy();
// For i below count: record i's row = types[i], then Reset (i).
void Init(const int32_t* types, int32_t count);
void ResetAll();
// Life to the maximum, status 0, bullets to the magazine size.
void Reset(int32_t slot);

// max(value, 0), at most 32767, into the outgoing shared area.
void SetLife(int32_t slot, int32_t value);
// SetLife (own outgoing value + delta).
void AddLife(int32_t slot, int32_t delta);
// The life in force (incoming shared area).
int32_t GetLife(int32_t slot);
// The life last written (outgoing shared area).
int32_t GetSentLife(int32_t slot);
// Word 6 + rank of the slot's parameter record; 200 for a rank outside
// 0..15; 0 without a record.
int32_t GetMaxLife(int32_t slot);
// Word 22 of the slot's parameter record; 0 without a record.
int32_t GetMagazine(int32_t slot);
void SetBullets(int32_t slot, int32_t value);
void AddBullets(int32_t slot, int32_t delta);
int32_t GetBullets(int32_t slot);
// Bullets = the magazine size.
void Reload(int32_t slot);
void SetStatus(int32_t slot, int32_t value);
void AddStatus(int32_t slot, int32_t delta);
int32_t GetStatus(int32_t slot);
LifeBulletRecord* GetRecord(int32_t slot);
// "HP:%d %d" (lives in force of slots 0 and 1) at pixel (8 column, 8 row),
// "BT:%d %d" (their bullets) 8 pixels below.
void DebugPrint(int32_t column, int32_t row);

// The same for slot 0 (1P) and slot 1 (2P).
inline void Reset1P() { Reset(0); }
inline void Reset2P() { Reset(1); }
inline void SetLife1P(int32_t value) { SetLife(0, value); }
inline void SetLife2P(int32_t value) { SetLife(1, value); }
inline void AddLife1P(int32_t delta) { AddLife(0, delta); }
inline void AddLife2P(int32_t delta) { AddLife(1, delta); }
inline int32_t GetLife1P() { return GetLife(0); }
inline int32_t GetLife2P() { return GetLife(1); }
inline int32_t GetSentLife1P() { return GetSentLife(0); }
inline int32_t GetSentLife2P() { return GetSentLife(1); }
inline int32_t GetMaxLife1P() { return GetMaxLife(0); }
inline int32_t GetMaxLife2P() { return GetMaxLife(1); }
inline int32_t GetMagazine1P() { return GetMagazine(0); }
inline int32_t GetMagazine2P() { return GetMagazine(1); }
inline void SetBullets1P(int32_t value) { SetBullets(0, value); }
inline void SetBullets2P(int32_t value) { SetBullets(1, value); }
inline void AddBullets1P(int32_t delta) { AddBullets(0, delta); }
inline void AddBullets2P(int32_t delta) { AddBullets(1, delta); }
inline int32_t GetBullets1P() { return GetBullets(0); }
inline int32_t GetBullets2P() { return GetBullets(1); }
inline void Reload1P() { Reload(0); }
inline void Reload2P() { Reload(1); }
inline void SetStatus1P(int32_t value) { SetStatus(0, value); }
inline void SetStatus2P(int32_t value) { SetStatus(1, value); }
inline void AddStatus1P(int32_t delta) { AddStatus(0, delta); }
inline void AddStatus2P(int32_t delta) { AddStatus(1, delta); }
inline int32_t GetStatus1P() { return GetStatus(0); }
inline int32_t GetStatus2P() { return GetStatus(1); }
inline LifeBulletRecord* GetRecord1P() { return GetRecord(0); }
inline LifeBulletRecord* GetRecord2P() { return GetRecord(1); }

}  // namespace LifeBullet
