/*
 * Runs one ranking screen as a state machine: it starts a movie and a fade-in, waits for the
 * sprite bank, shows pages one after another, then fades to black and raises the finished flag. A
 * budget charged per page decides how many pages fit. g_module carries the next page and movie
 * from one screen to the next, so screens made without a kind continue the rotation. TRoot is the
 * parent of its pages: it polls the current page's finished flag, kills that page and creates the
 * next.
 */
#include "game/result/ranking/ranking_screen.h"

#include <initializer_list>

#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/core/clock.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "game/result/ranking/ranking_page.h"
#include "sound/manager/sound_manager.h"
#include "sound/movie/task/movie_task.h"

namespace Ranking {
namespace {

constexpr int32_t kMovieRow = 0;
constexpr int32_t kFirstRankingMovie = 6;
constexpr int32_t kMovieCount = 3;
constexpr int32_t kPageCount = 7;
// Character row for each page number. Entry 0 is the time page, which has no row; pages 1 to 3 and
// 4 to 6 form the two groups that a screen without a kind starts at 1 or 4.
constexpr int32_t kPageRows[kPageCount] = {-1, 1, 0, 4, 3, 2, 5};

struct Module {
    int32_t kind = RANKING_KIND_NONE;
    int32_t page = 0;
    int32_t movie = 0;
    bool hold = false;
};
Module g_module;

struct KindRow {
    int32_t page, movie, budget;
};
// Start page, movie index and budget for a requested kind. A budget of 60 pays for one time page
// or three character pages, and 20 for a single character page, so kind 2 shows pages 4, 5 and 6
// while kind 6 shows only page 4.
KindRow KindTable(int32_t kind) {
    switch (kind) {
        case 1: return {1, 1, 60};
        case 2: return {4, 2, 60};
        case 3: return {1, 1, 20};
        case 4: return {2, 1, 20};
        case 5: return {3, 1, 20};
        case 6: return {4, 2, 20};
        case 7: return {5, 2, 20};
        case 8: return {6, 2, 20};
        default: return {0, 0, 60};
    }
}

constexpr SInfo MakeInfo(int32_t bank, float scale) {
    SInfo info{};
    // Each word first gets its own index as its item number, so the first digit is item 33; only
    // the three words set below differ.
    for (int32_t i = 0; i < INFO_ITEM_WORDS; ++i) info.items[i] = i;
    info.items[INFO_BANK] = bank;
    info.items[INFO_SCENE] = 123;
    info.items[INFO_TEX_LIST] = 122;
    constexpr float time[kTimeOffsets][2] = {{-77, 0}, {-48, 0}, {-13, 0}, {16, 0},  {59, 0},
                                             {88, 0},  {-30, -20}, {34, -20}, {44, -20}};
    constexpr float score[kScoreOffsets][2] = {{-77, 0}, {-47, 0}, {-17, 0}, {21, 0},
                                               {51, 0},  {81, 0},  {1, 17}};
    for (int32_t i = 0; i < kTimeOffsets; ++i) {
        info.time[i][0] = time[i][0] * scale;
        info.time[i][1] = time[i][1] * scale;
    }
    for (int32_t i = 0; i < kScoreOffsets; ++i) {
        info.score[i][0] = score[i][0] * scale;
        info.score[i][1] = score[i][1] * scale;
    }
    return info;
}

int64_t NowMsec() { return int64_t(PlSysClockCountToMsec(uint64_t(PlSysClockGetCount()))); }

void DrawBars() {
    constexpr uint32_t kBlack = 0xFF000000u;
    HyDrawContext* saved = HyDrawContextGetCurrent();
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    for (float top : {0.0f, 432.0f}) {
        const HyPrimColorVertex v[4] = {{0.0f, top, 0.0f, kBlack},
                                        {640.0f, top, 0.0f, kBlack},
                                        {0.0f, top + 48.0f, 0.0f, kBlack},
                                        {640.0f, top + 48.0f, 0.0f, kBlack}};
        if (HyPrimBegin() != 1) break;
        HyPrimSetType(4, 1);
        HyPrimAddBatchColor(v, 4, 4, &kQvMtxIdentity);
        HyPrimEnd();
    }
    HyDrawContextSetCurrent(saved);
}

}  // namespace

const SInfo kInfo = MakeInfo(428, 1.0f);
const SInfo kInfoSmall = MakeInfo(429, 0.5f);

const SInfo* InfoForScreen() { return ScreenModeGet() == 1 ? &kInfoSmall : &kInfo; }

int32_t GetRequestedKind() { return g_module.kind; }
int32_t GetPageIndex() { return g_module.page; }
int32_t GetMovieIndex() { return g_module.movie; }
bool IsPageHold() { return g_module.hold; }
void SetPageHold(bool on) { g_module.hold = on; }
void ResetModule() { g_module = Module{}; }
int32_t PageRow(int32_t page) { return page >= 1 && page < kPageCount ? kPageRows[page] : -1; }

TRoot::TRoot(MlTask* parent) : ApTask(parent) {
    m_budget = 60;
    // Goes back to the first page of the group, because an earlier screen may have stopped
    // partway: with page 3 stored, this one starts at 1. Page 0 stays as it is.
    if (g_module.page >= 1 && g_module.page <= 3) g_module.page = 1;
    if (g_module.page >= 4 && g_module.page <= 6) g_module.page = 4;
    Start("Ranking::TRoot::TRoot(ApTask *)");
}

TRoot::TRoot(MlTask* parent, int32_t kind) : ApTask(parent) {
    const KindRow row = KindTable(kind);
    g_module.page = row.page;
    g_module.movie = row.movie;
    m_budget = row.budget;
    Start("Ranking::TRoot::TRoot(ApTask *, signed int)");
}

void TRoot::Start(const char* tag) {
    m_info = InfoForScreen();
    DataBank_RequestLoad(tag, m_info->items[INFO_BANK]);
    m_startMsec = NowMsec();
    // Pages draw from state 3 on.
    SetFlags(GetFlags() | ML_TASK_SKIP_CHILDREN_DRAW);
}

TRoot::~TRoot() {
    MovieStop(kMovieRow);
    SoundStopAll();
    DataBank_RequestRelease("Ranking::TRoot::~TRoot()", m_info->items[INFO_BANK]);
    // Moves on however the screen ended. The index can reach 3 here; state 1 of a later screen
    // wraps it to 0.
    ++g_module.movie;
}

void TRoot::FadeOut() {
    Fade_OutToBlack(kFadeFrames);
    m_state = 5;
}

bool TRoot::CreatePage() {
    if (m_page != nullptr) m_page->Kill();
    m_page = nullptr;
    const int32_t index = g_module.page >= 0 && g_module.page < kPageCount ? g_module.page : 0;
    // Charged before the test, so a refused page leaves g_module.page alone and a later screen
    // without a kind can begin there. Over pages 1 to 3 a budget of 60 goes to 40, 20 and 0, then
    // -20 refuses page 4.
    m_budget -= index == 0 ? kTimePageCost : kCharaPageCost;
    if (m_budget < 0) return false;
    if (index == 0) {
        m_page = new TTimePage(this, m_info);
    } else {
        m_page = new TCharaPage(this, m_info, kPageRows[index]);
    }
    if (m_page == nullptr) return false;
    g_module.page = index + 1 < kPageCount ? index + 1 : 0;
    return true;
}

void TRoot::Main() {
    // Tested ahead of the switch for states 0 to 4, so neither a slow bank nor a long page
    // outlasts the cut. State 5 is left out, or the fade would start again on each call.
    if (m_state < 5 && NowMsec() - m_startMsec > kCutMsec) FadeOut();
    switch (m_state) {
        case 0:
            m_state = 1;
            return;
        case 1:
            SoundStopAll();
            if (g_module.movie > kMovieCount - 1) g_module.movie = 0;
            MoviePrepare(kMovieRow, kFirstRankingMovie + g_module.movie, 1, 0);
            MovieStart(kMovieRow);
            Fade_Reset();
            Fade_InFromBlack(kFadeFrames);
            m_state = 2;
            return;
        case 2:
            if (NowMsec() - m_startMsec > kBankWaitMsec) {
                FadeOut();
            } else if (DataBank_IsReady(m_info->items[INFO_BANK])) {
                m_state = 3;
            }
            return;
        case 3:
            SetFlags(GetFlags() & ~uint32_t(ML_TASK_SKIP_CHILDREN_DRAW));
            if (CreatePage()) {
                m_state = 4;
            } else {
                FadeOut();
            }
            return;
        case 4:
            // A finished page is replaced within the same call. When the budget is used up,
            // CreatePage has already killed the old page and returns false.
            if (m_page != nullptr && (m_page->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0 && !CreatePage()) {
                FadeOut();
            }
            return;
        case 5:
            if (Fade_IsDone()) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 6;
            }
            return;
        default:
            return;
    }
}

void TRoot::Draw() {
    if (ScreenModeGet() == 1) DrawBars();
}

}  // namespace Ranking

void RankingRequestKind(int32_t kind) { Ranking::g_module.kind = kind; }

Ranking::TRoot* RankingCreateScreen(MlTask* parent) {
    // The kind is not cleared here, so later screens also restart at its page until another
    // request or ResetModule.
    const int32_t kind = Ranking::g_module.kind;
    if (kind == RANKING_KIND_NONE) return new Ranking::TRoot(parent);
    return new Ranking::TRoot(parent, kind);
}
