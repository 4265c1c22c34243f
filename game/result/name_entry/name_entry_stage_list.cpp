// The stage lists: the time list's eight stage times and the score list's
// nine stage scores followed by their grades.
#include "game/result/name_entry/name_entry_elements.h"
#include "game/result/name_entry/name_entry_resource.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

using namespace NameEntry;

namespace {

// Measured in the units of m_timer from the moment a looping animation starts, not from the
// creation of the list. The score list spends it twice, once on the scores and once on the grades.
constexpr float kListHold = 300.0f;

// Row i of a list at the pair from `rows`, on the anchor sprite's first
// element, in its colours.
template <class DrawRow>
void DrawRows(const CSprAnim& anchor, int32_t rows, int32_t count, DrawRow draw) {
    const SInfoSpr* info = NameEntryGetInfo();
    if (info == nullptr) return;
    QvMatrix base;
    // Zeroed so the array has defined contents, but it reaches the callback only when the anchor
    // yields colours. Otherwise draw gets null, not four black corners.
    uint8_t colours[4][4] = {};
    const bool coloured = NameEntryFirstElement(anchor, &base, colours);
    for (int32_t i = 0; i < count; ++i) {
        QvMatrix m;
        // Positions are stored as x, y pairs, so row 3 reads words rows + 6 and rows + 7. They are
        // offsets from the anchor's matrix, so the rows follow the anchor sprite as it animates.
        qvMtxTranslateXYZ(&m, &base, info->Float(rows + 2 * i), info->Float(rows + 2 * i + 1), 0.0f);
        draw(i, &m, coloured ? colours : nullptr);
    }
}

}  // namespace

TNameEntryStageList::TNameEntryStageList(MlTask* parent, int32_t frameWord)
    : TNameEntryElement(parent), m_frameWord(frameWord) {
    m_frame.Init();
}

TNameEntryStageList::~TNameEntryStageList() { m_frame.Term(); }

// Returns 0 before any sprite is built when the info or the scene is missing. The derived lists
// call this first and stop on 0, so they build nothing of their own either.
int32_t TNameEntryStageList::SetUp() {
    if (NameEntryGetInfo() == nullptr || NameEntryGetScene() == nullptr) return 0;
    NameEntryBuildSprite(&m_frame, m_frameWord, kSpriteOrder);
    return 1;
}

// Runs the frame through three phases: 0 waits for the opening animation to end, 1 stays until
// m_leave is set, 2 plays the closing animation. Returns 1 once that has ended, and again on later
// calls, as the phase stays at 2.
int32_t TNameEntryStageList::Update() {
    int32_t finished = 0;
    if (m_phase == 0 && m_frame.IsEnd() != 0) {
        NameEntryPlay(&m_frame, 1, true);
        m_phase = 1;
    } else if (m_phase == 1 && m_leave) {
        // The derived lists set m_leave after calling this method, so the closing animation starts
        // on the update after the request.
        NameEntryPlay(&m_frame, 2, false);
        m_phase = 2;
    } else if (m_phase == 2 && m_frame.IsEnd() != 0) {
        finished = 1;
    }
    // Advanced after the phase test, so an animation chosen above already moves in the same call.
    m_frame.Update();
    return finished;
}

int32_t TNameEntryStageList::DrawElement() { return m_frame.Draw(nullptr); }

TNameEntryTimeList::TNameEntryTimeList(MlTask* parent, const int32_t* times)
    : TNameEntryStageList(parent, INFO_TIME_FRAME) {
    // Copies kRows values, so the caller's array must hold at least that many but need not outlive
    // the constructor.
    for (int32_t i = 0; i < kRows; ++i) m_times[i] = times[i];
    m_title.Init();
}

TNameEntryTimeList::~TNameEntryTimeList() { m_title.Term(); }

int32_t TNameEntryTimeList::SetUp() {
    if (TNameEntryStageList::SetUp() == 0) return 0;
    NameEntryBuildSprite(&m_title, INFO_TIME_TITLE, kSpriteOrder);
    return 1;
}

int32_t TNameEntryTimeList::Update() {
    // The base goes first because the tests below read m_phase. The title then changes animation
    // in the same update as the frame.
    const int32_t finished = TNameEntryStageList::Update();
    // Comparing with the current animation makes this run once per phase. Without it the title
    // would restart on each update and m_loopStart would keep moving, so the hold would not run
    // out.
    if (m_phase == 1 && m_title.GetAnimation() != 1) {
        NameEntryPlay(&m_title, 1, true);
        m_loopStart = m_timer;
    } else if (m_phase == 2 && m_title.GetAnimation() != 2) {
        NameEntryPlay(&m_title, 2, false);
    }
    // A negative m_loopStart means the loop has not begun. If it began at 40, the list asks to
    // leave once m_timer reaches 340.
    if (m_loopStart >= 0.0f && m_timer - m_loopStart >= kListHold) m_leave = true;
    m_title.Update();
    return finished;
}

