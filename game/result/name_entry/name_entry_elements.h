// The name-entry screen's elements: backgrounds, headlines, the stage lists,
// the result panels, the overall grade and the instruction texts.
#pragma once

#include <cstdint>

#include "game/result/name_entry/name_entry_element.h"

// A cue number of cue-sheet slot 0 as a packed cue id.
constexpr uint32_t NameEntryCue(uint32_t number) { return 0x80000000u | number; }

// The common picture, and the mode's picture (time or score) over it.
class TNameEntryBackground : public TNameEntryElement {
public:
    TNameEntryBackground(MlTask* parent, int32_t modeWord);
    ~TNameEntryBackground() override;
    int32_t SetUp() override;
    int32_t Update() override;
    int32_t DrawElement() override;

private:
    int32_t m_modeWord;
    CSprAnim m_common{};
    CSprAnim m_mode{};
};

class TNameEntryTimeBackground : public TNameEntryBackground {
public:
    explicit TNameEntryTimeBackground(MlTask* parent);
};

class TNameEntryScoreBackground : public TNameEntryBackground {
public:
    explicit TNameEntryScoreBackground(MlTask* parent);
};

// Intro, loop until told to leave, outro; finished when the outro has ended.
class TNameEntryHeadline : public TNameEntryElement {
public:
    TNameEntryHeadline(MlTask* parent, int32_t word);
    ~TNameEntryHeadline() override;
    int32_t SetUp() override;
    int32_t Update() override;
    int32_t DrawElement() override;
    void Leave() { m_leave = true; }

private:
    int32_t m_word;
    int32_t m_phase = 0;
    bool m_leave = false;
    CSprAnim m_sprite{};
};

// A list's frame: intro, loop until the list leaves, outro, then finished.
class TNameEntryStageList : public TNameEntryElement {
public:
    TNameEntryStageList(MlTask* parent, int32_t frameWord);
    ~TNameEntryStageList() override;
    int32_t SetUp() override;
    int32_t Update() override;
    int32_t DrawElement() override;
    int32_t GetPhase() const { return m_phase; }
    bool IsLeaving() const { return m_leave; }

protected:
    int32_t m_frameWord;
    int32_t m_phase = 0;
    bool m_leave = false;
    CSprAnim m_frame{};
};

// The first eight stage times under their title; leaves 300 frames after the
// title's loop started.
class TNameEntryTimeList : public TNameEntryStageList {
public:
    static constexpr int32_t kRows = 8;
    TNameEntryTimeList(MlTask* parent, const int32_t* times);
    ~TNameEntryTimeList() override;
    int32_t SetUp() override;
    int32_t Update() override;
    int32_t DrawElement() override;

private:
    int32_t m_times[kRows];
    float m_loopStart = -1.0f;
    CSprAnim m_title{};
};

// Nine stage scores, then nine stage grades.
class TNameEntryScoreList : public TNameEntryStageList {
public:
    static constexpr int32_t kRows = 9;
    TNameEntryScoreList(MlTask* parent, const int32_t* scores, const int32_t* grades);
    ~TNameEntryScoreList() override;
    int32_t SetUp() override;
    int32_t Update() override;
    int32_t DrawElement() override;
    int32_t GetStep() const { return m_step; }

private:
    int32_t m_scores[kRows];
    int32_t m_grades[kRows];
    int32_t m_step = 1;
    float m_mark = 0.0f;
    CSprAnim m_scoreTitle{};
    CSprAnim m_gradeFrame{};
    CSprAnim m_gradeTitle{};
};

// The game's result: panel, character, the position label from frame 150
// when it ranks, the total counted up over 60 frames and, once the flow asks,
// the name being entered with its cursor mark. Never finishes.
class TNameEntryResultPanel : public TNameEntryElement {
public:
    static constexpr float kCountFrames = 60.0f;
    static constexpr float kLabelFrame = 150.0f;

    TNameEntryResultPanel(MlTask* parent, int32_t value, int32_t chara, int32_t position, int32_t grade);
    ~TNameEntryResultPanel() override;
    int32_t SetUp() override;
    int32_t Update() override;
    int32_t DrawElement() override;
    void ShowName() { m_showName = true; }
    bool IsLabelOn() const { return m_labelOn; }
    bool IsRanked() const;
    // The total as counted up so far.
    int32_t GetShownValue() const;

protected:
    // The overlay's first-element colours for the total; false without.
    bool OverlayColours(uint8_t colours[4][4]) const;

    int32_t m_value, m_chara, m_position, m_grade;
    bool m_labelOn = false;
    bool m_showName = false;
    CSprAnim m_overlay{};
    CSprAnim m_panel{};
    CSprAnim m_charaImage{};
    CSprAnim m_label{};
    CSprAnim m_cursors[3]{};
};

class TNameEntryTimeResult : public TNameEntryResultPanel {
public:
    using TNameEntryResultPanel::TNameEntryResultPanel;
    int32_t DrawElement() override;
};

class TNameEntryScoreResult : public TNameEntryResultPanel {
public:
    using TNameEntryResultPanel::TNameEntryResultPanel;
    int32_t DrawElement() override;
};

// The overall grade 0..7 with its sound: held 120 frames, then closed.
class TNameEntryGrade : public TNameEntryElement {
public:
    static constexpr uint32_t kCue = 10218;
    TNameEntryGrade(MlTask* parent, int32_t grade);
    ~TNameEntryGrade() override;
    int32_t SetUp() override;
    int32_t Update() override;
    int32_t DrawElement() override;

private:
    int32_t m_grade;
    float m_mark = -1.0f;
    CSprAnim m_image{};
};

// The home region's instruction text, looping.
class TNameEntryHomeText : public TNameEntryElement {
public:
    explicit TNameEntryHomeText(MlTask* parent);
    ~TNameEntryHomeText() override;
    int32_t SetUp() override;
    int32_t Update() override;
    int32_t DrawElement() override;

private:
    CSprAnim m_text{};
};

// Two texts that follow each other, each starting when the other passes
// frame 400.
class TNameEntryOverseasText : public TNameEntryElement {
public:
    static constexpr float kSwitchFrame = 400.0f;
    explicit TNameEntryOverseasText(MlTask* parent);
    ~TNameEntryOverseasText() override;
    int32_t SetUp() override;
    int32_t Update() override;
    int32_t DrawElement() override;
    bool IsShowing(int32_t n) const { return m_showing[n]; }

private:
    CSprAnim m_texts[2]{};
    bool m_showing[2] = {false, false};
};
