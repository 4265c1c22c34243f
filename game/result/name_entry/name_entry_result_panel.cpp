// The result panels: the game's total counted up, its character, the
// position it reaches and the name being entered.
#include "game/result/name_entry/name_entry_elements.h"
#include "game/result/name_entry/name_entry_resource.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "sound/manager/sound_manager.h"

using namespace NameEntry;

namespace {

constexpr int32_t kPanelOrder = 3300;
constexpr int32_t kCursorOrder = 3150;
constexpr uint32_t kNameEntryCountCue = 10167;

}  // namespace

TNameEntryResultPanel::TNameEntryResultPanel(MlTask* parent, int32_t value, int32_t chara, int32_t position,
                                             int32_t grade)
    : TNameEntryElement(parent), m_value(value), m_chara(chara), m_position(position), m_grade(grade) {
    // Done here because SetUp may stop early or leave the character picture or label unbuilt,
    // while the destructor calls Term on them regardless.
    m_overlay.Init();
    m_panel.Init();
    m_charaImage.Init();
    m_label.Init();
    for (CSprAnim& c : m_cursors) c.Init();
}

TNameEntryResultPanel::~TNameEntryResultPanel() {
    m_overlay.Term();
    m_panel.Term();
    m_charaImage.Term();
    m_label.Term();
    for (CSprAnim& c : m_cursors) c.Term();
}

bool TNameEntryResultPanel::IsRanked() const { return m_position != kNotRanked; }

int32_t TNameEntryResultPanel::SetUp() {
    if (NameEntryGetInfo() == nullptr || NameEntryGetScene() == nullptr) return 0;
    NameEntryBuildSprite(&m_overlay, INFO_OVERLAY, kPanelOrder);
    NameEntryBuildSprite(&m_panel, INFO_PANEL, kPanelOrder);
    // A character or position outside the record's pictures shows none.
    if (m_chara >= 0 && m_chara < CHARA_IMAGES) NameEntryBuildSprite(&m_charaImage, INFO_CHARA + m_chara, kSpriteOrder);
    if (IsRanked() && m_position >= 0 && m_position < POSITION_LABELS) {
        NameEntryBuildSprite(&m_label, INFO_POSITION + m_position, kSpriteOrder);
    }
    for (int32_t i = 0; i < 3; ++i) NameEntryBuildSprite(&m_cursors[i], INFO_CURSOR + i, kCursorOrder);
    const int32_t voice = NameEntryGetVoice();
    if (voice != kSoundNoVoice) {
        SoundVoiceStop(voice);
        SoundPlayCueOn(voice, NameEntryCue(kNameEntryCountCue), 1.0f);
    }
    return 1;
}

int32_t TNameEntryResultPanel::Update() {
    m_overlay.Update();
    // The latch starts the label's opening animation once; when that ends, the label goes over to
    // animation 1, looping.
    if (!m_labelOn && m_timer >= kLabelFrame) {
        m_labelOn = true;
        if (IsRanked()) NameEntryPlay(&m_label, 0, false);
    }
    // The count-up sound is tied to the same limit at which GetShownValue settles on the final
    // value.
    if (Passed(kCountFrames)) SoundVoiceStop(NameEntryGetVoice());
    if (m_labelOn && IsRanked()) {
        if (m_label.GetAnimation() == 0 && m_label.IsEnd() != 0) NameEntryPlay(&m_label, 1, true);
        m_label.Update();
    }
    // The panel's opening decides for both: the character picture changes to its loop when the
    // panel's animation ends, not when its own does.
    if (m_panel.GetAnimation() == 0 && m_panel.IsEnd() != 0) {
        NameEntryPlay(&m_panel, 1, true);
        NameEntryPlay(&m_charaImage, 1, true);
    }
    m_panel.Update();
    m_charaImage.Update();
    return 0;
}

int32_t TNameEntryResultPanel::GetShownValue() const {
    if (m_timer >= kCountFrames) return m_value;
    // Grows linearly and is cut to a whole number: halfway through, 1235 shows 617. The product is
    // taken in double because value times timer could exceed int32_t; the branch above gives the
    // exact end value.
    return int32_t(int64_t(double(m_value) * double(m_timer) / double(kCountFrames)));
}

bool TNameEntryResultPanel::OverlayColours(uint8_t colours[4][4]) const {
    QvMatrix unused;
    // Takes the corner colours of the overlay's first element, so the total's digits follow the
    // overlay's look; the matrix is an output nobody needs here.
    return NameEntryFirstElement(m_overlay, &unused, colours);
}

int32_t TNameEntryResultPanel::DrawElement() {
    // The overlay is left to the derived classes, which draw it after this and then put the digits
    // on.
    m_panel.Draw(nullptr);
    m_charaImage.Draw(nullptr);
    if (m_labelOn && IsRanked()) m_label.Draw(nullptr);
    if (!m_showName) return 1;
    int32_t cursor = 0;
    // A cursor outside 0 to 2 draws no cursor picture, but the name below is still drawn.
    if (NameEntryGetCursor(&cursor) != 0 && cursor >= 0 && cursor < 3) m_cursors[cursor].Draw(nullptr);
    const SInfoSpr* info = NameEntryGetInfo();
    for (int32_t i = 0; i < 3 && info != nullptr; ++i) {
        // Preset because NameEntryGetChar leaves the variable alone while the resource is not
        // ready.
        char c = NAME_BLANK;
        NameEntryGetChar(i, &c);
        QvMatrix m;
        qvMtxTranslateXYZ(&m, &kQvMtxIdentity, info->Float(INFO_NAME + 2 * i), info->Float(INFO_NAME + 2 * i + 1),
                          0.0f);
        NameEntryDrawLetter(c, &m, nullptr);
    }
    return 1;
}

int32_t TNameEntryTimeResult::DrawElement() {
    TNameEntryResultPanel::DrawElement();
    m_overlay.Draw(nullptr);
    uint8_t colours[4][4] = {};
    const bool coloured = OverlayColours(colours);
    return NameEntryDrawTimeAt(GetShownValue(), nullptr, INFO_TOTAL_TIME, coloured ? colours : nullptr);
}

int32_t TNameEntryScoreResult::DrawElement() {
    TNameEntryResultPanel::DrawElement();
    m_overlay.Draw(nullptr);
    uint8_t colours[4][4] = {};
    const bool coloured = OverlayColours(colours);
    // Six digit pairs take words 225 to 236, so the separator's pair starts at 225 + 12 = 237.
    return NameEntryDrawNumberAt(GetShownValue(), 6, nullptr, INFO_TOTAL_SCORE, INFO_TOTAL_SCORE + 12,
                                 coloured ? colours : nullptr);
}
