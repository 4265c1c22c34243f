// The result screen's pages that do not count: the mission, final and stage
// captions, the grade with its voice, the closing banner and the mission
// point notice. Each plays an opening (animation 0), a held (1) and a
// closing (2) animation of the result bank, then sets its finished bit; its
// creator kills it.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/handle/spr_anim.h"

class CSprTexList;

namespace Result {

// A page that sets itself up once the resource is ready (finished at once
// on failure) and updates until done; captions also set the ready bit.
class TPageTask : public ApTask {
public:
    TPageTask(MlTask* parent, bool readyBit);
    TPageTask(const TPageTask&) = delete;
    TPageTask& operator=(const TPageTask&) = delete;

    void Main() override;
    void Draw() override;

    virtual bool SetUp() = 0;
    // True when the page is done.
    virtual bool Update() = 0;
    virtual void DrawPage() = 0;

    int32_t GetState() const { return m_state; }
    float GetTime() const { return m_time; }

protected:
    int32_t m_state = 0;
    float m_time = 0.0f;
    float m_previousTime = 0.0f;

private:
    bool m_readyBit;
};

class TCaption : public TPageTask {
public:
    static constexpr int32_t kLayer = 2100;

    explicit TCaption(MlTask* parent) : TPageTask(parent, true) {}
};

// Three steps keyed on the page's first animation (the header): opening,
// held until the close flag, closing.
class TCaptionAnim : public TCaption {
public:
    explicit TCaptionAnim(MlTask* parent) : TCaption(parent) {}

    bool Update() override;
    void DrawPage() override;

    int32_t GetStep() const { return m_step; }
    // Written by the creator.
    int32_t m_close = 0;

protected:
    // The page's animations, the header first.
    virtual CSprAnim* Anims(int32_t* count) = 0;

    int32_t m_step = 0;
};

// The stage's ordinal label and name under a header.
class TStageTitle : public TCaptionAnim {
public:
    TStageTitle(MlTask* parent, int32_t ordinal, int32_t stage);
    ~TStageTitle() override;
    bool SetUp() override;
    // The name's index among the record's stage names; -1 for another stage.
    static int32_t StageNameIndex(int32_t stage);

protected:
    CSprAnim* Anims(int32_t* count) override;

private:
    CSprAnim m_anims[3]{};  // header, ordinal, name
    int32_t m_ordinal = 0;
    int32_t m_stage = 0;
};

// "Mission" with its number: a prefix word by the tens and a last digit.
class TMissionTitle : public TCaptionAnim {
public:
    TMissionTitle(MlTask* parent, int32_t number);
    ~TMissionTitle() override;
    bool SetUp() override;
    // Layout words of the prefix and of the last digit.
    static int32_t PrefixWord(int32_t number);
    static int32_t DigitWord(int32_t number);

protected:
    CSprAnim* Anims(int32_t* count) override;

private:
    int32_t m_number = 0;
    CSprAnim m_anims[3]{};  // header, prefix, digit
};

// The final mission's caption.
class TFinalTitle : public TCaptionAnim {
public:
    explicit TFinalTitle(MlTask* parent);
    ~TFinalTitle() override;
    bool SetUp() override;

protected:
    CSprAnim* Anims(int32_t* count) override;

private:
    CSprAnim m_anim{};
};

// The grade: its voice at set-up, the picture 20 frames later, held 120
// frames after its opening, then closed.
class TGrade : public TCaption {
public:
    static constexpr uint32_t kFirstCue = 0x800027c9u;  // + grade
    static constexpr float kPictureDelay = 20.0f;
    static constexpr float kHold = 120.0f;

    TGrade(MlTask* parent, int32_t grade);
    ~TGrade() override;
    bool SetUp() override;
    bool Update() override;
    void DrawPage() override;

    int32_t GetStep() const { return m_step; }
    int32_t GetGrade() const { return m_grade; }

private:
    int32_t m_step = 0;
    int32_t m_grade = 0;
    float m_mark = 0.0f;
    CSprAnim m_anim{};
};

// An animation of the result bank by layout word; false without the record
// or the texture list.
bool CreateInfoAnim(CSprAnim& anim, CSprTexList* list, int32_t word, int32_t layer);
// Both animations play animation n with the loop flag.
void PlayBoth(CSprAnim& a, CSprAnim& b, int32_t n, int32_t loop);

}  // namespace Result
