// The character select's screen: the gun picks one of the portraits (six,
// or in versus seven or eight once the hidden commands unlocked them), the
// trigger or the 60-second limit confirms it; a costume clash with the other
// cabinet is settled at the confirmation and again before the fade-out.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/flow/chara_select/player_select_slots.h"

class CSprAnimList;

class TGamePlayerSelectScreen : public ApTask {
public:
    TGamePlayerSelectScreen(MlTask* parent, void* option, CSprAnimList* list);
    ~TGamePlayerSelectScreen() override;
    void Main() override;
    void Draw() override;
    void Finish() override;

    int32_t GetStep() const { return m_step; }
    int32_t GetCursor() const { return m_cursor; }
    int32_t GetCharacter() const { return m_character; }
    int32_t GetVariant() const { return m_variant; }
    int32_t GetSelectable() const { return m_selectable; }
    int32_t GetVariantOf(int32_t character) const { return m_variantByCharacter[character]; }
    float GetThreshold() const { return m_threshold; }
    MlTask* GetOwner() const { return m_owner; }
    void* GetOption() const { return m_option; }

private:
    void SetUp();
    void Choose();
    void MoveCursor(int32_t slot);
    void DrawParameters() const;

    MlTask* m_owner = nullptr;
    float m_wait = 0.0f;
    float m_threshold = 0.0f;
    float m_nameCountdown = 0.0f;
    void* m_option = nullptr;
    int32_t m_cursor = 0;
    CSprAnimList* m_list = nullptr;
    int32_t m_step = 0;
    MlTask* m_timer = nullptr;
    int32_t m_namePlaying = 0;
    int32_t m_character = 0;
    int32_t m_variantByCharacter[SELECT_CHARACTERS] = {};
    int32_t m_variant = 0;
    int32_t m_selectable = 6;
};
