// The think tables' data. The default table's rows and row 0 and the stage
// rows of character type 0's versus table are fixed; the other rows are
// balance values.
#include "game/chara/think/think_tables.h"

#include <iterator>

namespace {

// Weights per rank 0..15.
#define FLAT(w) {w, w, w, w, w, w, w, w, w, w, w, w, w, w, w, w}
// Takes the length from the array itself, so a table's count follows when entries are added. It
// needs a real array, not a pointer.
#define COUNT(a) static_cast<int32_t>(std::size(a))

// ---- Templates -------------------------------------------------------------
constexpr ThinkTemplate kMoveDefense[] = {{ACT_MOVE_DEFENSE, 2, 0, 0, 0, 0, 0}};
// The list runs in two steps: the shooting act with repeat 4 and interval 15, then a separate wait
// act that carries the pause. The three variants differ only in that pause, which lets the entries
// weight a short or long pause by rank.
constexpr ThinkTemplate kShotEnemy30[] = {{ACT_SHOT_ENEMY, 0, 1, 4, 15, 0, 0}, {ACT_WAIT, 0, 0, 0, 0, 30, 0}};
constexpr ThinkTemplate kShotEnemy45[] = {{ACT_SHOT_ENEMY, 0, 1, 4, 15, 0, 0}, {ACT_WAIT, 0, 0, 0, 0, 45, 0}};
constexpr ThinkTemplate kShotEnemy60[] = {{ACT_SHOT_ENEMY, 0, 1, 4, 15, 0, 0}, {ACT_WAIT, 0, 0, 0, 0, 60, 0}};
// Same rhythm as the enemy lists, but with the gimmick act and target code 9.
constexpr ThinkTemplate kShotGimmick30[] = {{ACT_SHOT_GIMMICK, 0, 9, 4, 15, 0, 0}, {ACT_WAIT, 0, 0, 0, 0, 30, 0}};
constexpr ThinkTemplate kShotGimmick45[] = {{ACT_SHOT_GIMMICK, 0, 9, 4, 15, 0, 0}, {ACT_WAIT, 0, 0, 0, 0, 45, 0}};
constexpr ThinkTemplate kShotGimmick60[] = {{ACT_SHOT_GIMMICK, 0, 9, 4, 15, 0, 0}, {ACT_WAIT, 0, 0, 0, 0, 60, 0}};
constexpr ThinkTemplate kWait15[] = {{ACT_WAIT, 0, 0, 0, 0, 15, 0}};

// With THINK_WAIT_BY_RANK the 2 is a table number, not frames: table 2 gives 60 + 30 = 90 frames
// at rank 0 and 25 + 30 = 55 at rank 15.
constexpr ThinkTemplate kMoveShoot[] = {{ACT_MOVE_ATTACK_SHOT_ENEMY, 2, 0, 3, 12, 2, THINK_WAIT_BY_RANK}};
constexpr ThinkTemplate kAppearShoot[] = {
    {ACT_APPEAR, 0, 0, 0, 0, 0, 0}, {ACT_SHOT_ENEMY, 0, 3, 3, 12, 0, 0}, {ACT_WAIT, 0, 0, 0, 0, 1, THINK_WAIT_BY_RANK}};
// The final wait of 0 names wait table 0 here, so it still means 60 frames at rank 0 and 25 at
// rank 15. Without the flag it would be no wait.
constexpr ThinkTemplate kJumpAttack[] = {{ACT_JUMP_ATTACK, 2, 1, 2, 10, 0, 0}, {ACT_WAIT, 0, 0, 0, 0, 0, THINK_WAIT_BY_RANK}};
// Only THINK_KEEP_AIMING is set, so the 30 is plain frames and the same at each rank.
constexpr ThinkTemplate kZoom[] = {{ACT_NORMAL_ZOOM, 0, 1, 1, 0, 30, THINK_KEEP_AIMING}};
constexpr ThinkTemplate kQuickZoom[] = {{ACT_QUICK_ZOOM, 0, 1, 1, 0, 3, THINK_WAIT_BY_RANK}};
constexpr ThinkTemplate kJumpDefense[] = {{ACT_JUMP_DEFENSE, 2, 0, 0, 0, 20, 0}};
constexpr ThinkTemplate kBreakGimmick[] = {{ACT_BREAK_GIMMICK, 0, 7, 1, 15, 30, 0}};
constexpr ThinkTemplate kMoveShootGimmick[] = {{ACT_MOVE_ATTACK_SHOT_GIMMICK, 2, 6, 2, 15, 4, THINK_WAIT_BY_RANK}};
// Names wait table 6, the one with its own row: 150 frames at rank 0, 105 at rank 15.
constexpr ThinkTemplate kHeadShots[] = {{ACT_SHOT_ENEMY, 0, 2, 2, 20, 6, THINK_WAIT_BY_RANK}};
constexpr ThinkTemplate kBodyShots[] = {{ACT_SHOT_ENEMY, 0, 4, 5, 10, 0, THINK_WAIT_BY_RANK}};

// ---- The default table -------------------------------------------------------
constexpr ThinkEntry kDefaultEntries[] = {
    {THINK_ENTRY_SLOT1_FLAG, 2, kMoveDefense, 1, FLAT(30)},
    {THINK_ENTRY_SLOT1_FLAG, 1, kShotEnemy30, 2, {5, 5, 10, 10, 15, 15, 20, 20, 25, 25, 30, 30, 35, 35, 40, 40}},
    {THINK_ENTRY_SLOT1_FLAG, 1, kShotEnemy45, 2, {15, 15, 15, 15, 20, 20, 20, 20, 20, 20, 15, 15, 15, 10, 10, 10}},
    {THINK_ENTRY_SLOT1_FLAG, 1, kShotEnemy60, 2, {30, 30, 25, 25, 20, 20, 15, 15, 10, 10, 5, 5, 5, 0, 0, 0}},
    {THINK_ENTRY_SLOT1_FLAG, 1, kShotGimmick30, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 10, 10}},
    {THINK_ENTRY_SLOT1_FLAG, 1, kShotGimmick45, 2, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
    {THINK_ENTRY_SLOT1_FLAG, 1, kShotGimmick60, 2, {10, 10, 10, 10, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0}},
    {THINK_ENTRY_SLOT1_FLAG, 7, kWait15, 1, FLAT(10)},
    {THINK_ENTRY_SLOT1_FLAG, 17, kWait15, 1, FLAT(90)},
};
// A single row that holds while the own life is at most 999; above that the table has no row to
// offer. Its entries all test slot 1. With flag 1 set, the 30-frame enemy list goes from weight 5
// at rank 0 to 40 at rank 15, while the 60-frame one falls from 30 to 0 and drops out.
constexpr ThinkRow kDefaultRows[] = {{THINK_ROW_OWN_LIFE, 999, 1, COUNT(kDefaultEntries), kDefaultEntries}};
constexpr ThinkTable kDefault = {COUNT(kDefaultRows), kDefaultRows};

// ---- Versus tables ---------------------------------------------------------------
constexpr ThinkEntry kVersusOpen[] = {
    {THINK_ENTRY_ALWAYS, 0, kMoveShoot, COUNT(kMoveShoot), {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}},
    {THINK_ENTRY_ALWAYS, 0, kAppearShoot, COUNT(kAppearShoot), {40, 40, 40, 40, 35, 35, 35, 35, 30, 30, 30, 30, 25, 25, 25, 25}},
    {THINK_ENTRY_ALWAYS, 0, kJumpAttack, COUNT(kJumpAttack), {5, 5, 5, 5, 10, 10, 10, 10, 15, 15, 15, 15, 20, 20, 20, 20}},
    {THINK_ENTRY_ALWAYS, 0, kZoom, COUNT(kZoom), {5, 5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 10, 15, 15, 15, 15}},
};
// The jump defense joins only while the character in slot 0 zooms (flag 12); the other two entries
// are on offer regardless.
constexpr ThinkEntry kVersusWarehouse[] = {
    {THINK_ENTRY_ALWAYS, 0, kAppearShoot, COUNT(kAppearShoot), FLAT(40)},
    {THINK_ENTRY_ALWAYS, 0, kMoveShootGimmick, COUNT(kMoveShootGimmick), FLAT(20)},
    {THINK_ENTRY_SLOT0_FLAG, 12, kJumpDefense, COUNT(kJumpDefense), FLAT(30)},
};
// The jump attack is offered only while slot 0 has no bullets (flag 17), and then weighs as much
// as the moving shot.
constexpr ThinkEntry kVersusDesert[] = {
    {THINK_ENTRY_ALWAYS, 0, kMoveShoot, COUNT(kMoveShoot), FLAT(40)},
    {THINK_ENTRY_ALWAYS, 0, kQuickZoom, COUNT(kQuickZoom), FLAT(20)},
    {THINK_ENTRY_SLOT0_FLAG, 17, kJumpAttack, COUNT(kJumpAttack), FLAT(40)},
};
constexpr ThinkEntry kVersusPressed[] = {
    {THINK_ENTRY_ALWAYS, 0, kJumpDefense, COUNT(kJumpDefense), FLAT(30)},
    {THINK_ENTRY_ALWAYS, 0, kAppearShoot, COUNT(kAppearShoot), FLAT(20)},
};
// Shared with the first scene row set, so a change here also alters scene tables.
constexpr ThinkEntry kVersusFinish[] = {
    {THINK_ENTRY_ALWAYS, 0, kHeadShots, COUNT(kHeadShots), FLAT(40)},
    {THINK_ENTRY_ALWAYS, 0, kJumpAttack, COUNT(kJumpAttack), FLAT(20)},
};
// Shared with the second scene row set as well as both versus tables.
constexpr ThinkEntry kVersusHurry[] = {
    {THINK_ENTRY_ALWAYS, 0, kMoveShoot, COUNT(kMoveShoot), FLAT(50)},
    {THINK_ENTRY_ALWAYS, 0, kBodyShots, COUNT(kBodyShots), FLAT(30)},
};
constexpr ThinkEntry kVersusGimmicks[] = {
    {THINK_ENTRY_ALWAYS, 0, kBreakGimmick, COUNT(kBreakGimmick), FLAT(40)},
    {THINK_ENTRY_ALWAYS, 0, kAppearShoot, COUNT(kAppearShoot), FLAT(20)},
};
constexpr ThinkEntry kVersusHeavyRival[] = {
    {THINK_ENTRY_ALWAYS, 0, kJumpDefense, COUNT(kJumpDefense), FLAT(20)},
    {THINK_ENTRY_ALWAYS, 0, kBodyShots, COUNT(kBodyShots), FLAT(40)},
};
// Several rows can hold at once: with own life 20 and 8 seconds left, the rows of priority 1, 4
// and 6 all do. The stage 0, stage 8, gimmick and rival type rows share priority 2, so priority
// alone does not separate those. The THINK_ROW_ALWAYS row ensures that at least one row holds.
constexpr ThinkRow kVersus0Rows[] = {
    {THINK_ROW_ALWAYS, 0, 1, COUNT(kVersusOpen), kVersusOpen},
    {THINK_ROW_STAGE, 0, 2, COUNT(kVersusWarehouse), kVersusWarehouse},
    {THINK_ROW_STAGE, 2, 3, COUNT(kVersusDesert), kVersusDesert},
    {THINK_ROW_STAGE, 8, 2, COUNT(kVersusWarehouse), kVersusWarehouse},
    {THINK_ROW_GIMMICKS, 1, 2, COUNT(kVersusGimmicks), kVersusGimmicks},
    {THINK_ROW_RIVAL_TYPE, 2, 2, COUNT(kVersusHeavyRival), kVersusHeavyRival},
    {THINK_ROW_OWN_LIFE, 30, 4, COUNT(kVersusPressed), kVersusPressed},
    {THINK_ROW_OTHER_LIFE, 30, 5, COUNT(kVersusFinish), kVersusFinish},
    {THINK_ROW_SECONDS, 10, 6, COUNT(kVersusHurry), kVersusHurry},
};
// The general rows of the table above without those for stage, gimmicks and rival type, with the
// same priorities and entry lists.
constexpr ThinkRow kVersusRows[] = {
    {THINK_ROW_ALWAYS, 0, 1, COUNT(kVersusOpen), kVersusOpen},
    {THINK_ROW_OWN_LIFE, 30, 4, COUNT(kVersusPressed), kVersusPressed},
    {THINK_ROW_OTHER_LIFE, 30, 5, COUNT(kVersusFinish), kVersusFinish},
    {THINK_ROW_SECONDS, 10, 6, COUNT(kVersusHurry), kVersusHurry},
};
constexpr ThinkTable kVersus0 = {COUNT(kVersus0Rows), kVersus0Rows};
constexpr ThinkTable kVersus = {COUNT(kVersusRows), kVersusRows};

// ---- Scene tables ----------------------------------------------------------------
constexpr ThinkEntry kSceneGuard[] = {
    {THINK_ENTRY_ALWAYS, 0, kAppearShoot, COUNT(kAppearShoot), FLAT(40)},
    {THINK_ENTRY_SLOT0_FLAG, 12, kJumpDefense, COUNT(kJumpDefense), FLAT(20)},
    {THINK_ENTRY_SLOT1_FLAG, 17, kWait15, COUNT(kWait15), FLAT(90)},
};
// The jump attack has weight 0 at ranks 0..3 and so is not offered there. Once slot 1 is out of
// bullets, the short wait's 90 exceeds the other two together, at most 40 + 15 = 55.
constexpr ThinkEntry kSceneRush[] = {
    {THINK_ENTRY_ALWAYS, 0, kMoveShoot, COUNT(kMoveShoot), FLAT(40)},
    {THINK_ENTRY_ALWAYS, 0, kJumpAttack, COUNT(kJumpAttack), {0, 0, 0, 0, 5, 5, 5, 5, 10, 10, 10, 10, 15, 15, 15, 15}},
    {THINK_ENTRY_SLOT1_FLAG, 17, kWait15, COUNT(kWait15), FLAT(90)},
};
constexpr ThinkEntry kSceneGimmick[] = {
    {THINK_ENTRY_ALWAYS, 0, kMoveShootGimmick, COUNT(kMoveShootGimmick), FLAT(30)},
    {THINK_ENTRY_ALWAYS, 0, kBreakGimmick, COUNT(kBreakGimmick), FLAT(20)},
    {THINK_ENTRY_SLOT1_FLAG, 17, kWait15, COUNT(kWait15), FLAT(90)},
};
// Each set pairs a row that holds in every situation with a second one of higher priority number.
// The third set's second row needs 0 live gimmicks: once none is left in the area, the rush
// entries come on offer beside the gimmick ones. MakeSceneTables writes the row count 2 as a
// literal, so a set with more rows needs a change there too.
constexpr ThinkRow kSceneRowSets[3][2] = {
    {{THINK_ROW_ALWAYS, 0, 1, COUNT(kSceneGuard), kSceneGuard}, {THINK_ROW_OTHER_LIFE, 30, 2, COUNT(kVersusFinish), kVersusFinish}},
    {{THINK_ROW_ALWAYS, 0, 1, COUNT(kSceneRush), kSceneRush}, {THINK_ROW_SECONDS, 10, 2, COUNT(kVersusHurry), kVersusHurry}},
    {{THINK_ROW_ALWAYS, 0, 1, COUNT(kSceneGimmick), kSceneGimmick}, {THINK_ROW_GIMMICKS, 0, 2, COUNT(kSceneRush), kSceneRush}},
};

// Scene codes with a table of their own (20003 shares 75's).
constexpr int32_t kSceneCodes[] = {
    2,  3,  4,  8,  9,  11, 13, 15, 17, 18, 24, 25, 26, 28, 29,  30,  31,  32,  33,  34,  36,  38,  40,  46,  47,
    48, 49, 50, 51, 52, 53, 54, 55, 58, 60, 62, 68, 69, 70, 72,  74,  75,  76,  77,  78,  81,  83,  84,  90,  91,
    92, 93, 95, 96, 97, 99, 101, 103, 105, 106, 112, 113, 114, 116, 117, 119, 120, 121, 122, 125, 127, 128};
constexpr int32_t kSceneTableCount = COUNT(kSceneCodes);
// Codes 7, 12 and 100: the tables of slots 1 and 2.
constexpr int32_t kSlotSceneCodes[3] = {7, 12, 100};

// Holds the table headers only; their row pointers lead into kSceneRowSets, so tables with the
// same set share its rows.
struct SceneTables {
    ThinkTable own[kSceneTableCount];
    ThinkTable bySlot[3][2];
};

constexpr SceneTables MakeSceneTables() {
    SceneTables t{};
    // The position in kSceneCodes, not the code, picks the row set: 2, 3, 4 and 8 get sets 0, 1, 2
    // and 0. Inserting or removing a code shifts the set of every code after it.
    for (int32_t i = 0; i < kSceneTableCount; ++i) t.own[i] = {2, kSceneRowSets[i % 3]};
    for (int32_t i = 0; i < 3; ++i) {
        t.bySlot[i][0] = {2, kSceneRowSets[i % 3]};
        // Slot 2 gets the set after slot 1's, wrapping round: code 7 gives sets 0 and 1, code 100
        // gives sets 2 and 0.
        t.bySlot[i][1] = {2, kSceneRowSets[(i + 1) % 3]};
    }
    return t;
}
// Built at compile time and kept for the whole run, so Scene can hand out pointers into it.
constexpr SceneTables kScenes = MakeSceneTables();

// ---- The game flow's tables ---------------------------------------------------------
constexpr ThinkEntry kFlowEntries[] = {
    {THINK_ENTRY_ALWAYS, 0, kAppearShoot, COUNT(kAppearShoot), FLAT(40)},
    {THINK_ENTRY_ALWAYS, 0, kMoveShoot, COUNT(kMoveShoot), FLAT(20)},
    {THINK_ENTRY_SLOT0_FLAG, 17, kWait15, COUNT(kWait15), FLAT(90)},
};
constexpr ThinkEntry kDemoEntries[] = {
    {THINK_ENTRY_ALWAYS, 0, kZoom, COUNT(kZoom), FLAT(30)},
    {THINK_ENTRY_ALWAYS, 0, kJumpAttack, COUNT(kJumpAttack), FLAT(30)},
    {THINK_ENTRY_ALWAYS, 0, kMoveShoot, COUNT(kMoveShoot), FLAT(40)},
};
constexpr ThinkRow kFlowRows[] = {{THINK_ROW_ALWAYS, 0, 1, COUNT(kFlowEntries), kFlowEntries}};
constexpr ThinkRow kDemoRows[] = {{THINK_ROW_ALWAYS, 0, 1, COUNT(kDemoEntries), kDemoEntries}};
constexpr ThinkTable kFlow = {COUNT(kFlowRows), kFlowRows};
constexpr ThinkTable kDemo = {COUNT(kDemoRows), kDemoRows};

// The position is the meaning: Versus indexes 0..8 by character type, and UseEntry takes 21..24.
// An entry inserted in the middle would move both.
constexpr const ThinkTable* kList[ThinkTables::kListEntries] = {
    &kVersus0, &kVersus, &kVersus, &kVersus, &kVersus, &kVersus, &kVersus, &kVersus, &kVersus0,
    &kFlow,    &kFlow,   &kDemo,   &kDemo,   &kFlow,   &kFlow,   &kDemo,   &kFlow,   &kFlow,
    &kDemo,    &kFlow,   &kFlow,   &kDemo,   &kDemo,   &kFlow,   &kFlow};

}  // namespace

