/*
 * Plays the mission title over and over during the fight. Build makes the handles once from the
 * layout's words. Update picks a display while m_display is 0; Play then runs it and sets 0 again
 * when its leading handle ends, noting in m_previous which one it was. DrawOverlay draws the
 * handles that Update is playing, so the branches by kind in both must agree. The title is read
 * again for each round, but the picture handle stays the one chosen in Build.
 */
#include "game/sprite/fight_overlay/mission_title_disp.h"

#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "game/stage/scene/scene_table.h"

namespace {

constexpr int32_t kTitleShowTitle = 1, kTitleShowSecond = 2;
constexpr SMissionTitle kTitleOfLinkBattle = {0, 3, 0, 2};
constexpr int32_t kTitleExtraPicture = 2;

}  // namespace

TMissionTitleDisp::TMissionTitleDisp(MlTask* parent, const SOverlayLayout* layout) : TLoadTask(parent, layout) {
    // The destructor releases the handles even when Build never ran, so they must be made empty
    // here.
    InitHandles(m_handles, kHandles);
    InitHandles(m_digits, 10);
    m_display = 0;
    m_previous = 0;
}

TMissionTitleDisp::~TMissionTitleDisp() {
    TermHandles(m_handles, kHandles);
    TermHandles(m_digits, 10);
}

bool TMissionTitleDisp::GetResultInfo() {
    if (IsLinkBattle()) {
        m_title = kTitleOfLinkBattle;
        return true;
    }
    return FindSceneTitle(GetSceneNo(), &m_title);
}

int32_t TMissionTitleDisp::IsDataReady() {
    // A null layout is caught before Word reads through it, and the task then ends.
    return m_layout != nullptr && DataBank_IsReady(Word(OVERLAY_TITLE_BANK)) ? 1 : 0;
}

int32_t TMissionTitleDisp::Build() {
    if (!GetResultInfo()) return 0;
    // The picture selects a layout word: one outside the table ends the task.
    if (m_title.picture < 0 || m_title.picture >= OVERLAY_PICTURE_COUNT) {
        PlErrorPrintf("TMissionTitleDisp: picture %d of scene %d is outside the layout", int(m_title.picture),
                      int(m_title.scene));
        return 0;
    }
    const int32_t bank = Word(OVERLAY_TITLE_BANK);
    BuildTexture(bank, Word(OVERLAY_TITLE_TEXTURE), Word(OVERLAY_TITLE_TEX_LIST));
    // The order must follow the handle enum, since the loop pairs items[i] with m_handles[i]. The
    // extra picture is the same whatever the title.
    const int32_t items[kHandles] = {Word(OVERLAY_TITLE_T1),
                                     Word(OVERLAY_TITLE_T1 + 1),
                                     Word(OVERLAY_TITLE_T1 + 2),
                                     Word(OVERLAY_TITLE_PICTURES + m_title.picture),
                                     Word(OVERLAY_TITLE_PICTURES + kTitleExtraPicture),
                                     Word(OVERLAY_TITLE_S)};
    for (int32_t i = 0; i < kHandles; ++i) m_handles[i].Create(bank, m_texList, items[i], OVERLAY_PRIORITY);
    for (int32_t i = 0; i < 10; ++i)
        m_digits[i].Create(bank, m_texList, Word(OVERLAY_TITLE_DIGITS + i), OVERLAY_PRIORITY);
    return 1;
}

void TMissionTitleDisp::Play(std::initializer_list<int32_t> handles, int32_t last, bool digits) {
    for (int32_t h : handles) m_handles[h].Update();
    if (digits) {
        for (CSprAnim& d : m_digits) d.Update();
    }
    // Only this handle decides the end; the others go back to frame 0 with it, finished or not.
    if (m_handles[last].IsEnd() == 0) return;
    for (int32_t h : handles) m_handles[h].SetFrame(0.0f);
    if (digits) {
        for (CSprAnim& d : m_digits) d.SetFrame(0.0f);
    }
    m_previous = m_display;
    m_display = 0;
}

int32_t TMissionTitleDisp::Update() {
    // Outside play the display holds its frame and the task stays alive.
    if (!IsFighting()) return 0;
    switch (m_display) {
    case 0:
        if (!GetResultInfo()) return 1;
        // A link battle goes 1, 2, 1, 2: m_previous starts at 0, so the title comes first, and the
        // second display follows only it.
        m_display = IsLinkBattle() && m_previous == kTitleShowTitle ? kTitleShowSecond : kTitleShowTitle;
        break;
    case kTitleShowTitle:
        // A kind other than 1 to 3 never reaches Play, so display 1 stays on with nothing drawn.
        if (m_title.kind == 1) {
            Play({kT1, kPicture}, kT1, true);
        } else if (m_title.kind == 2) {
            Play({kT2, kPicture}, kPicture, false);
        } else if (m_title.kind == 3) {
            Play({kT1, kT3, kExtra}, kT1, false);
        }
        break;
    case kTitleShowSecond:
        Play({kSecond}, kSecond, false);
        break;
    default:
        break;
    }
    return 0;
}

void TMissionTitleDisp::DrawOverlay() {
    const float* pos = m_layout->position;
    if (m_display == kTitleShowSecond) {
        m_handles[kSecond].Draw(nullptr);
        return;
    }
    if (m_display != kTitleShowTitle) return;
    switch (m_title.kind) {
    case 1:
        m_handles[kT1].Draw(nullptr);
        // Number 42 draws shapes 4 and 2, number 7 draws 0 and 7, and hundreds are dropped.
        DrawAt(&m_digits[(m_title.number / 10) % 10], pos[4], pos[5]);
        DrawAt(&m_digits[m_title.number % 10], pos[6], pos[7]);
        m_handles[kPicture].Draw(nullptr);
        break;
    case 2:
        m_handles[kT2].Draw(nullptr);
        m_handles[kPicture].Draw(nullptr);
        break;
    case 3:
        m_handles[kT1].Draw(nullptr);
        m_handles[kT3].Draw(nullptr);
        m_handles[kExtra].Draw(nullptr);
        break;
    default:
        break;
    }
}
