// Score pages of the result screens: a framed stack of counter rows started
// one after the other, sped up together on skip, closed together, finished
// once every row has finished. Mission pages (life, time, bonus and, for
// an attempt value of 3 or less, attempt rows) and final-mission pages (the
// kind's value row and the clear bonus), each large for the stage tally and
// small, placed and scaled, for the mission tally.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/handle/spr_anim.h"
#include "graphics/lib/math/qv_matrix.h"

namespace Result {

class TCounter;

// Mission pages: life, time, bonus and attempt points, attempt value.
// Final pages: page kind (1 to 6), value, limit, points, clear bonus.
struct SPageRecord {
    int32_t words[5];
};

class TScorePage : public ApTask {
public:
    static constexpr float kCloseDelay = 60.0f;
    static constexpr int32_t kPageLayer = 2500;
    static constexpr int32_t kHeaderLayer = 3000;

    explicit TScorePage(MlTask* parent);
    TScorePage(const TScorePage&) = delete;
    TScorePage& operator=(const TScorePage&) = delete;

    void Main() override;
    void Draw() override;

    virtual bool SetUp() = 0;
    virtual void Update() = 0;
    virtual void DrawPage() = 0;
    virtual bool CreateRows() = 0;
    // True once every row has finished.
    virtual bool StepRows() = 0;
    virtual void SetMatrix(const float matrix[16]);
    virtual void ClearMatrix();
    virtual void Start();
    virtual bool Skip();
    virtual void Close();
    virtual bool IsCounted() const;
    virtual bool IsClosing() const;
    virtual void EnableHudLink();
    virtual void DisableHudLink();

    int32_t GetState() const { return m_state; }
    int32_t GetRowStep() const { return m_rowStep; }
    float GetTime() const { return m_time; }

protected:
    // Own matrix: identity at the record's position pair, scaled by its
    // small-page scale; started, closing on its own.
    void PlaceSmall(int32_t positionWord);
    // The own matrix when set, else null (the screen).
    const QvMatrix* OwnMatrix() const { return m_ownMatrix != 0 ? &m_own : nullptr; }
    // Every row given the own matrix, or told to use the screen's.
    void PassMatrix(TCounter* const* rows, int32_t count);
    // Row step 5: past the delay after a close request, every row closes
    // and the frame plays its closing animation.
    void CloseRowsWhenDue(TCounter* const* rows, int32_t count, CSprAnim& frame);
    static bool AllFinished(TCounter* const* rows, int32_t count);
    static void SkipRows(TCounter* const* rows, int32_t count);
    // The page's art from layout word `word`; false without the layout
    // record or texture list A (missing art only draws nothing).
    static bool CreatePageAnim(CSprAnim& anim, int32_t word, int32_t layer);

    int32_t m_rowStep = 0;
    int32_t m_state = 0;
    int32_t m_started = 0;
    int32_t m_closeRequest = 0;
    int32_t m_ownMatrix = 0;
    int32_t m_hudLink = 0;
    float m_time = 0.0f;
    float m_previousTime = 0.0f;
    float m_stepMark = 0.0f;
    float m_closeMark = 0.0f;
    QvMatrix m_own{};
};

// Four-row stepping over a mission page's frame.
class TScorePageRows : public TScorePage {
public:
    static constexpr float kDrain = 30.0f;

    TScorePageRows(MlTask* parent, const SPageRecord& record);
    ~TScorePageRows() override;

    bool SetUp() override;
    void Update() override;
    void DrawPage() override;
    bool StepRows() override;
    bool Skip() override;

    TCounter* GetRow(int32_t n) const { return n >= 0 && n < 4 ? m_rows[n] : nullptr; }
    float GetDrain() const { return m_drain; }

protected:
    // The four rows: label and frame words of rows 3 and 4, and whether 4
    // is the small page's attempt row.
    bool MakeRows(int32_t label3, int32_t frame3, int32_t label4, int32_t frame4, bool small);
    // The HUD gauge fraction while a row counts.
    float DrainRate() const;

    SPageRecord m_record{};
    CSprAnim m_frame{};
    TCounter* m_rows[4] = {nullptr, nullptr, nullptr, nullptr};
    float m_drain = kDrain;
};

// The stage tally's mission page: its rows count skipped.
class TMissionScore : public TScorePageRows {
public:
    using TScorePageRows::TScorePageRows;
    bool CreateRows() override;
};

// The mission tally's mission page: placed small over its panel and
// header, started at once, closing on its own, draining the HUD gauges.
class TMissionScoreSmall : public TScorePageRows {
public:
    TMissionScoreSmall(MlTask* parent, const SPageRecord& record);
    ~TMissionScoreSmall() override;

    bool SetUp() override;
    void Update() override;
    void DrawPage() override;
    bool CreateRows() override;

    const CSprAnim& GetPanel() const { return m_panel; }

private:
    CSprAnim m_panel{};
    CSprAnim m_header{};
};

// Two-row stepping over a final page's frame.
class TFinalScoreBase : public TScorePage {
public:
    TFinalScoreBase(MlTask* parent, const SPageRecord& record);
    ~TFinalScoreBase() override;

    bool SetUp() override;
    void Update() override;
    void DrawPage() override;
    bool CreateRows() override;
    bool StepRows() override;
    bool Skip() override;

    TCounter* GetRow(int32_t n) const { return n >= 0 && n < 2 ? m_rows[n] : nullptr; }

protected:
    SPageRecord m_record{};
    CSprAnim m_frame{};
    TCounter* m_rows[2] = {nullptr, nullptr};
};

// The stage tally's final page: its rows count skipped.
class TFinalScore : public TFinalScoreBase {
public:
    using TFinalScoreBase::TFinalScoreBase;
    bool CreateRows() override;
};

// The mission tally's final page: placed small under its header, started
// at once, closing on its own.
class TFinalScoreSmall : public TFinalScoreBase {
public:
    TFinalScoreSmall(MlTask* parent, const SPageRecord& record);
    ~TFinalScoreSmall() override;

    bool SetUp() override;
    void Update() override;
    void DrawPage() override;

private:
    CSprAnim m_header{};
};

}  // namespace Result