int32_t TNameEntryTimeList::DrawElement() {
    DrawRows(m_title, INFO_TIME_ROWS, kRows, [this](int32_t i, const QvMatrix* m, const uint8_t (*c)[4]) {
        NameEntryDrawTime(m_times[i], m, c);
    });
    return TNameEntryStageList::DrawElement();
}

TNameEntryScoreList::TNameEntryScoreList(MlTask* parent, const int32_t* scores, const int32_t* grades)
    : TNameEntryStageList(parent, INFO_SCORE_FRAME) {
    for (int32_t i = 0; i < kRows; ++i) {
        m_scores[i] = scores[i];
        m_grades[i] = grades[i];
    }
    m_scoreTitle.Init();
    m_gradeFrame.Init();
    m_gradeTitle.Init();
}

TNameEntryScoreList::~TNameEntryScoreList() {
    m_scoreTitle.Term();
    m_gradeFrame.Term();
    m_gradeTitle.Term();
}

int32_t TNameEntryScoreList::SetUp() {
    if (TNameEntryStageList::SetUp() == 0) return 0;
    NameEntryBuildSprite(&m_scoreTitle, INFO_SCORE_TITLE, kSpriteOrder);
    NameEntryBuildSprite(&m_gradeFrame, INFO_GRADE_FRAME, kSpriteOrder);
    NameEntryBuildSprite(&m_gradeTitle, INFO_GRADE_TITLE, kSpriteOrder);
    return 1;
}

// The scores open, hold and close, then the grades do the same in their place, while the base
// class keeps the frame looping behind both. m_step drives this sequence apart from the frame's
// own m_phase, and m_mark holds the time of the last step change.
int32_t TNameEntryScoreList::Update() {
    const int32_t finished = TNameEntryStageList::Update();
    switch (m_step) {
        case 1:
            if (m_scoreTitle.IsEnd() != 0) {
                NameEntryPlay(&m_scoreTitle, 1, true);
                m_mark = m_timer;
                m_step = 2;
            }
            break;
        case 2:
            if (m_timer - m_mark >= kListHold) {
                NameEntryPlay(&m_scoreTitle, 2, false);
                m_mark = m_timer;
                m_step = 3;
            }
            break;
        case 3:
            // The grades start only when the score title has finished closing, so the two never
            // share the rows.
            if (m_scoreTitle.IsEnd() != 0) {
                NameEntryPlay(&m_gradeFrame, 0, false);
                NameEntryPlay(&m_gradeTitle, 0, false);
                m_mark = m_timer;
                m_step = 4;
            }
            break;
        case 4:
            // The grade frame's end decides for both sprites; the title's own end is not tested.
            if (m_gradeFrame.IsEnd() != 0) {
                NameEntryPlay(&m_gradeFrame, 1, true);
                NameEntryPlay(&m_gradeTitle, 1, true);
                m_mark = m_timer;
                m_step = 5;
            }
            break;
        case 5:
            if (m_timer - m_mark >= kListHold) {
                NameEntryPlay(&m_gradeFrame, 2, false);
                NameEntryPlay(&m_gradeTitle, 2, false);
                m_mark = m_timer;
                // Set only after the second hold, which keeps the frame in its loop through scores
                // and grades alike. From here the end of the list depends on the frame's closing
                // animation, not on the grade sprites.
                m_leave = true;
                m_step = 6;
            }
            break;
        default:
            break;
    }
    // Tested after the switch, so on the change from step 3 to 4 the grade sprites already advance
    // in that call. The set that is not showing stands still.
    if (m_step <= 3) {
        m_scoreTitle.Update();
    } else {
        m_gradeFrame.Update();
        m_gradeTitle.Update();
    }
    return finished;
}

int32_t TNameEntryScoreList::DrawElement() {
    if (m_step <= 3) {
        DrawRows(m_scoreTitle, INFO_SCORE_ROWS, kRows, [this](int32_t i, const QvMatrix* m, const uint8_t (*c)[4]) {
            NameEntryDrawStageScore(m_scores[i], m, c);
        });
    } else {
        // The grades reuse the positions of the scores but hang on the grade title, so grade i
        // appears where score i was.
        DrawRows(m_gradeTitle, INFO_SCORE_ROWS, kRows, [this](int32_t i, const QvMatrix* m, const uint8_t (*c)[4]) {
            NameEntryDrawStageGrade(m_grades[i], m, c);
        });
        m_gradeFrame.Draw(nullptr);
    }
    return TNameEntryStageList::DrawElement();
}
