/*
 * Draws one row of a ranking page, with a value that counts up from zero to the entry's time or
 * score. A line owns its frame, its position number and a set of anchor sprites, while the
 * letters, digits and icons belong to the page and are lent to its lines. The first Main builds
 * the sprites, and later ones advance them and the count. Drawing places a borrowed sprite on an
 * anchor through DrawAt, which skips a null sprite, so an unknown letter or icon leaves a gap.
 */
#include "framework/core/frame_timer.h"
#include "game/result/ranking/ranking_page.h"
#include "graphics/lib/math/qv_matrix.h"

namespace Ranking {
namespace {

constexpr int32_t kOrderFrame = 1000;
constexpr int32_t kOrderAnchor = 500;
// The place of a character here is its index among the page's letter sprites, A at 0 and ! at 29,
// so the order must match the letter words in the page's info.
constexpr char kAlphabet[INFO_LETTER_COUNT + 1] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ._?!";
constexpr int32_t kTimeModulo = 600000;
constexpr int32_t kScoreModulo = 1000000;

int32_t LetterIndex(char c) {
    for (int32_t i = 0; i < INFO_LETTER_COUNT; ++i) {
        if (kAlphabet[i] == c) return i;
    }
    return -1;
}

}  // namespace

TLine::TLine(TPage* page, const LineLayout& layout, const SRankEntry& entry)
    : ApTask(page), m_page(page), m_layout(layout), m_entry(entry) {
    m_frame.Init();
    m_charaAnchor.Init();
    m_valueAnchor.Init();
    for (CSprAnim& a : m_letterAnchors) a.Init();
    m_position.Init();
}

TLine::~TLine() {
    m_frame.Term();
    m_charaAnchor.Term();
    m_valueAnchor.Term();
    for (CSprAnim& a : m_letterAnchors) a.Term();
    m_position.Term();
}

bool TLine::SetUp() {
    const SInfo* info = m_page->GetInfo();
    const int32_t bank = info->items[INFO_BANK];
    CSprTexList* list = m_page->GetTexList();
    bool ok = m_frame.Create(bank, list, info->items[m_layout.frame], kOrderFrame) != 0;
    // Create stands before the && so that it runs even after an earlier failure. With ok first,
    // one missing sprite would leave the rest unbuilt.
    ok = m_charaAnchor.Create(bank, list, info->items[m_layout.chara], kOrderAnchor) != 0 && ok;
    ok = m_valueAnchor.Create(bank, list, info->items[m_layout.value], kOrderAnchor) != 0 && ok;
    for (int32_t i = 0; i < 3; ++i) {
        ok = m_letterAnchors[i].Create(bank, list, info->items[m_layout.letters[i]], kOrderAnchor) != 0 && ok;
    }
    return m_position.Create(bank, list, info->items[m_layout.position], kOrderFrame) != 0 && ok;
}

void TLine::Update() {
    Advance(&m_frame);
    Advance(&m_charaAnchor);
    Advance(&m_valueAnchor);
    for (CSprAnim& a : m_letterAnchors) Advance(&a);
    Advance(&m_position);
}

void TLine::Main() {
    if (!m_built) {
        m_built = true;
        // Built here and not in the constructor, where the virtual call would not reach
        // TScoreLine. The result is not used: a line with missing sprites runs on with what it
        // has.
        SetUp();
        return;
    }
    Update();
    m_timer += CFrameTimer::GetScaledStep();
}

// A frame without a player counts as done, since otherwise a line whose frame could not be built
// would hold up the time page.
bool TLine::IsDone() const { return m_built && (m_frame.player == nullptr || m_frame.IsEnd() != 0); }

int32_t TLine::ShownValue() const {
    const int64_t value = m_entry.m_Value < 0 ? 0 : m_entry.m_Value;
    if (m_timer >= kCountFrames) return int32_t(value);
    // Grows in proportion to the time: halfway through kCountFrames an entry of 9000 shows 4500.
    // The branch above returns the exact value at the end, free of rounding.
    return int32_t(double(value) * double(m_timer) / double(kCountFrames));
}

void TLine::DrawAt(CSprAnim* sprite, const CSprAnim& anchor, float dx, float dy) {
    if (sprite == nullptr) return;
    QvMatrix m{};
    if (anchor.GetPartMatrix(0, &m) == 0) return;
    // Elements 12 and 13 are the x and y translation. Adding to them directly moves the sprite by
    // the plain offset, unaffected by any scale or rotation in the anchor's matrix.
    m.m[12] += dx;
    m.m[13] += dy;
    uint8_t colours[4][4] = {};
    const bool tinted = anchor.GetPartColors(0, colours) != 0;
    if (tinted) sprite->SetElementColor(colours);
    sprite->Draw(&m);
    // The sprite is shared by the lines of the page, so a tint left on it would carry over to the
    // next use without colours.
    if (tinted) sprite->ClearElementColor();
}

void TLine::Draw() {
    if (!m_built) return;
    m_frame.Draw(nullptr);
    DrawNumber();
    DrawChara();
    DrawValue();
    DrawName();
    DrawGrade();
}

void TLine::DrawNumber() {
    QvMatrix m{};
    if (m_frame.GetPartMatrix(0, &m) != 0) m_position.Draw(&m);
}

void TLine::DrawChara() { DrawAt(m_page->CharaIcon(m_entry.m_Chara), m_charaAnchor, 0.0f, 0.0f); }

void TLine::DrawName() {
    for (int32_t i = 0; i < 3; ++i) {
        DrawAt(m_page->Letter(LetterIndex(m_entry.m_Name[i])), m_letterAnchors[i], 0.0f, 0.0f);
    }
}

void TTimeLine::DrawValue() {
    // Minutes, seconds and hundredths of value mod 600000 (hundredths).
    const int32_t v = ShownValue() % kTimeModulo;
    // For example, 123456 gives 20 minutes, 1234 % 60 = 34 seconds and 56 hundredths. The modulo
    // limits minutes to 99, so two digits suffice.
    const int32_t minutes = v / 6000;
    const int32_t seconds = v / 100 % 60;
    const int32_t hundredths = v % 100;
    const int32_t digits[6] = {minutes / 10, minutes % 10, seconds / 10, seconds % 10, hundredths / 10,
                               hundredths % 10};
    const auto& off = m_page->GetInfo()->time;
    for (int32_t i = 0; i < 6; ++i) DrawAt(m_page->Digit(digits[i]), m_valueAnchor, off[i][0], off[i][1]);
    // The offsets after the six digits are for separators.
    for (int32_t i = 6; i < kTimeOffsets; ++i) DrawAt(m_page->Separator(), m_valueAnchor, off[i][0], off[i][1]);
}

TScoreLine::TScoreLine(TPage* page, const LineLayout& layout, const SRankEntry& entry)
    : TLine(page, layout, entry) {
    m_gradeAnchor.Init();
}

TScoreLine::~TScoreLine() { m_gradeAnchor.Term(); }

bool TScoreLine::SetUp() {
    const SInfo* info = m_page->GetInfo();
    const bool ok = m_gradeAnchor.Create(info->items[INFO_BANK], m_page->GetTexList(),
                                         info->items[m_layout.grade], kOrderAnchor) != 0;
    // The base set-up is called whether or not the grade anchor was created, so the rest of the
    // line is still built.
    return TLine::SetUp() && ok;
}

void TScoreLine::Update() {
    TLine::Update();
    Advance(&m_gradeAnchor);
}

void TScoreLine::DrawValue() {
    // Up to six digits, leading digits left out; the separator from 1000.
    const int32_t v = ShownValue() % kScoreModulo;
    const auto& off = m_page->GetInfo()->score;
    int32_t place = 100000;
    for (int32_t i = 0; i < 6; ++i, place /= 10) {
        // The test on place keeps the units digit, so a score of 0 shows one 0. For 1234 the first
        // two places are skipped and the others keep their fixed offsets, which aligns scores on
        // the right.
        if (place > 1 && v < place) continue;
        DrawAt(m_page->Digit(v / place % 10), m_valueAnchor, off[i][0], off[i][1]);
    }
    if (v >= 1000) DrawAt(m_page->Separator(), m_valueAnchor, off[6][0], off[6][1]);
}

void TScoreLine::DrawGrade() { DrawAt(m_page->GradeIcon(m_entry.m_Grade), m_gradeAnchor, 0.0f, 0.0f); }

}  // namespace Ranking
