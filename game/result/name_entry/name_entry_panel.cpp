/*
 * Turns the gun's aim, trigger and two pedals into edits of the shared name buffer, and ends by
 * storing one ranking entry. SetUp needs the ready resource; Update then hit-tests the aim and
 * lets m_mode decide whether Select, Release or Shoot acts on the result. The letters live in the
 * resource's buffer, so the panel keeps just the selection, the mode and the timing. A confirmed
 * or timed-out name goes through Commit or CommitDefault to the derived class's Insert, and m_done
 * then makes Update answer 1.
 */
#include "game/result/name_entry/name_entry_panel.h"

#include <cstring>

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/bank_data.h"
#include "engine/data_bank/data_bank.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/root/system_root.h"
#include "game/result/name_entry/name_check.h"
#include "game/result/name_entry/name_entry_elements.h"
#include "game/result/name_entry/name_entry_resource.h"
#include "game/result/ranking/ranking_table.h"
#include "game/sprite/timer/tc_spr_timer.h"
#include "sound/manager/sound_manager.h"

using namespace NameEntry;

namespace {

constexpr int32_t kButtonOrder = kSpriteOrder;
constexpr int32_t kPressedOrder = 3150;
constexpr int32_t kRefusalOrder = 3100;
constexpr int32_t kTimerMode = 1;
constexpr char kDefaultName[] = "QZK";

}  // namespace

// The index, 0 to 30, picks both words: button 30 takes animation word 157 and key word 34. Init
// precedes the early return because the destructor calls Term even when no record was found.
TNameEntryButton::TNameEntryButton(MlTask* parent, int32_t index) : ApTask(parent) {
    m_sprite.Init();
    const SInfoSpr* info = NameEntryGetInfo();
    if (info == nullptr) return;
    m_animationWord = INFO_BUTTON + index;
    m_key = info->Int(INFO_BUTTON_KEY + index);
    if (NameEntryBuildSprite(&m_sprite, m_animationWord, kButtonOrder) != 0) NameEntryPlay(&m_sprite, 0, true);
}

TNameEntryButton::~TNameEntryButton() { m_sprite.Term(); }

void TNameEntryButton::SetState(int32_t state) {
    // State to animation (looping?) and draw order.
    static const struct {
        // Rows stand in the enum's order and are indexed directly by state, so RELEASED plays
        // animation 3 and SHOT animation 2, both once.
        int32_t animation;
        bool loop;
        int32_t order;
    } kLook[4] = {{0, true, kButtonOrder}, {1, true, kButtonOrder}, {3, false, kPressedOrder}, {2, false, kPressedOrder}};
    m_state = state;
    NameEntryPlay(&m_sprite, kLook[state].animation, kLook[state].loop);
    m_sprite.SetLayerWord(kLook[state].order);
}

void TNameEntryButton::Main() {
    if (m_state == SHOT && m_sprite.IsEnd() != 0) {
        SetState(HIGHLIGHTED);
    } else if (m_state == RELEASED && m_sprite.IsEnd() != 0) {
        SetState(IDLE);
    }
    m_sprite.Update();
}

void TNameEntryButton::Draw() { m_sprite.Draw(nullptr); }

TNameEntryRefusal::TNameEntryRefusal(MlTask* parent) : ApTask(parent) {
    m_sprite.Init();
    NameEntryBuildSprite(&m_sprite, INFO_REFUSAL, kRefusalOrder);
}

TNameEntryRefusal::~TNameEntryRefusal() { m_sprite.Term(); }

void TNameEntryRefusal::Main() {
    // The test precedes the addition: with a step of 1, 120 calls count up and the 121st raises
    // the flag. The panel's Update sees the flag and kills the task.
    if (m_timer >= kShowFrames) SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
    m_sprite.Update();
    m_timer += NameEntryFrameStep();
}

void TNameEntryRefusal::Draw() { m_sprite.Draw(nullptr); }

TNameEntryPanel::TNameEntryPanel(MlTask* parent) : TNameEntryElement(parent) {}

