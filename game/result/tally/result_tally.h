// The story result's two sequencers. The mission tally shows one small
// score page after a mission; the stage tally shows every mission's page
// with a running stage total in big digits, then the stage title, the grade
// with its voice and the closing banner. START jumps ahead.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/handle/spr_anim.h"

struct SMissionTotal;

namespace Result {

class TCaptionAnim;
class TClosingBanner;
class TGrade;
class TScorePage;
struct SPageRecord;

class TTallyBase : public ApTask {
public:
    explicit TTallyBase(MlTask* parent) : ApTask(parent) {}
    TTallyBase(const TTallyBase&) = delete;
    TTallyBase& operator=(const TTallyBase&) = delete;

    virtual bool IsPastCounting() const { return false; }
    virtual int32_t Release() {
        m_released = 1;
        return 1;
    }

    int32_t GetState() const { return m_state; }

protected:
    int32_t m_state = 0;
    int32_t m_released = 0;
};

class TMissionTally : public TTallyBase {
public:
    explicit TMissionTally(MlTask* parent) : TTallyBase(parent) {}
    ~TMissionTally() override;

    void Main() override;

    // The current scene is a stage's final mission.
    virtual bool IsFinalMission() const;
    virtual bool CreateMissionPage();
    virtual bool CreateFinalPage();
    virtual bool CreatePage();

    TScorePage* GetPage() const { return m_page; }

private:
    TScorePage* m_page = nullptr;
};

// Banner flag, stage number (-1: the score module's), stage ordinal
// (negative: player 1's status byte 8).
struct SStageTallyStart {
    int32_t banner;
    int32_t stage;
    int32_t ordinal;
};

class TStageTally : public TTallyBase {
public:
    static constexpr int32_t kMusic = 15;
    static constexpr float kCountFrames = 90.0f;
    static constexpr float kDifferenceDelay = 30.0f;
    static constexpr float kDifferenceFrames = 75.0f;

    TStageTally(MlTask* parent, const SStageTallyStart* start);
    ~TStageTally() override;

    void Main() override;
    void Draw() override;
    bool IsPastCounting() const override { return m_phase > 6; }
    int32_t Release() override;

    int32_t GetPhase() const { return m_phase; }
    int32_t GetStage() const { return m_stage; }
    int32_t GetOrdinal() const { return m_ordinal; }
    int32_t GetMissionIndex() const { return m_missionIndex; }
    TScorePage* GetScorePage() const { return m_score; }
    TCaptionAnim* GetCaption() const { return m_caption; }
    TGrade* GetGrade() const { return m_grade; }
    TClosingBanner* GetBanner() const { return m_bannerPage; }
    // The grade shown for a pair's grade word.
    static int32_t GradeOf(int32_t word) { return word >= 0 && word <= 4 ? word : 5; }

private:
    // One step of the phases; true when done.
    bool Step();
    void SkipToGrade();
    void ShowStageTitle();
    void ShowPage();
    bool ShownHasPoints() const;
    int32_t ShownTotal() const;
    // Pending = the share of the value for the frames counted; true once
    // committed.
    bool Count(int32_t value, float frames);
    void ClosePages();
    void DrawTotal();

    int32_t m_phase = 0;
    int32_t m_banner = 1;
    int32_t m_stage = 0;
    int32_t m_ordinal = 0;
    CSprAnim m_background{};
    CSprAnim m_totalFrame{};
    TCaptionAnim* m_caption = nullptr;
    TScorePage* m_score = nullptr;
    TGrade* m_grade = nullptr;
    TClosingBanner* m_bannerPage = nullptr;
    int32_t m_missionIndex = 0;
    int32_t m_missionCount = 0;
    int32_t m_finalIndex = -1;
    float m_time = 0.0f;
    float m_previousTime = 0.0f;
    float m_mark = 0.0f;
    int32_t m_difference = 0;
    int32_t m_differenceStarted = 0;
};

// The final page's kind for a total record's kind (0 when none).
int32_t FinalPageKind(int32_t kind);
// The final page's record of a total record.
SPageRecord FinalPageRecord(const SMissionTotal& total);

// Null when memory runs out.
TMissionTally* CreateMissionTally(MlTask* parent);
// Null start: banner, the current stage, status byte 8. The shown total is
// reset when the resource is ready.
TStageTally* CreateStageTally(MlTask* parent, const SStageTallyStart* start);

}  // namespace Result
