// The computer player's think tables: rows of situations, each with weighted
// entries of act templates that are offered when a condition on the
// fighters holds. The weights are given per difficulty rank 0..15.
#pragma once

#include <cstdint>

// The computer player's acts.
enum ThinkAct : int32_t {
    ACT_NONE = 0,
    ACT_WAIT,
    ACT_APPEAR,
    ACT_MOVE_DEFENSE,
    ACT_MOVE_ATTACK_SHOT_ENEMY,
    ACT_MOVE_ATTACK_SHOT_GIMMICK,
    ACT_SHOT_ENEMY,
    ACT_SHOT_GIMMICK,
    ACT_BREAK_GIMMICK,
    ACT_JUMP_DEFENSE,
    ACT_JUMP_ATTACK,
    ACT_NORMAL_ZOOM,
    ACT_QUICK_ZOOM,
    ACT_STANDUP,
    ACT_RECOVER,
    ACT_SHOT_BEAM,
    ACT_FINISH,
};

// Template flags.
enum : int32_t {
    THINK_KEEP_AIMING = 0x1,  // keep aiming during the final wait
    THINK_WAIT_BY_RANK = 0x2,  // the final wait names a wait-by-rank table
};

struct ThinkTemplate {
    int32_t act;
    int32_t moveCode;
    int32_t targetCode;
    int32_t repeat;
    int32_t interval;   // frames between shots
    int32_t finalWait;  // frames, or the wait-by-rank table
    int32_t flags;
};
static_assert(sizeof(ThinkTemplate) == 28);

// Entry conditions: always, a flag of the character in player slot 0, a
// flag of the one in slot 1.
enum : int32_t { THINK_ENTRY_ALWAYS = 0, THINK_ENTRY_SLOT0_FLAG = 1, THINK_ENTRY_SLOT1_FLAG = 2 };

struct ThinkEntry {
    int32_t condition;
    int32_t flag;
    const ThinkTemplate* templates;
    int32_t templateCount;
    uint16_t weights[16];
};

// Row conditions, tested against the situation values.
enum : int32_t {
    THINK_ROW_ALWAYS = 0,
    THINK_ROW_OWN_LIFE = 1,      // at most the value
    THINK_ROW_OTHER_LIFE = 2,    // at most the value
    THINK_ROW_SECONDS = 3,       // at most the value
    THINK_ROW_GIMMICKS = 4,      // live gimmicks of the own area at most the value
    THINK_ROW_STAGE = 5,         // equal
    THINK_ROW_RIVAL_TYPE = 6,    // equal
};

struct ThinkRow {
    int32_t condition;
    int32_t value;
    int32_t priority;
    int32_t entryCount;
    const ThinkEntry* entries;
};

struct ThinkTable {
    int32_t rowCount;
    const ThinkRow* rows;
};

// One weighted act list offered to the computer player.
struct ThinkCandidate {
    static constexpr int32_t kMaxTemplates = 20;
    ThinkTemplate templates[kMaxTemplates];
    int32_t count;
    int32_t weight;
};

struct ThinkCandidateList {
    static constexpr int32_t kMax = 50;
    ThinkCandidate items[kMax];
    int32_t count;
    // Appends one candidate (templates beyond 20 dropped); false when full.
    bool Add(const ThinkTemplate* templates, int32_t count, int32_t weight);
};

// A template made concrete for the current situation.
struct ThinkActRecord {
    int32_t act;
    int32_t mode;
    int32_t part;
    int32_t destination;
    int32_t gimmick;  // registry index, -1 none
    int32_t repeat;
    int32_t interval;
    int32_t finalWait;
    float aimOffset[3];
    int32_t flags;
};

// The fighter flags the entries test.
enum : int32_t {
    THINK_FLAG_HIDING = 0,  // 1..5: with the base gimmick's value 1..5
    THINK_FLAG_BASE_ACTION = 7,
    THINK_FLAG_MOVING_TARGETABLE = 8,
    THINK_FLAG_MOVING_HIDDEN = 9,
    THINK_FLAG_JUMP_ATTACK = 10,
    THINK_FLAG_JUMP_DEFENSE = 11,
    THINK_FLAG_ZOOM = 12,
    THINK_FLAG_QUICK_ZOOM = 13,
    THINK_FLAG_GO_OFF_START = 14,
    THINK_FLAG_DAMAGED = 15,
    THINK_FLAG_DOWN = 16,
    THINK_FLAG_NO_BULLETS = 17,
    THINK_FLAG_NEAR_BASE = 18,  // 18..22: near the second point of value 1..5
    THINK_FLAGS = 24,
};
