/*
 * Decides whether an entered name is accepted (1) or refused (0), by comparing it with the word
 * list of the region and with letter pairs that apply in every region. The name must have three
 * readable characters; no terminator is needed.
 */
#include "game/result/name_entry/name_check.h"

#include <cstring>

#include "board/backup/backup_mgr.h"

namespace {

constexpr int32_t kHomeWords = 20;
constexpr int32_t kOverseasWords = 21;
constexpr int32_t kPairs = 3;

// The lists in one table, packed without separators: the home-region
// words, the overseas words, then the letter pairs.
constexpr char kLists[] =
    "BKAUNKCHNKETHGEDNMBBAKUZGEYTNKOTKSKBSHICHBONIBAKK KT KB AKSO"
    "ASSFUKFCKSEXKKKNIGTITPISCUMDIKDCKJIZFAGCOKCOCSUKGAYWTFF UA SK K"
    "FUSXKZ";
constexpr const char* kHome = kLists;
constexpr const char* kOverseas = kLists + 3 * kHomeWords;
constexpr const char* kPairList = kOverseas + 3 * kOverseasWords;
// The lists are found by offset alone, so a changed entry count has to be matched in the constants
// above.
static_assert(sizeof(kLists) == 3 * kHomeWords + 3 * kOverseasWords + 2 * kPairs + 1);

constexpr char kSeparators[] = "._!? ";

// strchr also matches the terminator, so a zero character has to be excluded first.
bool IsSeparator(char c) { return c != '\0' && std::strchr(kSeparators, c) != nullptr; }

}  // namespace

int32_t NameCheckForRegion(const char* name, int32_t region) {
    if (name == nullptr) return 0;
    const char* words = region == 0 ? kHome : kOverseas;
    const int32_t count = region == 0 ? kHomeWords : kOverseasWords;
    for (int32_t w = 0; w < count; ++w) {
        if (std::memcmp(name, words + 3 * w, 3) == 0) return 0;
    }
    for (int32_t p = 0; p < kPairs; ++p) {
        const char a = kPairList[2 * p], b = kPairList[2 * p + 1];
        if (name[0] == a && name[1] == b) return 0;
        if (name[1] == a && name[2] == b) return 0;
        // Catches a pair split by a full stop, a blank or another separator.
        if (name[0] == a && name[2] == b && IsSeparator(name[1])) return 0;
    }
    return 1;
}

int32_t NameEntryCheckName(const char* name) { return NameCheckForRegion(name, GetRegion()); }
