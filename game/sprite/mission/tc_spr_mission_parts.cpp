/*
 * Provides the panel's label, frame and digits on one shared base. The derived constructors choose
 * the scene item and whether the HUD switch applies, BuildPart fetches the items, and the base's
 * Draw serves all three. Digits replace Main so that they can also choose the player's frame.
 */
#include "game/sprite/mission/tc_spr_mission_parts.h"

#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/mission/mission_spr_bank.h"

namespace {

constexpr int32_t kMissionPartTexList = 31;
constexpr int32_t kMissionPartTexture = 38;
constexpr int32_t kMissionLabelScenes[4] = {15, 5, 16, 3};
constexpr int32_t kMissionFrameScene = 22;
constexpr int32_t kMissionDigitScene = 24;

}  // namespace

TCSprMissionPart::TCSprMissionPart(MlTask* parent, const float placement[4], int32_t sceneItem, bool needsSwitch)
    : TCSpr(parent), m_sceneItem(sceneItem), m_needsSwitch(needsSwitch) {
    SetPlacement(placement);
    m_bank = SPR_MISSION_BANK;
    m_visible = 1;
}

bool TCSprMissionPart::BuildPart() {
    if (!BuildBase(m_bank, m_sceneItem, kMissionPartTexList, kMissionPartTexture)) return false;
    m_player.Setup(m_texList, m_scene, false, 1.0f, GetPriority());
    return true;
}

// The label and the frame: step 0 to 1, built in step 1, evaluated from 2.
void TCSprMissionPart::Main() {
    if (m_step == 0) {
        m_step = 1;
    } else if (m_step == 1) {
        // A failed build leaves m_step at 1 and is tried again on the next call.
        if (BuildPart()) m_step = 2;
    } else {
        m_player.Evaluate(false);
    }
}

void TCSprMissionPart::Draw() {
    // Of the parts here only the label asks for the switch; the frame and digits ignore it.
    if (m_needsSwitch && THudMgr::IsDrawEnabled() == 0) return;
    if (IsAllHidden() != 0 || m_visible == 0 || m_scene == nullptr) return;
    DrawAtPosition();
}

// The base needs its scene item before m_mode is set, so the range test is made twice. Mode 5
// gives scene 15, and GetMode returns 0.
TCSprMissionLabel::TCSprMissionLabel(MlTask* parent, const float placement[4], int32_t mode)
    : TCSprMissionPart(parent, placement, kMissionLabelScenes[mode >= 1 && mode <= 3 ? mode : 0], true),
      m_mode(mode >= 1 && mode <= 3 ? mode : 0) {}


TCSprMissionFrame::TCSprMissionFrame(MlTask* parent, const float placement[4])
    : TCSprMissionPart(parent, placement, kMissionFrameScene, false) {}


TCSprMissionDigit::TCSprMissionDigit(MlTask* parent, const float placement[4], int32_t digit)
    : TCSprMissionPart(parent, placement, kMissionDigitScene, false), m_digit(digit) {}

void TCSprMissionDigit::SetDigit(int32_t digit) {
    // Kept as well as passed on, because Main sets the frame from m_digit once the part is built.
    m_digit = digit;
    m_player.SetFrame(float(digit));
}

void TCSprMissionDigit::Main() {
    if (m_step == 0) {
        // Digits build in their first call, without the waiting step of the label and frame.
        if (!BuildPart()) return;
        m_player.SetAnimation(0);
        m_player.SetFrame(float(m_digit));
        m_step = 1;
        return;
    }
    m_player.Evaluate(false);
}
