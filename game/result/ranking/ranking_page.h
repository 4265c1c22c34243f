// The ranking screen's pages and lines. A page waits for the screen's bank,
// builds its sprites (the shared letters, digits and icons that its lines
// draw with, and its own pictures), runs until its background animation has
// ended and reports itself finished. Lines count their value up and draw
// position, character, value, name and grade at their anchors.
#pragma once

#include <cstdint>

#include "board/backup/backup_records.h"
#include "framework/task/task.h"
#include "game/sprite/handle/spr_anim.h"
#include "game/result/ranking/ranking_screen.h"

class CSprTexList;

namespace Ranking {

// A sprite handle of the screen's bank: advanced unless paused or during the
// page hold.
void Advance(CSprAnim* sprite);

class TPage : public ApTask {
public:
    static constexpr float kHoldStartFrame = 338.0f;

    TPage(MlTask* parent, const SInfo* info);
    ~TPage() override;
    TPage(const TPage&) = delete;
    TPage& operator=(const TPage&) = delete;

    void Main() override;
    void Draw() override;

    virtual bool IsBankReady();
    virtual bool SetUp();
    virtual bool SetUpPage() = 0;
    // True when the page has finished.
    virtual bool Update() = 0;
    virtual void DrawPage() = 0;

    int32_t GetState() const { return m_state; }
    const SInfo* GetInfo() const { return m_info; }
    CSprTexList* GetTexList() const { return m_texList; }
    const CSprAnim& GetBackground() const { return m_background; }
    // Shared sprites; null outside their tables.
    CSprAnim* Letter(int32_t index);
    CSprAnim* Digit(int32_t digit);
    CSprAnim* Separator() { return &m_separator; }
    CSprAnim* CharaIcon(int32_t chara);
    CSprAnim* GradeIcon(int32_t grade);

protected:
    // A sprite of the item in word `word`; false when it cannot be built.
    bool Build(CSprAnim* sprite, int32_t word, int32_t order);
    bool SetUpCommon();

    int32_t m_state = 0;
    const SInfo* m_info = nullptr;
    CSprTexList* m_texList = nullptr;
    CSprAnim m_letters[INFO_LETTER_COUNT];
    CSprAnim m_digits[10];
    CSprAnim m_separator;
    CSprAnim m_charaIcons[INFO_CHARA_ICON_COUNT];
    CSprAnim m_gradeIcons[INFO_GRADE_ICON_COUNT];
    CSprAnim m_background;
};

// Layout of one line: words of its frame, anchors and position number.
struct LineLayout {
    int32_t frame, chara, grade, value, letters[3], position;
};

class TLine : public ApTask {
public:
    static constexpr float kCountFrames = 90.0f;

    TLine(TPage* page, const LineLayout& layout, const SRankEntry& entry);
    ~TLine() override;
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    void Main() override;
    void Draw() override;

    virtual bool SetUp();
    virtual void Update();
    virtual void DrawNumber();
    virtual void DrawChara();
    virtual void DrawValue() = 0;
    virtual void DrawName();
    virtual void DrawGrade() {}

    // Its frame animation has ended.
    bool IsDone() const;
    const CSprAnim& GetFrame() const { return m_frame; }
    float GetTimer() const { return m_timer; }
    // The value drawn now: counted up over 90 frames, negative as 0.
    int32_t ShownValue() const;

protected:
    // Draws `sprite` at the anchor's placement moved by (dx, dy), in the
    // anchor's colours.
    static void DrawAt(CSprAnim* sprite, const CSprAnim& anchor, float dx, float dy);

    TPage* m_page = nullptr;
    LineLayout m_layout{};
    SRankEntry m_entry{};
    bool m_built = false;
    float m_timer = 0.0f;
    CSprAnim m_frame;
    CSprAnim m_charaAnchor;
    CSprAnim m_valueAnchor;
    CSprAnim m_letterAnchors[3];
    CSprAnim m_position;
};

class TTimeLine : public TLine {
public:
    using TLine::TLine;
    void DrawValue() override;
};

class TScoreLine : public TLine {
public:
    TScoreLine(TPage* page, const LineLayout& layout, const SRankEntry& entry);
    ~TScoreLine() override;
    TScoreLine(const TScoreLine&) = delete;
    TScoreLine& operator=(const TScoreLine&) = delete;
    bool SetUp() override;
    void Update() override;
    void DrawValue() override;
    void DrawGrade() override;

private:
    CSprAnim m_gradeAnchor;
};

class TTimePage : public TPage {
public:
    static constexpr float kPictureHoldFrames = 1320.0f;

    TTimePage(MlTask* parent, const SInfo* info);
    ~TTimePage() override;
    TTimePage(const TTimePage&) = delete;
    TTimePage& operator=(const TTimePage&) = delete;

    bool SetUpPage() override;
    bool Update() override;
    void DrawPage() override;

    int32_t GetStep() const { return m_step; }
    TLine* GetLine(int32_t slot) const { return m_lines[slot]; }
    const CSprAnim& GetPicture() const { return m_picture; }

private:
    void CreateLines();
    void KillLines();

    int32_t m_step = 0;
    TLine* m_lines[3] = {};
    CSprAnim m_picture;
    CSprAnim m_decorations[2];
    int32_t m_holdPhase = 0;  // 0 before, 1 holding, 2 after
    float m_holdTimer = 0.0f;
};

class TCharaPage : public TPage {
public:
    static constexpr float kHoldFrames = 150.0f;

    TCharaPage(MlTask* parent, const SInfo* info, int32_t row);
    ~TCharaPage() override;
    TCharaPage(const TCharaPage&) = delete;
    TCharaPage& operator=(const TCharaPage&) = delete;

    bool SetUpPage() override;
    bool Update() override;
    void DrawPage() override;

    int32_t GetRow() const { return m_row; }
    TLine* GetLine(int32_t slot) const { return m_lines[slot]; }

private:
    int32_t m_row = 0;
    TLine* m_lines[3] = {};
    CSprAnim m_picture;
    CSprAnim m_decorations[3];
    CSprAnim m_title;
    CSprAnim m_charaPicture;
    int32_t m_holdPhase = 0;
    float m_holdTimer = 0.0f;
};

}  // namespace Ranking
