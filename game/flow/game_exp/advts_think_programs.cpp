// The demonstration's think programs: each a short behaviour that one step
// of the explanation shows, in the computer player's think-table format.
#include <iterator>

#include "game/flow/game_exp/advts_demo_controller.h"

namespace {

// Fills the sixteen places of an entry's last array with one value, so the entry reads the same
// whichever place is used.
#define FLAT(w) {w, w, w, w, w, w, w, w, w, w, w, w, w, w, w, w}
// std::size accepts an array but not a pointer, so the counts below follow edits to the arrays and
// a wrong argument does not compile.
#define COUNT(a) static_cast<int32_t>(std::size(a))

// Templates are pointed to by entries, entries by rows and rows by programs, so the declarations
// must stay in this order. They have static storage, which keeps those pointers valid for the
// whole run.
constexpr ThinkTemplate kStand[] = {{ACT_WAIT, 0, 0, 0, 0, 30, 0}};
constexpr ThinkTemplate kTakeCover[] = {{ACT_MOVE_DEFENSE, 2, 0, 0, 0, 0, 0}, {ACT_WAIT, 0, 0, 0, 0, 60, 0}};
constexpr ThinkTemplate kShoot[] = {{ACT_SHOT_ENEMY, 0, 1, 4, 15, 0, 0}, {ACT_WAIT, 0, 0, 0, 0, 30, 0}};
constexpr ThinkTemplate kMoveShoot[] = {{ACT_MOVE_ATTACK_SHOT_ENEMY, 2, 0, 3, 12, 20, 0}};
constexpr ThinkTemplate kJump[] = {{ACT_JUMP_ATTACK, 2, 1, 2, 10, 20, 0}};
constexpr ThinkTemplate kZoom[] = {{ACT_NORMAL_ZOOM, 0, 1, 1, 0, 30, THINK_KEEP_AIMING}};
constexpr ThinkTemplate kQuickZoom[] = {{ACT_QUICK_ZOOM, 0, 1, 1, 0, 30, 0}};
constexpr ThinkTemplate kHeadShots[] = {{ACT_SHOT_ENEMY, 0, 2, 2, 20, 10, 0}};

constexpr ThinkEntry kStandEntries[] = {{THINK_ENTRY_ALWAYS, 0, kStand, COUNT(kStand), FLAT(10)}};
constexpr ThinkEntry kCoverEntries[] = {{THINK_ENTRY_ALWAYS, 0, kTakeCover, COUNT(kTakeCover), FLAT(10)}};
constexpr ThinkEntry kShootEntries[] = {{THINK_ENTRY_ALWAYS, 0, kShoot, COUNT(kShoot), FLAT(10)}};
constexpr ThinkEntry kMoveShootEntries[] = {{THINK_ENTRY_ALWAYS, 0, kMoveShoot, COUNT(kMoveShoot), FLAT(10)}};
constexpr ThinkEntry kJumpEntries[] = {{THINK_ENTRY_ALWAYS, 0, kJump, COUNT(kJump), FLAT(10)}};
constexpr ThinkEntry kZoomEntries[] = {{THINK_ENTRY_ALWAYS, 0, kZoom, COUNT(kZoom), FLAT(10)}};
constexpr ThinkEntry kQuickZoomEntries[] = {{THINK_ENTRY_ALWAYS, 0, kQuickZoom, COUNT(kQuickZoom), FLAT(10)}};
// The one program with several entries. It reuses the move-and-shoot and jump templates, and the
// jump's value of 10 is half that of the other two.
constexpr ThinkEntry kDuelEntries[] = {{THINK_ENTRY_ALWAYS, 0, kMoveShoot, COUNT(kMoveShoot), FLAT(20)},
                                       {THINK_ENTRY_ALWAYS, 0, kHeadShots, COUNT(kHeadShots), FLAT(20)},
                                       {THINK_ENTRY_ALWAYS, 0, kJump, COUNT(kJump), FLAT(10)}};

// Pastes the name into the row array's name: kDuel with kDuelEntries gives kDuelRows with a count
// of 3, while the single-entry programs get 1.
#define ONE_ROW(name, entries) \
    constexpr ThinkRow name##Rows[] = {{THINK_ROW_ALWAYS, 0, 1, COUNT(entries), entries}};

ONE_ROW(kStand, kStandEntries)
ONE_ROW(kCover, kCoverEntries)
ONE_ROW(kShoot, kShootEntries)
ONE_ROW(kMoveShoot, kMoveShootEntries)
ONE_ROW(kJump, kJumpEntries)
ONE_ROW(kZoom, kZoomEntries)
ONE_ROW(kQuickZoom, kQuickZoomEntries)
ONE_ROW(kDuel, kDuelEntries)

// 0 stand, 1 take cover, 2 shoot, 3 move and shoot, 4 jump and shoot,
// 5 zoom, 6 quick zoom, 7 a free duel.
constexpr ThinkTable kPrograms[ADVTS_THINK_PROGRAMS] = {
    {1, kStandRows}, {1, kCoverRows}, {1, kShootRows},     {1, kMoveShootRows},
    {1, kJumpRows},  {1, kZoomRows},  {1, kQuickZoomRows}, {1, kDuelRows},
};

}  // namespace

// The result points into the constant table and must not be freed. Index 7 gives the duel; -1 and
// 8 give null, which AdvtsSelectThinkProgram passes on to the controller's think object.
const ThinkTable* AdvtsThinkProgram(int32_t index) {
    return index >= 0 && index < ADVTS_THINK_PROGRAMS ? &kPrograms[index] : nullptr;
}
