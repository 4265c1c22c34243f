// The name-entry flow that closes a cleared story game: the stage list, the
// result panel with the total and the position reached, the overall grade
// (score games), then, when the game ranks, the letter-entry panel; a fade
// to black and the finished bit. The time flow ranks in the time table, the
// score flow in the character table.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TNameEntryElement;
class TNameEntryHeadline;
class TNameEntryResultPanel;

class TNameEntryFlow : public ApTask {
public:
    static constexpr float kPanelFrame = 120.0f;
    static constexpr int32_t kFadeFrames = 120;
    static constexpr int32_t kMusic = 12;
    static constexpr int32_t kTimeCap = 599999;
    static constexpr int32_t kScoreCap = 999999;

    explicit TNameEntryFlow(MlTask* parent);
    // Fade reset and every sound stopped.
    ~TNameEntryFlow() override;
    TNameEntryFlow(const TNameEntryFlow&) = delete;
    TNameEntryFlow& operator=(const TNameEntryFlow&) = delete;

    void Main() override;

    virtual void PrepareValues() {}
    virtual int32_t IsRanked() { return 0; }
    virtual int32_t CreateBackground(TNameEntryElement** out);
    virtual int32_t CreateResultHeadline(TNameEntryHeadline** out);
    virtual int32_t CreateEntryHeadline(TNameEntryHeadline** out);
    virtual int32_t CreateStageList(TNameEntryElement** out);
    virtual int32_t CreateResultPanel(TNameEntryResultPanel** out);
    virtual int32_t CreateGrade(TNameEntryElement** out);
    virtual int32_t CreateEntryPanel(TNameEntryElement** out);

    int32_t GetState() const { return m_state; }
    float GetTimer() const { return m_timer; }
    TNameEntryElement* GetStageList() const { return m_stageList; }
    TNameEntryResultPanel* GetResultPanel() const { return m_resultPanel; }
    TNameEntryElement* GetGrade() const { return m_grade; }
    TNameEntryElement* GetEntryPanel() const { return m_entryPanel; }
    TNameEntryHeadline* GetHeadline() const { return m_headline; }

protected:
    // The character (status byte 9 of player 0); false without the block.
    static bool ReadCharacter(int32_t* chara);

private:
    void EndFlow();
    void StartEntry();

    int32_t m_state = 0;
    float m_timer = 0.0f;
    float m_prevTimer = 0.0f;
    float m_mark = 0.0f;
    TNameEntryElement* m_background = nullptr;
    TNameEntryHeadline* m_headline = nullptr;
    TNameEntryElement* m_stageList = nullptr;
    TNameEntryResultPanel* m_resultPanel = nullptr;
    TNameEntryElement* m_grade = nullptr;
    TNameEntryElement* m_entryPanel = nullptr;
};

class TNameEntryTimeFlow : public TNameEntryFlow {
public:
    using TNameEntryFlow::TNameEntryFlow;
    void PrepareValues() override;
    int32_t IsRanked() override;
    int32_t CreateBackground(TNameEntryElement** out) override;
    int32_t CreateStageList(TNameEntryElement** out) override;
    int32_t CreateResultPanel(TNameEntryResultPanel** out) override;
    int32_t CreateEntryPanel(TNameEntryElement** out) override;
};

class TNameEntryScoreFlow : public TNameEntryFlow {
public:
    using TNameEntryFlow::TNameEntryFlow;
    void PrepareValues() override;
    int32_t IsRanked() override;
    int32_t CreateBackground(TNameEntryElement** out) override;
    int32_t CreateStageList(TNameEntryElement** out) override;
    int32_t CreateResultPanel(TNameEntryResultPanel** out) override;
    int32_t CreateGrade(TNameEntryElement** out) override;
    int32_t CreateEntryPanel(TNameEntryElement** out) override;
};

// The time flow when status byte 1 of player 0 is 1, else the score flow,
// under the parent; null without the synchronisation block or memory.
TNameEntryFlow* NameEntryCreateFlow(MlTask* parent);