int32_t TNameEntryPanel::SetUp() {
    const SInfoSpr* info = NameEntryGetInfo();
    if (info == nullptr) return 0;
    auto* areas = dynamic_cast<CBankData*>(DataBank_GetItem(info->Int(INFO_BANK), info->Int(INFO_AREA_ITEM)));
    if (areas != nullptr && areas->GetData() != nullptr) {
        CAreaShape::Init(&m_areas, areas->GetData(), areas->GetDataSize());
    }
    for (int32_t i = 0; i < BUTTONS; ++i) m_buttons[i] = new TNameEntryButton(this, i);
    GameTimerSetLimit(kLimitSeconds);
    GameTimerStart();
    const TCSprInfo place{info->Float(INFO_TIMER), info->Float(INFO_TIMER + 1), float(kSpriteOrder)};
    const int32_t record[1] = {kTimerMode};
    m_countdown = new TCSprTimer(this, &place, record, 0);
    if (IsOverseasRegion() != 0) {
        m_instruction = new TNameEntryOverseasText(this);
    } else {
        m_instruction = new TNameEntryHomeText(this);
    }
    AppTraceFlow("name-entry", 0);
    return 1;
}

int32_t TNameEntryPanel::HitTest(float x, float y) const {
    const SAreaPoint point{x, y};
    int32_t key = 0;
    if (m_areas.Test(&point, &key) == 0) return -1;
    // Areas are tied to buttons by key, not by order; with equal keys the lowest button index
    // wins. Update tests for >= 0 and for -1, so a -2 neither selects nor releases anything.
    for (int32_t i = 0; i < BUTTONS; ++i) {
        if (m_buttons[i] != nullptr && m_buttons[i]->GetKey() == key) return i;
    }
    return -2;
}

void TNameEntryPanel::Select(int32_t i) {
    if (i == m_selected) return;
    m_buttons[i]->SetState(TNameEntryButton::HIGHLIGHTED);
    m_selected = i;
    SoundPlaySe(NameEntryCue(kSelectCue));
    // Catches a button still HIGHLIGHTED though no longer selected: the idle end of MODE_SHOT
    // clears m_selected without touching its button.
    for (int32_t n = 0; n < BUTTONS; ++n) {
        if (n != i && m_buttons[n]->GetState() == TNameEntryButton::HIGHLIGHTED) {
            m_buttons[n]->SetState(TNameEntryButton::IDLE);
        }
    }
}

void TNameEntryPanel::Release() {
    if (m_selected == kNone) return;
    m_buttons[m_selected]->SetState(TNameEntryButton::RELEASED);
    m_selected = kNone;
}

void TNameEntryPanel::Refuse() {
    NameEntrySetCursorLast();
    // Update drops a finished message before it handles input, so a pointer found here is a
    // message still running, whose time starts again.
    if (m_refusal != nullptr) {
        m_refusal->Restart();
    } else {
        m_refusal = new TNameEntryRefusal(this);
    }
}

bool TNameEntryPanel::Shoot() {
    if (m_selected == kNone) return false;
    const int32_t i = m_selected;
    if (i == END_BUTTON) {
        if (Commit() != 0) {
            m_done = 1;
        } else {
            Refuse();
        }
    } else {
        NameEntryPutAlphabetLetter(i);
    }
    m_buttons[i]->SetState(TNameEntryButton::SHOT);
    SoundPlaySe(NameEntryCue(i == END_BUTTON ? kEndCue : kLetterCue));
    return true;
}

