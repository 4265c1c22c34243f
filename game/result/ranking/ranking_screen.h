// The ranking screen of the attract cycle: over a ranking movie it shows the
// time table page or character pages (one character row each), then fades
// out; it also ends after 50 seconds. The requested kind, the next page and
// the next movie are kept across screens.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

namespace Ranking {

// Word indexes of the layout record.
enum : int32_t {
    INFO_BANK = 0,
    INFO_SCENE = 1,  // the texture the list binds
    INFO_TEX_LIST = 2,
    INFO_LETTER = 3,       // 30, alphabet order
    INFO_DIGIT = 33,       // 10
    INFO_CHARA_ICON = 43,  // 9
    INFO_CHARA_TITLE = 52,    // 6, by row
    INFO_CHARA_PICTURE = 58,  // 6, by row
    INFO_GRADE_ICON = 64,     // 8
    INFO_POSITION = 72,       // 10
    INFO_BACKGROUND = 82,
    INFO_TIME_PICTURE = 83,
    INFO_CHARA_PICTURE_PAGE = 84,
    INFO_FRAME = 85,        // first place, slots 0..2
    INFO_CHARA_ANCHOR = 89,
    INFO_VALUE_ANCHOR = 93,
    INFO_GRADE_ANCHOR = 97,  // slots 0..2; first place uses slot 0's
    INFO_LETTER_ANCHOR = 100,  // three per line: first place, slots 0..2
    INFO_SEPARATOR = 112,
    INFO_CHARA_DECORATION = 113,  // 3
    INFO_TIME_DECORATION = 116,   // 2
    INFO_ITEM_WORDS = 118,
    INFO_LETTER_COUNT = 30,
    INFO_CHARA_ICON_COUNT = 9,
    INFO_GRADE_ICON_COUNT = 8,
};

// Offsets (x, y pairs) of the time display: tens of minutes, minutes, tens
// of seconds, seconds, tenths, hundredths, minute mark, second mark strokes.
constexpr int32_t kTimeOffsets = 9;
// Of the score display: six digits from the hundred-thousands, separator.
constexpr int32_t kScoreOffsets = 7;

struct SInfo {
    int32_t items[INFO_ITEM_WORDS];
    float time[kTimeOffsets][2];
    float score[kScoreOffsets][2];
};
static_assert(sizeof(SInfo) == 150 * 4);

// Bank 428, and bank 429 at half the offsets for screen mode 1.
extern const SInfo kInfo;
extern const SInfo kInfoSmall;
const SInfo* InfoForScreen();

class TPage;

class TRoot : public ApTask {
public:
    static constexpr int64_t kCutMsec = 49999;
    static constexpr int64_t kBankWaitMsec = 19999;
    static constexpr int32_t kFadeFrames = 60;
    static constexpr int32_t kTimePageCost = 60;
    static constexpr int32_t kCharaPageCost = 20;

    explicit TRoot(MlTask* parent);
    TRoot(MlTask* parent, int32_t kind);
    ~TRoot() override;
    TRoot(const TRoot&) = delete;
    TRoot& operator=(const TRoot&) = delete;

    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    int32_t GetBudget() const { return m_budget; }
    TPage* GetPage() const { return m_page; }
    const SInfo* GetInfo() const { return m_info; }

private:
    void Start(const char* tag);
    bool CreatePage();
    void FadeOut();

    int32_t m_state = 0;
    const SInfo* m_info = nullptr;
    TPage* m_page = nullptr;
    int32_t m_budget = 0;
    int64_t m_startMsec = 0;
};

// Module state.
int32_t GetRequestedKind();
int32_t GetPageIndex();
int32_t GetMovieIndex();
bool IsPageHold();
void SetPageHold(bool on);
// The state at start: kind 10 (none), page 0, movie 0, no hold.
void ResetModule();
// The character row of character page 1..6.
int32_t PageRow(int32_t page);

}  // namespace Ranking

constexpr int32_t RANKING_KIND_NONE = 10;

void RankingRequestKind(int32_t kind);
// A screen of the requested kind (kind 10: without a kind) under the parent,
// or null when memory runs out.
Ranking::TRoot* RankingCreateScreen(MlTask* parent);
