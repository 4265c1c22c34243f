/*
 * Runs two kinds of ranking page: one shows ten times in groups, the other shows the scores of one
 * character row. TPage::Main waits for the data bank, builds the sprites, then calls the derived
 * Update until it reports the end, and sets the finished status. The lines are child tasks that
 * run by themselves and borrow the page's letters, digits and icons. The page hold is shared
 * state: while it is set, Advance leaves the sprites of pages and lines alike where they are.
 */
#include "game/result/ranking/ranking_page.h"

#include <initializer_list>

#include "engine/data_bank/data_bank.h"
#include "framework/core/frame_timer.h"
#include "game/result/ranking/ranking_table.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "graphics/lib/math/qv_matrix.h"

namespace Ranking {
namespace {

constexpr int32_t kOrderFront = 2000;
constexpr int32_t kOrderBack = 1000;
constexpr int32_t kOrderMiddle = 500;
constexpr int32_t kOrderPicture = 100;
constexpr int32_t kOrderGrade = 10;

float FrameAdvance() { return CFrameTimer::GetScaledStep(); }

void Term(CSprAnim* sprites, int32_t count) {
    for (int32_t i = 0; i < count; ++i) sprites[i].Term();
}
void Init(CSprAnim* sprites, int32_t count) {
    for (int32_t i = 0; i < count; ++i) sprites[i].Init();
}

// Slot layouts of the time page: line slots 0..2 and the first place.
LineLayout SlotLayout(int32_t slot) {
    // The + 1 skips the entry of the first place, which has its own layout below. Slot 1 thus
    // takes frame INFO_FRAME + 2 and letter anchors 6 to 8. The position word is a default that
    // the callers replace.
    return {INFO_FRAME + 1 + slot,
            INFO_CHARA_ANCHOR + 1 + slot,
            INFO_GRADE_ANCHOR + slot,
            INFO_VALUE_ANCHOR + 1 + slot,
            {INFO_LETTER_ANCHOR + 3 * (slot + 1), INFO_LETTER_ANCHOR + 3 * (slot + 1) + 1,
             INFO_LETTER_ANCHOR + 3 * (slot + 1) + 2},
            INFO_POSITION};
}
const LineLayout kFirstPlace = {INFO_FRAME,         INFO_CHARA_ANCHOR,
                                INFO_GRADE_ANCHOR,  INFO_VALUE_ANCHOR,
                                {INFO_LETTER_ANCHOR, INFO_LETTER_ANCHOR + 1, INFO_LETTER_ANCHOR + 2},
                                INFO_POSITION};

// An entry that cannot be read shows 0 and "!!!".
SRankEntry Unreadable() {
    SRankEntry e{};
    // An index of -1 makes CharaIcon and GradeIcon return null, so no icon is drawn.
    e.m_Chara = -1;
    e.m_Grade = -1;
    e.m_Name[0] = e.m_Name[1] = e.m_Name[2] = '!';
    return e;
}

}  // namespace

// Used in place of a direct Update so that the hold stops a sprite. The count-up timer of a line
// does not go through here and runs on during a hold.
void Advance(CSprAnim* sprite) {
    if (!IsPageHold()) sprite->Update();
}

TPage::TPage(MlTask* parent, const SInfo* info) : ApTask(parent), m_info(info) {
    Init(m_letters, INFO_LETTER_COUNT);
    Init(m_digits, 10);
    m_separator.Init();
    Init(m_charaIcons, INFO_CHARA_ICON_COUNT);
    Init(m_gradeIcons, INFO_GRADE_ICON_COUNT);
    m_background.Init();
}

TPage::~TPage() {
    Term(m_letters, INFO_LETTER_COUNT);
    Term(m_digits, 10);
    m_separator.Term();
    Term(m_charaIcons, INFO_CHARA_ICON_COUNT);
    Term(m_gradeIcons, INFO_GRADE_ICON_COUNT);
    m_background.Term();
    // Deleted after the sprites built on it are terminated; those of the derived page went
    // earlier, in its own destructor.
    delete m_texList;
}

bool TPage::IsBankReady() { return DataBank_IsReady(m_info->items[INFO_BANK]); }

bool TPage::Build(CSprAnim* sprite, int32_t word, int32_t order) {
    return sprite->Create(m_info->items[INFO_BANK], m_texList, m_info->items[word], order) != 0;
}

bool TPage::SetUp() {
    const int32_t bank = m_info->items[INFO_BANK];
    // Must exist before SetUpPage, because Build passes it to each sprite it creates.
    m_texList = SprNewTexListFromBank(bank, m_info->items[INFO_TEX_LIST]);
    if (m_texList == nullptr) return false;
    m_texList->SetTexture(SprTextureFromBank(bank, m_info->items[INFO_SCENE]));
    return SetUpPage();
}

bool TPage::SetUpCommon() {
    bool ok = true;
    // Build comes before && ok so that one failure does not stop the remaining sprites from being
    // built.
    for (int32_t i = 0; i < INFO_LETTER_COUNT; ++i) ok = Build(&m_letters[i], INFO_LETTER + i, kOrderMiddle) && ok;
    for (int32_t i = 0; i < 10; ++i) ok = Build(&m_digits[i], INFO_DIGIT + i, kOrderMiddle) && ok;
    ok = Build(&m_separator, INFO_SEPARATOR, kOrderMiddle) && ok;
    for (int32_t i = 0; i < INFO_CHARA_ICON_COUNT; ++i) {
        ok = Build(&m_charaIcons[i], INFO_CHARA_ICON + i, kOrderPicture) && ok;
    }
    for (int32_t i = 0; i < INFO_GRADE_ICON_COUNT; ++i) {
        ok = Build(&m_gradeIcons[i], INFO_GRADE_ICON + i, kOrderGrade) && ok;
    }
    return Build(&m_background, INFO_BACKGROUND, kOrderBack) && ok;
}

// Out of range gives null, which TLine::DrawAt skips. This covers the -1 that LetterIndex returns
// for a character outside the alphabet.
CSprAnim* TPage::Letter(int32_t index) {
    return index >= 0 && index < INFO_LETTER_COUNT ? &m_letters[index] : nullptr;
}
CSprAnim* TPage::Digit(int32_t digit) { return digit >= 0 && digit < 10 ? &m_digits[digit] : nullptr; }
CSprAnim* TPage::CharaIcon(int32_t chara) {
    return chara >= 0 && chara < INFO_CHARA_ICON_COUNT ? &m_charaIcons[chara] : nullptr;
}
CSprAnim* TPage::GradeIcon(int32_t grade) {
    return grade >= 0 && grade < INFO_GRADE_ICON_COUNT ? &m_gradeIcons[grade] : nullptr;
}

// State 0 waits for the bank, 1 builds, 2 runs and 3 has ended. Waiting, building and the first
// update fall in separate calls, as each case returns.
void TPage::Main() {
    switch (m_state) {
        case 0:
            if (IsBankReady()) m_state = 1;
            return;
        case 1:
            if (SetUp()) {
                m_state = 2;
            } else {
                m_state = 3;
                // A failed set-up finishes the task as well, so whoever waits on the status is not
                // left hanging.
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            }
            return;
        case 2:
            if (Update()) {
                m_state = 3;
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            }
            return;
        default:
            return;
    }
}

void TPage::Draw() {
    // State 3 is drawn too, so the last image stays up between the finished status and the removal
    // of the task.
    if (m_state == 2 || m_state == 3) DrawPage();
}

// Time page.

TTimePage::TTimePage(MlTask* parent, const SInfo* info) : TPage(parent, info) {
    m_picture.Init();
    Init(m_decorations, 2);
}

TTimePage::~TTimePage() {
    m_picture.Term();
    Term(m_decorations, 2);
}

bool TTimePage::SetUpPage() {
    bool ok = Build(&m_picture, INFO_TIME_PICTURE, kOrderPicture);
    ok = Build(&m_decorations[0], INFO_TIME_DECORATION, kOrderPicture) && ok;
    ok = Build(&m_decorations[1], INFO_TIME_DECORATION + 1, kOrderFront) && ok;
    return SetUpCommon() && ok;
}

// Fills the line slots for the current step. Positions count from 0, so step 1 reads entries 4 to
// 6 and step 3 reads entry 0.
void TTimePage::CreateLines() {
    // Steps 0..2 show positions 7..9, 4..6, 1..3; step 3 the first place.
    const int32_t count = m_step < 3 ? 3 : 1;
    const int32_t first = m_step < 3 ? 7 - 3 * m_step : 0;
    for (int32_t slot = 0; slot < count; ++slot) {
        const int32_t position = first + slot;
        SRankEntry entry{};
        if (RankingGetTopEntry(&entry, position) == 0) entry = Unreadable();
        LineLayout layout = m_step < 3 ? SlotLayout(slot) : kFirstPlace;
        layout.position = INFO_POSITION + position;
        // The line becomes a child task of the page and runs its own Main and Draw; the pointer is
        // kept to ask whether it is done and to kill it.
        m_lines[slot] = new TTimeLine(this, layout, entry);
    }
}

void TTimePage::KillLines() {
    for (TLine*& line : m_lines) {
        if (line != nullptr) line->Kill();
        // Cleared so that Update does not question a killed line. Step 3 fills slot 0 alone, and
        // the other two must be null by then.
        line = nullptr;
    }
}

bool TTimePage::Update() {
    Advance(&m_background);
    // The picture pauses for 1320 frames once the background passes 338.
    if (m_holdPhase == 0 && m_background.GetFrame() > kHoldStartFrame) {
        // Pauses the picture alone. The background and the lines go on, unlike the page hold of
        // the character page.
        m_picture.SetPause(1);
        m_holdPhase = 1;
    } else if (m_holdPhase == 1) {
        m_holdTimer += FrameAdvance();
        if (m_holdTimer >= kPictureHoldFrames) {
            m_picture.SetPause(0);
            m_holdPhase = 2;
        }
    }
    Advance(&m_picture);
    // These two stay on their first frame until the first place is shown, so their animation
    // starts together with that line.
    if (m_step == 3) {
        Advance(&m_decorations[0]);
        Advance(&m_decorations[1]);
    }
    if (m_step < 4) {
        bool done = m_lines[0] != nullptr;
        // Empty slots count as done, which lets step 3 finish with one line. The group is replaced
        // only when its slowest line has ended.
        for (TLine* line : m_lines) done = done && (line == nullptr || line->IsDone());
        if (m_lines[0] == nullptr) {
            // Reached on the first update, since set-up creates no lines for this page.
            CreateLines();
        } else if (done) {
            KillLines();
            // After the first place m_step becomes 4, no further lines are made, and the return
            // below ends the page.
            if (++m_step < 4) CreateLines();
        }
    }
    // The background can end the page early, even if some steps have not been shown.
    return m_step == 4 || m_background.IsEnd() != 0;
}

void TTimePage::DrawPage() {
    m_picture.Draw(nullptr);
    m_decorations[0].Draw(nullptr);
    m_decorations[1].Draw(nullptr);
    m_background.Draw(nullptr);
}

// Character page.

TCharaPage::TCharaPage(MlTask* parent, const SInfo* info, int32_t row) : TPage(parent, info), m_row(row) {
    m_picture.Init();
    Init(m_decorations, 3);
    m_title.Init();
    m_charaPicture.Init();
}

TCharaPage::~TCharaPage() {
    // The hold outlives the page object, so one destroyed in mid-hold has to release it, or the
    // sprites of the next page would stand still.
    SetPageHold(false);
    m_picture.Term();
    Term(m_decorations, 3);
    m_title.Term();
    m_charaPicture.Term();
}

bool TCharaPage::SetUpPage() {
    // Checked before m_row is added to the title and picture words below, where a bad row would
    // select some other entry.
    if (m_row < 0 || m_row >= RANKING_GROUP_ROWS) return false;
    for (int32_t slot = 0; slot < RANKING_GROUP_COUNT; ++slot) {
        SRankEntry entry{};
        if (RankingGetGroupEntry(&entry, m_row, slot) == 0) entry = Unreadable();
        LineLayout layout = SlotLayout(slot);
        layout.position = INFO_POSITION + slot;
        // All the lines are created at once and stay for the life of the page; there are no steps
        // as on the time page.
        m_lines[slot] = new TScoreLine(this, layout, entry);
    }
    bool ok = Build(&m_picture, INFO_CHARA_PICTURE_PAGE, kOrderPicture);
    ok = Build(&m_decorations[0], INFO_CHARA_DECORATION, kOrderBack) && ok;
    ok = Build(&m_decorations[1], INFO_CHARA_DECORATION + 1, kOrderPicture) && ok;
    ok = Build(&m_decorations[2], INFO_CHARA_DECORATION + 2, kOrderPicture) && ok;
    ok = Build(&m_title, INFO_CHARA_TITLE + m_row, kOrderPicture) && ok;
    ok = Build(&m_charaPicture, INFO_CHARA_PICTURE + m_row, kOrderPicture) && ok;
    return SetUpCommon() && ok;
}

bool TCharaPage::Update() {
    // Timed by its own counter because the hold also stops the background, whose frame could not
    // mark the end. Released before the sprites are advanced, so they move again in this same
    // update.
    if (m_holdPhase == 1) {
        m_holdTimer += FrameAdvance();
        if (m_holdTimer >= kHoldFrames) {
            SetPageHold(false);
            m_holdPhase = 2;
        }
    }
    for (CSprAnim* s : {&m_background, &m_picture, &m_decorations[0], &m_decorations[1], &m_decorations[2],
                        &m_title, &m_charaPicture}) {
        Advance(s);
    }
    // Placed after the advance, so the sprites stop on the frame just reached. Phase 2 prevents a
    // second hold, as the background is still past the start frame when the first one ends.
    if (m_holdPhase == 0 && m_background.GetFrame() > kHoldStartFrame) {
        SetPageHold(true);
        m_holdPhase = 1;
    }
    return m_background.IsEnd() != 0;
}

void TCharaPage::DrawPage() {
    QvMatrix m{};
    m_picture.Draw(nullptr);
    m_decorations[0].Draw(nullptr);
    // Decorations 1 and 2 are not drawn themselves. Their first elements carry the title and the
    // character picture, which are left out when the element is absent.
    if (m_decorations[1].GetPartMatrix(0, &m) != 0) m_title.Draw(&m);
    if (m_decorations[2].GetPartMatrix(0, &m) != 0) m_charaPicture.Draw(&m);
    m_background.Draw(nullptr);
}

}  // namespace Ranking
