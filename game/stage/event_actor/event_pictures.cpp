/*
 * Translates between mission picture ids and the place of the picture: a data bank, an item in it
 * and a surface of that item. Both directions go through one table by stage and character type,
 * whose entries give a run of consecutive ids and perhaps one extra id after it. The search from
 * id to surface also builds the bank's name and looks it up among the known names. Anything
 * outside the table answers 0.
 */
#include "game/stage/event_actor/event_pictures.h"

#include <cstdio>
#include <cstring>

#include "engine/archive/bank_stems.h"

namespace {

constexpr int32_t kPictureStages = 9;  // rows 9 and 10 are empty
constexpr int32_t kPictureTypes = 6;   // types 6..8 are empty
constexpr int32_t kBankCount = 492;

// Ids first..last at surfaces 0.., then `extra` (when not -1).
struct PictureList {
    int32_t item;
    int32_t first;
    int32_t last;
    int32_t extra;
};

// The last character of the bank name for each stage. It is not the stage number: stage 5 uses
// '9'.
constexpr char kSuffix[kPictureStages] = {'0', '2', '5', '6', '1', '9', '8', '3', '7'};

// Row 0 lists N00001..N00003 with N = type + 1 (filled in by the lookup).
constexpr PictureList kLists[kPictureStages][kPictureTypes] = {
    {{6, 1, 3, -1}, {6, 1, 3, -1}, {10, 1, 3, -1}, {14, 1, 3, -1}, {10, 1, 3, -1}, {10, 1, 3, -1}},
    {{6, 100012, 100021, -1},
     {8, 200010, 200014, -1},
     {6, 300028, 300034, -1},
     {6, 400014, 400024, 409999},
     {8, 500013, 500019, -1},
     {4, 600014, 600019, -1}},
    {{6, 100022, 100028, -1},
     {8, 200019, 200021, -1},
     {6, 300035, 300040, -1},
     {8, 400025, 400028, 400109},
     {8, 500020, 500022, 500199},
     {6, 600023, 600030, -1}},
    {{6, 100029, 100031, -1},
     {8, 200022, 200031, -1},
     {6, 300014, 300017, -1},
     {8, 400029, 400034, -1},
     {4, 500023, 500032, -1},
     {8, 600010, 600013, -1}},
    {{6, 100009, 100011, -1},
     {6, 200005, 200009, -1},
     {6, 300023, 300027, -1},
     {6, 400009, 400013, -1},
     {6, 500008, 500012, -1},
     {6, 600020, 600022, -1}},
    {{10, 100037, 100057, 100138},
     {10, 200037, 200057, 200138},
     {10, 300046, 300066, 300147},
     {10, 400040, 400060, 400141},
     {10, 500039, 500059, 500140},
     {10, 600037, 600057, 600138}},
    {{4, 100034, 100036, -1},
     {6, 200034, 200036, -1},
     {6, 300043, 300045, -1},
     {4, 400037, 400039, -1},
     {4, 500035, 500038, -1},
     {4, 600033, 600036, -1}},
    {{10, 100004, 100008, -1},
     {4, 200015, 200018, -1},
     {4, 300018, 300022, -1},
     {6, 400005, 400008, -1},
     {8, 500005, 500007, -1},
     {6, 600006, 600009, -1}},
    {{10, 100032, 100033, -1},
     {12, 200032, 200033, -1},
     {14, 300041, 300042, -1},
     {10, 400035, 400036, -1},
     {10, 500033, 500034, -1},
     {10, 600031, 600032, -1}},
};

// Compares the names one by one and skips banks without a name. Returns -1 when nothing matches.
int32_t BankOfStem(const char* stem) {
    for (int32_t bank = 0; bank < kBankCount; ++bank) {
        const char* name = DataBankStem(bank);
        if (name != nullptr && std::strcmp(name, stem) == 0) return bank;
    }
    return -1;
}

}  // namespace

namespace {

// The entry's first and last ids in the run before its extra one; false
// outside the table.
bool IdRun(int32_t stage, int32_t type, int32_t* first, int32_t* last) {
    if (stage < 0 || stage >= kPictureStages || type < 0 || type >= kPictureTypes) return false;
    const PictureList& list = kLists[stage][type];
    // Only stage 0 stores short ids. For type 2 the base is 300000, so its entry 1..3 becomes
    // 300001..300003; other rows hold full ids.
    const int32_t base = stage == 0 ? (type + 1) * 100000 : 0;
    *first = base + list.first;
    *last = base + list.last;
    return true;
}

}  // namespace

// For stage 5, type 0 the run 100037..100057 fills surfaces 0 to 20, surface 21 is the extra id
// 100138, and 22 gives 0.
int32_t EventPictureId(int32_t stage, int32_t type, int32_t surface) {
    int32_t first = 0, last = 0;
    if (surface < 0 || !IdRun(stage, type, &first, &last)) return 0;
    if (surface <= last - first) return first + surface;
    const int32_t extra = kLists[stage][type].extra;
    return surface == last - first + 1 && extra >= 0 ? extra : 0;
}

// The reverse of EventPictureId. Id 100138 at stage 5, type 0 gives surface 21 of item 10 in the
// bank named mission_zp01_9. On failure *out is left untouched.
int32_t EventPictureFind(int32_t stage, int32_t type, int32_t id, EventPictureRef* out) {
    int32_t first = 0, last = 0;
    if (out == nullptr || !IdRun(stage, type, &first, &last)) return 0;
    const PictureList& list = kLists[stage][type];
    int32_t surface = -1;
    if (id >= first && id <= last) {
        surface = id - first;
    } else if (list.extra >= 0 && id == list.extra) {
        surface = last - first + 1;
    }
    // Still -1 when the id is neither in the run nor the extra one, so no name is built for an
    // unknown id.
    if (surface < 0) return 0;
    char stem[32];
    std::snprintf(stem, sizeof stem, "mission_zp%02d_%c", int(type + 1), kSuffix[stage]);
    const int32_t bank = BankOfStem(stem);
    if (bank < 0) return 0;
    *out = {bank, list.item, surface};
    return 1;
}
