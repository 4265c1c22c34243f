// Mode 7, the link-error mode: the full-screen link-error picture of bank 313
// with the last digit of the error's number, the link error's code, file and
// line kept. It never finishes: it stays until the cabinet is restarted.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/chara/sprite_obj/sprite_2d_obj.h"
#include "game/chara/sprite_obj/tex_anim.h"

class CNetErrorMode : public ApTask {
public:
    // The link's recorded error; the digit from its number.
    explicit CNetErrorMode(MlTask* parent);
    // The link's code; the digit from `number` (file "None", line 0).
    CNetErrorMode(MlTask* parent, int32_t number);
    ~CNetErrorMode() override;
    CNetErrorMode(const CNetErrorMode&) = delete;
    CNetErrorMode& operator=(const CNetErrorMode&) = delete;

    // Hides the sight; the first frame loads bank 313 and builds the
    // picture, later frames advance it.
    void Main() override;
    void Draw() override;

    int32_t GetCode() const { return m_code; }
    const char* GetFile() const { return m_file; }
    int32_t GetLine() const { return m_line; }
    int32_t GetDigit() const { return m_digit; }
    int32_t GetPhase() const { return m_phase; }
    // 0 background, 1 the digit, 2 the looping element.
    CSprite2DObj* GetSprite(int32_t n) { return &m_sprites[n >= 0 && n < 3 ? n : 0]; }

private:
    int32_t m_code = 0;
    const char* m_file = "None";
    int32_t m_line = 0;
    int32_t m_digit = 0;
    int32_t m_registered = 0;  // the screen's word in the link's sorry-screen slot
    CTexAnim m_holder;
    CSprite2DObj m_sprites[3];
    int32_t m_phase = 0;
};

// The mode-7 factory; null when allocation fails.
MlTask* CNetErrorModeCreate(MlTask* parent);
