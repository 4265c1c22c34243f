// The letter-entry panel: 31 buttons shot with the gun (30 letters and the
// end button), the pedals moving the cursor and deleting, a 30-second
// countdown, and the confirmed name stored in the ranking table of the
// game's mode.
#pragma once

#include <cstdint>

#include "board/backup/backup_records.h"
#include "game/collision/area/area_shape.h"
#include "game/result/name_entry/name_entry_element.h"
#include "game/result/name_entry/name_entry_info.h"

class TNameEntryButton : public ApTask {
public:
    enum : int32_t { IDLE = 0, HIGHLIGHTED = 1, RELEASED = 2, SHOT = 3 };

    TNameEntryButton(MlTask* parent, int32_t index);
    ~TNameEntryButton() override;
    TNameEntryButton(const TNameEntryButton&) = delete;
    TNameEntryButton& operator=(const TNameEntryButton&) = delete;

    void Main() override;
    void Draw() override;

    void SetState(int32_t state);
    int32_t GetState() const { return m_state; }
    int32_t GetKey() const { return m_key; }
    int32_t GetAnimationWord() const { return m_animationWord; }
    const CSprAnim& GetSprite() const { return m_sprite; }

private:
    int32_t m_state = IDLE;
    int32_t m_animationWord = 0;
    int32_t m_key = 0;
    CSprAnim m_sprite{};
};

// The name-refused message: shown 120 frames from its creation or restart.
class TNameEntryRefusal : public ApTask {
public:
    static constexpr float kShowFrames = 120.0f;

    explicit TNameEntryRefusal(MlTask* parent);
    ~TNameEntryRefusal() override;
    TNameEntryRefusal(const TNameEntryRefusal&) = delete;
    TNameEntryRefusal& operator=(const TNameEntryRefusal&) = delete;

    void Main() override;
    void Draw() override;
    void Restart() { m_timer = 0.0f; }
    float GetTimer() const { return m_timer; }

private:
    float m_timer = 0.0f;
    CSprAnim m_sprite{};
};

class TNameEntryPanel : public TNameEntryElement {
public:
    enum : int32_t { MODE_AIMING = 0, MODE_SELECTED = 1, MODE_SHOT = 2 };
    static constexpr int32_t kNone = 256;
    static constexpr float kLimitSeconds = 30.0f;
    static constexpr float kIdleFrames = 60.0f;
    static constexpr uint32_t kSelectCue = 10177;
    static constexpr uint32_t kLetterCue = 10178;
    static constexpr uint32_t kEndCue = 10179;
    static constexpr uint32_t kRefuseCue = 10116;

    explicit TNameEntryPanel(MlTask* parent);
    ~TNameEntryPanel() override = default;

    int32_t SetUp() override;
    int32_t Update() override;
    int32_t DrawElement() override { return 1; }

    // Stores the entered name (checked; a blank name as the default); 1 when
    // stored.
    virtual int32_t Commit();
    // Stores "QZK" unchecked; 1 when stored.
    virtual int32_t CommitDefault();

    int32_t GetMode() const { return m_mode; }
    int32_t GetSelected() const { return m_selected; }
    int32_t IsDone() const { return m_done; }
    TNameEntryButton* GetButton(int32_t i) const { return m_buttons[i]; }
    TNameEntryRefusal* GetRefusal() const { return m_refusal; }
    MlTask* GetCountdown() const { return m_countdown; }
    MlTask* GetInstruction() const { return m_instruction; }

protected:
    // The entry into the mode's table: 1 when inserted.
    virtual int32_t Insert(const SRankEntry& entry) = 0;

private:
    SRankEntry BuildEntry(const char* name) const;
    // The button whose area holds the point: its index, -1 on no area, -2
    // on an area of no button.
    int32_t HitTest(float x, float y) const;
    void Select(int32_t i);
    void Release();
    bool Shoot();
    void Refuse();

    TNameEntryButton* m_buttons[NameEntry::BUTTONS] = {};
    TNameEntryRefusal* m_refusal = nullptr;
    int32_t m_mode = MODE_AIMING;
    MlTask* m_instruction = nullptr;
    float m_activity = 0.0f;
    CAreaShape m_areas;
    int32_t m_done = 0;
    int32_t m_selected = kNone;
    MlTask* m_countdown = nullptr;
};

class TNameEntryTimePanel : public TNameEntryPanel {
public:
    using TNameEntryPanel::TNameEntryPanel;

protected:
    int32_t Insert(const SRankEntry& entry) override;
};

class TNameEntryScorePanel : public TNameEntryPanel {
public:
    using TNameEntryPanel::TNameEntryPanel;

protected:
    int32_t Insert(const SRankEntry& entry) override;
};