int32_t TNameEntryPanel::Update() {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    if (block == nullptr || m_done != 0) return 1;
    if (m_refusal != nullptr && (m_refusal->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) {
        m_refusal->Kill();
        m_refusal = nullptr;
    }
    // Handled before input, so a shot in the frame where the countdown reads 0 is ignored. If the
    // entered name cannot be stored, the default is tried, and the entry ends either way.
    if (GameTimerGetRemain() == 0.0f) {
        if (Commit() == 0) CommitDefault();
        m_done = 1;
        return 1;
    }
    const InputFrame& in = block->slot[0].input;
    if (in.pedalAPressed != 0 && NameEntryAdvanceCursor() == 0) SoundPlaySe(NameEntryCue(kRefuseCue));
    if (in.pedalBPressed != 0 && NameEntryBackspace() == 0) SoundPlaySe(NameEntryCue(kRefuseCue));
    const int32_t hit = HitTest(float(in.x), float(in.y));
    switch (m_mode) {
        case MODE_AIMING:
            if (hit >= 0) {
                Select(hit);
                m_mode = MODE_SELECTED;
                m_activity = m_timer;
            }
            break;
        case MODE_SELECTED:
            // The trigger is tested before the aim, so the shot goes to the button selected
            // earlier even if the aim has reached another one in this frame. MODE_SHOT works the
            // other way round.
            if (in.triggerPressed != 0 && Shoot()) {
                m_mode = MODE_SHOT;
                m_activity = m_timer;
            } else if (hit >= 0 && hit != m_selected) {
                Release();
                Select(hit);
            } else if (hit == -1) {
                Release();
                m_mode = MODE_AIMING;
                m_activity = m_timer;
            }
            break;
        case MODE_SHOT:
            // The selection follows the aim at once, without select cue or release animation, so
            // the trigger test below already hits the button aimed at in this frame.
            if (hit == -1) {
                if (m_selected != kNone) m_buttons[m_selected]->SetState(TNameEntryButton::IDLE);
                m_selected = kNone;
            } else if (hit >= 0 && hit != m_selected) {
                if (m_selected != kNone) m_buttons[m_selected]->SetState(TNameEntryButton::IDLE);
                m_buttons[hit]->SetState(TNameEntryButton::HIGHLIGHTED);
                m_selected = hit;
            }
            if (in.triggerPressed != 0 && Shoot()) {
                m_activity = m_timer;
            } else if (int32_t(m_timer - m_activity) > int32_t(kIdleFrames)) {
                // Reached once more than 60 whole frames have passed since the last shot: after a
                // shot at 100 the mode holds at 160 and ends at 161.
                m_selected = kNone;
                m_activity = m_timer;
                m_mode = MODE_AIMING;
            }
            break;
        default:
            break;
    }
    return 0;
}

SRankEntry TNameEntryPanel::BuildEntry(const char* name) const {
    SRankEntry e{};
    e.m_Chara = NameEntryGetChara();
    e.m_Value = NameEntryGetValue();
    // Copies exactly three characters and looks for no terminator, since Commit passes an array
    // without one.
    std::memcpy(e.m_Name, name, 3);
    e.m_Name[3] = NAME_BLANK;
    e.m_Grade = NameEntryGetGrade();
    return e;
}

int32_t TNameEntryPanel::Commit() {
    char name[NAME_LENGTH];
    for (int32_t i = 0; i < NAME_LENGTH; ++i) {
        name[i] = NAME_BLANK;
        NameEntryGetChar(i, &name[i]);
    }
    // The check comes before the blank test, so an all-blank name has to pass it too before it
    // becomes the default.
    if (NameEntryCheckName(name) == 0) return 0;
    if (name[0] == NAME_BLANK && name[1] == NAME_BLANK && name[2] == NAME_BLANK) return CommitDefault();
    return Insert(BuildEntry(name));
}

int32_t TNameEntryPanel::CommitDefault() {
    // Written to the buffer as well, because the result panel draws the name from there.
    for (int32_t i = 0; i < NAME_LENGTH; ++i) NameEntrySetChar(i, kDefaultName[i]);
    return Insert(BuildEntry(kDefaultName));
}

int32_t TNameEntryTimePanel::Insert(const SRankEntry& entry) { return RankingInsertTop(&entry); }

int32_t TNameEntryScorePanel::Insert(const SRankEntry& entry) { return RankingInsertGroup(entry.m_Chara, &entry); }