const ThinkTable* ThinkTables::Default() { return &kDefault; }

const ThinkTable* ThinkTables::Versus(int32_t charaType) {
    // An unknown type falls back to entry 0, so the caller gets a table for any type.
    return kList[charaType >= 0 && charaType <= 8 ? charaType : 0];
}

const ThinkTable* ThinkTables::Scene(int32_t charaSlot, int32_t sceneCode) {
    // Done before both searches, so 20003 finds the table of 75, which stands at position 41 and
    // so has set 2.
    if (sceneCode == 20003) sceneCode = 75;
    for (int32_t i = 0; i < 3; ++i) {
        if (kSlotSceneCodes[i] != sceneCode) continue;
        // In these three scenes a slot other than 1 or 2 gets the default table at once, without a
        // look at kSceneCodes.
        return charaSlot == 1 || charaSlot == 2 ? &kScenes.bySlot[i][charaSlot - 1] : &kDefault;
    }
    for (int32_t i = 0; i < kSceneTableCount; ++i) {
        if (kSceneCodes[i] == sceneCode) return &kScenes.own[i];
    }
    // Also the result for -1, which is in neither code list.
    return &kDefault;
}

// Unlike Versus and Scene, an index out of range gives null here, so the result needs a check.
const ThinkTable* ThinkTables::ListEntry(int32_t n) { return n >= 0 && n < kListEntries ? kList[n] : nullptr; }

const ThinkTable* ThinkTables::UseEntry(int32_t use, int32_t n) {
    // Each use has just two entries, n 0 and 1. Without this test use 5 with n 2 would run on into
    // entry 23, which belongs to use 3.
    if (n < 0 || n > 1) return nullptr;
    // Use 3 reaches entries 23 and 24, both kFlow; use 5 below reaches 21 and 22, both kDemo. Any
    // other use gives null.
    if (use == 3) return ListEntry(23 + n);
    if (use == 5) return ListEntry(21 + n);
    return nullptr;
}
